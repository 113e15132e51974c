#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes Debian's source packages available to apt-get source: a deb-src
# entry beside the binary one, added once (root or sudo).
set -eu
as_root=""
[ "$(id -u)" -eq 0 ] || as_root=sudo
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
