#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Find Offsets as a screen reader finds and hears it, over AT-SPI on a real
X server: opened from the main window's menu, a dialog whose boxes, buttons
and hex view are named; after Enter in After, the result is announced and
the focus is on the first changed byte, whose name says what it was.

Usage: dbus-run-session -- a11y_offsets.py TAGWRIGHT_BINARY
"""
import os
import shutil
import subprocess
import sys
import tempfile

from a11y_atspi import find, nodes, press, program_on_bus, pump, window
from e2e_x11 import fail


def main():
    binary = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="tagwright a11y offsets ")
    paths = []
    for name, changed in (("before", {}), ("after", {0x45: 1, 0x47: 5})):
        content = bytearray(0x80)
        for offset, value in changed.items():
            content[offset] = value
        paths.append(os.path.join(work, name))
        with open(paths[-1], "wb") as f:
            f.write(content)
    focused = []
    listener = (lambda event: event.detail1 and focused.append((event.source.getRoleName(),
                                                                 event.source.name)),
                "object:state-changed:focused")
    with program_on_bus(binary, work, [listener]) as app:
        main_window = window(app, "Tagwright - Untitled")
        # The menu bar's Menu, then its third item, by their places on the bus.
        press(find(main_window, "menu item", "Menu"))
        item = find(main_window, "menu item", "Find Offsets\u2026")
        if item is None:
            fail("no menu item 'Find Offsets\u2026' in the menu")
        pump(0.5)
        press(item)
        offsets = window(app, "Tagwright - Find Offsets")
        if offsets.getRoleName() != "dialog":
            fail("Find Offsets announced as %r, not as a dialog" % offsets.getRoleName())
        names = sorted(n.name for n, _, _ in nodes(offsets) if n.getRoleName() == "text")
        if names != ["After", "Base", "Before", "Bytes"]:
            fail("the boxes are named %s" % names)
        names = sorted(n.name for n, _, _ in nodes(offsets) if n.getRoleName() == "push button")
        if names != ["Browse for After", "Browse for Before", "Compare"]:
            fail("the buttons are named %s" % names)
        if find(offsets, "table", "Hex view") is None:
            fail("no table named 'Hex view'")

        # The keys go to the window under the pointer: the After box's.
        press(find(offsets, "text", "Before"))
        subprocess.run(["xdotool", "type", "--delay", "10", paths[0]], check=True)
        press(find(offsets, "text", "After"))
        subprocess.run(["xdotool", "type", "--delay", "10", paths[1]], check=True)
        pump(0.3)
        focused.clear()
        subprocess.run(["xdotool", "key", "Return"], check=True)
        pump(2.0)
        cells = [name for role, name in focused if role == "table cell"]
        if cells != ["01, was 00"]:
            fail("after Compare the focus went to %r, not to the changed byte's cell" % (focused,))
        heard = find(offsets, "notification", "2 changes. Field offset 0x05 (file 0x45): 01, was 00")
        if heard is None:
            fail("the result was not shown as a notification: %r" % sorted(
                n.name for n, _, _ in nodes(offsets) if n.getRoleName() == "notification"))
        print("PASS: Find Offsets as a screen reader finds it; the result is heard and the focus "
              "is on the changed byte")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
