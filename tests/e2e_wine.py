#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the Windows program under Wine on a real X server,
driven only from outside with xdotool, as e2e_x11 drives the Linux one. It
runs tagwright.exe as handed out: unpacked from the zip into a folder whose
name has spaces. Without a window manager Wine draws the Windows frames
itself, so each window's X window is its whole frame, and the screenshot of
it shows the frame as Windows draws it.

Checked: the program's icon, version details and manifest in tagwright.exe; the
plugin written through the main window, an editor, End Plugin and Save As
in Wine's file dialog, byte for byte, with the editor's Submit
working while that dialog is open over the main window; all 256 byte values
with lone CR and LF through Load and Save As in the same dialog; the launch
buttons starting the stand-in program minimised with the focus, in the
program's working folder, with its quoted path alone as its command line and
not handed the program's standard handles, once per click, the calculator
at its fixed path; a missing program, a file that is no program, a missing
calculator and a 32-bit program that this Wine cannot run reported while the
program lives on; the program ending only when its last window closes. One
screenshot of each of the nine windows goes into SCREENSHOT_DIR.

Needs DISPLAY (an X server with no window manager) and WINEPREFIX (a prefix
that draws its own frames, Decorated=N, and whose
C:\\windows\\system32\\calc.exe is the stand-in): tools/windows.sh provides both.

Usage: e2e_wine.py FIXTURES_DIR STAND_IN_EXE ZIP SCREENSHOT_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_x11 import (Session, clipboard_text, expected_plugin, fail, in_frame,  # noqa: E402
                     start_plugin, twips)


def windows_32bit_program():
    """A minimal program for 32-bit x86 Windows that returns 42 at once."""
    alignment = 0x200
    dos_header = bytearray(64)
    dos_header[0:2] = b"MZ"
    struct.pack_into("<I", dos_header, 0x3c, len(dos_header))
    file_header = struct.pack("<HHIIIHH", 0x14c, 1, 0, 0, 0, 224, 0x0103)  # i386, one section
    optional_header = struct.pack(
        "<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII", 0x10b, 1, 0, alignment, 0, 0, 0x1000, 0x1000, 0x2000,
        0x400000, 0x1000, alignment, 4, 0, 0, 0, 4, 0, 0, 0x2000, alignment, 0, 3, 0,
        0x100000, 0x1000, 0x100000, 0x1000, 0, 16) + bytes(16 * 8)
    section = struct.pack("<8sIIIIIIHHI", b".text", 0x1000, 0x1000, alignment, alignment,
                          0, 0, 0, 0, 0x60000020)
    headers = bytes(dos_header) + b"PE\0\0" + file_header + optional_header + section
    code = bytes([0xB8, 42, 0, 0, 0, 0xC3])  # mov eax, 42; ret
    return headers.ljust(alignment, b"\0") + code.ljust(alignment, b"\0")


def resource_types(image):
    """The type numbers in the resource directory of a PE image."""
    pe = struct.unpack_from("<I", image, 0x3c)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    directories = optional + (112 if struct.unpack_from("<H", image, optional)[0] == 0x20b else 96)
    resources_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
    for index in range(sections):
        header = optional + optional_size + 40 * index
        size, rva, _, raw = struct.unpack_from("<IIII", image, header + 8)
        if rva <= resources_rva < rva + size:
            root = raw + resources_rva - rva
            named, numbered = struct.unpack_from("<HH", image, root + 12)
            return {struct.unpack_from("<I", image, root + 16 + 8 * entry)[0]
                    for entry in range(named, named + numbered)}
    return set()


def windows_path(path):
    return subprocess.run(["winepath", "-w", path], capture_output=True, text=True,
                          check=True).stdout.strip()


class WineSession(Session):
    def click(self, origin, left, top, width, height):
        super().click(origin, left, top, width, height)
        time.sleep(0.5)  # Wine takes longer to act on a click

    def client_origin(self, window, client_width, client_height):
        # Wine's frame: the same border left, right and bottom, the caption
        # (and a main window's menu bar) above the client area.
        x, y, width, height = self.geometry(window)
        border = (width - client_width) // 2
        return x + border, y + height - border - client_height

    def screenshot(self, window, folder, name):
        time.sleep(0.5)
        path = os.path.join(folder, name + ".png")
        result = subprocess.run(["import", "-window", window, path], env=self.env,
                                capture_output=True, text=True)
        if result.returncode != 0:
            fail("screenshot of %s: %s" % (name, result.stderr.strip()))

    def shown_titled(self, title):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                              env=self.env, capture_output=True, text=True).stdout.split()

    def dialog_windows(self, title):
        """The shown file dialogs of this title: windows of that name too
        large to be the question whether to replace a file."""
        # A window may go between the search and the look at its size.
        large = set()
        for window in self.shown_titled(title):
            size = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  env=self.env, capture_output=True, text=True)
            if size.returncode == 0 and "WIDTH=" in size.stdout:
                width = int(size.stdout.split("WIDTH=")[1].split()[0])
                if width > 300:
                    large.add(window)
        return large

    def message_window(self, main_window):
        """The program's message over main_window: captioned "Tagwright",
        whatever the main window's title says."""
        found = []

        def shown():
            ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tagwright$"],
                                 env=self.env, capture_output=True, text=True).stdout.split()
            found[:] = [window for window in ids if window != main_window]
            return found
        wait_for(shown, "a message captioned Tagwright", 10)
        return found[-1]

    def dismiss(self, message):
        self.xdotool("key", "Return")
        wait_for(lambda: message not in subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "."], env=self.env,
            capture_output=True, text=True).stdout.split(), "the message to close")

    def message_text(self):
        """The text of the message in front: a Windows message box copies
        its title, text and buttons on Ctrl+C, and Wine hands them to the X
        clipboard."""
        self.xdotool("key", "ctrl+c")
        time.sleep(0.5)
        return clipboard_text(self.env)

    def open_file_dialog(self, main_window, main_origin, downs):
        """Menu > Save As (one Down) or Load (two): the dialog, with the
        pointer over it. Each has the system's own title, as a dialog that
        sets none has under this Wine."""
        title = DIALOG_TITLES[downs]
        self.open_menu_item(main_window, main_origin, 20, downs)
        wait_for(lambda: self.dialog_windows(title), "the %s dialog" % title)
        dialog = sorted(self.dialog_windows(title))[-1]
        dx, dy, dw, dh = self.geometry(dialog)
        self.xdotool("mousemove", "--sync", str(dx + dw // 2), str(dy + dh // 2))
        time.sleep(0.5)
        return dialog

    def choose_file(self, main_window, main_origin, downs, path):
        self.open_file_dialog(main_window, main_origin, downs)
        # The dialog may open with the file last confirmed in its name box;
        # Wine's edit box takes no Ctrl+A.
        self.xdotool("key", "End", "shift+Home", "BackSpace")
        self.xdotool("type", "--delay", "20", windows_path(path))
        self.xdotool("key", "Return")

    def close_and_wait(self, window, title):
        self.close(window)
        wait_for(lambda: not subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title], env=self.env,
            capture_output=True, text=True).stdout.split(), "%s to close" % title)

    def click_caption(self, window):
        # A click on the title bar brings the window in front of the others.
        x, y, width, _ = self.geometry(window)
        self.xdotool("mousemove", "--sync", str(x + width - 80), str(y + 10))
        self.xdotool("click", "1")
        time.sleep(0.3)

    def open_menu_item(self, main_window, main_origin, menu_left, downs):
        self.click_caption(main_window)
        menu_y = main_origin[1] - 10  # the menu bar lies just above the client area
        self.xdotool("mousemove", "--sync", str(main_origin[0] + menu_left), str(menu_y))
        self.xdotool("click", "1")
        time.sleep(0.5)
        self.xdotool("key", *(["Down"] * downs), "Return")


# The captions of a file dialog that sets no title, under Debian's Wine, by
# the number of Downs that choose its command in Menu.
DIALOG_TITLES = {1: "Save", 2: "Open"}


def files_under(folders):
    """Every file below the folders, with its size and change time, except
    those Wine itself keeps changing."""
    found = []
    for folder in folders:
        for parent, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(parent, name)
                if name.endswith(".reg") or not os.path.isfile(path):
                    continue
                info = os.stat(path)
                found.append((path, info.st_size, info.st_mtime_ns))
    return found


def wait_for(predicate, what, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def main():
    fixtures, stand_in, package, screenshots = sys.argv[1:5]
    if not os.environ.get("DISPLAY") or not os.environ.get("WINEPREFIX"):
        fail("needs DISPLAY and WINEPREFIX; run tools/windows.sh")
    if not os.path.exists(package):
        fail("no %s; build the windows_zip target" % package)
    os.makedirs(screenshots, exist_ok=True)
    session = WineSession(os.environ["DISPLAY"])
    work = tempfile.mkdtemp(prefix="tagwright wine ")
    program = None
    try:
        # The zip as a user unpacks it, into a folder whose name has spaces,
        # with stand-ins for two companion programs below it.
        folder = os.path.join(work, "Program Files", "Tag wright")
        with zipfile.ZipFile(package) as archive:
            archive.extractall(folder)
        program_folder = os.path.join(folder, "tagwright-windows-x64")
        # Explorer shows the program's own icon and its version details.
        with open(os.path.join(program_folder, "tagwright.exe"), "rb") as f:
            types = resource_types(f.read())
        # Its manifest tells Windows what it is written for (tst_windows_manifest
        # reads it as Windows does).
        rt_group_icon, rt_version, rt_manifest = 14, 16, 24
        if not {rt_group_icon, rt_version, rt_manifest} <= types:
            fail("tagwright.exe has no icon, version or manifest resource (resource types %r)"
                 % sorted(types))
        for companion in ("geurilla/guerilla.exe", "zev/ZEV.exe"):
            os.makedirs(os.path.dirname(os.path.join(program_folder, companion)), exist_ok=True)
            shutil.copy(stand_in, os.path.join(program_folder, companion))
        cwd = os.path.join(work, "work folder")
        os.makedirs(cwd)
        log = os.path.join(work, "started.log")
        env = dict(session.env, WINEDEBUG="-all", TAGWRIGHT_START_LOG=windows_path(log))
        program = subprocess.Popen(["wine", os.path.join(program_folder, "tagwright.exe")],
                                   env=env, cwd=cwd, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)

        main_window = session.find_window("Tagwright - Untitled")
        main_origin = session.client_origin(main_window, *twips(7815, 7035))
        session.screenshot(main_window, screenshots, "frmMain")

        # The plugin: header, one float entry, the trailer, saved through the dialog.
        start_plugin(session, main_origin)
        float_window = session.find_window("Tagwright - Float")
        float_origin = session.client_origin(float_window, *twips(3180, 2205))
        if float_origin != tuple(twips(4770, 3900)):
            fail("float window's client area at %s, not where designed" % (float_origin,))
        session.screenshot(float_window, screenshots, "float")
        # The file dialog is modal over the main window alone: with Save As
        # open, a click on the float editor's Submit still appends its entry,
        # which the plugin saved below holds once; the cancelled dialog saves
        # nothing. The float window covers the menu bar, so Save As is chosen
        # by keyboard; the dialog then covers the float window, which is
        # raised on the X server, as Wine without a window manager raises
        # no window that is clicked.
        session.type_into(float_origin, twips(240, 480, 2775, 285), "Cell Width")
        session.type_into(float_origin, twips(240, 1200, 2775, 285), "0x00")
        session.click_caption(main_window)
        session.xdotool("key", "alt")
        time.sleep(0.3)
        session.xdotool("key", "Down", "Return")                          # Menu > Save As
        wait_for(lambda: session.dialog_windows("Save"), "the Save dialog")
        dialog = sorted(session.dialog_windows("Save"))[-1]
        session.xdotool("windowraise", float_window)
        time.sleep(0.5)
        session.click(float_origin, *twips(960, 1680, 1095, 375))          # Submit
        session.click_caption(dialog)
        session.xdotool("key", "Escape")
        wait_for(lambda: dialog not in session.dialog_windows("Save"), "the file dialog to close")
        session.find_window("Tagwright - Untitled")
        session.click(main_origin, *twips(6480, 1800, 975, 495))           # End Plugin
        # The float window covers the main window's menu bar here, and a click
        # on the main window's title bar does not bring it forward under Wine
        # without a window manager; so it closes first, and the program lives on.
        session.close_and_wait(float_window, "Tagwright - Float")
        if program.poll() is not None:
            fail("the program ended when the float window closed")

        target = os.path.join(work, "fog.xml")
        session.choose_file(main_window, main_origin, 1, target)
        wait_for(lambda: os.path.exists(target), "the saved file")
        session.find_window("Tagwright - fog.xml")
        with open(target, "rb") as f:
            saved = f.read()
        if saved != expected_plugin(fixtures):
            fail("saved file differs:\n%r\nexpected:\n%r" % (saved, expected_plugin(fixtures)))

        # Save As again opens at that file, folder and name: Enter and Yes
        # to the question whether to replace it write the same file again,
        # and nothing anywhere else.
        with open(target, "wb") as f:
            f.write(b"an older plugin")
        everywhere = [work, os.path.join(os.environ["WINEPREFIX"], "drive_c")]
        before = [entry for entry in files_under(everywhere) if entry[0] != target]
        session.open_file_dialog(main_window, main_origin, 1)
        session.xdotool("key", "Return")
        wait_for(lambda: [window for window in session.shown_titled("Save")
                          if window not in session.dialog_windows("Save")], "the question whether to replace")
        session.xdotool("key", "y")                                        # Yes
        wait_for(lambda: open(target, "rb").read() == expected_plugin(fixtures),
                 "the plugin written again to %s" % target)
        after = [entry for entry in files_under(everywhere) if entry[0] != target]
        if sorted(after) != sorted(before):
            fail("the second Save As changed other files: %r"
                 % sorted(set(after) ^ set(before)))
        session.find_window("Tagwright - fog.xml")

        # Every byte value, lone CR and LF: Load, then Save As, unchanged.
        every = bytes(range(256)) + b"a\rb\nc\r\n\n\r"
        original = os.path.join(work, "every byte.xml")
        copy = os.path.join(work, "every byte copy.xml")
        with open(original, "wb") as f:
            f.write(every)
        session.choose_file(main_window, main_origin, 2, original)
        session.find_window("Tagwright - every byte.xml")
        session.choose_file(main_window, main_origin, 1, copy)
        wait_for(lambda: os.path.exists(copy) and os.path.getsize(copy) >= len(every), "the copy")
        with open(copy, "rb") as f:
            if f.read() != every:
                fail("the bytes did not come back unchanged through Load and Save As")

        # The launch buttons: two clicks, two starts; the calculator; a missing program.
        for left, top in ((1080, 1680), (1080, 1680), (3000, 1680), (120, 1680)):  # cmd3 cmd3 Command2 cmd2
            session.click(main_origin, *twips(left, top, 975, 495))
        # Each started in our working folder, minimised with the focus, not
        # handed our standard handles, its quoted path alone its command line.
        here = windows_path(cwd)
        started_as = lambda path: "%s|%s|2|no handles|\"%s\"" % (path.split("\\")[-1], here, path)
        in_folder = windows_path(program_folder)
        expected = sorted([started_as(in_folder + "\\geurilla\\guerilla.exe")] * 2
                          + [started_as(in_folder + "\\zev\\ZEV.exe"),
                             started_as("C:\\WINDOWS\\system32\\calc.exe")])
        started = lambda: open(log, encoding="utf-8").read().split() if os.path.exists(log) else []
        wait_for(lambda: len(started()) >= 4, "four starts", 60)
        lines = sorted(open(log, encoding="utf-8").read().splitlines())
        if lines != expected:
            fail("started %r, expected %r" % (lines, expected))
        session.click(main_origin, *twips(1080, 2160, 975, 495))           # Command3: no hex editor
        message = session.message_window(main_window)
        session.screenshot(message, screenshots, "missing program message")
        session.dismiss(message)
        if program.poll() is not None:
            fail("the program ended after a missing companion program")
        # A hex editor that is no program: said so in plain words.
        hex_editor = os.path.join(program_folder, "hex", "hex editor.exe")
        os.makedirs(os.path.dirname(hex_editor))
        with open(hex_editor, "w") as f:
            f.write("not a program")
        session.click(main_origin, *twips(1080, 2160, 975, 495))           # Command3
        message = session.message_window(main_window)
        told = session.message_text()
        session.dismiss(message)
        if "The file is not a program, or may not be run." not in told:
            fail("a hex editor that is no program was reported as:\n" + told)
        # A Windows without its calculator: the user is told where it was
        # looked for, and of nothing else, as Windows has no other.
        calculator = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32", "calc.exe")
        os.rename(calculator, calculator + ".away")
        try:
            session.click(main_origin, *twips(120, 1680, 975, 495))        # cmd2
            message = session.message_window(main_window)
            told = session.message_text()
            session.dismiss(message)
        finally:
            os.rename(calculator + ".away", calculator)
        if ("The calculator could not be started." not in told
                or "C:\\WINDOWS\\system32\\calc.exe" not in told or "PATH" in told):
            fail("a missing calculator was reported as:\n" + told)
        # A 32-bit ORX: where the prefix has no 32-bit Windows system (Wine
        # built for 64-bit alone), the start would fail in silence, so the
        # user is told instead.
        orx = os.path.join(program_folder, "orx", "Orexar.exe")
        os.makedirs(os.path.dirname(orx))
        with open(orx, "wb") as f:
            f.write(windows_32bit_program())
        wow64 = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "syswow64", "ntdll.dll")
        if not os.path.exists(wow64):
            session.click(main_origin, *twips(2040, 1680, 975, 495))       # Command1
            message = session.message_window(main_window)
            session.screenshot(message, screenshots, "32-bit program message")
            told = session.message_text()
            session.dismiss(message)
            if "This is a 32-bit Windows program" not in told:
                fail("a 32-bit ORX was reported as:\n" + told)
            if program.poll() is not None:
                fail("the program ended after a 32-bit companion program")

        # The other windows, each shot with its frame; About first, while
        # nothing covers the main window's menu bar.
        session.open_menu_item(main_window, main_origin, 60, 1)            # Help > About
        about = session.find_window("Tagwright - About")
        session.screenshot(about, screenshots, "about")
        session.close_and_wait(about, "Tagwright - About")  # it covers Show Tutorial
        for option, (left, top, width, height), title, name in (
                ("Option2", twips(120, 960, 855, 255), "Tagwright - Short", "short"),
                ("Option6", twips(120, 1680, 975, 255), "Tagwright - string32", "frmstring"),
                ("Option3", twips(120, 1200, 735, 255), "Tagwright - id16", "id16"),
                ("Option4", twips(120, 1440, 1215, 255), "Tagwright - Bitmask32", "bitmask"),
                ("Option5", twips(120, 1920, 975, 255), "Tagwright - reflexive", "reflexive")):
            session.click(main_origin, *in_frame(left, top, width, height))
            session.screenshot(session.find_window(title), screenshots, name)
        session.click(main_origin, *twips(5160, 2640, 1335, 255))          # opt7 "Show Tutorial"
        session.screenshot(session.find_window("How To Make Plugins"), screenshots, "tut")
        subprocess.run(["import", "-window", "root", os.path.join(screenshots, "all windows.png")],
                       env=session.env)

        # Closing: the main window first, the program lives on; the last one ends it.
        session.close(main_window)
        time.sleep(1)
        if program.poll() is not None:
            fail("the program ended while other windows were open")
        for title in ("Tagwright - Short", "Tagwright - string32",
                      "Tagwright - id16", "Tagwright - Bitmask32", "Tagwright - reflexive",
                      "How To Make Plugins"):
            if program.poll() is not None:
                fail("the program ended before %s was closed" % title)
            session.close_and_wait(session.find_window(title), title)
        try:
            code = program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("the program is still running after its last window closed")
        if code != 0:
            fail("the program ended with exit code %d" % code)
        shutil.rmtree(work)
        print("PASS: the Windows program from the zip wrote, loaded and saved plugins, started "
              "its companions and ended with its last window; screenshots in " + screenshots)
    finally:
        if program and program.poll() is None:
            # What the screen showed when the test gave up, for the reader.
            subprocess.run(["import", "-window", "root", os.path.join(screenshots, "at failure.png")],
                           env=session.env)
            program.kill()


if __name__ == "__main__":
    main()
