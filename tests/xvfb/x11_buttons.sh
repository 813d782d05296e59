#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's own buttons in the real program on an X server (run through
# tests/xvfb/xvfb-run.sh, with a window manager), each pressed with a real
# click:
#  - "Gif" is the format chosen at start: the first save writes Image01.gif;
#  - the author's-site button opens the address the build was given;
#  - the S.O.S button opens the help page of the working folder;
#  - a press and drag on the move button moves the window;
#  - the close button ends the program, with status 0;
#  - started with a design file (a PNG that carries one), the window shows
#    that avatar, as the command line draws it; F1 opens the help page and
#    Ctrl+Q ends the program, with status 0.
# Addresses and pages go to a stand-in xdg-open put first in PATH, which
# writes each one it is given to a file.
# Usage: x11_buttons.sh <quiro-avatars> <folder holding Faces/ and the help page> <author's address>
set -euo pipefail
app=$(realpath "$1")
run=$(realpath "$2")
author_url=$3
source "$(dirname "$0")/../support/x11_script.sh"

mkdir "$work/bin" "$work/folder"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened.txt"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
unset BROWSER DEFAULT_BROWSER
touch "$work/opened.txt"

cp -r "$run/Faces" "$run/QuiroAvatars.html" "$work/folder/"
cd "$work/folder"
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --name "^Quiro-Editeur Avatars-Emoticones$" | head -1)
[[ -n "$win" ]] || fail "no window"
is_active() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$win" ]]; }
wait_for "the window never got the focus" is_active
eval "$(xdotool getwindowgeometry --shell "$win")" # X, Y
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
opened() { grep -qxF "$1" "$work/opened.txt"; }
# The confirmation box: a window named after the program, above the main one.
box() { xdotool search --name "^quiro-avatars$" 2>/dev/null | head -1; }
has_box() { [[ -n "$(box)" ]]; }
no_box() { [[ -z "$(box)" ]]; }

# The slider has the focus: Down chooses 345 x 385; the save writes the GIF.
xdotool key Down
click 921 340
wait_for "no confirmation box after the save" has_box
wait_for "Image01.gif not written" test -s Image01.gif
[[ "$(identify -format %m Image01.gif)" == GIF ]] || fail "Image01.gif is no GIF"
written=$(ls Image01.* | tr '\n' ' ')
[[ "$written" == "Image01.gif " ]] || fail "the first save wrote $written"
xdotool windowactivate --sync "$(box)" key Return
wait_for "the confirmation box stayed" no_box
wait_for "the window did not get the focus back" is_active

# The author's site: the address set when the program was built.
click 838 12
wait_for "the author's site $author_url was not opened" opened "$author_url"

# S.O.S: the help page beside the working folder.
click 922 52
wait_for "the help page was not opened" opened "file://$work/folder/QuiroAvatars.html"
[[ $(wc -l <"$work/opened.txt") -eq 2 ]] || fail "more than the two pages opened"

# The move button: a press and drag moves the window by as much. With the
# first button the window manager does the move, from the moment the program
# hands it over in answer to the press; a pointer move made before that (the
# program busy elsewhere) is the window manager's to miss. So the pointer is
# nudged until the window follows, and the drag is measured from there: the
# window must then move by exactly the drag and keep its grip (the pointer's
# place on it).
wait_for "the window did not get the focus back" is_active
xdotool mousemove --window "$win" 883 12 mousedown 1
eval "$(xdotool getwindowgeometry --shell "$win")"
start_x=$X start_y=$Y
nudged() {
    xdotool mousemove_relative --sync 1 1
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [[ "$X" != "$start_x" || "$Y" != "$start_y" ]]
}
wait_for "the window did not follow the move button" nudged
# Prints the grip (pointer minus window) and the window's place.
grip() {
    eval "$(xdotool getmouselocation --shell)"
    local px=$X py=$Y
    eval "$(xdotool getwindowgeometry --shell "$win")"
    echo "$((px - X)) $((py - Y)) $X $Y"
}
steady() {
    local before
    before=$(grip)
    sleep 0.1
    held=$(grip)
    [[ "$held" == "$before" ]]
}
wait_for "the window did not settle under the pointer" steady
read -r grip_x grip_y start_x start_y <<<"$held"
xdotool mousemove_relative --sync 20 15
xdotool mousemove_relative --sync 20 15
xdotool mouseup 1
final() {
    [[ "$(grip)" == "$grip_x $grip_y $((start_x + 40)) $((start_y + 30))" ]]
}
wait_for "the window did not move by the drag of 40, 30 from $start_x, $start_y with its grip" final

# Close: the program ends by itself, with status 0.
click 972 12
gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for "the program is still running after the close button" gone
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "the program ended with status $status"

# A design given as the file to open: the window shows its avatar, the same
# as the command line draws from it.
"$app" --word "Zoé" --line1 "Bonjour" --no-hand --output "$work/zoe.png" >>"$work/app.log" 2>&1 ||
    fail "the command line could not write the design's picture"
"$app" --design "$work/zoe.png" --output "$work/zoe.bmp" >>"$work/app.log" 2>&1 ||
    fail "the command line could not draw the design"
"$app" "$work/zoe.png" >>"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --name "^Quiro-Editeur Avatars-Emoticones$" | head -1)
[[ -n "$win" ]] || fail "no window with the design file"
wait_for "the window never got the focus" is_active
eval "$(xdotool getwindowgeometry --shell "$win")" # X, Y
# Pixels of the stage that differ from the command line's picture (the sign's
# letters may be smoothed a little differently on the two platforms).
stage_differs() {
    import -window root -crop 345x385+"$X"+"$Y" +repage "$work/stage.png"
    local differ
    differ=$(compare -metric AE -fuzz 15% "$work/stage.png" "$work/zoe.bmp" null: 2>&1 || true)
    echo "$differ" >"$work/differ.txt"
    [[ "$differ" =~ ^[0-9]+$ ]] && ((differ < 1300))
}
wait_for "the window does not show the design it was given" stage_differs
echo "the stage differs from the design's picture in $(cat "$work/differ.txt") of 132825 pixels"
[[ -z "$(box)" ]] || fail "an error box came with the design file"

# F1: the help page of the working folder; Ctrl+Q: the end, with status 0.
: >"$work/opened.txt"
xdotool key F1
wait_for "F1 did not open the help page" opened "file://$work/folder/QuiroAvatars.html"
xdotool key ctrl+q
wait_for "the program is still running after Ctrl+Q" gone
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "the program ended with status $status after Ctrl+Q"
echo "PASS"
