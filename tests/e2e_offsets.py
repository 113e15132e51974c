#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Find Offsets as a user meets it, driven from outside with xdotool: Menu >
Find Offsets..., the two saves of a tag typed into Before and After, Enter,
Left from the first change to the field's first byte, Ctrl+C; the X
clipboard must then hold that field's offset, 0x04. Then both windows are
closed and the program must end.

    e2e_offsets.py x11 TAGWRIGHT_BINARY
        starts an Xvfb of its own and the Linux program on the xcb platform;
    e2e_offsets.py wine ZIP SCREENSHOT_DIR
        unpacks the Windows program from its zip and runs it under Wine, on
        the DISPLAY and in the WINEPREFIX that tools/windows.sh provides, and
        leaves a screenshot of the window with Wine's frame.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_x11 import Session, clipboard_text, fail, start_xvfb, twips  # noqa: E402

MAIN_CLIENT = twips(7815, 7035)
OFFSETS_CLIENT = twips(9000, 7800)   # the form's 600 x 520 pixels
BEFORE_BOX = twips(960, 120, 6480, 315)
AFTER_BOX = twips(960, 570, 6480, 315)


def tag_files(folder):
    """Two saves of a tag: the id16 at field offset 0x04 set to its second
    option (00 01), the short at 0x06 set to 5, after a 0x40-byte header."""
    before = bytearray(0x80)
    after = bytearray(before)
    after[0x45] = 0x01
    after[0x47] = 0x05
    paths = []
    for name, content in (("plugin_fog before", before), ("plugin_fog", after)):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(content)
        paths.append(path)
    return paths


def find_offsets(session, origin_of, main_window, paths, screenshot=None):
    """Returns what the clipboard holds after the user's steps."""
    main_origin = origin_of(main_window, MAIN_CLIENT)
    # Menu: its title, then the third item.
    session.xdotool("mousemove", "--sync", str(main_origin[0] + 20), str(main_origin[1] - 10))
    session.xdotool("click", "1")
    time.sleep(0.5)
    session.xdotool("key", "Down", "Down", "Down", "Return")
    window = session.find_window("Tagwright - Find Offsets")
    origin = origin_of(window, OFFSETS_CLIENT)
    session.type_into(origin, BEFORE_BOX, paths[0])
    session.type_into(origin, AFTER_BOX, paths[1])
    session.xdotool("key", "Return")
    time.sleep(1)
    session.xdotool("key", "Left")
    time.sleep(0.3)
    session.xdotool("key", "ctrl+c")
    time.sleep(0.5)
    if screenshot:
        screenshot(window)
    return window, clipboard_text(session.env)


def check_and_close(session, program, copied, windows, where):
    if copied != "0x04":
        fail("the clipboard holds %r, not the field offset 0x04" % copied)
    for window in windows:
        session.close(window)
    try:
        code = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("the program is still running after its last window closed")
    if code != 0:
        fail("the program ended with exit code %d" % code)
    print("PASS: Find Offsets copied the field offset 0x04 " + where)


def run_x11(binary):
    server, display = start_xvfb()
    program = None
    work = tempfile.mkdtemp(prefix="tagwright offsets ")
    try:
        session = Session(display)
        env = dict(session.env, QT_QPA_PLATFORM="xcb")
        env.pop("QT_SCALE_FACTOR", None)
        program = subprocess.Popen([binary], env=env, cwd=work)
        main_window = session.find_window("Tagwright - Untitled")
        window, copied = find_offsets(
            session, lambda w, client: session.client_origin(w, client[1]), main_window,
            tag_files(work))
        check_and_close(session, program, copied, (window, main_window), "on X11")
    finally:
        if program and program.poll() is None:
            program.kill()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


def run_wine(package, screenshots):
    from e2e_wine import WineSession, windows_path
    if not os.environ.get("DISPLAY") or not os.environ.get("WINEPREFIX"):
        fail("needs DISPLAY and WINEPREFIX; run tools/windows.sh")
    os.makedirs(screenshots, exist_ok=True)
    session = WineSession(os.environ["DISPLAY"])
    work = tempfile.mkdtemp(prefix="tagwright wine offsets ")
    program = None
    try:
        with zipfile.ZipFile(package) as archive:
            archive.extractall(work)
        exe = os.path.join(work, "tagwright-windows-x64", "tagwright.exe")
        program = subprocess.Popen(["wine", exe], env=dict(session.env, WINEDEBUG="-all"), cwd=work,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main_window = session.find_window("Tagwright - Untitled")
        window, copied = find_offsets(
            session, lambda w, client: session.client_origin(w, *client), main_window,
            [windows_path(path) for path in tag_files(work)],
            lambda w: session.screenshot(w, screenshots, "offsets"))
        check_and_close(session, program, copied, (window, main_window), "under Wine")
    finally:
        if program and program.poll() is None:
            program.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "x11":
        run_x11(os.path.abspath(sys.argv[2]))
    elif len(sys.argv) >= 4 and sys.argv[1] == "wine":
        run_wine(sys.argv[2], sys.argv[3])
    else:
        fail("usage: e2e_offsets.py x11 BINARY | wine ZIP SCREENSHOT_DIR")


if __name__ == "__main__":
    main()
