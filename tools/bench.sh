#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the benchmarks in the configuration the
# program is built and shipped in (RelWithDebInfo) and runs them.
set -eu
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target bench
QT_QPA_PLATFORM=offscreen exec build/bench/tagwright_bench
