#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's answers before it opens a window: --help and --version on
# standard output with exit code 0, wherever they stand among the arguments,
# and, with no display to open, one line on standard error naming the cause
# and exit code 1.
# Usage: command_line.sh PROGRAM VERSION
set -u
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# run NAME ENV... -- ARGS...: runs the program with the environment changes
# given (names alone are unset), keeps its output and exit code.
run() {
    name=$1
    shift
    set -- env -u QT_QPA_PLATFORM "$@"
    "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
    echo $? >"$work/$name.rc"
}
expect() { # NAME EXIT-CODE STDOUT STDERR (each exact; "-" for the first line only)
    rc=$(cat "$work/$1.rc")
    [ "$rc" = "$2" ] || fail "$1: exit code $rc, not $2"
    [ "$(cat "$work/$1.out")" = "$3" ] || fail "$1: standard output is '$(cat "$work/$1.out")', not '$3'"
    [ "$(cat "$work/$1.err")" = "$4" ] || fail "$1: standard error is '$(cat "$work/$1.err")', not '$4'"
}

run version "$program" --version
expect version 0 "tagwright $version" ""
run version-among-others "$program" -x ignored --version
expect version-among-others 0 "tagwright $version" ""
run help "$program" --help
expect help 0 "$(cat "$work/help.out")" ""
head -n 1 "$work/help.out" | grep -qx 'Usage: tagwright' || fail "help: the first line is not 'Usage: tagwright'"
grep -q -- '--version' "$work/help.out" || fail "help: --version is not named"
run no-display -u DISPLAY -u WAYLAND_DISPLAY "$program"
expect no-display 1 "" "tagwright: cannot open a display: DISPLAY is not set"
run no-display-arguments -u DISPLAY -u WAYLAND_DISPLAY "$program" some file.xml
expect no-display-arguments 1 "" "tagwright: cannot open a display: DISPLAY is not set"
# A display that no X server answers: a socket folder of our own with none in it.
run no-server -u WAYLAND_DISPLAY DISPLAY="unix:$work/no-server" "$program"
expect no-server 1 "" "tagwright: cannot open a display: no X server answers at DISPLAY=unix:$work/no-server"

[ "$failed" = 0 ] || exit 1
echo "PASS: --help and --version answer on standard output, and no display is told in one line"
