#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/anime.gif, the moving emoticon the help page shows: the program
# built in BUILD (default build/) draws it from the command line, blinking
# and waving, its sign alternating between two pairs of lines.
# Usage: tools/make_animation_picture.sh [BUILD]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
app=$build/run/quiro-avatars
[[ -x "$app" ]] || { echo "build the editor first: $app is missing" >&2; exit 1; }
cd "$build/run"
"$app" --word "Zoé" --line1 "Salut !" --line2 "Bienvenue ici." --line3 "Je cligne," \
    --line4 "je salue !" --animation cligne,salue,alterne --size 4 --output "$top/docs/anime.gif"
echo "docs/anime.gif: $(identify "$top/docs/anime.gif" | wc -l) frames, $(stat -c %s "$top/docs/anime.gif") bytes"
