#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows each of the nine windows and Find Offsets under Xvfb and writes one PNG per window into
# build/screenshots, and the same at twice the scale into build/screenshots/2x.
set -eu
cd "$(dirname "$0")/.."
tools/setup-debian.sh --tests
cmake -S . -B build -G Ninja
cmake --build build --target tagwright_screenshots
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1400x24" build/tests/tagwright_screenshots build/screenshots
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2400x2000x24" build/tests/tagwright_screenshots build/screenshots/2x
ls build/screenshots build/screenshots/2x
