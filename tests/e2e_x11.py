#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test on a real X server: starts Xvfb and the built tagwright
binary on the xcb platform and drives it only from outside, with xdotool, as
a user would. Clicks go to the controls' places from the forms (pixels =
twips / 15, relative to each window's client area), so a control in the
wrong place fails the test.

Usage: e2e_x11.py TAGWRIGHT_BINARY FIXTURES_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time


# Prints the X clipboard's text (Debian's python3-xlib), run as a program of
# its own so that it is a client of the X server apart from ours.
CLIPBOARD_READER = """
import sys, time
from Xlib import X, display
d = display.Display()
window = d.screen().root.create_window(0, 0, 1, 1, 0, d.screen().root_depth)
window.convert_selection(d.intern_atom("CLIPBOARD"), d.intern_atom("UTF8_STRING"),
                         d.intern_atom("TAGWRIGHT_CLIPBOARD"), X.CurrentTime)
d.flush()
deadline = time.time() + 10
while time.time() < deadline:
    if not d.pending_events():
        time.sleep(0.05)
        continue
    event = d.next_event()
    if event.type == X.SelectionNotify:
        if event.property == X.NONE:
            sys.exit("the clipboard holds no text")
        sys.stdout.write(window.get_full_property(event.property, X.AnyPropertyType).value.decode())
        sys.exit(0)
sys.exit("the clipboard did not answer")
"""


def clipboard_text(env):
    reader = subprocess.run(["/usr/bin/python3", "-c", CLIPBOARD_READER], env=env,
                            capture_output=True, text=True, timeout=20)
    if reader.returncode != 0:
        fail("no text on the clipboard: " + reader.stderr.strip())
    return reader.stdout


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def twips(*values):
    for value in values:
        assert value % 15 == 0, value
    return [value // 15 for value in values]


class Session:
    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                text=True, timeout=30)
        if result.returncode != 0:
            fail("xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def find_window(self, title):
        deadline = time.time() + 20
        while time.time() < deadline:
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                    env=self.env, capture_output=True, text=True)
            ids = result.stdout.split()
            if ids:
                return ids[-1]
            time.sleep(0.1)
        fail("no window titled %r appeared" % title)

    def geometry(self, window):
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).split():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def client_origin(self, window, client_height):
        # Without a window manager the X window is the client area; a main
        # window's X window also holds the menu bar above it.
        x, y, _, height = self.geometry(window)
        return x, y + height - client_height

    def click(self, origin, left, top, width, height):
        x = origin[0] + left + width // 2
        y = origin[1] + top + height // 2
        self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", "1")
        time.sleep(0.2)

    def type_into(self, origin, box, text):
        self.click(origin, *box)
        self.xdotool("key", "ctrl+a")
        self.xdotool("type", "--delay", "20", text)
        time.sleep(0.1)

    def icon_sizes(self, window):
        # The sizes in the window's _NET_WM_ICON: width, height and pixels, in turn.
        from Xlib import X, display as xdisplay
        connection = xdisplay.Display(self.display)
        target = connection.create_resource_object("window", int(window))
        icon = target.get_full_property(connection.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        connection.close()
        values, sizes = list(icon.value) if icon else [], set()
        while len(values) >= 2:
            width, height = values[0], values[1]
            sizes.add((width, height))
            values = values[2 + width * height:]
        return sizes

    def close(self, window):
        # What a window manager's close button sends. On a busy machine the
        # program now and then never receives one request (the toolkit logs no
        # event for it), so it is sent again until the window is gone; a
        # program that ignores the request still fails, once the time is up.
        from Xlib import X, display as xdisplay, error, protocol
        connection = xdisplay.Display(self.display)
        try:
            target = connection.create_resource_object("window", int(window))
            protocols = connection.intern_atom("WM_PROTOCOLS")
            delete = connection.intern_atom("WM_DELETE_WINDOW")
            event = protocol.event.ClientMessage(window=target, client_type=protocols,
                                                 data=(32, [delete, X.CurrentTime, 0, 0, 0]))

            def is_open():
                try:
                    return target.get_attributes().map_state == X.IsViewable
                except error.BadWindow:  # destroyed
                    return False

            deadline = time.time() + 20
            while is_open():
                if time.time() > deadline:
                    fail("window %s stayed open after close requests for 20 seconds" % window)
                target.send_event(event, onerror=error.CatchError())
                connection.sync()
                resend = time.time() + 1
                while is_open() and time.time() < resend:
                    time.sleep(0.1)
        finally:
            connection.close()


def start_xvfb(size="1280x1024"):
    if not shutil.which("Xvfb"):
        fail("Xvfb is not installed (Debian package xvfb): no X server to test on")
    if not shutil.which("xdotool"):
        fail("xdotool is not installed (Debian package xdotool)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        fail("Xvfb did not start")
    return server, ":" + number


# The main window's Plugin frame, and a control's place in it.
PLUGIN_FRAME = twips(4320, 120)


def in_frame(left, top, width, height):
    return [PLUGIN_FRAME[0] + left, PLUGIN_FRAME[1] + top, width, height]


def start_plugin(session, main_origin):
    """Types the tag code, presses Submit and opens the float editor."""
    session.type_into(main_origin, in_frame(*twips(120, 240, 2295, 315)), "fog ")
    session.click(main_origin, *twips(6480, 840, 975, 495))            # Submit
    session.click(main_origin, *in_frame(*twips(120, 720, 735, 255)))  # Option1 "float"


def finish_plugin(session, main_origin, float_origin):
    """Submits the float entry "Cell Width" at 0x00, then End Plugin."""
    session.type_into(float_origin, twips(240, 480, 2775, 285), "Cell Width")
    session.type_into(float_origin, twips(240, 1200, 2775, 285), "0x00")
    session.click(float_origin, *twips(960, 1680, 1095, 375))          # Submit
    session.click(main_origin, *twips(6480, 1800, 975, 495))           # End Plugin


def expected_plugin(fixtures):
    with open(os.path.join(fixtures, "example_plugin.txt"), encoding="ascii") as f:
        lines = f.read().split("\n")[:-1]
    # The header, the float entry "Cell Width" at 0x00, the trailer.
    return "\r\n".join(lines[0:5] + lines[32:37] + lines[39:50]).encode("ascii")


class ClipboardOwner:
    """Holds the clipboard as another program would, offering its bytes as
    UTF8_STRING, on a connection of its own, until stopped."""

    def __init__(self, display_name, data):
        from Xlib import X, display as xdisplay
        self.display = xdisplay.Display(display_name)
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.clipboard = self.display.intern_atom("CLIPBOARD")
        self.utf8 = self.display.intern_atom("UTF8_STRING")
        self.targets = self.display.intern_atom("TARGETS")
        self.data = data
        self.window.set_selection_owner(self.clipboard, X.CurrentTime)
        self.display.sync()
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        from Xlib import X, Xatom, protocol
        while not self.stopped.is_set():
            while self.display.pending_events():
                request = self.display.next_event()
                if request.type != X.SelectionRequest:
                    continue
                answered = request.property
                if request.target == self.utf8:
                    request.requestor.change_property(answered, self.utf8, 8, self.data)
                elif request.target == self.targets:
                    request.requestor.change_property(answered, Xatom.ATOM, 32, [self.targets, self.utf8])
                else:
                    answered = X.NONE
                request.requestor.send_event(protocol.event.SelectionNotify(
                    time=request.time, requestor=request.requestor, selection=request.selection,
                    target=request.target, property=answered))
                self.display.flush()
            time.sleep(0.01)

    def stop(self):
        self.stopped.set()
        self.thread.join()
        self.display.close()


def program_icon_sizes():
    # The renderings of the program's icon that it is built with.
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    sizes = {int(name[len("tagwright-"):-len(".png")]) for name in os.listdir(folder)}
    return {(size, size) for size in sizes}


def main():
    binary, fixtures = os.path.abspath(sys.argv[1]), sys.argv[2]
    server, display = start_xvfb()
    program = None
    try:
        session = Session(display)
        work = tempfile.mkdtemp(prefix="tagwright e2e ")
        target = os.path.join(work, "fog.xml")
        env = dict(session.env, QT_QPA_PLATFORM="xcb")
        env.pop("QT_SCALE_FACTOR", None)
        program = subprocess.Popen([binary], env=env, cwd=work)

        main_window = session.find_window("Tagwright - Untitled")
        x, y, width, height = session.geometry(main_window)
        if width != twips(7815)[0]:
            fail("main window is %d pixels wide, not %d" % (width, twips(7815)[0]))
        main_origin = session.client_origin(main_window, twips(7035)[0])
        start_plugin(session, main_origin)

        float_window = session.find_window("Tagwright - Float")
        fx, fy, fw, fh = session.geometry(float_window)
        if (fx, fy, fw, fh) != tuple(twips(4770, 3900, 3180, 2205)):
            fail("float window at %s, not where designed" % ((fx, fy, fw, fh),))
        float_origin = (fx, fy)
        for window, title in ((main_window, "main"), (float_window, "float")):
            if session.icon_sizes(window) != program_icon_sizes():
                fail("the %s window does not carry the program's icon: sizes %s"
                     % (title, sorted(session.icon_sizes(window))))
        finish_plugin(session, main_origin, float_origin)

        # Another program's text, pasted at the end by Ctrl+V, keeps the NUL
        # that it ends with.
        owner = ClipboardOwner(display, b"<!-- pasted -->\0")
        session.click(main_origin, *twips(120, 3120, 7575, 3735))          # the text area
        session.xdotool("key", "ctrl+End", "ctrl+v")
        time.sleep(0.3)
        owner.stop()

        # Menu > Save As: click the menu's title, then Down and Return.
        session.xdotool("mousemove", "--sync", str(x + 20), str(y + (main_origin[1] - y) // 2))
        session.xdotool("click", "1")
        time.sleep(0.3)
        session.xdotool("key", "Down", "Return")
        dialog = session.find_window("Save As")
        dx, dy, dw, dh = session.geometry(dialog)
        session.xdotool("mousemove", "--sync", str(dx + dw // 2), str(dy + dh // 2))
        session.xdotool("key", "ctrl+a")
        session.xdotool("type", "--delay", "20", target)
        session.xdotool("key", "Return")
        deadline = time.time() + 10
        while not os.path.exists(target) and time.time() < deadline:
            time.sleep(0.1)
        session.find_window("Tagwright - fog.xml")

        session.close(float_window)
        if program.poll() is not None:
            fail("the program ended while its main window was open")
        session.close(main_window)
        try:
            code = program.wait(timeout=30)  # a busy machine may take its time
        except subprocess.TimeoutExpired:
            left = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tagwright"],
                                  env=session.env, capture_output=True, text=True).stdout.split()
            fail("the program is still running after its last window closed "
                 "(visible windows: %s)" % (left or "none"))
        if code != 0:
            fail("the program ended with exit code %d" % code)

        with open(target, "rb") as f:
            saved = f.read()
        expected = expected_plugin(fixtures) + b"<!-- pasted -->\0"
        if saved != expected:
            fail("saved file differs:\n%r\nexpected:\n%r" % (saved, expected))
        shutil.rmtree(work)
        print("PASS: the plugin was written through the real windows and the program ended")
    finally:
        if program and program.poll() is None:
            program.kill()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
