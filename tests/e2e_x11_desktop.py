#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of what a desktop adds: a window manager (openbox) and a
taskbar (tint2) on Xvfb, the built tagwright binary on the xcb platform,
driven only from outside as a user would.

- A window minimised through the window manager comes straight back,
  restored and active: the main window and the About window.
- After Load with a file name typed into the dialog and Return, no popup of
  the dialog stays on screen, and the next click on the menu bar opens the
  menu. A name typed at once over the one Load opens with is loaded.
- On small screens at high scaling a fixed window stays on the screen: the
  bitmask32 editor at 150 % on 1366 x 768 is moved up from its designed
  place to fit whole, and the tutorial window, taller than a 1200 pixel
  screen at 175 %, opens with its title bar at the top of the free area.
  At 200 % on 1280 x 720 and 1366 x 768 the Save As and Open dialogs fit
  whole in the free area.

Every wait has a deadline; none is a fixed pause that the result rests on.

Usage: e2e_x11_desktop.py TAGWRIGHT_BINARY
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_x11 import Session, fail, start_xvfb, twips


def wait_until(condition, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    fail("%s within %d seconds" % (what() if callable(what) else what, seconds))


class Desktop:
    """Xvfb with openbox and tint2, and the program started on it."""

    def __init__(self, size, scale=None):
        for tool in ("openbox", "tint2"):
            if not shutil.which(tool):
                fail("%s is not installed (Debian package %s)" % (tool, tool))
        from Xlib import display as xdisplay
        self.processes = []
        self.server, self.name = start_xvfb(size)
        self.session = Session(self.name)
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root
        self.scale = scale
        self.processes.append(self.spawn(["openbox", "--sm-disable"]))
        wait_until(lambda: self.root_property("_NET_SUPPORTING_WM_CHECK"), 30,
                   "openbox did not take over the screen")
        self.processes.append(self.spawn(["tint2"]))
        height = self.x.screen().height_in_pixels
        wait_until(lambda: self.work_area() and self.work_area()[3] < height, 30,
                   "the taskbar did not take its place on the screen")
        self.work = tempfile.mkdtemp(prefix="tagwright desktop ")
        self.program = None

    def spawn(self, command):
        return subprocess.Popen(command, env=self.session.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def start(self, binary):
        env = dict(self.session.env, QT_QPA_PLATFORM="xcb")
        env.pop("QT_SCALE_FACTOR", None)
        if self.scale:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        self.program = subprocess.Popen([binary], env=env, cwd=self.work)
        return self.program

    def stop(self):
        for process in [self.program] + self.processes[::-1]:
            if process and process.poll() is None:
                process.kill()
                process.wait()
        self.x.close()
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    # What the X server knows, read through Xlib.
    def atom(self, name):
        return self.x.intern_atom(name)

    def window(self, number):
        return self.x.create_resource_object("window", int(number))

    def root_property(self, name):
        value = self.root.get_full_property(self.atom(name), 0)
        return list(value.value) if value else None

    def work_area(self):
        return self.root_property("_NET_WORKAREA")

    def active_window(self):
        value = self.root_property("_NET_ACTIVE_WINDOW")
        return value[0] if value else 0

    def wm_state(self, number):
        value = self.window(number).get_full_property(self.atom("WM_STATE"), 0)
        return value.value[0] if value else None

    def is_viewable(self, number):
        from Xlib import X
        return self.window(number).get_attributes().map_state == X.IsViewable

    def client_origin(self, number):
        position = self.window(number).translate_coords(self.root, 0, 0)
        return -position.x, -position.y

    def frame(self, number):
        # The window manager's frame: the ancestor just below the root.
        window = self.window(number)
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                break
            window = parent
        geometry = window.get_geometry()
        return geometry.x, geometry.y, geometry.width, geometry.height

    def shown_popups(self):
        """The program's override-redirect windows on screen: menus, the
        completion list, tool tips."""
        from Xlib import X
        popups = []
        pid_atom = self.atom("_NET_WM_PID")
        for child in self.root.query_tree().children:
            try:
                attributes = child.get_attributes()
                if not attributes.override_redirect or attributes.map_state != X.IsViewable:
                    continue
                pid = child.get_full_property(pid_atom, 0)
            except Exception:  # gone meanwhile
                continue
            if pid and pid.value[0] == self.program.pid:
                popups.append(child.id)
        return popups

    def minimise_and_see_it_back(self, number, what):
        """Minimises the window as the window manager's button does and
        waits for it to be restored, in front and active."""
        from Xlib import X
        self.window(number).change_attributes(event_mask=X.StructureNotifyMask)
        self.x.sync()
        while self.x.pending_events():
            self.x.next_event()
        self.session.xdotool("windowminimize", str(number))
        seen = []

        def restored():
            while self.x.pending_events():
                event = self.x.next_event()
                if event.type in (X.UnmapNotify, X.MapNotify) and event.window.id == number:
                    seen.append("unmapped" if event.type == X.UnmapNotify else "mapped")
            return "unmapped" in seen and seen[-1] == "mapped" and self.wm_state(number) == 1

        deadline = time.time() + 20
        while time.time() < deadline and not restored():
            time.sleep(0.05)
        if "unmapped" not in seen:
            fail("the window manager did not minimise the %s" % what)
        if not restored():
            fail("the %s stayed minimised (WM_STATE %s)" % (what, self.wm_state(number)))
        wait_until(lambda: self.active_window() == number, 20,
                   "the %s came back but not active" % what)


def open_menu_bar(desktop, main):
    x, y = desktop.client_origin(main)
    desktop.session.xdotool("mousemove", "--sync", str(x + round(20 * (desktop.scale or 1))),
                            str(y + round(10 * (desktop.scale or 1))))
    desktop.session.xdotool("click", "1")
    # What the click met is told, for a failure seen once on a busy machine.
    return wait_until(desktop.shown_popups, 10, lambda: (
        "no menu opened on a click on the menu bar (main window %d, active window %d, %s)"
        % (main, desktop.active_window(), desktop.session.xdotool("getmouselocation").strip())))


def shown_titled(desktop, title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                          env=desktop.session.env, capture_output=True, text=True).stdout.split()


def windows_and_dialog(binary):
    desktop = Desktop("1280x1024")
    try:
        for name in ("fog.xml", "fog2.xml"):
            with open(os.path.join(desktop.work, name), "wb") as f:
                f.write(b"<plugin " + name.encode() + b">")
        desktop.start(binary)
        main = int(desktop.session.find_window("Tagwright - Untitled"))
        wait_until(lambda: desktop.active_window() == main, 20, "the main window was not made active")
        desktop.minimise_and_see_it_back(main, "main window")

        # Help > About: open the menu bar's first menu, move right, choose.
        open_menu_bar(desktop, main)
        desktop.session.xdotool("key", "Right", "Return")
        about = int(desktop.session.find_window("Tagwright - About"))
        wait_until(lambda: desktop.active_window() == about, 20, "the About window was not made active")
        desktop.minimise_and_see_it_back(about, "About window")

        # Menu > Load, a typed name, Return.
        open_menu_bar(desktop, main)
        desktop.session.xdotool("key", "Down", "Down", "Return")
        dialog = int(desktop.session.find_window("Open"))
        wait_until(lambda: desktop.active_window() == dialog, 20, "the Open dialog was not made active")
        desktop.session.xdotool("type", "--delay", "20", os.path.join(desktop.work, "fog.xml"))
        wait_until(desktop.shown_popups, 20, "the dialog showed no name completion to test with")
        desktop.session.xdotool("key", "Return")
        desktop.session.find_window("Tagwright - fog.xml")
        wait_until(lambda: not desktop.shown_popups(), 10,
                   "a popup of the dialog stayed on screen after Load")
        # The next click is the user's: it opens the menu, not just closes a popup.
        open_menu_bar(desktop, main)
        desktop.session.xdotool("key", "Escape")
        wait_until(lambda: not desktop.shown_popups(), 10, "the menu did not close on Escape")

        # Load opens with the last file's name in the box: a name typed over
        # it at once, and Return, loads that file. Qt's dialog selected its
        # folder along with it, and Open stayed disabled.
        for name in ("fog2.xml", "fog.xml", "fog2.xml", "fog.xml"):
            desktop.session.xdotool("mousemove", "0", "0")  # so that the menu click moves it
            open_menu_bar(desktop, main)
            desktop.session.xdotool("key", "Down", "Down", "Return")
            dialog = int(desktop.session.find_window("Open"))
            wait_until(lambda: desktop.active_window() == dialog, 20, "the Open dialog was not made active")
            desktop.session.xdotool("key", "ctrl+a", "BackSpace")
            desktop.session.xdotool("type", "--delay", "20", name)
            desktop.session.xdotool("key", "Return")
            wait_until(lambda: not shown_titled(desktop, "Open"), 10,
                       "a name typed over the last one was not taken: the Open dialog stayed")
            desktop.session.find_window("Tagwright - " + name)
        print("PASS: minimised windows came back; no popup stayed after the file dialog; "
              "a name typed over the last one is loaded")
    finally:
        desktop.stop()


def framed(desktop, number, what):
    wait_until(lambda: desktop.is_viewable(number), 20, "the %s was not shown" % what)
    # Framed once the window manager has put a title bar above it.
    return wait_until(lambda: desktop.frame(number) if desktop.frame(number)[1]
                      < desktop.client_origin(number)[1] else None, 20, "the %s got no frame" % what)


def fixed_windows_on_small_screens(binary):
    # At 150 % on 1366 x 768 the bitmask32 editor's designed place would put
    # its lower part below the screen: it is moved up to fit, whole.
    desktop = Desktop("1366x768", scale=1.5)
    try:
        desktop.start(binary)
        main = int(desktop.session.find_window("Tagwright - Untitled"))
        wait_until(lambda: desktop.active_window() == main, 20, "the main window was not made active")
        # bitmask32, by keyboard: along the tab order from the tag chooser to
        # the options, which it enters at string32, and up to the one above.
        desktop.session.xdotool("key", *["Tab"] * 9, "Up", "space")
        editor = int(desktop.session.find_window("Tagwright - Bitmask32"))
        frame = framed(desktop, editor, "bitmask32 editor")
        area = desktop.work_area()
        slack = 2  # the program places in logical pixels, rounded at 150 %
        if not (area[0] <= frame[0] and area[1] <= frame[1]
                and frame[0] + frame[2] <= area[0] + area[2] + slack
                and frame[1] + frame[3] <= area[1] + area[3] + slack):
            fail("the bitmask32 editor's frame %s is not inside the free area %s" % (frame, area[:4]))
    finally:
        desktop.stop()

    print("PASS: fixed windows on small screens are on the screen, whole")


def inside(frame, area, slack=2):
    """Whether the frame lies in the free area; the program places in logical
    pixels, rounded at fractional scales."""
    return (area[0] <= frame[0] + slack and area[1] <= frame[1] + slack
            and frame[0] + frame[2] <= area[0] + area[2] + slack
            and frame[1] + frame[3] <= area[1] + area[3] + slack)


def tall_windows_fit_at_every_scale(binary, screenshots):
    # The main window and the tutorial are taller than a 1366 x 768 screen's
    # free area at 150 % and 200 % (the tutorial at 125 % with some panels):
    # their text areas are shortened so that each fits whole. At 100 % both
    # keep their designed client sizes.
    for scale in (1, 1.25, 1.5, 2):
        desktop = Desktop("1366x768", scale=scale)
        try:
            desktop.start(binary)
            main = int(desktop.session.find_window("Tagwright - Untitled"))
            wait_until(lambda: desktop.active_window() == main, 20, "the main window was not made active")
            main_frame = framed(desktop, main, "main window")
            # Show Tutorial, by keyboard: two steps back from the tag chooser.
            desktop.session.xdotool("key", "shift+Tab", "shift+Tab", "space")
            tutorial = int(desktop.session.find_window("How To Make Plugins"))
            tutorial_frame = framed(desktop, tutorial, "tutorial window")
            time.sleep(0.5)
            area = desktop.work_area()
            for what, frame in (("main window", main_frame), ("tutorial", tutorial_frame)):
                if not inside(frame, area):
                    fail("at %g %% the %s's frame %s is not inside the free area %s"
                         % (scale * 100, what, frame, area[:4]))
            if scale == 1:
                size = desktop.window(tutorial).get_geometry()
                if (size.width, size.height) != tuple(twips(7395, 10305)):
                    fail("at 100 %% the tutorial is %dx%d, not as designed"
                         % (size.width, size.height))
            if screenshots:
                os.makedirs(screenshots, exist_ok=True)
                subprocess.run(["import", "-window", "root", os.path.join(
                    screenshots, "1366x768-%d.png" % round(scale * 100))],
                    env=desktop.session.env, check=True)
        finally:
            desktop.stop()
    print("PASS: the main window and the tutorial fit whole at 100, 125, 150 and 200 %")


def file_dialogs_fit_small_screens(binary):
    # At 200 % Qt's file dialog asks for more than a 1280 x 720 or 1366 x 768
    # screen holds: it is made to fit, its name box and buttons on screen.
    for size in ("1280x720", "1366x768"):
        desktop = Desktop(size, scale=2)
        try:
            desktop.start(binary)
            main = int(desktop.session.find_window("Tagwright - Untitled"))
            wait_until(lambda: desktop.active_window() == main, 20, "the main window was not made active")
            for downs, title in ((1, "Save As"), (2, "Open")):
                desktop.session.xdotool("key", "F10", *["Down"] * downs, "Return")
                dialog = int(desktop.session.find_window(title))
                frame = framed(desktop, dialog, "%s dialog" % title)
                time.sleep(0.5)  # any move or resize after mapping
                frame = desktop.frame(dialog)
                area = desktop.work_area()
                if not inside(frame, area):
                    fail("at 200 %% on %s the %s dialog's frame %s is not inside the free area %s"
                         % (size, title, frame, area[:4]))
                desktop.session.xdotool("key", "Escape")
                wait_until(lambda: not shown_titled(desktop, title), 10,
                           "the %s dialog did not close on Escape" % title)
                wait_until(lambda: desktop.active_window() == main, 20,
                           "the main window was not active after the %s dialog" % title)
        finally:
            desktop.stop()
    print("PASS: the file dialogs fit whole at 200 % on 1280 x 720 and 1366 x 768")


def main():
    binary = os.path.abspath(sys.argv[1])
    windows_and_dialog(binary)
    fixed_windows_on_small_screens(binary)
    file_dialogs_fit_small_screens(binary)
    tall_windows_fit_at_every_scale(binary, sys.argv[2] if len(sys.argv) > 2 else None)


if __name__ == "__main__":
    main()
