#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a QtTest executable for Windows under Wine, in the prefix that
# tools/windows.sh made for this run (WINEPREFIX), or with --dpi=120 or
# --dpi=144 in its twin at that DPI (TAGWRIGHT_WINEPREFIX_120DPI, _144DPI).
# A QtTest log written to a pipe under Wine is lost, so it goes through a
# file.
set -u
case "${1:-}" in
--dpi=96) shift ;;
--dpi=120)
    shift
    WINEPREFIX=${TAGWRIGHT_WINEPREFIX_120DPI:-}
    export WINEPREFIX ;;
--dpi=144)
    shift
    WINEPREFIX=${TAGWRIGHT_WINEPREFIX_144DPI:-}
    export WINEPREFIX ;;
--dpi=*)
    echo "wine_run: no Wine prefix at $1; there are 96, 120 and 144 DPI" >&2
    exit 1 ;;
esac
if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "wine_run: WINEPREFIX names no Wine prefix; run tools/windows.sh, which makes one" >&2
    exit 1
fi
export WINEDEBUG="${WINEDEBUG:--all}"
program=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/tagwright-wine-log.XXXXXX")
trap 'rm -f "$log"' EXIT
wine "$program" "$@" -o "$(winepath -w "$log")",txt
status=$?
cat "$log"
exit $status
