#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of a text of one very long line, with openbox on Xvfb:
a 10 MB plugin with no line break is loaded through the Load dialog, End
Plugin adds short lines after it, and the mouse and keys then go where a
user's go, the view scrolled to the line's end among them. After every row
the program must still answer, and at the end Save As must write the text
that was loaded with the trailer after it, byte for byte.

Each row's keys and clicks are followed by a ping that Qt answers from its
event loop, so a row that ends the program is named as the one that did.

Usage: e2e_x11_long_line.py TAGWRIGHT_BINARY FIXTURES_DIR
"""
import os
import sys
import time

from e2e_x11 import fail, twips
from e2e_x11_desktop import Desktop, open_menu_bar, shown_titled, wait_until

ENTRY = b"<value><type>float</type><offset>0x00</offset><name>Cell Width</name></value>"
LONG_LINE = (ENTRY * (10 * 1024 * 1024 // len(ENTRY) + 1))[:10 * 1024 * 1024]

TEXT_AREA = twips(120, 3120, 7575, 3735)   # txtWordProc, in the main window's client area
END_PLUGIN = twips(6480, 1800, 975, 495)   # cmdEnd


class LongLine:
    def __init__(self, desktop, main):
        self.desktop, self.main = desktop, main
        self.x, self.y = desktop.client_origin(main)
        # The client area's top is the menu bar's; the form's places count
        # from below it.
        self.menu_height = desktop.window(main).get_geometry().height - twips(7035)[0]
        self.serial = 0
        from Xlib import X
        # Qt answers a ping by sending it to the root window.
        desktop.root.change_attributes(event_mask=X.StructureNotifyMask)

    def xdotool(self, *args):
        self.desktop.session.xdotool(*args)

    def at(self, left, top):
        return str(self.x + left), str(self.y + self.menu_height + top)

    def move_in_text(self, dx, line):
        # Lines are 14 pixels high in the design's font; line 0 is the long one.
        self.xdotool("mousemove", "--sync", *self.at(TEXT_AREA[0] + dx, TEXT_AREA[1] + 7 + 14 * line))

    def click_text(self, dx, line):
        self.move_in_text(dx, line)
        self.xdotool("click", "1")

    def end_plugin(self):
        self.xdotool("mousemove", "--sync", *self.at(END_PLUGIN[0] + 30, END_PLUGIN[1] + 15))
        self.xdotool("click", "1")

    def answered(self, row):
        """Waits until the program has taken in every event sent so far."""
        from Xlib import X, protocol
        x = self.desktop.x
        self.serial += 1
        window = self.desktop.window(self.main)
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=self.desktop.atom("WM_PROTOCOLS"),
            data=(32, [self.desktop.atom("_NET_WM_PING"), self.serial, self.main, 0, 0])))
        x.flush()
        deadline = time.time() + 120
        while time.time() < deadline:
            if self.desktop.program.poll() is not None:
                fail("%s: the program ended (exit status %d)" % (row, self.desktop.program.returncode))
            while x.pending_events():
                event = x.next_event()
                if (event.type == X.ClientMessage and event.data[1][0] == self.desktop.atom("_NET_WM_PING")
                        and event.data[1][1] == self.serial):
                    return
            time.sleep(0.05)
        fail("%s: the program did not answer for 120 seconds" % row)


def rows(line):
    """Each row: its name and what the user does. The caret starts in the long line."""
    def click_after_end_plugin():
        line.end_plugin()
        line.click_text(200, 0)

    def click_past_line_end():
        line.xdotool("key", "End")          # the view scrolls to the line's end
        line.click_text(TEXT_AREA[2] - 30, 0)
        line.click_text(200, 4)              # a short line, the view still far right

    def move_over_short_lines_scrolled_right():
        line.click_text(200, 0)
        line.xdotool("key", "End")
        for row in range(1, 12):
            line.move_in_text(150 + 10 * row, row)

    def click_at_line_start():
        line.click_text(200, 0)
        line.xdotool("key", "Home")
        line.click_text(1, 0)

    def click_after_ctrl_end():
        line.click_text(200, 0)
        line.xdotool("key", "ctrl+End")
        line.click_text(200, 0)

    def rectangle_by_keys():
        line.click_text(200, 0)
        line.xdotool("key", "End", "alt+shift+Down", "alt+shift+Down")

    def rectangle_by_ctrl_drag():
        line.click_text(200, 0)
        line.xdotool("key", "End")
        line.move_in_text(200, 0)
        line.xdotool("keydown", "ctrl", "mousedown", "1")
        for row in range(1, 6):
            line.move_in_text(200, row)
        line.xdotool("mouseup", "1", "keyup", "ctrl")

    def right_click_scrolled_right():
        line.click_text(200, 0)
        line.xdotool("key", "End")
        line.move_in_text(200, 3)
        line.xdotool("click", "3")
        line.xdotool("key", "Escape")

    return [("click on the long line after End Plugin", click_after_end_plugin),
            ("click past the line's end, then on a short line", click_past_line_end),
            ("pointer over the short lines, scrolled to the line's end", move_over_short_lines_scrolled_right),
            ("click at the line's start", click_at_line_start),
            ("click after Ctrl+End", click_after_ctrl_end),
            ("Alt+Shift+Down from the line's end", rectangle_by_keys),
            ("Ctrl+drag from the line's end over short lines", rectangle_by_ctrl_drag),
            ("right click on a short line, scrolled to the line's end", right_click_scrolled_right)]


def choose_in_dialog(desktop, main, item_downs, title, path):
    open_menu_bar(desktop, main)
    desktop.session.xdotool("key", *(["Down"] * item_downs), "Return")
    desktop.session.find_window(title)
    desktop.session.xdotool("key", "ctrl+a")
    desktop.session.xdotool("type", "--delay", "10", path)
    desktop.session.xdotool("key", "Return")


def trailer(fixtures):
    with open(os.path.join(fixtures, "example_plugin.txt"), encoding="ascii") as f:
        return "\r\n".join(f.read().split("\n")[39:50]).encode("ascii")


def main():
    binary, fixtures = os.path.abspath(sys.argv[1]), sys.argv[2]
    desktop = Desktop("1280x1024")
    try:
        source = os.path.join(desktop.work, "long.xml")
        with open(source, "wb") as f:
            f.write(LONG_LINE)
        desktop.start(binary)
        main_window = int(desktop.session.find_window("Tagwright - Untitled"))
        line = LongLine(desktop, main_window)
        choose_in_dialog(desktop, main_window, 2, "Open", source)
        wait_until(lambda: shown_titled(desktop, "Tagwright - long.xml"), 120, "the file was not loaded")
        line.click_text(200, 0)
        line.answered("the first click on the long line")
        for name, steps in rows(line):
            steps()
            line.answered(name)
            print("ok: " + name, flush=True)

        target = os.path.join(desktop.work, "saved.xml")
        choose_in_dialog(desktop, main_window, 1, "Save As", target)
        wait_until(lambda: shown_titled(desktop, "Tagwright - saved.xml"), 120, "Save As did not end")
        with open(target, "rb") as f:
            saved = f.read()
        expected = LONG_LINE + b"\r\n" + trailer(fixtures)
        if saved != expected:
            fail("the saved text differs from the loaded one with the trailer: %d bytes, not %d; "
                 "the first %d bytes agree" % (len(saved), len(expected),
                                                next((i for i, (a, b) in enumerate(zip(saved, expected)) if a != b),
                                                     min(len(saved), len(expected)))))
        print("PASS: every row left the program running and the text whole")
    finally:
        desktop.stop()


if __name__ == "__main__":
    main()
