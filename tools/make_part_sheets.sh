#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/parties/parties-<family>.png, the sheets of every part of each
# family that README shows: the renderer built in BUILD (default build/)
# draws them from the part files it rendered there.
# Usage: tools/make_part_sheets.sh [BUILD]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
renderer=$build/tools/quiro-render-assets
[[ -x "$renderer" && -d "$build/run/Faces" ]] || { echo "build the editor first: $renderer or $build/run/Faces is missing" >&2; exit 1; }
mkdir -p "$top/docs/parties"
QT_QPA_PLATFORM=offscreen "$renderer" --part-sheets "$top/docs/parties" --faces "$build/run/Faces" >/dev/null
for sheet in "$top"/docs/parties/parties-*.png; do
    optipng -quiet -o2 -strip all "$sheet"
    echo "docs/parties/$(basename "$sheet"): $(identify -format '%wx%h' "$sheet")"
done
