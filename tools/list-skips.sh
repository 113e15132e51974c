#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the test cases that skipped themselves in the last ctest run of each
# build folder given, with their reasons, so that a case that could not run on
# this machine is seen in the log and not taken for a pass.
# Usage: list-skips.sh BUILD_DIR...
for build in "$@"; do
    grep -h '^SKIP ' "$build/Testing/Temporary/LastTest.log" 2>/dev/null | sed "s|^|$build: |"
done
exit 0
