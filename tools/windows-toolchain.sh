#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the folder of the Windows cross toolchain (Qt 6.4.2 and QScintilla
# 2.13.3 for x86_64-w64-mingw32, posix threads), making it first if needed.
# It lives in a cache folder outside the build tree, made once per machine:
#   ${XDG_CACHE_HOME:-~/.cache}/tagwright/qt6.4.2-qscintilla2.13.3-mingw64/
# from the prepared archive when there is one (TAGWRIGHT_WINDOWS_TOOLCHAIN,
# or ../shared/windows-toolchain/ beside the project), else built from
# Debian 12's source packages (tools/build-windows-toolchain.sh; as root, and
# long: minutes on many cores, much longer on two).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=qt6.4.2-qscintilla2.13.3-mingw64
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tagwright/$name
prefix=$cache/tagwright-windows-toolchain

if [ ! -x "$prefix/bin/qt-cmake" ]; then
    archive=${TAGWRIGHT_WINDOWS_TOOLCHAIN:-$root/../shared/windows-toolchain/$name.tar.xz}
    mkdir -p "$cache"
    partial=$(mktemp -d "$cache/unpacking.XXXXXX")
    trap 'rm -rf "$partial"' EXIT
    if [ -f "$archive" ]; then
        echo "windows-toolchain: unpacking $archive into $cache" >&2
        tar xJf "$archive" -C "$partial"
    else
        echo "windows-toolchain: no $archive; building it from Debian's sources" >&2
        "$root/tools/build-windows-toolchain.sh" "$partial/work" >&2
        tar xJf "$partial/work/$name.tar.xz" -C "$partial"
    fi
    # Moved into place whole, so an interrupted unpack is never taken for done.
    rm -rf "$prefix"
    mv "$partial/tagwright-windows-toolchain" "$prefix"
fi
echo "$prefix"
