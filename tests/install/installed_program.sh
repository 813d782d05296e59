#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program in a real window (run through tests/xvfb/xvfb-run.sh):
# installed into a temporary prefix, then moved elsewhere, so nothing may
# depend on where it was installed. Every run starts in a folder of its own.
#  1. From an empty folder: the default avatar comes from the installed part
#     files (one installed part is replaced by a marker colour, which must
#     show on the stage), no error box, and S.O.S opens the installed help page.
#  2. From a folder with its own Faces/ (a copy of the installed parts with a
#     marker of another colour) and its own help page: those win.
#  3. From a folder with an empty Faces/, with a marker of a third colour in
#     the user's own part folder: each part is looked for file by file, so
#     the user's marker shows, over the installed one.
#  4. From a folder whose Faces/ holds a broken picture of the part: the
#     error box appears (the check for error boxes can see one), and the
#     part is not taken from elsewhere.
# Usage: installed_program.sh <cmake> <build dir>
set -euo pipefail
cmake=$1
build=$2
source "$(dirname "$0")/../support/x11_script.sh"

"$cmake" --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved
data=$prefix/share/quiro-avatars

# The shoes are the last default part the editor loads: once they show, every
# default part has been read (a failure stops the loading before them).
marker_part=Souliers2
green='rgb(13,250,13)'
blue='rgb(20,40,250)'
red='rgb(250,30,20)'
# The user's own part folder, empty until case 3 puts a part there.
export XDG_DATA_HOME=$work/userdata
mkdir -p "$XDG_DATA_HOME/quiro-avatars/Faces"
# A part of the real part's size in one colour; the bottom-left pixel is the
# key colour, left out when drawn.
make_marker() { # colour file
    local size
    size=$(identify -format %wx%h "$data/Faces/$marker_part.bmp")
    local height=${size#*x}
    convert -size "$size" xc:"$1" -fill 'rgb(255,0,255)' -draw "point 0,$((height - 1))" \
        -type TrueColor BMP3:"$2"
}
make_marker "$green" "$data/Faces/$marker_part.bmp"

# The desktop's handler for the help page: writes down what it was given.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$1" >>"$OPENED_LOG"
SCRIPT
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

main_title="Quiro-Editeur Avatars-Emoticones"
error_windows() { xdotool search --onlyvisible --name '^quiro-avatars$' 2>/dev/null || true; }
marker_pixels() { # colour: how many stage pixels have it
    import -window root -crop 345x385+"$X"+"$Y" +repage "$work/stage.png"
    convert "$work/stage.png" -format %c histogram:info:- |
        awk -v c="$(convert xc:"$1" -format '%[pixel:p{0,0}]' info:)" \
            'index($0, c) { sum += $1 } END { print sum + 0 }'
}

start() { # folder
    cd "$1"
    OPENED_LOG="$1/opened.log" "$prefix/bin/quiro-avatars" >"$work/app.log" 2>&1 &
    app_pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name "^$main_title\$" | head -1) ||
        fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$win")" # X, Y
}
stop() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    cd "$work"
}
# Waits until the marker colour fills part of the stage, or an error box shows.
expect_marker() { # colour
    local count=0
    for _ in $(seq 100); do
        [[ -z "$(error_windows)" ]] || fail "an error box appeared"
        count=$(marker_pixels "$1")
        ((count > 500)) && break
        sleep 0.1
    done
    ((count > 500)) || fail "the marker part $1 does not show ($count pixels)"
    [[ -z "$(error_windows)" ]] || fail "an error box appeared"
}
expect_help_page() { # page
    local folder=$PWD
    xdotool mousemove --window "$win" 922 52 click 1 # S.O.S
    for _ in $(seq 100); do
        [[ -s "$folder/opened.log" ]] && break
        sleep 0.1
    done
    [[ "$(cat "$folder/opened.log" 2>/dev/null)" == "file://$1" ]] ||
        fail "help opened '$(cat "$folder/opened.log" 2>/dev/null)' instead of file://$1"
}

# 1. An empty folder: the installed parts and help page.
mkdir "$work/empty"
start "$work/empty"
expect_marker "$green"
expect_help_page "$data/QuiroAvatars.html"
[[ -z "$(ls -A "$work/empty" | grep -v '^opened.log$')" ]] || fail "files written in the working folder"
stop
echo "empty folder: installed parts and help page"

# 2. A folder with its own Faces/ and help page.
mkdir "$work/own"
cp -r "$data/Faces" "$work/own/Faces"
make_marker "$blue" "$work/own/Faces/$marker_part.bmp"
echo '<html><body>ici</body></html>' >"$work/own/QuiroAvatars.html"
start "$work/own"
expect_marker "$blue"
[[ $(marker_pixels "$green") -eq 0 ]] || fail "the installed part shows instead of the folder's own"
expect_help_page "$work/own/QuiroAvatars.html"
stop
echo "own Faces/: its parts and help page win"

# 3. An empty Faces/ here, and the user's own marker: it shows.
mkdir -p "$work/user/Faces"
make_marker "$red" "$XDG_DATA_HOME/quiro-avatars/Faces/$marker_part.bmp"
start "$work/user"
expect_marker "$red"
[[ $(marker_pixels "$green") -eq 0 ]] || fail "the installed part shows instead of the user's own"
stop
rm "$XDG_DATA_HOME/quiro-avatars/Faces/$marker_part.bmp"
echo "empty Faces/: the user's own part, then the installed ones"

# 4. A broken picture of the part in Faces/ here: the error box shows.
mkdir -p "$work/broken/Faces"
printf 'BM not a bitmap' >"$work/broken/Faces/$marker_part.bmp"
start "$work/broken"
for _ in $(seq 100); do
    [[ -n "$(error_windows)" ]] && break
    sleep 0.1
done
[[ -n "$(error_windows)" ]] || fail "no error box for a broken part in Faces/"
stop
echo "broken part in Faces/: error box"
echo "PASS"
