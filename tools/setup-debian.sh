#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that Tagwright needs to build and run, with
# --tests also those that its tests need, and any packages named as arguments,
# skipping those already installed. Runs apt-get as root, or through sudo.
#   tools/setup-debian.sh [--tests] [PACKAGE...]
set -eu

# What each package is for. The tests, the bench and the scripts in tools/ call
# no program that is not listed here or by the script that calls it.
# Building and running (tools/run.sh):
#   build:  cmake, ninja-build, g++, qt6-base-dev (with the platform plugins,
#           qt6-qpa-plugins, the program runs on), libqscintilla2-qt6-dev, libgl-dev,
#           libxcb1-dev and pkg-config (another program's clipboard text, NUL
#           characters and all),
#           qt6-l10n-tools (lrelease: the English plural forms; lupdate: the
#           translations test, tests/check_translations.sh)
#   fonts the windows are drawn with:  fonts-liberation, fonts-liberation2
#   fonts for characters the code page lacks, which a save names (CJK, emoji and
#           symbols; Liberation has Latin, Greek and Cyrillic): fonts-droid-fallback,
#           fonts-symbola
# The tests (--tests: tools/test.sh, and the scripts that run the program on an X
# server of their own):
#   X server tests and the bench (tests/e2e_*.py, tests/installed_program.py,
#           bench/tagwright_bench.py): xvfb (Xvfb, xvfb-run), xdotool (xdotool),
#           python3-xlib (/usr/bin/python3 and its Xlib module), openbox (openbox),
#           tint2 (tint2), imagemagick (import: screenshots of the screen)
#   screen reader tests (tests/a11y_atspi.py, bench --accessible):
#           at-spi2-core (at-spi-bus-launcher), python3-pyatspi (pyatspi, gi),
#           dbus-daemon (dbus-run-session)
#   the test with a real screen reader (tests/a11y_orca.py): orca (orca),
#           speech-dispatcher and speech-dispatcher-espeak-ng (its speech),
#           espeak-ng (the voice), procps (pgrep, which Orca calls, and pkill)
#   plugin file tests (tests/tst_plugin_files.cpp): acl (setfacl, getfacl),
#           e2fsprogs (mkfs.ext4: an image with ACLs and extended attributes),
#           strace (strace: the order of a save's syncs and renames)
#   package test (tests/check_package.sh): debhelper (dh, and dpkg-dev's
#           dpkg-buildpackage), build-essential (which every package build
#           needs), lintian (lintian), appstream (appstreamcli),
#           desktop-file-utils (desktop-file-validate)
# Added by the scripts that need more:
#   tools/windows.sh: the mingw-w64 cross compiler, wine and wine64 (wine, winepath,
#           wineboot, wineserver), fonts-wine (the Windows fonts Wine lacks), xz-utils
#           (unpacking the toolchain), bc (step times)
#   tools/bench.sh: linux-perf (perf, for --profile); with --peers geany (geany) and
#           featherpad (featherpad), the peers it is measured against
#   tools/render-icons.sh: librsvg2-bin (rsvg-convert)
packages="cmake ninja-build g++ qt6-base-dev libqscintilla2-qt6-dev libgl-dev libxcb1-dev pkg-config
          qt6-l10n-tools fonts-liberation fonts-liberation2 fonts-droid-fallback fonts-symbola"
if [ "${1:-}" = "--tests" ]; then
    shift
    packages="$packages xvfb xdotool python3-xlib openbox tint2 imagemagick
              at-spi2-core python3-pyatspi dbus-daemon
              orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng procps
              acl e2fsprogs strace
              debhelper build-essential lintian appstream desktop-file-utils"
fi
packages="$packages $*"
missing=""
for package in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $package" ;;
    esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "setup-debian: need root or sudo to install:$missing" >&2
    exit 1
fi
echo "setup-debian: installing$missing"
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086 # the list is meant to split into words
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
