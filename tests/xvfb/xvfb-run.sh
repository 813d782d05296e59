#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private Xvfb display of 1600 x 900 (or --screen WxH),
# with openbox as window manager unless --no-wm is given.
# Usage: xvfb-run.sh [--no-wm] [--screen WxH] command...
set -u
wm=1
screen=1600x900
while [[ $# -gt 0 ]]; do
    case "$1" in
        --no-wm) wm=0; shift ;;
        --screen) screen=$2; shift 2 ;;
        *) break ;;
    esac
done

# A display number nobody uses yet.
display=""
for n in $(seq 90 140); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || { echo "no free X display"; exit 1; }

Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
# Settings (remembered choices) of a run of their own, never the user's.
config=$(mktemp -d)
export XDG_CONFIG_HOME="$config"
cleanup() {
    [[ -n "${wmpid:-}" ]] && kill "$wmpid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "${wmlog:-}"
    rm -rf "$config"
}
trap cleanup EXIT
# No session bus: one that cannot be reached fails at once. Without an
# address, the D-Bus library would start one by forking the test program,
# whose child can hang for good under the sanitizers before it runs anything.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$config/no-session-bus"
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

wmlog=$(mktemp)
start_wm() {
    openbox --sm-disable >"$wmlog" 2>&1 &
    wmpid=$!
    # Wait until the window manager has taken the screen and is still there.
    for _ in $(seq 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            sleep 0.1
            kill -0 "$wmpid" 2>/dev/null && return 0
            break
        fi
        kill -0 "$wmpid" 2>/dev/null || break
        sleep 0.05
    done
    return 1
}
if [[ $wm -eq 1 ]]; then
    started=0
    for _ in 1 2 3; do
        if start_wm; then started=1; break; fi
        kill "$wmpid" 2>/dev/null
        echo "openbox did not start, retrying:" >&2
        cat "$wmlog" >&2
    done
    [[ $started -eq 1 ]] || { echo "no window manager"; exit 1; }
    export QUIRO_TEST_WM=1
fi
export QT_QPA_PLATFORM=xcb
"$@"
