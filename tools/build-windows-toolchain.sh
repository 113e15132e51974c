#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows cross toolchain from Debian 12's own source packages with
# Debian's mingw-w64 cross compiler (x86_64-w64-mingw32, posix threads):
# Qt 6.4.2 (qtbase: Core, Gui, Widgets, PrintSupport, Test, OpenGL; platform
# plugins windows, offscreen, minimal; style windowsvista) and QScintilla
# 2.13.3, installed into one relocatable folder and packed as
#   WORK_FOLDER/qt6.4.2-qscintilla2.13.3-mingw64.tar.xz
# holding tagwright-windows-toolchain/. tools/windows-toolchain.sh runs this
# when the prepared archive is missing.
# Usage: build-windows-toolchain.sh WORK_FOLDER   (root or sudo: installs
# packages and enables Debian's source packages)
set -euo pipefail
work=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$work/tagwright-windows-toolchain
jobs=$(nproc 2>/dev/null || echo 2)
as_root=""
[ "$(id -u)" -eq 0 ] || as_root=sudo

"$(dirname "$0")/debian-sources.sh"
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev qt6-base-dev cmake ninja-build make dpkg-dev xz-utils

cd "$work"
apt-get source --download-only qt6-base=6.4.2+dfsg-10 qscintilla2=2.13.3+dfsg-3
rm -rf qtbase-everywhere-src-6.4.2 qscintilla2-2.13.3+dfsg build-qt build-qsci "$prefix"
tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
tar xzf qscintilla2_2.13.3+dfsg.orig.tar.gz

cat > mingw-w64-x86_64.cmake <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

# Debian's +dfsg source has no 3rdparty/wintab, so tablet events are off; the
# windows platform plugin of 6.4.2 needs OpenGL (loaded at run time). The host
# tools (moc, uic, rcc) are Debian's qt6-base-dev of the same version.
cmake -S qtbase-everywhere-src-6.4.2 -B build-qt -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_opengl=ON -DFEATURE_printsupport=ON -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
cmake --build build-qt --parallel "$jobs"
cmake --install build-qt

# Relocatable: the cross toolchain file travels inside the prefix, and Qt's
# files find it relative to themselves.
cp mingw-w64-x86_64.cmake "$prefix/lib/cmake/"
sed -i "s|\"$work/mingw-w64-x86_64.cmake\"|\"\${CMAKE_CURRENT_LIST_DIR}/../mingw-w64-x86_64.cmake\"|" \
    "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" "$prefix/lib/cmake/Qt6BuildInternals/QtBuildInternalsExtra.cmake"

# QScintilla through the prefix's qmake, told the posix-thread compilers by
# name (the unsuffixed ones may be the win32-thread alternative).
echo 'CROSS_COMPILE = x86_64-w64-mingw32-' >> "$prefix/mkspecs/qdevice.pri"
mkdir -p build-qsci
(cd build-qsci && "$prefix/bin/qmake" "$work/qscintilla2-2.13.3+dfsg/src/qscintilla.pro" CONFIG+=release \
    QMAKE_CC=x86_64-w64-mingw32-gcc-posix QMAKE_CXX=x86_64-w64-mingw32-g++-posix \
    QMAKE_LINK=x86_64-w64-mingw32-g++-posix QMAKE_LINK_C=x86_64-w64-mingw32-gcc-posix &&
    make -j"$jobs" release)
cp -r qscintilla2-2.13.3+dfsg/src/Qsci "$prefix/include/"
cp build-qsci/release/libqscintilla2_qt6.a "$prefix/lib/"
cp build-qsci/release/qscintilla2_qt6.dll "$prefix/bin/"

tar cJf "$work/qt6.4.2-qscintilla2.13.3-mingw64.tar.xz" -C "$work" tagwright-windows-toolchain
echo "build-windows-toolchain: wrote $work/qt6.4.2-qscintilla2.13.3-mingw64.tar.xz"
