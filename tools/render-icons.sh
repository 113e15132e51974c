#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon, data/tagwright.svg, to PNG in data/icons, in the
# sizes that CMakeLists.txt lists: the window icon is built from them (Qt reads
# no SVG without its SVG module) and they are installed for the menu entry.
# Run after changing the SVG; needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")/.."
sizes=$(sed -n 's/^set(TAGWRIGHT_ICON_SIZES \(.*\))$/\1/p' CMakeLists.txt)
for size in $sizes; do
    rsvg-convert --width "$size" --height "$size" --output "data/icons/tagwright-$size.png" \
        data/tagwright.svg
done
ls -l data/icons
