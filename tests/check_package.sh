#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder given and checks it as a
# distribution would: lintian (no error, warning or info), the AppStream
# metainfo and the desktop entry as installed.
# Usage: check_package.sh BUILD_DIR
set -eu
build=$1
for tool in cpack lintian appstreamcli desktop-file-validate dpkg-shlibdeps; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "FAIL: $tool is not installed (tools/setup-debian.sh installs it)"
        exit 1
    }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/tagwright_*.deb)
lintian --info --fail-on error,warning,info "$deb"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
appstreamcli validate-tree --no-net "$work/root"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
echo "PASS: $(basename "$deb") is lintian clean and its metainfo and desktop entry validate"
