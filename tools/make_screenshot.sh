#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png, the picture at the top of README: the real
# editor, built in BUILD (default build/), in a window on a private Xvfb
# display, opened on an avatar made from a word, with the preview taken.
# Needs Xvfb, xdotool, ImageMagick and optipng (tools/install-deps.sh).
# Usage: tools/make_screenshot.sh [BUILD]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
app=$build/run/quiro-avatars
[[ -x "$app" ]] || { echo "build the editor first: $app is missing" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
for number in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] || break
done
export DISPLAY=:$number
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

cd "$work"
cp -r "$build/run/Faces" .
export XDG_CONFIG_HOME=$work/config
"$app" --word "Zoé" --line1 "Salut les amis !" --line2 "Bienvenue ici." --output avatar.png
"$app" avatar.png >app.log 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quiro-Editeur Avatars-Emoticones$' | head -1)
# Without a window manager the first click activates the window (a click on
# the bare background moves nothing); the avatar is then composed and the
# size slider has the keyboard: Down takes the 345 x 385 preview.
xdotool mousemove --window "$win" 700 390 click 1
sleep 1
xdotool key Down
sleep 1
xdotool mousemove 1270 790
import -window "$win" "$top/docs/screenshot.png"
optipng -quiet -o2 -strip all "$top/docs/screenshot.png"
echo "docs/screenshot.png: $(identify -format '%wx%h' "$top/docs/screenshot.png")"
