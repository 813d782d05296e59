#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The size slider, the clipboard and the save button in a real window on an X
# server (run through tests/xvfb/xvfb-run.sh, with a window manager):
#  - the slider has the keyboard focus at start: Down chooses 345 x 385;
#  - other programs can paste the stage snapshot as image/png, and it is the
#    stage as the screen shows it, even with another window lying over it;
#  - each format saves at the chosen size, ImageMagick reads it, and the JPEG
#    is 4:4:4 at quality 90.
# Usage: x11_export.sh <quiro-avatars> <folder holding Faces/>
set -euo pipefail
app=$(realpath "$1")
faces=$(realpath "$2")/Faces
source "$(dirname "$0")/../support/x11_script.sh"

cp -r "$faces" "$work/Faces"
cd "$work"
"$app" >app.log 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --name "Quiro-Editeur Avatars-Emoticones" | head -1)
[[ -n "$win" ]] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$win")" # X, Y
is_active() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$win" ]]; }
wait_for "the window never got the focus" is_active

stage_on_screen() { import -window root -crop 345x385+"$X"+"$Y" +repage "$1"; }
pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
screen_pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# The stage as drawn once the default avatar is in: two looks in a row agree.
stage_settled() {
    stage_on_screen settle-a.png
    stage_on_screen settle-b.png
    [[ "$(pixels_differ settle-a.png settle-b.png)" == 0 ]] &&
        [[ "$(screen_pixel settle-b.png 183 217)" != "srgb(82,104,118)" ]]
}
wait_for "the stage never settled" stage_settled
clipboard_has_png() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png; }
clipboard_is_stage() {
    xclip -selection clipboard -t image/png -o >"$1" 2>/dev/null &&
        [[ "$(pixels_differ "$1" "$2")" == 0 ]]
}

# A window of another program over the stage must not get into the snapshot.
convert -size 300x300 xc:'rgb(13,250,13)' other.png
stage_on_screen before.png
display -geometry +"$((X + 20))"+"$((Y + 20))" other.png &
other_pid=$!
timeout 20 xdotool search --sync --name "other.png" >/dev/null || fail "no covering window"
covered() {
    stage_on_screen covered.png
    [[ "$(screen_pixel covered.png 100 100)" == "srgb(13,250,13)" ]]
}
wait_for "the covering window is not over the stage" covered
xdotool windowfocus --sync "$win"
xdotool key Down
wait_for "clipboard offers no image/png" clipboard_has_png
xclip -selection clipboard -t image/png -o >clip.png
[[ "$(identify -format %wx%h clip.png)" == 345x385 ]] || fail "snapshot size $(identify -format %wx%h clip.png)"
diff=$(pixels_differ clip.png before.png)
[[ "$diff" == 0 ]] || fail "snapshot differs from the stage on screen in $diff pixels"
kill "$other_pid"
other_pid=""
uncovered() {
    stage_on_screen uncovered.png
    [[ "$(pixels_differ uncovered.png before.png)" == 0 ]]
}
wait_for "the stage did not come back from under the covering window" uncovered

# With nothing over it, the snapshot is the screen's stage pixel for pixel.
xdotool windowactivate --sync "$win"
xdotool key Down # 256 x 300
stage_on_screen after.png
wait_for "second snapshot differs from the stage on screen" clipboard_is_stage clip2.png after.png

# Radio buttons and the save button, in window pixels.
radio_gif=(893 295) radio_png=(893 310) radio_jpg=(953 295) radio_bmp=(953 310)
save=(921 340)
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
# The confirmation box: a window named after the program.
box() { xdotool search --name "^quiro-avatars$" 2>/dev/null | head -1; }
has_box() { [[ -n "$(box)" ]]; }
no_box() { [[ -z "$(box)" ]]; }
for format in gif png jpg bmp; do
    declare -n radio="radio_$format"
    click "${radio[@]}"
    click "${save[@]}"
    wait_for "no confirmation box after saving $format" has_box
    [[ -f "Image01.$format" ]] || fail "Image01.$format not written"
    xdotool windowactivate --sync "$(box)" key Return
    wait_for "the confirmation box stayed" no_box
    wait_for "the window did not get the focus back" is_active
    size=$(identify -format %wx%h "Image01.$format")
    [[ "$size" == 256x300 ]] || fail "Image01.$format is $size"
    # The avatar, not a blank: both pictures brought down to 64 x 75 with
    # smoothing, so that which rows and columns the stretch kept does not
    # matter, must agree (about 27 dB; a blank gives 4, a mirrored avatar 13).
    convert clip2.png -resize '64x75!' expected.png
    convert "Image01.$format" -resize '64x75!' small.png
    psnr=$(compare -metric PSNR small.png expected.png null: 2>&1 || true)
    awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p + 0 >= 22) }' ||
        fail "Image01.$format far from the snapshot (PSNR $psnr)"
    echo "Image01.$format $size, PSNR against the snapshot at 64x75: $psnr"
done
info=$(identify -verbose Image01.jpg)
grep -q "Quality: 90" <<<"$info" || fail "JPEG quality"
grep -q "sampling-factor: 1x1,1x1,1x1" <<<"$info" || fail "JPEG sampling"
kill -0 "$app_pid" || fail "the program ended"
echo "PASS"
