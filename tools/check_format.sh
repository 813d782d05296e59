#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file of the tree differs from what clang-format makes of
# it with the committed .clang-format, or lacks its licence line at the top.
# Usage: check_format.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The files git knows of, and new ones it does not ignore; every file when
# the tree is not a git checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
    mapfile -t files < <(find . -path ./build\* -prune -o -type f -print | sed 's|^\./||')
fi

status=0
cxx=()
for f in "${files[@]}"; do
    [[ -f "$f" ]] || continue
    case "$f" in
    *.cpp | *.h) cxx+=("$f"); licence='// SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *.py | *.sh | *CMakeLists.txt | *.cmake | .ci/run) licence='# SPDX-License-Identifier: GPL-3.0-or-later' ;;
    *) continue ;;
    esac
    # The first line, or the second after a "#!" line.
    if ! head -n 2 "$f" | grep -qxF -- "$licence"; then
        echo "$f: no licence line ($licence) at the top"
        status=1
    fi
done
clang-format --dry-run --Werror "${cxx[@]}" || status=1
exit $status
