#!/bin/bash
# Installs what is missing, cross-builds Tagwright and its tests for 64-bit
# Windows, writes build-windows/tagwright-windows-x64.zip (the program with
# every DLL and plugin it needs), then runs the Windows tests under Wine in a
# fresh Wine prefix made for this run in a temporary folder. Prints how long
# each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

step_start=0
step() { step_name=$1; step_start=$(date +%s.%N); echo "== windows: $step_name" >&2; }
done_step() {
    printf '== windows: %s took %.1f s\n' "$step_name" "$(echo "$(date +%s.%N) - $step_start" | bc)" >&2
}

step "installing what is missing"
tools/setup-debian.sh g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 xz-utils bc imagemagick
done_step

step "toolchain"
toolchain=$(tools/windows-toolchain.sh)
done_step

step "configure"
"$toolchain/bin/qt-cmake" -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
done_step

step "build"
cmake --build build-windows --parallel "$jobs"
done_step

step "zip"
cmake --build build-windows --target windows_zip
done_step

work=$(mktemp -d "${TMPDIR:-/tmp}/tagwright-wine.XXXXXX")
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all
step "wineboot"
env -u DISPLAY wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
wineserver -w
# The calculator's fixed path holds the stand-in program, for the launcher tests.
cp build-windows/start_recorder.exe "$WINEPREFIX/drive_c/windows/system32/calc.exe"
done_step

step "tests under Wine"
ctest --test-dir build-windows --output-on-failure --parallel "$jobs"
done_step
