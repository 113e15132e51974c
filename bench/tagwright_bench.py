#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures what a user of Tagwright feels, on a real X server.

Starts Xvfb and the built program on the xcb platform, drives its shown
windows from outside with real clicks, keys and wheel notches (XTest), and
times each action from the input to the last repaint it causes (X DAMAGE on
the root window: the time of the last damage before the screen stays still,
once the program has answered a ping). Every action runs on a 10 KB, a 10 MB
and a 50 MB plugin and on a text of 1-character lines, Load and Save As go
through the real file dialogs with two different files alternating, and
start-up is timed to the main window's first paint, many times, interleaved
with its yardsticks. A 10 MB text of one line gets its own row: each step by
what it does, on the long line itself, before and after End Plugin, and the
program's idle CPU with the caret in that line. The yardsticks are fair
floors: start-up against a window holding the same kinds of widgets (and an
empty QMainWindow, as a second line), Load and Save As against a program of
its own that reads, decodes, fills and paints a bare QsciScintilla and
writes its text back, timed as Tagwright is (plus a plain read, write and
fsync). Peak memory is what a load adds, against the text's size. With
--peers, geany and FeatherPad do start-up, open, Save As and peak memory at
10 and 50 MB, the text actions and the single-line steps in the same run,
with the same ping and no window manager, printed as ratios. With
--windows, the Windows program does the single-line steps under Wine. Find
Offsets is timed by a probe of its own on 50 MB files, against a plain read of
the same files, and its window offscreen.
Prints medians, one line per goal saying whether it is met, and a key=value
summary line.

Usage: tagwright_bench.py BUILD_DIR [REPETITIONS] [--only PARTS] [--accessible]
                          [--profile PERF_DATA] [--peers] [--windows [WINDOWS_BUILD_DIR]]
"""
import argparse
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from Xlib import X, XK, display as xdisplay, protocol
from Xlib.ext import damage, xtest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests"))
from e2e_x11 import Session, start_xvfb  # noqa: E402

QUIET = 0.12     # the screen counts as still after this long without damage
STARTUP_REPETITIONS = 41
TIMEOUT = 30.0   # an action that paints nothing for this long has failed
FRAME_MS = 16.0


def form_rect(form, name):
    """A control's rectangle in its window's client area, from its form."""
    tree = ElementTree.parse(os.path.join(SOURCE, "ui", form))
    parents = {child: parent for parent in tree.iter() for child in parent}
    widget = next(w for w in tree.iter("widget") if w.get("name") == name)
    x = y = 0
    node = widget
    rect = None
    while node is not None:
        geometry = node.find("property[@name='geometry']/rect")
        if node.tag == "widget" and geometry is not None and parents[node].tag == "widget":
            left, top = int(geometry.find("x").text), int(geometry.find("y").text)
            if rect is None:
                rect = (int(geometry.find("width").text), int(geometry.find("height").text))
            x, y = x + left, y + top
        node = parents.get(node)
    return x, y, rect[0], rect[1]


def form_size(form):
    tree = ElementTree.parse(os.path.join(SOURCE, "ui", form))
    geometry = tree.find("widget/property[@name='geometry']/rect")
    return int(geometry.find("width").text), int(geometry.find("height").text)


def plugin_text(size, entry_name, single_line=False):
    line_break = "" if single_line else "\r\n"
    text = line_break.join(["<plugin>", "<tag>fog </tag>", "<struct>", "<name>Main</name>",
                            "<size>0</size>"])
    entry = line_break.join(["", "<value>", "<type>float</type>", "<offset>0x00</offset>",
                             "<name>%s</name>" % entry_name, "</value>"])
    count = max(1, (size - len(text)) // len(entry))
    return (text + entry * count).encode("ascii")


class Screen:
    """XTest input and DAMAGE on the root window, on one connection."""

    def __init__(self, name):
        self.display_name = name
        self.connection = xdisplay.Display(name)
        self.root = self.connection.screen().root
        # The extension answers only a client that has said which version it speaks.
        self.connection.damage_query_version()
        self.damage = self.root.damage_create(damage.DamageReportRawRectangles)
        # Qt answers a ping by sending it to the root window for structure
        # notifications, Wine for substructure ones.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self.wm_protocols = self.connection.intern_atom("WM_PROTOCOLS")
        self.net_wm_ping = self.connection.intern_atom("_NET_WM_PING")
        self.ping_window = None
        self.ping_serial = 0
        self.connection.sync()

    def settle(self):
        """Waits for the screen to be still and forgets what was drawn."""
        self.wait_still(time.monotonic(), need_damage=False)

    def wait_still(self, start, need_damage=True, done=None):
        """The seconds from start until the screen is still: the last damage,
        after which the program has answered a ping (a program busy without
        drawing is not done) and QUIET has passed with no damage (and done()
        holds, when given)."""
        last = answered = done_at = None
        outstanding = self.ping()
        fd = self.connection.fileno()
        while True:
            while self.connection.pending_events():
                event = self.connection.next_event()
                now = time.monotonic()
                if event.type == self.connection.extension_event.DamageNotify:
                    last = now
                    if outstanding is None:
                        outstanding = self.ping()
                elif (event.type == X.ClientMessage and outstanding is not None
                      and event.data[1][0] == self.net_wm_ping
                      and event.data[1][1] == outstanding):
                    answered, outstanding = now, None
            now = time.monotonic()
            if done_at is None and (done is None or done()):
                done_at = now
            ends = [t for t in (last, answered, done_at) if t is not None]
            settled = done_at is not None and outstanding is None
            if settled and last is not None and now - max(ends) >= QUIET:
                return max(ends) - start
            if settled and last is None and not need_damage and now - start >= QUIET:
                return max(ends) - start
            if now - start > TIMEOUT:
                raise RuntimeError("the screen did not settle within %.0f s (last drawn %s%s)"
                                   % (TIMEOUT, "never" if last is None else "%.1f s in" % (last - start),
                                      ", the program does not answer" if outstanding else ""))
            select.select([fd], [], [], 0.002)

    def ping(self):
        """Sends the program's main window a ping, which Qt answers from its
        event loop; the ping's serial, or None without a window to ask."""
        if self.ping_window is None:
            return None
        self.ping_serial += 1
        window = self.connection.create_resource_object("window", self.ping_window)
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=self.wm_protocols,
            data=(32, [self.net_wm_ping, self.ping_serial, self.ping_window, 0, 0])))
        self.connection.flush()
        return self.ping_serial

    def close_stray_popup(self):
        """Closes a popup left open over the windows (the file dialog's name
        completion can outlive the dialog), so the next click reaches its
        control."""
        for window in self.root.query_tree().children:
            attributes = window.get_attributes()
            if attributes.override_redirect and attributes.map_state == X.IsViewable:
                self.key("Escape")
                self.settle()
                return

    def move(self, x, y):
        xtest.fake_input(self.connection, X.MotionNotify, x=x, y=y)
        self.connection.sync()

    def click(self, x, y, button=1):
        self.move(x, y)
        self.settle()
        start = time.monotonic()
        xtest.fake_input(self.connection, X.ButtonPress, button)
        xtest.fake_input(self.connection, X.ButtonRelease, button)
        self.connection.flush()
        return start

    def keycode(self, name):
        return self.connection.keysym_to_keycode(XK.string_to_keysym(name))

    def key(self, name, modifier=None):
        start = time.monotonic()
        if modifier:
            xtest.fake_input(self.connection, X.KeyPress, self.keycode(modifier))
        xtest.fake_input(self.connection, X.KeyPress, self.keycode(name))
        xtest.fake_input(self.connection, X.KeyRelease, self.keycode(name))
        if modifier:
            xtest.fake_input(self.connection, X.KeyRelease, self.keycode(modifier))
        self.connection.flush()
        return start

    def type(self, text):
        names = {".": "period", "/": "slash", "-": "minus", " ": "space"}
        for char in text:
            self.key(names.get(char, char))
        self.connection.sync()


class Program:
    """The running program's windows and the places of its controls."""

    def __init__(self, binary, display, work, accessible=False, profile=None):
        self.session = Session(display)
        env = dict(self.session.env, QT_QPA_PLATFORM="xcb")
        env.pop("QT_SCALE_FACTOR", None)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        if accessible:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.work = work
        self.profiled = bool(profile)
        self.peaks = {}
        command = [binary]
        if profile:
            command = ["perf", "record", "-F", "2000", "-g", "-o", os.path.abspath(profile),
                       "--"] + command
        self.process = subprocess.Popen(command, env=env, cwd=work)
        main = self.session.find_window("Tagwright - Untitled")
        self.main_window = int(main)
        self.main_geometry = self.session.geometry(main)
        self.main_origin = self.session.client_origin(main, form_size("main/main_window.ui")[1])

    def main_point(self, name, dx=None, dy=None):
        left, top, width, height = form_rect("main/main_window.ui", name)
        return (self.main_origin[0] + left + (width // 2 if dx is None else dx),
                self.main_origin[1] + top + (height // 2 if dy is None else dy))

    def open_float_editor(self, screen):
        screen.click(*self.main_point("Option1", dx=6))
        window = self.session.find_window("Tagwright - Float")
        x, y, _, _ = self.session.geometry(window)
        left, top, width, height = form_rect("editors/float_window.ui", "Command1")
        self.float_submit = (x + left + width // 2, y + top + height // 2)
        screen.settle()

    def menu_point(self):
        x, y = self.main_geometry[0], self.main_geometry[1]
        return x + 20, y + (self.main_origin[1] - y) // 2

    def menu_command(self, screen, downs):
        screen.click(*self.menu_point())
        screen.settle()
        for _ in range(downs):
            screen.key("Down")
        start = screen.key("Return")
        screen.settle()
        return start

    def file_command(self, screen, title, downs, name, done=None):
        """Menu > Save As (downs 1) or Load (downs 2) through the real dialog;
        the seconds from the dialog's Return to the last repaint."""
        self.menu_command(screen, downs)
        dialog = self.file_dialog(title)
        dx, dy, dw, dh = self.session.geometry(dialog)
        screen.move(dx + dw // 2, dy + dh // 2)
        self.type_name(screen, name)
        screen.settle()
        start = self.dialog_closed(screen, dialog, screen.key("Return"))
        elapsed = screen.wait_still(start, done=done)
        screen.close_stray_popup()
        return elapsed

    def dialog_closed(self, screen, dialog, confirmed):
        """When the program's own work on a confirmed file dialog starts."""
        return confirmed

    def file_dialog(self, title):
        return self.session.find_window(title)

    def type_name(self, screen, name):
        screen.key("a", modifier="Control_L")
        screen.type(name)

    def status_mb(self, key):
        if self.profiled:
            return float("nan")
        return status_mb(self.process.pid, key)

    def peak_mb(self):
        return self.status_mb("VmHWM:")

    def reset_peak(self):
        """Starts the peak afresh from the memory in use now, which it returns."""
        if not self.profiled:
            with open("/proc/%d/clear_refs" % self.process.pid, "w") as refs:
                refs.write("5")
        return self.status_mb("VmRSS:")

    def stop(self):
        if self.process.poll() is None:
            # perf writes its record when told to end.
            self.process.send_signal(signal.SIGINT if self.profiled else signal.SIGKILL)
            self.process.wait()


class WineProgram(Program):
    """The Windows program under Wine, which draws the Windows frames
    itself on an X server without a window manager, and its system file
    dialogs."""

    # A file dialog's caption under Debian's Wine, by the title the program
    # asks for.
    DIALOG_TITLES = {"Open": "Open", "Save As": "Save"}

    def __init__(self, exe, display, work):
        self.session = Session(display)
        self.work = work
        self.profiled = False
        self.dialog_closing = []
        self.process = subprocess.Popen(["wine", exe], env=dict(self.session.env, WINEDEBUG="-all"),
                                        cwd=work, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        main = self.session.find_window("Tagwright - Untitled")
        self.main_window = int(main)
        self.main_geometry = x, y, width, height = self.session.geometry(main)
        # The same border left, right and bottom; the caption and the menu
        # bar above the client area.
        client_width, client_height = form_size("main/main_window.ui")
        border = (width - client_width) // 2
        self.main_origin = (x + border, y + height - border - client_height)

    def menu_point(self):
        return self.main_origin[0] + 20, self.main_origin[1] - 10

    def dialog_closed(self, screen, dialog, confirmed):
        # Wine's dialog takes about 2 s to close after its Return, of any
        # file, drawing nothing and with the program idle; the program gets
        # the name once it has closed, and its work is timed from then.
        window = screen.connection.create_resource_object("window", int(dialog))
        while window.get_attributes().map_state == X.IsViewable:
            if time.monotonic() - confirmed > TIMEOUT:
                raise RuntimeError("the file dialog did not close")
            time.sleep(0.002)
        closed = time.monotonic()
        self.dialog_closing.append(closed - confirmed)
        return closed

    def file_dialog(self, title):
        # The question whether to replace a file shares the caption; the
        # dialog is the larger window.
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            for window in subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--name",
                     "^%s$" % self.DIALOG_TITLES[title]], env=self.session.env,
                    capture_output=True, text=True).stdout.split():
                try:
                    if self.session.geometry(window)[2] > 300:
                        return window
                except SystemExit:
                    pass
            time.sleep(0.1)
        raise RuntimeError("no %s dialog appeared" % title)

    def type_name(self, screen, name):
        # The dialog may hold the last name confirmed; Wine's edit box takes
        # no Ctrl+A. It opens in a folder of its own: the name goes in whole.
        screen.key("End")
        screen.key("Home", modifier="Shift_L")
        screen.key("BackSpace")
        path = subprocess.run(["winepath", "-w", os.path.join(self.work, name)],
                              env=self.session.env, capture_output=True, text=True,
                              check=True).stdout.strip()
        self.session.xdotool("type", "--delay", "20", path)


def status_mb(pid, key):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(key):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def median_ms(samples):
    return statistics.median(samples) * 1000.0


def measure_actions(program, screen, label, files, repetitions):
    """Every action of the table on one size; files: two plugin files."""
    figures = {}
    area = lambda dy: program.main_point("txtWordProc", dx=60, dy=dy)
    area_height = form_rect("main/main_window.ui", "txtWordProc")[3]

    loads = []
    first_presses = []
    for i in range(repetitions):
        loads.append(program.file_command(screen, "Open", 2, files[i % 2]))
        first_presses.append(screen.wait_still(screen.click(*program.float_submit)))
    figures["load"] = median_ms(loads)
    # The first load of the size, which the median of the later ones hides.
    figures["load_first"] = loads[0] * 1000.0
    figures["first_press_after_load"] = median_ms(first_presses)

    figures["press_start"] = median_ms(
        [screen.wait_still(screen.click(*program.float_submit)) for _ in range(repetitions)])

    ctrl_end = []
    for _ in range(repetitions):
        screen.click(*area(10))
        screen.settle()
        screen.key("Home", modifier="Control_L")
        screen.settle()
        ctrl_end.append(screen.wait_still(screen.key("End", modifier="Control_L")))
    figures["ctrl_end"] = median_ms(ctrl_end)

    figures["click_end"] = median_ms(
        [screen.wait_still(screen.click(*area(area_height // 2 - 10 * (i % 3))))
         for i in range(repetitions)])
    figures["key_end"] = median_ms(
        [screen.wait_still(screen.key("x")) for _ in range(repetitions)])
    figures["wheel_end"] = median_ms(
        [screen.wait_still(screen.click(*area(area_height // 2), button=4 + i % 2))
         for i in range(repetitions)])
    screen.click(*area(area_height // 2))
    screen.settle()
    screen.key("End", modifier="Control_L")
    screen.settle()
    figures["press_end"] = median_ms(
        [screen.wait_still(screen.click(*program.float_submit)) for _ in range(repetitions)])

    # The first press after the user has typed: its own row, as it is the
    # one press that finds the text edited, against the press after it.
    after_typing, later = [], []
    for i in range(repetitions):
        screen.click(*area(area_height // 2))
        screen.settle()
        screen.key("End", modifier="Control_L")
        screen.key("y")
        screen.settle()
        after_typing.append(screen.wait_still(screen.click(*program.float_submit)))
        later.append(screen.wait_still(screen.click(*program.float_submit)))
    figures["first_press_after_typing"] = median_ms(after_typing)
    figures["press_after_that"] = median_ms(later)

    page_down, ctrl_home = [], []
    for _ in range(repetitions):
        screen.click(*area(10))
        screen.key("Home", modifier="Control_L")
        screen.settle()
        page_down.append(screen.wait_still(screen.key("Next")))
        screen.key("End", modifier="Control_L")
        screen.settle()
        ctrl_home.append(screen.wait_still(screen.key("Home", modifier="Control_L")))
    figures["page_down"] = median_ms(page_down)
    figures["ctrl_home"] = median_ms(ctrl_home)

    # The two that empty the text each need a load first.
    select_all_delete, clear = [], []
    for i in range(max(3, repetitions // 3)):
        program.file_command(screen, "Open", 2, files[i % 2])
        screen.click(*area(10))
        screen.key("a", modifier="Control_L")
        screen.settle()
        select_all_delete.append(screen.wait_still(screen.key("Delete")))
        program.file_command(screen, "Open", 2, files[i % 2])
        clear.append(screen.wait_still(screen.click(*program.main_point("cmdNew"))))
    figures["select_all_delete"] = median_ms(select_all_delete)
    figures["clear"] = median_ms(clear)

    for key, value in figures.items():
        print("%-34s %10.2f" % ("%s %s" % (key.replace("_", " "), label), value), flush=True)
    return figures


def measure_short_lines(program, screen, repetitions):
    """Load, Ctrl+End, Page Down and a press on 10 MB of 1-character lines."""
    figures = {}
    figures["load"] = median_ms([program.file_command(screen, "Open", 2, "lines10mb.xml")
                                 for _ in range(max(3, repetitions // 3))])
    area = program.main_point("txtWordProc", dx=60, dy=10)
    ctrl_end, page_down = [], []
    for _ in range(repetitions):
        screen.click(*area)
        screen.key("Home", modifier="Control_L")
        screen.settle()
        page_down.append(screen.wait_still(screen.key("Next")))
        ctrl_end.append(screen.wait_still(screen.key("End", modifier="Control_L")))
    figures["page_down"] = median_ms(page_down)
    figures["ctrl_end"] = median_ms(ctrl_end)
    figures["press_end"] = median_ms(
        [screen.wait_still(screen.click(*program.float_submit)) for _ in range(repetitions)])
    for key, value in figures.items():
        print("%-34s %10.2f" % ("1-char lines 10MB " + key.replace("_", " "), value), flush=True)
    return figures


def measure_memory(program, screen, sizes):
    """What a load adds to the program's memory at its peak, against the
    size of the text; each load starts from an emptied text."""
    added = {}
    # The file dialog's own memory, made on its first use, is not the text's.
    program.file_command(screen, "Open", 2, "a10kb.xml")
    for label in sizes:
        screen.click(*program.main_point("cmdNew"))
        screen.settle()
        before = program.reset_peak()
        program.file_command(screen, "Open", 2, "a%s.xml" % label.lower())
        peak = program.peak_mb()
        added[label] = peak - before
        print("%-34s %10.1f" % ("peak MB, %s loaded" % label, peak))
        print("%-34s %10.1f" % ("peak MB added, %s loaded" % label, added[label]), flush=True)
        program.peaks[label] = peak
    return added


def plain_read_write_ms(source, target, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.monotonic()
        with open(source, "rb") as f:
            data = f.read()
        with open(target, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        times.append(time.monotonic() - start)
    return median_ms(times)


def startup_ms(command, display, screen, env=None):
    if env is None:
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    screen.settle()
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        return screen.wait_still(start)
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait()
        screen.settle()


# The peers: Debian's geany and FeatherPad, each with a settings folder of its
# own in the run's work folder, so that no earlier session changes what they
# do (geany's gives Save As the key FeatherPad has for it). A peer: its
# command, its environment, the titles of its main window (a pattern) and of
# its Open and Save As dialogs, and whether those take a whole path. GTK's
# dialogs complete a typed path as it is typed, and the keys that follow then
# land after the completion: geany is handed the file to open by a second
# geany, through the socket in its settings folder, and timed from the moment
# that one has ended; its Save As dialog, which starts in the open file's
# folder, is given the name alone.
PEERS = {
    "geany": {"command": lambda work: ["geany", "--no-session", "--no-plugins",
                                       "--config", os.path.join(work, "geany")],
              "env": lambda work: {}, "title": ".*Geany",
              "open": None, "save": "Save File", "whole_paths": False},
    "featherpad": {"command": lambda work: ["featherpad"],
                   "env": lambda work: {"XDG_CONFIG_HOME": os.path.join(work, "featherpad")},
                   "title": "(Untitled|/.*)", "open": "Open file...", "save": "Save as...",
                   "whole_paths": True},
}
PEER_ACTIONS = ("click_end", "key_end", "ctrl_end", "ctrl_home", "page_down", "wheel_end",
                "select_all_delete")


def peer_folder(work):
    """A folder for the files that the peers open and save, whose path GTK's
    location box completes as it is typed without adding a character: its
    name in /tmp starts with a character no other entry there starts with,
    and each file's name with a letter of its own."""
    taken = {entry[0] for entry in os.listdir("/tmp")}
    first = next(c for c in "QWXYZJKVqwxyzjkv0123456789" if c not in taken)
    folder = tempfile.mkdtemp(prefix=first, dir="/tmp")
    for name, source in (("k.xml", "a10mb.xml"), ("m.xml", "a50mb.xml"), ("l.xml", "line10mb.xml")):
        os.symlink(os.path.join(work, source), os.path.join(folder, name))
    settings = os.path.join(work, "geany")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "keybindings.conf"), "w") as bindings:
        bindings.write("[Bindings]\nmenu_saveas=<Primary><Shift>s\n")
    return folder


class Peer:
    """A peer running on the X server, answering the same ping as Tagwright,
    its files opened and saved through its own dialogs."""

    def __init__(self, name, screen, display, work):
        self.spec = PEERS[name]
        self.screen = screen
        self.session = Session(display)
        self.work = work
        self.env = dict(os.environ, DISPLAY=display, **self.spec["env"](work))
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.process = subprocess.Popen(self.spec["command"](work), env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self.session.find_window(self.spec["title"])
        screen.ping_window = int(self.window)
        screen.settle()

    def geometry(self):
        return self.session.geometry(self.window)

    def file_command(self, keys, title, path, done):
        """Opens the dialog with keys, types path; the seconds from Return
        to the last repaint."""
        self.session.xdotool("key", keys)
        dialog = self.session.find_window(re.escape(title))
        self.screen.settle()
        self.session.xdotool("key", "ctrl+a")
        self.session.xdotool("type", "--delay", "10", path)
        self.screen.settle()
        start = self.screen.key("Return")
        elapsed = self.screen.wait_still(start, done=done)
        if dialog in self.session.xdotool("search", "--onlyvisible", "--name", ".").split():
            raise RuntimeError("the %s dialog did not take %s" % (title, path))
        return elapsed

    def title_names(self, path):
        window = self.screen.connection.create_resource_object("window", int(self.window))
        return lambda: os.path.basename(path) in (window.get_wm_name() or "")

    def open(self, path):
        if self.spec["open"]:
            return self.file_command("ctrl+o", self.spec["open"], path, self.title_names(path))
        self.screen.settle()
        subprocess.run(self.spec["command"](self.work) + [path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start = time.monotonic()
        return self.screen.wait_still(start, done=self.title_names(path))

    def save_as(self, path):
        """Save As into the folder of the open file, whose files' names each
        start with a letter of their own."""
        if os.path.exists(path):
            os.remove(path)
        typed = path if self.spec["whole_paths"] else os.path.basename(path)
        # Saved once the title names the new file (FeatherPad writes its own
        # line ends, so the size tells nothing).
        titled = self.title_names(path)
        return self.file_command("ctrl+shift+s", self.spec["save"], typed,
                                 lambda: os.path.exists(path) and titled())

    def peak_mb(self):
        return status_mb(self.process.pid, "VmHWM:")

    def stop(self):
        self.screen.ping_window = None
        self.process.kill()
        self.process.wait()
        self.screen.settle()


def measure_peer(name, screen, display, work, repetitions):
    """Start-up; open, Save As and peak memory at 10 and 50 MB; the text
    actions of the table on 10 MB; and the single-line steps, in a peer."""
    make = PEERS[name]
    env = dict(os.environ, DISPLAY=display, **make["env"](work))
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    figures = {"startup": median_ms([startup_ms(make["command"](work), display, screen, env)
                                     for _ in range(repetitions)])}
    folder = peer_folder(work)
    try:
        for label, file in (("10MB", "k.xml"), ("50MB", "m.xml")):
            peer = Peer(name, screen, display, work)
            try:
                peer.opened = os.path.join(folder, file)
                figures["open_" + label] = peer.open(peer.opened) * 1000.0
                figures["peak_MB_" + label] = peer.peak_mb()
                figures["save_as_" + label] = peer.save_as(os.path.join(folder, "s.xml")) * 1000.0
                if label == "10MB":
                    figures.update(peer_text_actions(peer, screen, repetitions))
            finally:
                peer.stop()
        peer = Peer(name, screen, display, work)
        try:
            peer.opened = os.path.join(folder, "l.xml")
            single, idle = measure_single_line(name, screen, peer_single_line_actions(
                peer, screen, folder), peer.process.pid)
            figures.update({"single_line_" + key: value for key, value in single.items()})
            figures["single_line_idle_cpu_pct"] = idle
        finally:
            peer.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for key, value in figures.items():
        print("%-34s %10.2f" % ("%s %s" % (name, key.replace("_", " ")), value), flush=True)
    return figures


def peer_text_actions(peer, screen, repetitions):
    """The text actions of the table on the 10 MB text a peer has open."""
    figures = {}
    x, y, width, height = peer.geometry()
    area = lambda dy: (x + width * 6 // 10, y + height * 4 // 10 + dy)
    figures["click_end"] = median_ms(
        [screen.wait_still(screen.click(*area(-10 * (i % 3)))) for i in range(repetitions)])
    screen.key("End", modifier="Control_L")
    screen.settle()
    figures["key_end"] = median_ms(
        [screen.wait_still(screen.key("x")) for _ in range(repetitions)])
    ctrl_end, ctrl_home, page_down = [], [], []
    for _ in range(repetitions):
        ctrl_home.append(screen.wait_still(screen.key("Home", modifier="Control_L")))
        page_down.append(screen.wait_still(screen.key("Next")))
        ctrl_end.append(screen.wait_still(screen.key("End", modifier="Control_L")))
    figures.update(ctrl_end=median_ms(ctrl_end), ctrl_home=median_ms(ctrl_home),
                   page_down=median_ms(page_down))
    figures["wheel_end"] = median_ms(
        [screen.wait_still(screen.click(*area(0), button=4 + i % 2)) for i in range(repetitions)])
    screen.key("a", modifier="Control_L")
    screen.settle()
    figures["select_all_delete"] = screen.wait_still(screen.key("Delete")) * 1000.0
    return figures


def peer_single_line_actions(peer, screen, folder):
    """The single-line steps in a peer. It has no End Plugin: Return and a
    closing tag typed at the end of the long line put a short line after it."""
    x, y, width, height = peer.geometry()
    long_line = (x + width // 3, y + height // 5)

    def end_plugin():
        start = screen.key("Return")
        screen.type("/")
        return screen.wait_still(start)
    return {
        "open": lambda: peer.open(peer.opened),
        "click": lambda: screen.wait_still(screen.click(*long_line)),
        "ctrl_end": lambda: screen.wait_still(screen.key("End", modifier="Control_L")),
        "key": lambda: screen.wait_still(screen.key("x")),
        "end_plugin": end_plugin,
        "click_after_end_plugin": lambda: screen.wait_still(screen.click(*long_line)),
        "ctrl_end_after_end_plugin": lambda: screen.wait_still(
            screen.key("End", modifier="Control_L")),
        "click_from_short_line": lambda: screen.wait_still(screen.click(*long_line)),
        "save_as": lambda: peer.save_as(os.path.join(folder, "s.xml")),
    }


# A listening assistive client, as a screen reader is: it follows the text
# area's changes and caret moves and reads the line at the caret.
LISTENER = r"""
import pyatspi
def heard(event):
    try:
        text = event.source.queryText()
        if event.type.startswith("object:text-caret-moved"):
            text.getTextAtOffset(event.detail1, pyatspi.TEXT_BOUNDARY_LINE_START)
    except Exception:
        pass
pyatspi.Registry.registerEventListener(heard, "object:text-changed", "object:text-caret-moved",
                                       "focus:")
pyatspi.Registry.start()
"""


def write_plugins(work, sizes):
    for label, size in sizes.items():
        for variant, name in (("a", "Cell Width"), ("b", "Cell Height")):
            with open(os.path.join(work, "%s%s.xml" % (variant, label.lower())), "wb") as f:
                f.write(plugin_text(size, name))
    with open(os.path.join(work, "line10mb.xml"), "wb") as f:
        f.write(plugin_text(10 << 20, "Cell Width", single_line=True))
    with open(os.path.join(work, "lines10mb.xml"), "wb") as f:
        f.write(b"x\r\n" * ((10 << 20) // 3))


class FilesFloor:
    """The files floor probe, shown on the same X server and driven through
    its standard input; each command is timed as the program's are, to the
    last repaint after the probe has answered."""

    def __init__(self, binary, display):
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.process = subprocess.Popen([binary], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.window = int(Session(display).find_window("files floor"))

    def command(self, screen, line):
        answered = []

        def done():
            if not answered and select.select([self.process.stdout], [], [], 0)[0]:
                answered.append(self.process.stdout.readline())
            return bool(answered)
        screen.settle()
        start = time.monotonic()
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return screen.wait_still(start, need_damage=False, done=done)

    def stop(self):
        self.process.kill()
        self.process.wait()


def measure_files(program, screen, work, repetitions, floor_probe):
    """Load and Save As of 10 MB through the real dialogs, alternating two
    files, against reading and writing the same bytes plainly, and against
    the files floor: a bare QsciScintilla in a program of its own that reads,
    decodes, fills and paints, then encodes and writes the same files."""
    target = os.path.join(work, "saved.xml")

    def load_and_save(source):
        if os.path.exists(target):
            os.remove(target)
        load = program.file_command(screen, "Open", 2, source)
        expected = os.path.getsize(os.path.join(work, source))
        return load, program.file_command(
            screen, "Save As", 1, "saved.xml",
            done=lambda: os.path.exists(target) and os.path.getsize(target) == expected)
    commands, loads, saves = [], [], []
    for i in range(repetitions):
        load, save = load_and_save("ab"[i % 2] + "10mb.xml")
        commands.append(load + save)
        loads.append(load)
        saves.append(save)
    files_ms = median_ms(commands)
    figures = {"save_as_10MB": median_ms(saves),
               "save_as_50MB": median_ms([load_and_save("ab"[i % 2] + "50mb.xml")[1]
                                          for i in range(max(3, repetitions // 3))])}
    print("%-34s %10.2f" % ("load 10MB (of load+save as)", median_ms(loads)))
    print("%-34s %10.2f" % ("save as 10MB (of load+save as)", figures["save_as_10MB"]))
    print("%-34s %10.2f" % ("save as 50MB", figures["save_as_50MB"]))
    plain_ms = plain_read_write_ms(os.path.join(work, "a10mb.xml"),
                                   os.path.join(work, "plain.xml"), repetitions)
    floor = FilesFloor(floor_probe, screen.display_name)
    ours_window, screen.ping_window = screen.ping_window, floor.window
    try:
        floor_commands, floor_loads = [], []
        for i in range(repetitions):
            floor.command(screen, "clear")
            load = floor.command(screen, "load " + os.path.join(work, "ab"[i % 2] + "10mb.xml"))
            floor_commands.append(load + floor.command(screen, "save " + target))
            floor_loads.append(load)
    finally:
        screen.ping_window = ours_window
        floor.stop()
    floor_ms = median_ms(floor_commands)
    print("%-34s %10.2f" % ("files floor load 10MB", median_ms(floor_loads)))
    print("%-34s %10.2f" % ("load+save as 10MB", files_ms))
    print("%-34s %10.2f" % ("plain read+write 10MB", plain_ms))
    print("%-34s %10.2f" % ("files floor load+save 10MB", floor_ms))
    figures.update(plain_ratio=files_ms / plain_ms, floor_ratio=files_ms / floor_ms)
    return figures


# The steps on a 10 MB text of one line, in the order they are taken: the
# first four on the long line alone, then End Plugin puts short lines after
# it, and Ctrl+End and clicks move between them and the long line (a click
# first, as each button press takes the focus). A key, the label printed.
SINGLE_LINE_STEPS = (
    ("open", "open"),
    ("click", "click on the long line"),
    ("ctrl_end", "ctrl+end, to the long line's end"),
    ("key", "key at the long line's end"),
    ("end_plugin", "end plugin, short lines after it"),
    ("click_after_end_plugin", "click on the long line after end plugin"),
    ("ctrl_end_after_end_plugin", "ctrl+end, to the last short line"),
    ("click_from_short_line", "click on the long line from the last short line"),
    ("save_as", "save as"),
)
# After these the caret rests in the long line, and the program's CPU time
# is measured while the user does nothing.
IDLE_AFTER = ("key", "click_from_short_line")
IDLE_SECONDS = 5.0


def cpu_seconds(pid):
    """The CPU time that a process and all its descendants have used."""
    children, times = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
        times[int(entry)] = int(fields[11]) + int(fields[12])
    total, todo = 0, [pid]
    while todo:
        current = todo.pop()
        total += times.get(current, 0)
        todo += children.get(current, [])
    return total / os.sysconf("SC_CLK_TCK")


def idle_cpu_pct(screen, pid):
    screen.settle()
    before = cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    return (cpu_seconds(pid) - before) / IDLE_SECONDS * 100.0


def measure_single_line(name, screen, actions, pid):
    """Each step of SINGLE_LINE_STEPS that actions (a key to a callable
    giving seconds) has, in ms, and the most idle CPU in % with the caret in
    the long line. A step after which the screen never settles counts as
    frozen for the whole wait, and ends the row."""
    figures, idle = {}, []
    for key, label in SINGLE_LINE_STEPS:
        if key not in actions:
            continue
        try:
            figures[key] = actions[key]() * 1000.0
        except RuntimeError as error:
            print("%s single line 10MB %s: %s" % (name, label, error), flush=True)
            figures[key] = TIMEOUT * 1000.0
            break
        print("%-34s %10.2f" % (("%s single line 10MB %s" % (name, label)).strip(), figures[key]),
              flush=True)
        if key in IDLE_AFTER:
            idle.append(idle_cpu_pct(screen, pid))
            print("%-34s %10.2f" % (("%s single line idle CPU %% after %s" % (name, label)).strip(),
                                    idle[-1]),
                  flush=True)
    return figures, max(idle) if idle else float("nan")


def program_single_line_actions(program, screen, work):
    """The single-line steps in Tagwright, on its own controls."""
    target = os.path.join(work, "saved.xml")
    if os.path.exists(target):
        os.remove(target)
    long_line = lambda: program.main_point("txtWordProc", dx=60, dy=10)
    return {
        "open": lambda: program.file_command(screen, "Open", 2, "line10mb.xml"),
        "ctrl_end": lambda: screen.wait_still(screen.key("End", modifier="Control_L")),
        "key": lambda: screen.wait_still(screen.key("x")),
        "click": lambda: screen.wait_still(screen.click(*long_line())),
        "end_plugin": lambda: screen.wait_still(screen.click(*program.main_point("cmdEnd"))),
        "ctrl_end_after_end_plugin": lambda: screen.wait_still(
            screen.key("End", modifier="Control_L")),
        "click_after_end_plugin": lambda: screen.wait_still(screen.click(*long_line())),
        "click_from_short_line": lambda: screen.wait_still(screen.click(*long_line())),
        "save_as": lambda: program.file_command(screen, "Save As", 1, "saved.xml",
                                                done=lambda: os.path.exists(target)),
    }


def measure_wine_single_line(build, display, screen, work):
    """The single-line steps in the Windows program of build, under Wine in
    a prefix made for the run. Its idle CPU is the program's process alone,
    not the Wine server's."""
    os.environ["WINEPREFIX"] = os.path.join(work, "prefix")
    env = dict(os.environ, DISPLAY=display, WINEDEBUG="-all")
    for command in ("make", "start"):
        subprocess.run([os.path.join(SOURCE, "tools", "wine-prefix.sh"), command], env=env,
                       check=True)
    program = WineProgram(os.path.join(build, "tagwright.exe"), display, work)
    screen.ping_window = program.main_window
    try:
        screen.settle()
        row = measure_single_line("wine", screen,
                                  program_single_line_actions(program, screen, work),
                                  program.process.pid)
        print("%-34s %10.2f" % ("wine file dialog closing, not counted",
                                median_ms(program.dialog_closing)), flush=True)
        return row
    finally:
        screen.ping_window = None
        program.stop()
        subprocess.run(["wineserver", "-k"], env=env)


def single_line_report(name, figures, idle):
    """Prints the single-line goals of one program; its summary keys."""
    met = lambda ok: "met" if ok else "NOT met"
    slowest = max(figures.values())
    print("goal %-28s %s: slowest step %.0f ms (<= 1000)"
          % (("%s 10MB single line" % name).strip(), met(slowest <= 1000.0), slowest))
    print("goal %-28s %s: %.2f %% (< 1)"
          % (("%s single line idle CPU" % name).strip(), met(idle < 1.0), idle))
    prefix = "_".join(filter(None, (name, "single_line")))
    summary = {"%s_%s_ms" % (prefix, key): "%.0f" % value for key, value in figures.items()}
    summary["%s_max_ms" % prefix] = "%.0f" % slowest
    summary["%s_idle_cpu_pct" % prefix] = "%.2f" % idle
    return summary


def measure_offsets(probe, work, repetitions):
    """Find Offsets on 50 MB: two files that differ nearly everywhere
    compared, and a file of mostly zeros (a random byte in every eight)
    searched for 00 01, each against a plain read of the same files; then
    the window offscreen, painting its first lines and a page down."""
    size = 50 << 20
    before, after, searched = (os.path.join(work, name) for name in
                               ("offsets-before", "offsets-after", "offsets-searched"))
    for path in (before, after):
        with open(path, "wb") as f:
            f.write(os.urandom(size))
    sparse = bytearray(size)
    sparse[::8] = os.urandom(size // 8)
    with open(searched, "wb") as f:
        f.write(sparse)
    result = subprocess.run([probe, before, after, searched, str(repetitions)],
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                            capture_output=True, text=True, check=True)
    figures = {}
    for line in result.stdout.split():
        key, _, value = line.partition("=")
        figures[key] = float(value)
    for key, label in (("compare_ms", "offsets compare 2 x 50MB"),
                       ("plain_read_both_ms", "plain read 2 x 50MB"),
                       ("search_ms", "offsets search 50MB"),
                       ("plain_read_one_ms", "plain read 50MB"),
                       ("window_compare_press_ms", "offsets Compare press 50MB"),
                       ("window_first_lines_paint_ms", "offsets first lines paint"),
                       ("window_page_down_paint_ms", "offsets page down paint"),
                       ("window_search_first_lines_paint_ms", "offsets search lines paint")):
        print("%-34s %10.2f" % (label, figures[key]), flush=True)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="the build folder")
    parser.add_argument("repetitions", nargs="?", type=int, default=11)
    parser.add_argument("--only", default="actions,lines,files,memory,single,startup,offsets",
                        help="the parts to measure, of actions,lines,files,memory,single,startup,"
                             "offsets")
    parser.add_argument("--accessible", action="store_true",
                        help="with an assistive client listening over AT-SPI")
    parser.add_argument("--profile", metavar="PERF_DATA",
                        help="record the program with perf into this file")
    parser.add_argument("--peers", action="store_true",
                        help="also measure geany and FeatherPad, and print the ratios")
    parser.add_argument("--windows", metavar="WINDOWS_BUILD_DIR", nargs="?",
                        const=os.path.join(SOURCE, "build-windows"),
                        help="also measure the single-line steps of the Windows program "
                             "of this build folder (build-windows) under Wine")
    options = parser.parse_args()
    if options.accessible and not os.environ.get("TAGWRIGHT_BENCH_BUS"):
        # A session bus of our own for the accessibility bus to live on.
        os.environ["TAGWRIGHT_BENCH_BUS"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    parts = set(options.only.split(","))
    build, repetitions = os.path.abspath(options.build), options.repetitions
    binary = os.path.join(build, "app", "tagwright")
    probe = lambda name: os.path.join(build, "bench", name)
    server, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="tagwright-bench-")
    program = None
    helpers = []
    try:
        if options.accessible:
            env = dict(os.environ, DISPLAY=display)
            helpers.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                             "--launch-immediately"], env=env,
                                            start_new_session=True))
            time.sleep(1.0)
            helpers.append(subprocess.Popen([sys.executable, "-c", LISTENER], env=env,
                                            start_new_session=True))
        screen = Screen(display)
        sizes = {"10KB": 10 << 10, "10MB": 10 << 20, "50MB": 50 << 20}
        write_plugins(work, sizes)
        print("%-34s %10s" % ("action", "median ms"), flush=True)

        results = lines = files = single = peak = added = startup = offsets = None
        peaks = {}
        if parts & {"actions", "lines", "files", "memory", "single"}:
            program = Program(binary, display, work, options.accessible, options.profile)
            screen.ping_window = program.main_window
            program.open_float_editor(screen)
            if "memory" in parts:
                added = measure_memory(program, screen, ("10MB", "50MB"))
                peak = program.peaks["10MB"]
            if "actions" in parts:
                results = {label: measure_actions(
                    program, screen, label,
                    ["a%s.xml" % label.lower(), "b%s.xml" % label.lower()], repetitions)
                    for label in sizes}
            if "lines" in parts:
                lines = measure_short_lines(program, screen, repetitions)
            if "files" in parts:
                files = measure_files(program, screen, work, repetitions,
                                      probe("files_floor_probe"))
                if "memory" not in parts:
                    peak = program.peak_mb()
                    print("%-34s %10.1f" % ("peak MB, 10MB loaded", peak))
            if "single" in parts:
                single = measure_single_line(
                    "", screen, program_single_line_actions(program, screen, work),
                    program.process.pid)
            peaks = program.peaks
            program.stop()
            program = None
            screen.ping_window = None

        if "startup" in parts:
            # Start-ups vary by a few ms from one to the next, about the gap
            # between the program and its floor: many of them, interleaved,
            # so that the median's verdict holds from run to run.
            samples = {"ours": [], "floor": [], "empty": []}
            commands = {"ours": [binary], "floor": [probe("floor_window_probe")],
                        "empty": [probe("empty_window_probe")]}
            for _ in range(max(STARTUP_REPETITIONS, repetitions)):
                for key, command in commands.items():
                    samples[key].append(startup_ms(command, display, screen))
            startup = {key: median_ms(values) for key, values in samples.items()}
            startup.update({key + "_min": min(values) * 1000.0 for key, values in samples.items()})
            for key, label in (("ours", "start-up to first paint"),
                               ("floor", "window of the same widgets"),
                               ("empty", "empty QMainWindow")):
                print("%-34s %10.2f   (min %.2f)" % (label, startup[key], startup[key + "_min"]))

        wine_single = None
        if options.windows:
            wine_single = measure_wine_single_line(os.path.abspath(options.windows), display,
                                                   screen, work)

        if "offsets" in parts:
            offsets = measure_offsets(probe("offsets_probe"), work, repetitions)

        peers = {}
        if options.peers:
            for name in PEERS:
                peers[name] = measure_peer(name, screen, display, work, repetitions)

        print()
        met = lambda ok: "met" if ok else "NOT met"
        summary = {}
        if results:
            small, large, largest = results["10KB"], results["10MB"], results["50MB"]
            for action in ("press_start", "first_press_after_load", "click_end", "key_end",
                           "press_end", "ctrl_end", "ctrl_home", "page_down", "wheel_end"):
                growth = large[action] / max(small[action], 0.001)
                ok = large[action] <= FRAME_MS and growth <= 2.0
                print("goal %-28s %s: %.2f ms at 10MB (<= %.0f), %.2fx 10KB (<= 2)"
                      % (action.replace("_", " "), met(ok), large[action], FRAME_MS, growth))
            print("goal %-28s %s: %.2f ms at 50MB (<= %.0f)"
                  % ("clear xml file", met(largest["clear"] <= FRAME_MS), largest["clear"], FRAME_MS))
            print("goal %-28s %s: %.2f ms at 10MB (<= %.0f)"
                  % ("select-all + delete", met(large["select_all_delete"] <= FRAME_MS),
                     large["select_all_delete"], FRAME_MS))
            typing = largest["first_press_after_typing"] / largest["press_after_that"]
            print("goal %-28s %s: %.2f ms at 50MB, %.2fx a later press (<= 2)"
                  % ("first press after typing", met(typing <= 2.0),
                     largest["first_press_after_typing"], typing))
            summary.update({
                "press_10MB_ms": "%.3f" % large["press_start"],
                "press_growth": "%.2f" % (large["press_start"] / small["press_start"]),
                "key_end_10MB_ms": "%.3f" % large["key_end"],
                "key_end_growth": "%.2f" % (large["key_end"] / small["key_end"]),
                "press_end_10MB_ms": "%.3f" % large["press_end"],
                "first_press_after_load_10MB_ms": "%.3f" % large["first_press_after_load"],
                "ctrl_end_10MB_ms": "%.3f" % large["ctrl_end"],
                "click_end_10MB_ms": "%.3f" % large["click_end"],
                "wheel_end_10MB_ms": "%.3f" % large["wheel_end"]})
            # The rows added since, one key each.
            added_rows = {
                "10MB": ("ctrl_home", "page_down", "select_all_delete", "clear",
                         "first_press_after_typing", "press_after_that"),
                "50MB": ("load", "press_start", "press_end", "first_press_after_typing",
                         "press_after_that",
                         "key_end", "ctrl_end", "ctrl_home", "page_down", "click_end",
                         "wheel_end", "select_all_delete", "clear")}
            for label, actions in added_rows.items():
                for action in actions:
                    summary["%s_%s_ms" % (action, label)] = "%.3f" % results[label][action]
            summary["typing_press_ratio_50MB"] = "%.2f" % typing
        if lines is not None:
            for key, value in lines.items():
                summary["lines_%s_10MB_ms" % key] = "%.3f" % value
        if files is not None:
            plain_ratio, floor_ratio = files["plain_ratio"], files["floor_ratio"]
            print("goal %-28s %s: %.2fx the files floor program's load+save (<= 1.3)"
                  % ("load+save as 10MB", met(floor_ratio <= 1.3), floor_ratio))
            print("     %-28s %.2fx plain read+write alone" % ("", plain_ratio))
            summary["files_ratio"] = "%.2f" % plain_ratio
            summary["files_floor_ratio"] = "%.2f" % floor_ratio
        if startup is not None:
            ratio = startup["ours"] / startup["floor"]
            print("goal %-28s %s: %.2fx a window of the same widgets (<= 1.15), "
                  "medians; %.2fx their minimums"
                  % ("start-up", met(ratio <= 1.15), ratio,
                     startup["ours_min"] / startup["floor_min"]))
            print("     %-28s %.2fx an empty QMainWindow"
                  % ("", startup["ours"] / startup["empty"]))
            summary["startup_ratio"] = "%.2f" % (startup["ours"] / startup["empty"])
            summary["startup_floor_ratio"] = "%.2f" % ratio
        if added is not None:
            for label, mb in added.items():
                ratio = mb / (sizes[label] / float(1 << 20))
                print("goal %-28s %s: %.1f MB added, %.2fx the text (<= 3)"
                      % ("peak memory " + label, met(ratio <= 3.0), mb, ratio))
                summary["peak_added_%s_ratio" % label] = "%.2f" % ratio
        for name, row in (("", single), ("wine", wine_single)):
            if row is not None:
                summary.update(single_line_report(name, *row))
        if peak is not None:
            summary["peak_MB_10MB"] = "%.1f" % peak
        if offsets is not None:
            for key, goal in (("compare", "offsets compare 50MB"), ("search", "offsets search 50MB")):
                ratio = offsets["offsets_%s_50MB_ratio" % key]
                print("goal %-28s %s: %.2fx a plain read of the files (<= 2)"
                      % (goal, met(ratio <= 2.0), ratio))
                summary["offsets_%s_50MB_ratio" % key] = "%.2f" % ratio
            for key, goal, rows in (("first_lines", "offsets first lines 50MB", "rows"),
                                    ("page_down", "offsets page down 50MB", "rows"),
                                    ("search_first_lines", "offsets search lines 50MB", "search_rows")):
                ms = offsets["window_%s_paint_ms" % key]
                print("goal %-28s %s: %.2f ms (<= %.0f), %d rows"
                      % (goal, met(ms <= FRAME_MS), ms, FRAME_MS, offsets["window_" + rows]))
                summary["offsets_%s_50MB_ms" % key] = "%.2f" % ms
        if peers:
            print()
            ours = dict((results or {}).get("10MB", {}))
            if startup:
                ours["startup"] = startup["ours"]
            for label in ("10MB", "50MB"):
                if results:
                    ours["open_" + label] = results[label]["load"]
                    ours["open_first_" + label] = results[label]["load_first"]
                if files:
                    ours["save_as_" + label] = files["save_as_" + label]
                if label in peaks:
                    ours["peak_MB_" + label] = peaks[label]
            if single:
                ours.update({"single_line_" + key: value for key, value in single[0].items()})
            for name, figures in peers.items():
                # The peers' opens are each the first of their process.
                for label in ("10MB", "50MB"):
                    if "open_" + label in figures:
                        figures["open_first_" + label] = figures["open_" + label]
                for key, value in figures.items():
                    if key.endswith("_pct"):
                        summary["%s_%s" % (name, key)] = "%.2f" % value
                        continue
                    if key not in ours:
                        continue
                    ratio = ours[key] / max(value, 0.001)
                    print("peer %-28s %.2fx %s (%.2f against %.2f)"
                          % (key.replace("_", " "), ratio, name, ours[key], value))
                    summary["%s_%s_ratio" % (name, key)] = "%.2f" % ratio
        if options.accessible:
            summary["accessible"] = "1"
        print()
        print(" ".join("%s=%s" % item for item in summary.items()))
    finally:
        if os.environ.get("TAGWRIGHT_BENCH_SHOT"):
            subprocess.run(["import", "-window", "root", os.environ["TAGWRIGHT_BENCH_SHOT"]],
                           env=dict(os.environ, DISPLAY=display))
        if program:
            program.stop()
        for helper in reversed(helpers):
            os.killpg(helper.pid, signal.SIGTERM)
            helper.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
