#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line with no display at all: --help and --version
# answer and exit 0, a wrong command line prints the usage on stderr and
# exits 2. None of them may try to open a window (Qt would abort without a
# display).
# Usage: command_line.sh <quiro-avatars> <version>
set -uo pipefail
app=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() { # expected status, arguments...
    local expected=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= timeout 20 "$app" "$@" \
        >"$work/out" 2>"$work/err"
    local status=$?
    [[ $status -eq $expected ]] ||
        fail "'$*' exited $status instead of $expected; stderr: $(cat "$work/err")"
}

for option in --help -h; do
    run 0 "$option"
    head -1 "$work/out" | grep -qx 'Utilisation : quiro-avatars \[options\] \[FICHIER\]' ||
        fail "$option: no French usage line: $(head -1 "$work/out")"
    grep -q -- '--version' "$work/out" || fail "$option does not list --version"
    [[ ! -s "$work/err" ]] || fail "$option wrote on stderr: $(cat "$work/err")"
done

for option in --version -v; do
    run 0 "$option"
    [[ "$(head -1 "$work/out")" == "quiro-avatars $version" ]] ||
        fail "$option printed '$(head -1 "$work/out")', not 'quiro-avatars $version'"
    [[ ! -s "$work/err" ]] || fail "$option wrote on stderr"
done

for wrong in --bogus -x "--help=oui"; do
    run 2 "$wrong"
    [[ ! -s "$work/out" ]] || fail "'$wrong' wrote on stdout: $(cat "$work/out")"
    grep -q "^quiro-avatars : .*« ${wrong%%=*} »" "$work/err" || fail "'$wrong' not named: $(cat "$work/err")"
    grep -q '^Utilisation : quiro-avatars' "$work/err" || fail "'$wrong' gives no usage"
done
# The editor opens one design; a second file is refused before any window.
run 2 un.quiro deux.quiro
grep -q "^quiro-avatars : .*« deux.quiro »" "$work/err" || fail "the second file not named: $(cat "$work/err")"
grep -q '^Utilisation : quiro-avatars' "$work/err" || fail "two files give no usage"
echo "PASS"
