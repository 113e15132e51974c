#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the five launch buttons on a real X server, as a user of
the installed program meets them: the four companion programs lie below the
user's own folder for them, $XDG_DATA_HOME/tagwright, and no Windows
calculator is installed, so a desktop calculator stands in. Each button is
clicked with xdotool at its place on the form, and each stand-in records that
it ran.

Usage: e2e_companions.py [--in-a-system-folder] TAGWRIGHT_BINARY

The program's own folder must be one of the system's (as /usr/bin is); with
--in-a-system-folder the program is started through a link in a read-only
folder made for the run, as a build's program is.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time

from e2e_x11 import Session, fail, start_xvfb

# The launch buttons' places on the main window's form, in pixels, and what
# each starts.
BUTTONS = [
    ("Launch Calculator", (8, 112, 65, 33), "gnome-calculator"),
    ("Launch Geurilla", (72, 112, 65, 33), "geurilla/guerilla.exe"),
    ("Launch ORX", (136, 112, 65, 33), "orx/Orexar.exe"),
    ("Launch ZEV", (200, 112, 65, 33), "zev/ZEV.exe"),
    ("Launch Hex", (72, 144, 65, 33), "hex/hex editor.exe"),
]


def stand_in(path, log):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\necho \"$0\" >> '%s'\n" % log)
    os.chmod(path, 0o755)


def logged(log):
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8") as f:
        return f.read().splitlines()


def main():
    arguments = sys.argv[1:]
    in_a_system_folder = arguments[:1] == ["--in-a-system-folder"]
    binary = os.path.abspath(arguments[-1])
    work = tempfile.mkdtemp(prefix="tagwright companions ")
    log = os.path.join(work, "started.log")
    data_home = os.path.join(work, "data home")
    for _, _, started in BUTTONS[1:]:
        stand_in(os.path.join(data_home, "tagwright", started), log)
    bin_folder = os.path.join(work, "bin")
    stand_in(os.path.join(bin_folder, BUTTONS[0][2]), log)
    if in_a_system_folder:
        system_folder = os.path.join(work, "system")
        os.mkdir(system_folder)
        os.symlink(binary, os.path.join(system_folder, "tagwright"))
        os.chmod(system_folder, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP
                 | stat.S_IROTH | stat.S_IXOTH)
        binary = os.path.join(system_folder, "tagwright")

    server, display = start_xvfb()
    program = None
    try:
        session = Session(display)
        env = dict(session.env, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=data_home,
                   WINEPREFIX=os.path.join(work, "no wine prefix"),
                   PATH=bin_folder + os.pathsep + "/usr/bin:/bin")
        env.pop("QT_SCALE_FACTOR", None)
        program = subprocess.Popen([binary], env=env, cwd=work)
        main_window = session.find_window("Tagwright - Untitled")
        main_origin = session.client_origin(main_window, 7035 // 15)
        for number, (caption, place, started) in enumerate(BUTTONS, 1):
            session.click(main_origin, *place)
            deadline = time.time() + 10
            while len(logged(log)) < number and time.time() < deadline:
                time.sleep(0.1)
            lines = logged(log)
            if len(lines) != number or not lines[-1].endswith("/" + started):
                message = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tagwright$"],
                                         env=session.env, capture_output=True, text=True).stdout.split()
                fail("%s started %s, not %s%s" % (caption, lines[number - 1:] or "nothing", started,
                                                   " (a message box is open)" if message else ""))
        session.close(main_window)
        code = program.wait(timeout=30)
        if code != 0:
            fail("the program ended with exit code %d" % code)
        print("PASS: each launch button started its companion program, the four from %s"
              % os.path.join(data_home, "tagwright"))
    finally:
        if program and program.poll() is None:
            program.kill()
        server.terminate()
        server.wait()
        if in_a_system_folder:
            os.chmod(system_folder, stat.S_IRWXU)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
