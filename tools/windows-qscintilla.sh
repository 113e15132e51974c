#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the folder of the QScintilla that the Windows program ships:
# Debian 12's QScintilla 2.13.3 source with packaging/windows/qscintilla-ascii.patch,
# cross-built on the Qt of the Windows toolchain (include/Qsci,
# lib/libqscintilla2_qt6.a, bin/qscintilla2_qt6.dll). It is built once per
# patch, in a cache folder named by the patch's hash:
#   ${XDG_CACHE_HOME:-~/.cache}/tagwright/qscintilla2.13.3-PATCHHASH-mingw64/
# Usage: windows-qscintilla.sh TOOLCHAIN_FOLDER   (root or sudo the first
# time: it may enable Debian's source packages)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$1
patch=$root/packaging/windows/qscintilla-ascii.patch
hash=$(sha256sum "$patch" | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tagwright/qscintilla2.13.3-$hash-mingw64
prefix=$cache/qscintilla

if [ ! -f "$prefix/bin/qscintilla2_qt6.dll" ]; then
    jobs=$(nproc 2>/dev/null || echo 2)
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/building.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    echo "windows-qscintilla: building QScintilla with $(basename "$patch") into $cache" >&2
    "$root/tools/debian-sources.sh" >&2
    (cd "$work" && apt-get source --download-only qscintilla2=2.13.3+dfsg-3 >&2 &&
        tar xzf qscintilla2_2.13.3+dfsg.orig.tar.gz)
    source=$work/qscintilla2-2.13.3+dfsg
    patch -d "$source" -p1 --quiet <"$patch"
    # The host's qmake of the same version, told where the toolchain's Qt and
    # mkspecs are (the toolchain's own qt.conf names the folder it was made
    # in) and the posix-thread compilers by name (the unsuffixed ones may be
    # the win32-thread alternative).
    mkdir -p "$work/build" "$work/out/lib" "$work/out/bin" "$work/out/include"
    printf '[Paths]\nPrefix=%s\nHostPrefix=/usr\nHostBinaries=lib/qt6/bin\nHostLibraries=lib/x86_64-linux-gnu\nHostLibraryExecutables=lib/qt6/libexec\nHostData=%s\nSysrootifyPrefix=false\nTargetSpec=win32-g++\n' \
        "$toolchain" "$toolchain" >"$work/qt.conf"
    (cd "$work/build" && /usr/lib/qt6/bin/qmake -qtconf "$work/qt.conf" "$source/src/qscintilla.pro" CONFIG+=release \
        QMAKE_CC=x86_64-w64-mingw32-gcc-posix QMAKE_CXX=x86_64-w64-mingw32-g++-posix \
        QMAKE_LINK=x86_64-w64-mingw32-g++-posix QMAKE_LINK_C=x86_64-w64-mingw32-gcc-posix &&
        make -j"$jobs" release) >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
    cp -r "$source/src/Qsci" "$work/out/include/"
    cp "$work/build/release/libqscintilla2_qt6.a" "$work/out/lib/"
    cp "$work/build/release/qscintilla2_qt6.dll" "$work/out/bin/"
    cp "$patch" "$work/out/"
    # Moved into place whole, so an interrupted build is never taken for done.
    rm -rf "$prefix"
    mv "$work/out" "$prefix"
fi
echo "$prefix"
