#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Wine prefix in WINEPREFIX for the Windows program under Wine, on the
# X server in DISPLAY (Wine's desktop process needs one).
#   wine-prefix.sh make    makes it anew, with Windows' bitmap fonts and Marlett
#   wine-prefix.sh start   starts its server and services for the whole run,
#                          with the Windows frames drawn by Wine itself
set -euo pipefail
if [ "${1:-}" = start ]; then
    # Started here, as those a program started would hold its output open
    # after it ended.
    wineserver -p >/dev/null 2>&1
    wine cmd /c exit >/dev/null 2>&1 </dev/null
    # With no window manager on the X server, Wine draws the Windows frames itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    exit 0
fi
log=$(mktemp "${TMPDIR:-/tmp}/tagwright-wineboot.XXXXXX")
trap 'rm -f "$log"' EXIT
# Making a prefix now and then fails on a busy machine ("could not load
# kernel32.dll": the boot timed out and left the prefix half made); a new
# prefix then works.
for attempt in 1 2 3; do
    if wineboot -i >"$log" 2>&1 && wineserver -w \
            && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
        break
    fi
    cat "$log" >&2
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    if [ "$attempt" = 3 ]; then
        echo "wine-prefix: no Wine prefix could be made" >&2
        exit 1
    fi
    echo "wine-prefix: making the Wine prefix failed; trying again with a new one" >&2
done
# Windows' bitmap fonts ("MS Sans Serif" among them), which a new prefix
# lacks: of these Wine loads, as Windows does, the files that the registry
# names for the system's code page and DPI. And Marlett, whose glyphs are
# the title bar's buttons.
cp /usr/share/wine/fonts/*.fon /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
