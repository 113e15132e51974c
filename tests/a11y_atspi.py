#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds and hears, over AT-SPI on a real X server.

Run inside a session bus of its own (dbus-run-session): starts Xvfb, the
accessibility bus and the built program with Qt's AT-SPI bridge on, opens
windows through their controls' accessible actions as a screen reader user
would, and checks the roles and names in the tree, that a client's toggle of
an option shows its window, and that a press is announced once with its
fragment.

Usage: dbus-run-session -- a11y_atspi.py TAGWRIGHT_BINARY
"""
import contextlib
import os
import signal
import subprocess
import sys
import tempfile
import time

from e2e_x11 import fail, start_xvfb

TRAILER = "\r\n".join(["", "<value>", "<type>bitmask32</type>", "<offset></offset>",
                       "<name></name>", "<bitmask>", "<bit></bit>",
                       "<name>Plugin Created with Tagwright</name>", "</bitmask>", "</value>",
                       "</struct>", "</plugin>"])


def pump(seconds):
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def nodes(node, depth=0, inside_text=False):
    """Every node under node, with its depth, leaving out the text area's
    own scrolling parts."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child, depth + 1, inside_text
        yield from nodes(child, depth + 1, inside_text or child.getRoleName() == "text"
                         and child.name == "Plugin text")


def find(root, role, name):
    for node, _, _ in nodes(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node):
    """A click in the middle of the control, where the bus says it is."""
    import pyatspi
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)
    pump(0.3)


def window(app, title, deadline=20):
    end = time.time() + deadline
    while time.time() < end:
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == title:
                return child
        pump(0.1)
    fail("no window titled %r in the accessibility tree" % title)


@contextlib.contextmanager
def program_on_bus(binary, cwd, listeners=()):
    """Xvfb, an accessibility bus and the program on it, with Qt's AT-SPI
    bridge on and the (listener, event) pairs registered before it starts:
    the program's node in the tree."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        fail("no session bus: run under dbus-run-session")
    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    bus = program = None
    try:
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               start_new_session=True)
        time.sleep(1.0)
        import pyatspi
        for listener, event in listeners:
            pyatspi.Registry.registerEventListener(listener, event)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = subprocess.Popen([binary], env=env, cwd=cwd)
        app = None
        end = time.time() + 20
        while app is None and time.time() < end:
            desktop = pyatspi.Registry.getDesktop(0)
            app = next((a for a in desktop if a is not None and a.name == "tagwright"), None)
            pump(0.2)
        if app is None:
            fail("the program did not appear on the accessibility bus")
        yield app
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        if bus:
            os.killpg(bus.pid, signal.SIGTERM)
            bus.wait()
        server.terminate()
        server.wait()


def main():
    binary = os.path.abspath(sys.argv[1])
    inserted = []
    listener = (lambda event: inserted.append((event.source.name, event.detail1, event.any_data)),
                "object:text-changed:insert")
    with program_on_bus(binary, tempfile.gettempdir(), [listener]) as app:
        main_window = window(app, "Tagwright - Untitled")
        if main_window.getRoleName() != "frame":
            fail("main window announced as %r" % main_window.getRoleName())
        if find(main_window, "combo box", "Tag") is None:
            fail("no combo box named 'Tag'")
        for node, depth, inside_text in nodes(main_window):
            # Ruled lines came out as unnamed frames; the chooser's own
            # edit field is the one unnamed leaf that belongs there.
            if (not inside_text and node.childCount == 0 and not node.name
                    and node.getRoleName() != "text"):
                fail("an unnamed %s is in the tree at depth %d" % (node.getRoleName(), depth))

        expected = {
            "id16": ("Options", ["Name", "Offset", "Option value", "Option name"],
                     ["Submit", "Submit option", "End id16"]),
            "bitmask32": ("Bits", ["Name", "Offset", "Bit", "Bit name"],
                          ["Submit", "Submit bit", "End Bitmask32"]),
        }
        titles = {"id16": "Tagwright - id16", "bitmask32": "Tagwright - Bitmask32"}
        for option, (frame_name, boxes, buttons) in expected.items():
            press(find(main_window, "radio button", option))
            editor = window(app, titles[option])
            if editor.getRoleName() != "dialog":
                fail("%s announced as %r, not as a dialog" % (titles[option], editor.getRoleName()))
            names = [n.name for n, _, _ in nodes(editor) if n.getRoleName() == "text"]
            if sorted(names) != sorted(boxes):
                fail("%s boxes are named %s" % (option, names))
            names = [n.name for n, _, _ in nodes(editor) if n.getRoleName() == "push button"]
            if sorted(names) != sorted(buttons):
                fail("%s buttons are named %s" % (option, names))
            frame = find(editor, "panel", frame_name)
            inside = [n.name for n, _, _ in nodes(frame)] if frame else []
            if boxes[2] not in inside or buttons[1] not in inside:
                fail("%r and %r are not inside the %s panel" % (boxes[2], buttons[1], frame_name))

        text = find(main_window, "text", "Plugin text")
        pump(0.5)
        inserted.clear()
        press(find(main_window, "push button", "End Plugin"))
        pump(2.0)
        announced = [(offset, data) for name, offset, data in inserted if name == "Plugin text"]
        if announced != [(0, TRAILER)]:
            fail("End Plugin was announced as %r" % (announced,))
        if text.queryText().characterCount != len(TRAILER):
            fail("the text area reports %d characters" % text.queryText().characterCount)

        # A client's own action on an option, as a switch or voice control
        # user works it, shows the option's window as a click does.
        for option, title in (("float", "Tagwright - Float"), ("short", "Tagwright - Short"),
                              ("string32", "Tagwright - string32"),
                              ("reflexive", "Tagwright - reflexive"),
                              ("Show Tutorial", "How To Make Plugins")):
            node = find(main_window, "radio button", option)
            if node is None:
                fail("no radio button named %r" % option)
            action = node.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            if "Toggle" not in names:
                fail("%s offers the actions %s, no Toggle" % (option, names))
            action.doAction(names.index("Toggle"))
            window(app, title, 10)
        print("PASS: windows, names and the tree as a screen reader finds them; a press is heard "
              "once; a client's toggle shows an option's window")


if __name__ == "__main__":
    main()
