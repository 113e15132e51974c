#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, cross-builds Tagwright and its tests for 64-bit
# Windows with the QScintilla of packaging/windows/qscintilla-ascii.patch
# (tools/windows-qscintilla.sh), writes build-windows/tagwright-windows-x64.zip
# (the program with every DLL and plugin it needs), then runs the Windows
# tests under Wine in a fresh Wine prefix made for this run in a temporary
# folder. Prints how long each step took. With --build-only, stops once the
# program is built.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

step_start=0
step() { step_name=$1; step_start=$(date +%s.%N); echo "== windows: $step_name" >&2; }
done_step() {
    printf '== windows: %s took %.1f s\n' "$step_name" "$(echo "$(date +%s.%N) - $step_start" | bc)" >&2
}

step "installing what is missing"
tools/setup-debian.sh --tests g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 fonts-wine \
    xz-utils bc
done_step

step "toolchain"
toolchain=$(tools/windows-toolchain.sh)
done_step

step "QScintilla"
qscintilla=$(tools/windows-qscintilla.sh "$toolchain")
done_step

step "configure"
"$toolchain/bin/qt-cmake" -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQSCINTILLA_INCLUDE_DIR="$qscintilla/include" \
    -DQSCINTILLA_LIBRARY="$qscintilla/lib/libqscintilla2_qt6.a" -UQSCINTILLA_DLL >/dev/null
done_step

step "build"
cmake --build build-windows --parallel "$jobs"
done_step

# The bench measures the program of the build folder.
[ "${1:-}" = --build-only ] && exit 0

step "zip"
cmake --build build-windows --target windows_zip
done_step

work=$(mktemp -d "${TMPDIR:-/tmp}/tagwright-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# The same system at 120 and 144 DPI, for the tests that look at the windows there.
export TAGWRIGHT_WINEPREFIX_120DPI=$work/prefix-120dpi TAGWRIGHT_WINEPREFIX_144DPI=$work/prefix-144dpi
xvfb=""
cleanup() {
    wineserver -k 2>/dev/null || true
    WINEPREFIX=$TAGWRIGHT_WINEPREFIX_120DPI wineserver -k 2>/dev/null || true
    WINEPREFIX=$TAGWRIGHT_WINEPREFIX_144DPI wineserver -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

step "wineboot"
# Wine's desktop process needs an X server, even for the offscreen tests.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
tools/wine-prefix.sh make
for dpi in 120 144; do
    twin=$work/prefix-${dpi}dpi
    cp -a "$WINEPREFIX" "$twin"
    WINEPREFIX=$twin wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
        /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
    WINEPREFIX=$twin wineserver -w
done
for prefix in "$WINEPREFIX" "$TAGWRIGHT_WINEPREFIX_120DPI" "$TAGWRIGHT_WINEPREFIX_144DPI"; do
    WINEPREFIX=$prefix tools/wine-prefix.sh start
    # The calculator's fixed path holds the stand-in companion program.
    cp build-windows/start_recorder.exe "$prefix/drive_c/windows/system32/calc.exe"
done
done_step

step "tests under Wine"
ctest --test-dir build-windows --output-on-failure --parallel "$jobs"
tools/list-skips.sh build-windows
done_step
