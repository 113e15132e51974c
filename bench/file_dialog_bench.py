#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the file dialogs of Tagwright as a user meets them, on a real X
server: from the Return that chooses Menu > Save As or Load to the last
repaint of the dialog (X DAMAGE, as tagwright_bench.py measures every
action), in a folder of 200 plugin files. The first showing of each dialog
is its own row; later showings alternate Save As and Load. Each dialog is
closed with Escape. The program starts with settings of its own, as a new
user's (Qt's dialog keeps its view, folder history and sidebar there), not
with whatever earlier runs left in the user's. Prints medians in ms and a
key=value line.

Usage: file_dialog_bench.py BUILD_DIR [REPETITIONS]
"""
import os
import shutil
import sys
import tempfile

from tagwright_bench import Program, Screen, median_ms
from e2e_x11 import start_xvfb

GOAL_MS = 50.0


def open_dialog(program, screen, downs):
    """Opens Menu, goes down to the command and chooses it with Return;
    the seconds from that Return to the dialog's last repaint."""
    x, y = program.main_geometry[0], program.main_geometry[1]
    screen.click(x + 20, y + (program.main_origin[1] - y) // 2)
    screen.settle()
    for _ in range(downs):
        screen.key("Down")
    screen.settle()
    return screen.wait_still(screen.key("Return"))


def main():
    build = os.path.abspath(sys.argv[1])
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    server, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="tagwright-dialog-bench-")
    program = None
    try:
        for index in range(200):
            with open(os.path.join(work, "plugin %03d.xml" % index), "wb") as f:
                f.write(b"<plugin></plugin>")
        os.environ["XDG_CONFIG_HOME"] = os.path.join(work, ".config")
        screen = Screen(display)
        program = Program(os.path.join(build, "app", "tagwright"), display, work)
        screen.ping_window = program.main_window
        screen.settle()
        first, later = {}, {"Save As": [], "Load": []}
        for round_ in range(repetitions + 1):
            for name, downs in (("Save As", 1), ("Load", 2)):
                shown = open_dialog(program, screen, downs)
                screen.key("Escape")
                screen.settle()
                screen.close_stray_popup()
                if round_ == 0:
                    first[name] = shown
                else:
                    later[name].append(shown)
        print("%-34s %10s" % ("file dialog, opened to shown", "median ms"))
        for name in ("Save As", "Load"):
            print("%-34s %10.1f" % (name + ", first", first[name] * 1000.0))
            print("%-34s %10.1f" % (name + ", later (%d)" % repetitions, median_ms(later[name])))
        worst = max(first["Save As"] * 1000.0, first["Load"] * 1000.0,
                    median_ms(later["Save As"]), median_ms(later["Load"]))
        print("goal: a file dialog shown within %.0f ms: %s" % (GOAL_MS, "met" if worst <= GOAL_MS else "NOT met"))
        print("dialog_save_first_ms=%.1f dialog_load_first_ms=%.1f dialog_save_ms=%.1f dialog_load_ms=%.1f"
              % (first["Save As"] * 1000.0, first["Load"] * 1000.0,
                 median_ms(later["Save As"]), median_ms(later["Load"])))
    finally:
        if program:
            program.stop()
        server.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
