#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind user hears: Debian's screen reader, Orca, on Xvfb with
openbox, and the program worked by keyboard alone through the example plugin,
checking what Orca speaks at each step.

Orca runs with speech-dispatcher and espeak-ng in a session bus of its own,
with the program, as a user made for the run (Orca allows one instance per
user, so runs side by side do not meet); speech goes to an ALSA file output,
and what Orca says is read from its debug log ("SPEECH OUTPUT: '...'").

Usage: a11y_orca.py TAGWRIGHT_BINARY
"""
import glob
import os
import pwd
import re
import secrets
import shutil
import subprocess
import sys
import tempfile
import time

from e2e_x11 import Session, fail, start_xvfb

# Orca, its debug log written line by line rather than in blocks, so that
# what it said is there to read as soon as it says it.
ORCA = r"""
import builtins, sys
def open_log(file, mode="r", *args, **options):
    if file == sys.argv[1].partition("=")[2] and mode == "w":
        options.setdefault("buffering", 1)
    return plain_open(file, mode, *args, **options)
plain_open, builtins.open = builtins.open, open_log
sys.argv[0] = "/usr/bin/orca"
exec(compile(plain_open(sys.argv[0]).read(), sys.argv[0], "exec"))
"""

SESSION = r"""
/usr/libexec/at-spi-bus-launcher --launch-immediately &
python3 "$HOME/run_orca.py" --debug-file="$HOME/orca.log" >"$HOME/orca.out" 2>&1 &
while [ ! -e "$HOME/start" ]; do sleep 0.1; done
cd "$HOME" && exec env QT_QPA_PLATFORM=xcb "$TAGWRIGHT" >"$HOME/program.out" 2>&1
"""

ASOUNDRC = """pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }
"""


def unused_uid():
    """A user id that no account and no running process has. Orca refuses to
    start beside another Orca of the same user id, and the test ends every
    process of its user; a run in a container that shares the machine's
    processes must clash with neither the machine's accounts nor its own."""
    taken = {entry.pw_uid for entry in pwd.getpwall()}
    for status in glob.glob("/proc/[0-9]*/status"):
        try:
            with open(status) as lines:
                taken.update(int(line.split()[1]) for line in lines if line.startswith("Uid:"))
        except OSError:
            pass  # the process has ended
    while True:
        uid = 20000 + secrets.randbelow(40000)
        if uid not in taken:
            return uid


class Listener:
    """Orca and the program in one session, as a user of their own."""

    def __init__(self, binary, display):
        self.user = None
        self.home = tempfile.mkdtemp(prefix="tagwright-orca-")
        os.chmod(self.home, 0o755)
        if os.getuid() == 0:
            self.user = "twreader" + secrets.token_hex(3)
            subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", self.home,
                            "--shell", "/bin/sh", "--uid", str(unused_uid()), self.user],
                           check=True)
        config = os.path.join(self.home, ".config", "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config)
        with open(os.path.join(config, "speechd.conf"), "a") as conf:
            # PulseAudio is not there and speech-dispatcher would hang on it.
            conf.write('\nAudioOutputMethod "alsa"\nDefaultModule espeak-ng\n')
        with open(os.path.join(self.home, ".asoundrc"), "w") as asound:
            asound.write(ASOUNDRC)
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        with open(os.path.join(self.home, "session.sh"), "w") as script:
            script.write(SESSION)
        with open(os.path.join(self.home, "run_orca.py"), "w") as script:
            script.write(ORCA)
        if self.user:
            entry = pwd.getpwnam(self.user)
            for root, dirs, files in os.walk(self.home):
                for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                    os.chown(name, entry.pw_uid, entry.pw_gid)
        environment = ["HOME=" + self.home, "USER=" + (self.user or os.environ.get("USER", "")),
                       "DISPLAY=" + display, "PATH=/usr/bin:/bin:/usr/sbin:/sbin",
                       "XDG_RUNTIME_DIR=" + runtime, "LANG=C.UTF-8", "TAGWRIGHT=" + binary,
                       "LSAN_OPTIONS=" + os.environ.get("LSAN_OPTIONS", "")]
        command = ["env", "-i", *environment, "dbus-run-session", "--", "sh",
                   os.path.join(self.home, "session.sh")]
        if self.user:
            command = ["runuser", "-u", self.user, "--"] + command
        self.process = subprocess.Popen(command, start_new_session=True)
        self.heard = 0  # the spoken lines already checked

    def log(self, start=0):
        try:
            with open(os.path.join(self.home, "orca.log"), errors="replace") as log:
                log.seek(start)
                return log.read()
        except FileNotFoundError:
            return ""

    def log_size(self):
        try:
            return os.path.getsize(os.path.join(self.home, "orca.log"))
        except FileNotFoundError:
            return 0

    def spoken(self):
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?:\{.*)?$", self.log(), re.M)

    def keys_taken_in(self, start):
        """The keys, other than modifiers, that Orca has taken in and
        handled since the log had the size start."""
        released = re.findall(r"^vvvvv PROCESS ATSPI_KEY_RELEASED_EVENT: '(.*?)' \(",
                              self.log(start), re.M)
        return [key for key in released if not re.fullmatch(r"(Shift|Control|Alt|Meta|Super)_[LR]|"
                                                             r"ISO_Level3_Shift", key)]

    def wait_until_ready(self):
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(os.path.join(self.home, "orca.log")) and self.spoken():
                return
            time.sleep(0.2)
        fail("Orca said nothing within a minute of starting:\n" + self.output("orca.out"))

    def start_program(self):
        open(os.path.join(self.home, "start"), "w").close()

    def output(self, name):
        try:
            with open(os.path.join(self.home, name), errors="replace") as text:
                return text.read()[-3000:]
        except FileNotFoundError:
            return ""

    def path(self, name):
        return os.path.join(self.home, name)

    def stop(self):
        if self.process.poll() is None:
            # Everything in the session: the program, Orca, the buses.
            os.killpg(self.process.pid, 9)
            self.process.wait()
        if self.user:
            # Processes that left the session's group, such as the ones the
            # bus started, are the user's still.
            deadline = time.time() + 10
            while subprocess.run(["pkill", "-KILL", "-u", self.user]).returncode == 0 \
                    and time.time() < deadline:
                time.sleep(0.2)
            subprocess.run(["userdel", self.user])
        shutil.rmtree(self.home, ignore_errors=True)


def main():
    binary = os.path.abspath(sys.argv[1])
    for tool in ("orca", "openbox", "dbus-run-session", "/usr/libexec/at-spi-bus-launcher"):
        if not shutil.which(tool):
            fail("%s is not installed (tools/setup-debian.sh --tests installs it)" % tool)
    server, display = start_xvfb("1366x768")
    session = Session(display)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=session.env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    listener = Listener(binary, display)
    try:
        listener.wait_until_ready()
        walk(session, listener)
    finally:
        spoken = listener.spoken()
        print("Orca said:\n  " + "\n  ".join(spoken[:400]), flush=True)
        listener.stop()
        wm.kill()
        wm.wait()
        server.terminate()
        server.wait()


class Walk:
    def __init__(self, session, listener):
        self.session = session
        self.listener = listener

    def keys(self, *keys):
        for key in keys:
            self.session.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.25)

    def type(self, text):
        """Types the text and waits until Orca has taken in every key of it.
        On a busy machine Orca falls behind the program: a dialog that opens
        or closes while Orca still works through the keys typed before it is
        taken by Orca for the window already active, and not spoken. A user
        hears the typing echoed before pressing Return."""
        start = self.listener.log_size()
        self.session.xdotool("type", "--delay", "40", text)
        deadline = time.time() + 60
        while len(self.listener.keys_taken_in(start)) < len(text):
            if time.time() > deadline:
                fail("Orca did not take in the %d keys of %r within a minute; it took in %r"
                     % (len(text), text, self.listener.keys_taken_in(start)))
            time.sleep(0.2)

    def menu_item(self, downs, name):
        """Opens the menu bar's first menu with F10 and chooses its item."""
        self.keys("F10")
        self.hear(r"^Menu", "the menu opened by F10")
        self.keys(*["Down"] * downs)
        self.hear("^" + re.escape(name), "the menu item %s" % name)
        self.keys("Return")

    def type_into_file_dialog(self, downs, item, dialog, path, selected=None):
        """Opens a file dialog by its menu item and confirms the typed path;
        with selected, the name the dialog opens with is heard first, whole."""
        self.menu_item(downs, item)
        self.hear(dialog, "the file dialog for %s" % item)
        if selected:
            self.hear("^%s selected" % re.escape(selected), "the name the dialog opens with, selected")
        self.keys("ctrl+a")
        self.type(path)
        self.keys("Return")

    def press_until(self, key, pattern, what, times=6):
        """Presses the key until Orca says a line matching pattern."""
        expression = re.compile(pattern)
        for _ in range(times):
            self.keys(key)
            time.sleep(0.5)
            spoken = self.listener.spoken()
            for index in range(self.listener.heard, len(spoken)):
                if expression.search(spoken[index]):
                    self.listener.heard = index + 1
                    return
        fail("%s was not heard after %d presses of %s: %r"
             % (what, times, key, self.listener.spoken()[self.listener.heard:]))

    def not_said(self, pattern, since, what):
        """Fails if Orca said a line matching pattern among the lines after
        the first since lines and up to those already heard."""
        said = [line for line in self.listener.spoken()[since:self.listener.heard]
                if re.search(pattern, line)]
        if said:
            fail("Orca said %s: %r" % (what, said))

    def hear(self, pattern, what, seconds=15):
        """Waits until Orca says a line matching pattern, after the lines
        already heard; those before it are passed over."""
        expression = re.compile(pattern)
        deadline = time.time() + seconds
        while time.time() < deadline:
            spoken = self.listener.spoken()
            for index in range(self.listener.heard, len(spoken)):
                if expression.search(spoken[index]):
                    self.listener.heard = index + 1
                    return spoken[index]
            time.sleep(0.2)
        fail("Orca did not say %s (%r); since the last step it said: %r"
             % (what, pattern, self.listener.spoken()[self.listener.heard:]))


def walk(session, listener):
    step = Walk(session, listener)
    listener.start_program()
    step.hear(r"Tagwright - Untitled", "the main window")
    step.hear(r"^Tag editable combo box", "the tag chooser, focused at start")

    # The tag list opened with Alt+Down, as a user presses it (Alt held
    # through the Down key), is heard at its first code.
    session.xdotool("keydown", "Alt_L")
    session.xdotool("key", "Down")
    session.xdotool("keyup", "Alt_L")
    step.hear(r"^actr\.", "the tag list opened with Alt+Down, at its first code")
    step.keys("Escape")
    step.hear(r"^Tag editable combo box", "the tag chooser after its list closed")

    # The menu bar by F10 and the arrows: the menu reached is heard, not the
    # control that has the focus behind the menus.
    for key, heard, what in (("F10", r"^Menu", "the menu opened by F10"),
                             ("Right", r"^About", "the Help menu's About, reached with Right"),
                             ("Left", r"^Save As", "the first menu's Save As, reached with Left")):
        step.keys(key)
        step.hear(heard, what)
    step.keys("Escape", "Escape")
    step.hear(r"^Tag editable combo box", "the tag chooser after the menus closed")

    # 1. The tag, then Submit.
    step.keys("ctrl+a")
    step.type("fog ")
    for _ in range(8):  # along the tab order to Submit
        step.keys("Tab")
    step.hear(r"^Submit push button", "Submit getting the focus")
    step.keys("Return")
    step.hear(r"New plugin text, 5 lines: <plugin>", "the new plugin from Submit")

    # 2. The id16 editor, by its option, and its three buttons.
    # The options are one stop in the tab order, string32 first; the
    # arrows move among them, and Space selects the one reached.
    step.keys("Tab")
    step.hear(r"string32", "the string32 option")
    step.press_until("Up", r"^id16\.", "the id16 option")
    step.keys("space")
    step.hear(r"Tagwright - id16", "the id16 editor")
    step.hear(r"Name", "the id16 editor's name box")
    step.type("Trailing Edge Shape")
    step.keys("Tab")
    step.type("0x04")
    step.keys("Tab")
    step.hear(r"^Submit push button", "the id16 Submit")
    step.keys("Return")
    step.hear(r"Appended 4 lines: <value>", "the id16 opening")
    # The design's tab order: End id16, the frame's Submit, then its boxes.
    step.keys("Tab", "Tab", "Tab")
    step.hear(r"^Option value text", "the option value box")
    step.type("00")
    step.keys("Tab")
    step.hear(r"^Option name text", "the option name box")
    step.type("Flat")
    step.keys("shift+Tab", "shift+Tab")
    step.hear(r"^Submit option push button", "the frame's Submit")
    # (Keypad Enter is Orca's own "where am I" key, so Orca users press Return.)
    step.keys("Return")
    step.hear(r"Appended 4 lines: <option>", "the option entry")
    step.keys("shift+Tab")
    step.hear(r"^End id16 push button", "End id16")
    step.keys("space")
    step.hear(r"Appended 1 line: </value>", "the value closing")
    step.keys("alt+F4")  # openbox closes the editor; the main window is back
    step.hear(r"Tagwright - Untitled", "the main window after the editor closed")

    step.hear(r"^id16\.", "the id16 option, focused again")

    # 3. The float editor: a value entry. The arrows pass the short option
    # without opening its editor, though the option left is selected; Space
    # opens the one reached.
    passed = step.listener.heard
    step.keys("Up")
    step.hear(r"^short\.", "the short option")
    step.keys("Up")
    step.hear(r"^float\.", "the float option")
    step.keys("space")
    step.hear(r"Tagwright - Float", "the float editor")
    step.not_said(r"Tagwright - Short", passed, "the short editor opened by an arrow key")
    step.type("Cell Width")
    step.keys("Tab")
    step.type("0x08")
    step.keys("Tab", "Return")
    step.hear(r"Appended 5 lines: <value>", "the value entry")
    step.keys("alt+F4")
    step.hear(r"Tagwright - Untitled", "the main window after the float editor closed")

    # 4. End Plugin.
    step.keys("shift+Tab", "shift+Tab")
    step.hear(r"^End Plugin push button", "End Plugin getting the focus")
    step.keys("Return")
    step.hear(r"Appended 11 lines: <value>", "the plugin trailer")

    # 5. Save As, by F10 and the menu, with a typed name.
    saved = listener.path("fog.xml")
    step.type_into_file_dialog(1, "Save As", r"Save As", saved)
    step.hear(r"Tagwright - fog\.xml", "the main window with its new title")
    with open(saved, "rb") as file:
        content = file.read()
    if content != expected_example():
        fail("the saved plugin is %r" % content)

    # Clear XML File, next to End Plugin.
    step.keys("shift+Tab")
    step.hear(r"^Clear XML File push button", "Clear XML File getting the focus")
    step.keys("Return")
    step.hear(r"Plugin text cleared\. Tagwright - Untitled", "the cleared text and the new title")

    # Load with a typed name: the main window is active again and heard,
    # and the focus is drawn and heard where it moves.
    step.type_into_file_dialog(2, "Load", r"Load|Open", saved, selected="fog.xml")
    step.hear(r"Tagwright - fog\.xml", "the main window after Load with a typed name")
    step.hear(r"Loaded fog\.xml, 30 lines", "what Load did")
    # A Load that fails shows nothing and keeps the title; it is heard.
    step.type_into_file_dialog(2, "Load", r"Load|Open", listener.path("missing.xml"))
    step.hear(r"Tagwright - fog\.xml", "the main window after a Load of a missing file")
    step.hear(r"Nothing was loaded", "the failed Load")
    step.keys("Tab")
    step.hear(r"^End Plugin push button", "the focus moving in the main window after Load")

    # A message box: a save where the user may not write.
    step.type_into_file_dialog(1, "Save As", r"Save As", "/proc/fog.xml")
    step.hear(r"^alert Tagwright\.$", "the message box, captioned with the program's name")
    step.hear(r"^OK push button", "the message box's button")
    step.keys("Return")
    step.hear(r"Tagwright - fog\.xml", "the main window after the message box")
    step.keys("Tab")
    step.hear(r"^Clear XML File push button|^End Plugin push button|push button",
              "the focus moving after the message box")

    # The reflexive editor's note is read as the window opens, and not again
    # before each press's message.
    step.press_until("Tab", r"^float\.", "the float option")
    step.keys("Up")
    step.hear(r"^reflexive\.", "the reflexive option, reached round from float")
    step.keys("space")
    step.hear(r"Tagwright - reflexive dialog Note: After clicking submit", "the reflexive editor and its note")
    step.keys("Tab", "Tab")
    step.hear(r"^Submit push button", "the reflexive editor's Submit")
    pressed = step.listener.heard
    step.keys("Return")
    step.hear(r"Appended 9 lines: <value>", "the reflexive opening")
    step.not_said(r"Note: After clicking", pressed, "the reflexive note again, before the press's message")
    print("PASS: Orca speaks every window, control and press on the road of one plugin, by "
          "keyboard alone, and the main window after each dialog", flush=True)


def expected_example():
    lines = ["<plugin>", "<tag>fog </tag>", "<struct>", "<name>Main</name>", "<size>0</size>",
             "<value>", "<type>id16</type>", "<offset>0x04</offset>",
             "<name>Trailing Edge Shape</name>",
             "<option>", "<value>00</value>", "<name>Flat</name>", "</option>", "</value>",
             "<value>", "<type>float</type>", "<offset>0x08</offset>", "<name>Cell Width</name>",
             "</value>",
             "<value>", "<type>bitmask32</type>", "<offset></offset>", "<name></name>",
             "<bitmask>", "<bit></bit>", "<name>Plugin Created with Tagwright</name>",
             "</bitmask>", "</value>", "</struct>", "</plugin>"]
    return "\r\n".join(lines).encode()


if __name__ == "__main__":
    main()
