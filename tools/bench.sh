#!/bin/sh
# Installs what is missing, builds the benchmarks in release mode and runs them.
set -eu
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release --target bench
QT_QPA_PLATFORM=offscreen exec build-release/bench/tagwright_bench
