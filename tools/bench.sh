#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the program in the configuration it is
# built and shipped in (RelWithDebInfo) and measures it on Xvfb. With --peers,
# also installs and measures geany and FeatherPad. With --windows, also
# cross-builds the Windows program (as tools/windows.sh does) and measures it
# under Wine.
set -eu
cd "$(dirname "$0")/.."
peers=""
windows=""
for argument in "$@"; do
    [ "$argument" = "--peers" ] && peers="geany featherpad"
    [ "$argument" = "--windows" ] && windows=1
done
# shellcheck disable=SC2086 # the list is meant to split into words
tools/setup-debian.sh --tests linux-perf $peers
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel 4 --target bench
# The Windows program, built as tools/windows.sh builds it.
[ -z "$windows" ] || tools/windows.sh --build-only
exec /usr/bin/python3 bench/tagwright_bench.py build "$@"
