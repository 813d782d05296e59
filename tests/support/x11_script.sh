# SPDX-License-Identifier: GPL-3.0-or-later
# Shared start of the real-window test scripts; sourced, after `set -euo pipefail`.
# Gives a private folder $work (removed at exit, with the programs started
# into app_pid and other_pid stopped), `fail MESSAGE` (prints the program's
# log and the addresses it opened, if any, and exits 1) and
# `wait_for WHAT COMMAND...`.
work=$(mktemp -d)
app_pid=""
other_pid=""
cleanup() {
    [[ -n "$other_pid" ]] && kill "$other_pid" 2>/dev/null
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [[ -f "$work/app.log" ]] && sed 's/^/  program: /' "$work/app.log"
    [[ -f "$work/opened.txt" ]] && sed 's/^/  opened: /' "$work/opened.txt"
    exit 1
}
# Polls for a condition, 20 times a second, for at most 20 seconds.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 400); do
        "$@" && return 0
        sleep 0.05
    done
    fail "$what"
}
