#!/usr/bin/env bash
# Runs a command on a private Xvfb display, with openbox as window manager
# unless --no-wm is given. Usage: xvfb-run.sh [--no-wm] command...
set -u
wm=1
if [[ "${1:-}" == "--no-wm" ]]; then wm=0; shift; fi

# A display number nobody uses yet.
display=""
for n in $(seq 90 140); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || { echo "no free X display"; exit 1; }

Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [[ -n "${wmpid:-}" ]] && kill "$wmpid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

if [[ $wm -eq 1 ]]; then
    openbox >/dev/null 2>&1 &
    wmpid=$!
    # Wait until the window manager has taken the screen.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    export QUIRO_TEST_WM=1
fi
export QT_QPA_PLATFORM=xcb
"$@"
