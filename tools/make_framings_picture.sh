#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/cadrages.png, the picture of one avatar in the three framings
# that README and the help page show: the program built in BUILD (default
# build/) draws it from the command line, ImageMagick puts the three side by
# side.
# Usage: tools/make_framings_picture.sh [BUILD]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
app=$build/run/quiro-avatars
[[ -x "$app" ]] || { echo "build the editor first: $app is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build/run"
common=(--word "Zoé" --line1 "Salut !" --line2 "Bienvenue ici.")
"$app" "${common[@]}" --width 240 --frame portrait --output "$work/portrait.png"
"$app" "${common[@]}" --width 240 --frame carre --background '#ffe9a8,#f29e4c' \
    --output "$work/carre.png"
"$app" "${common[@]}" --width 240 --frame rond --background transparent --output "$work/rond.png"
# Bottom-aligned, 16 pixels apart, on a transparent background.
convert -background none "$work/portrait.png" -size 16x1 xc:none "$work/carre.png" \
    -size 16x1 xc:none "$work/rond.png" -gravity south +append "$top/docs/cadrages.png"
optipng -quiet -o2 -strip all "$top/docs/cadrages.png"
echo "docs/cadrages.png: $(identify -format '%wx%h' "$top/docs/cadrages.png")"
