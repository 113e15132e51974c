#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that Tagwright needs to build, test and run,
# and any packages named as arguments, skipping those already installed. Runs
# apt-get as root, or through sudo.
set -eu

packages="cmake ninja-build g++ qt6-base-dev libqscintilla2-qt6-dev libgl-dev fonts-liberation
          fonts-liberation2 xvfb xdotool python3-xlib openbox tint2 lintian appstream
          desktop-file-utils dpkg-dev at-spi2-core python3-pyatspi dbus-daemon $*"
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
