#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon, data/tagwright.svg, to PNG in data/icons, in the
# sizes that CMakeLists.txt lists: the window icon is built from them (Qt reads
# no SVG without its SVG module) and they are installed for the menu entry.
# Run after changing the SVG.
set -eu
cd "$(dirname "$0")/.."
tools/setup-debian.sh librsvg2-bin
sizes=$(sed -n 's/^set(TAGWRIGHT_ICON_SIZES \(.*\))$/\1/p' CMakeLists.txt)
for size in $sizes; do
    rsvg-convert --width "$size" --height "$size" --output "data/icons/tagwright-$size.png" \
        data/tagwright.svg
done
ls -l data/icons

# The Windows program's icon: one .ico holding the PNG renderings (Windows
# Vista and later read PNG entries), linked into tagwright.exe.
python3 - data/tagwright.ico data/icons/tagwright-*.png <<'PY'
import struct, sys
target, *sources = sys.argv[1:]
images = []
for source in sources:
    data = open(source, "rb").read()
    width, height = struct.unpack(">II", data[16:24])  # from the PNG's IHDR
    images.append((width, height, data))
images.sort()
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries, payload = b"", b""
for width, height, data in images:
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
    payload += data
open(target, "wb").write(header + entries + payload)
PY
ls -l data/tagwright.ico
