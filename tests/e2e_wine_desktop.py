#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program under Wine on a desktop: Xvfb with openbox and tint2,
tagwright.exe unpacked from its zip, driven from outside. The windows have
no minimise button and no taskbar entry, yet openbox iconifies them on its
own button or keys, and Wine tells a program of that only for a window
with a minimise button.

- Where openbox draws the frames (Wine's default), a window that openbox
  iconifies comes straight back, restored and active: the main window and
  an editor. With the main window iconified and back, closing the editor
  leaves the main window on screen, and closing it ends the program. An
  editor or About, open behind the main window, comes in front with the
  keyboard focus when its option or Help > About is chosen again. After a
  message closed with Enter, the next Enter presses the focused button.
- Where Wine draws the frames itself, openbox's iconify stays unknown to
  the program: the editor stays unmapped until its option in the main
  window shows it again, which brings it back in front, active; and an
  iconified main window comes back once the editor, the last window on
  screen, closes.

Needs WINEPREFIX (tools/windows.sh makes one); starts its own X server.
Wine's frame setting is given to tagwright.exe alone, in the prefix's
AppDefaults, and removed at the end.

Usage: e2e_wine_desktop.py ZIP
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_x11 import fail, in_frame, twips  # noqa: E402
from e2e_x11_desktop import Desktop, shown_titled, wait_until  # noqa: E402

APP_DEFAULTS = "HKCU\\Software\\Wine\\AppDefaults\\tagwright.exe"
MAIN_CLIENT = twips(7815, 7035)
FLOAT_OPTION = in_frame(*twips(120, 720, 735, 255))
TEXT_AREA = twips(120, 3120, 7575, 3735)
LAUNCH_CALCULATOR = twips(120, 1680, 975, 495)


def wine_setting(decorated):
    if decorated is None:
        command = ["wine", "reg", "delete", APP_DEFAULTS, "/f"]
    else:
        command = ["wine", "reg", "add", APP_DEFAULTS + "\\X11 Driver", "/v", "Decorated",
                   "/d", decorated, "/f"]
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, WINEDEBUG="-all"))


def client_origin(desktop, number, client_width, client_height):
    """Where the Windows client area of a window lies on screen: its X
    window holds the menu bar, and Wine's own frame where Wine draws it,
    with the same border left, right and bottom."""
    x, y = desktop.client_origin(number)
    geometry = desktop.window(number).get_geometry()
    border = (geometry.width - client_width) // 2
    return x + border, y + geometry.height - border - client_height


def click(desktop, origin, left, top, width, height):
    desktop.session.xdotool("mousemove", "--sync", str(origin[0] + left + width // 2),
                            str(origin[1] + top + height // 2))
    desktop.session.xdotool("click", "1")


def start_log(desktop):
    """What the companion programs started so far wrote, a line each."""
    path = os.path.join(desktop.work, "started.log")
    return open(path, encoding="utf-8").read().splitlines() if os.path.exists(path) else []


def start(desktop, program_folder):
    log = subprocess.run(["winepath", "-w", os.path.join(desktop.work, "started.log")],
                         capture_output=True, text=True, check=True).stdout.strip()
    env = dict(desktop.session.env, WINEDEBUG="-all", TAGWRIGHT_START_LOG=log)
    desktop.program = subprocess.Popen(["wine", os.path.join(program_folder, "tagwright.exe")],
                                       env=env, cwd=desktop.work, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
    main = int(desktop.session.find_window("Tagwright - Untitled"))
    wait_until(lambda: desktop.active_window() == main, 30, "the main window was not made active")
    return main, client_origin(desktop, main, *MAIN_CLIENT)


def show_float(desktop, origin):
    click(desktop, origin, *FLOAT_OPTION)
    editor = int(desktop.session.find_window("Tagwright - Float"))
    wait_until(lambda: desktop.active_window() == editor and desktop.is_viewable(editor), 20,
               "the float editor was not shown active")
    return editor


def close_all(desktop, windows):
    for number in windows:
        desktop.session.close(str(number))
    try:
        code = desktop.program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("tagwright.exe runs on after its last window closed")
    if code != 0:
        fail("tagwright.exe ended with exit code %d" % code)


def has_the_keys(desktop, number):
    return (desktop.active_window() == number
            and int(desktop.session.xdotool("getwindowfocus").strip()) == number)


def shown_again_comes_active(desktop, main, origin, editor):
    """The editor and About, each open behind the main window, shown again
    by the main window's option and menu."""
    def help_about():
        desktop.session.xdotool("mousemove", "--sync", str(origin[0] + 60), str(origin[1] - 10))
        desktop.session.xdotool("click", "1")
        time.sleep(0.5)
        desktop.session.xdotool("key", "Down", "Return")

    def back_to_main():
        click(desktop, origin, *TEXT_AREA)
        wait_until(lambda: has_the_keys(desktop, main), 20, "a click did not make the main window active")

    back_to_main()
    help_about()
    about = int(desktop.session.find_window("Tagwright - About"))
    wait_until(lambda: has_the_keys(desktop, about), 20, "About was not shown with the keys")
    for number, show, what in ((editor, lambda: click(desktop, origin, *FLOAT_OPTION), "the float editor"),
                               (about, help_about, "About")):
        back_to_main()
        desktop.session.xdotool("mousemove", "0", "0")  # so that the next click is a new one
        show()
        wait_until(lambda: has_the_keys(desktop, number), 20,
                   "%s, shown again, did not come in front with the keys" % what)
    desktop.session.close(str(about))


def enter_after_a_message(desktop, main, origin):
    """Launch Calculator with no calculator, its message closed with Enter,
    then Enter on Launch Calculator, which has the focus again, with the
    calculator back: it starts at once."""
    calculator = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32", "calc.exe")
    os.rename(calculator, calculator + ".away")
    try:
        click(desktop, origin, *LAUNCH_CALCULATOR)
        wait_until(lambda: shown_titled(desktop, "Tagwright"), 20, "no message of the missing calculator")
        desktop.session.xdotool("key", "Return")
        wait_until(lambda: not shown_titled(desktop, "Tagwright"), 20, "Enter did not close the message")
    finally:
        os.rename(calculator + ".away", calculator)
    wait_until(lambda: has_the_keys(desktop, main), 20, "the main window did not get the keys back")
    before = len(start_log(desktop))
    desktop.session.xdotool("key", "Return")
    wait_until(lambda: len(start_log(desktop)) == before + 1, 20,
               "the Enter after the message did not start the calculator")


def frames_by_openbox(program_folder):
    wine_setting("Y")
    desktop = Desktop("1280x1024")
    try:
        main, origin = start(desktop, program_folder)
        enter_after_a_message(desktop, main, origin)
        desktop.minimise_and_see_it_back(main, "main window")
        editor = show_float(desktop, origin)
        shown_again_comes_active(desktop, main, origin, editor)
        desktop.minimise_and_see_it_back(editor, "float editor")
        desktop.minimise_and_see_it_back(main, "main window behind the editor")
        desktop.session.close(str(editor))
        if not desktop.is_viewable(main) or desktop.wm_state(main) != 1:
            fail("the main window is not on screen once the editor closed")
        close_all(desktop, [main])
    finally:
        desktop.stop()


def frames_by_wine(program_folder):
    wine_setting("N")
    desktop = Desktop("1280x1024")
    try:
        main, origin = start(desktop, program_folder)
        editor = show_float(desktop, origin)
        desktop.session.xdotool("windowminimize", str(editor))
        wait_until(lambda: not desktop.is_viewable(editor), 20, "openbox did not iconify the editor")
        desktop.session.xdotool("mousemove", "0", "0")  # so that the next click is a new one
        click(desktop, origin, *FLOAT_OPTION)
        wait_until(lambda: desktop.is_viewable(editor) and desktop.wm_state(editor) == 1, 20,
                   "showing the iconified editor again did not bring it back")
        wait_until(lambda: desktop.active_window() == editor, 20, "the editor came back but not active")
        # With the main window iconified, closing the editor, the last window
        # on screen, brings the main window back.
        desktop.session.xdotool("windowminimize", str(main))
        wait_until(lambda: not desktop.is_viewable(main), 20, "openbox did not iconify the main window")
        desktop.session.close(str(editor))
        wait_until(lambda: desktop.is_viewable(main) and desktop.wm_state(main) == 1, 20,
                   "the iconified main window did not come back once the editor closed")
        close_all(desktop, [main])
    finally:
        desktop.stop()


def main():
    package = sys.argv[1]
    if not os.environ.get("WINEPREFIX"):
        fail("needs WINEPREFIX; run tools/windows.sh")
    work = tempfile.mkdtemp(prefix="tagwright wine desktop ")
    try:
        with zipfile.ZipFile(package) as archive:
            archive.extractall(work)
        program_folder = os.path.join(work, "tagwright-windows-x64")
        frames_by_openbox(program_folder)
        frames_by_wine(program_folder)
    finally:
        wine_setting(None)
        shutil.rmtree(work, ignore_errors=True)
    print("PASS: under Wine with openbox, iconified windows came back, and the program ended "
          "with its last window")


if __name__ == "__main__":
    main()
