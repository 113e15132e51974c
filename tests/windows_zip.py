#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Windows zip holds besides working programs: every program and
DLL stripped of its symbols; for each of them, the licence texts and
copyright notices that it needs, in the licences folder; a README.txt that
names every licence file and every place where a companion program goes,
and no menu item that the main window lacks; text files with Windows' line
ends.

Usage: windows_zip.py ZIP
"""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

FOLDER = "tagwright-windows-x64/"

# What each file of the program needs in licences/, by the start of its
# name; a file the table does not know fails, so that a new DLL comes with
# its licence. Each licence file is known by a line that its text holds.
LICENCES = {
    "GPL-3.txt": "GNU GENERAL PUBLIC LICENSE",
    "LGPL-3.txt": "GNU LESSER GENERAL PUBLIC LICENSE",
    "Qt.txt": "Upstream-Name: qtbase",
    "QScintilla.txt": "License for Scintilla and SciTE",
    "GCC runtime.txt": "GCC RUNTIME LIBRARY EXCEPTION",
    "mingw-w64.txt": "Upstream-Name: mingw-w64",
    "QScintilla changes.txt": "+++ b/src/PlatQt.cpp",
}
STARTUP = ["mingw-w64.txt"]  # mingw-w64's start-up code is in every binary
NEEDS = [
    ("tagwright.exe", ["GPL-3.txt"]),
    ("Qt6", ["Qt.txt", "LGPL-3.txt", "GPL-3.txt"]),
    ("platforms/q", ["Qt.txt", "LGPL-3.txt", "GPL-3.txt"]),
    ("styles/q", ["Qt.txt", "LGPL-3.txt", "GPL-3.txt"]),
    # Built with a change of ours, which it ships.
    ("qscintilla2_qt6.dll", ["QScintilla.txt", "QScintilla changes.txt", "GPL-3.txt"]),
    ("libstdc++-6.dll", ["GCC runtime.txt", "GPL-3.txt"]),
    ("libgcc_s_seh-1.dll", ["GCC runtime.txt", "GPL-3.txt"]),
    ("libwinpthread-1.dll", []),
]
COMPANIONS = ["geurilla\\guerilla.exe", "orx\\Orexar.exe", "zev\\ZEV.exe", "hex\\hex editor.exe",
              "C:\\WINDOWS\\system32\\calc.exe"]


def symbol_count(image):
    """How many COFF symbols a PE file header counts; None for no PE file."""
    pe = struct.unpack_from("<I", image, 0x3c)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<I", image, pe + 16)[0]


def menu_items():
    """The main window's menus, each title with the texts of its items."""
    form = ElementTree.parse(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui", "main",
                                          "main_window.ui")).getroot()
    texts = {action.get("name"): action.findtext("property[@name='text']/string")
             for action in form.iter("action")}
    return {menu.findtext("property[@name='title']/string"):
            [texts[item.get("name")] for item in menu.findall("addaction")]
            for menu in form.iter("widget") if menu.get("class") == "QMenu"}


def wrong_menu_paths(text):
    """Each "MENU > ITEM" of the text that names no item of the main window."""
    menus = menu_items()
    wrong = []
    for match in re.finditer(r"(\w+) > ", " ".join(text.split())):
        after = match.string[match.end():]
        # The README is plain ASCII: an item's ellipsis is written as three dots.
        if not any(after.startswith(item) or after.startswith(item.replace("\u2026", "..."))
                   for item in menus.get(match.group(1), [])):
            wrong.append(match.group(0) + " ".join(after.split()[:2]))
    return wrong


def main():
    errors = []
    with zipfile.ZipFile(sys.argv[1]) as archive:
        names = [name for name in archive.namelist() if not name.endswith("/")]
        files = {name[len(FOLDER):]: archive.read(name) for name in names if name.startswith(FOLDER)}
        errors += ["%s lies outside %s" % (name, FOLDER) for name in names if not name.startswith(FOLDER)]

    needed = set()
    for name, content in files.items():
        if not name.lower().endswith((".exe", ".dll")):
            continue
        symbols = symbol_count(content)
        if symbols is None:
            errors.append("%s is not a Windows program or DLL" % name)
        elif symbols:
            errors.append("%s is not stripped: %d symbols" % (name, symbols))
        licences = [needs for prefix, needs in NEEDS if name.startswith(prefix)]
        if not licences:
            errors.append("no licence is known for %s" % name)
        needed.update(STARTUP, *licences)

    readme = files.get("README.txt", b"")
    for licence in sorted(needed):
        text = files.get("licences/" + licence)
        if text is None:
            errors.append("licences/%s is missing" % licence)
        elif LICENCES[licence].encode() not in text:
            errors.append("licences/%s does not hold %r" % (licence, LICENCES[licence]))
    for name in files:
        if name.startswith("licences/") and name[len("licences/"):].encode() not in readme:
            errors.append("README.txt does not name %s" % name)
    errors += ["README.txt names %r, which the program lacks" % path
               for path in wrong_menu_paths(readme.decode("cp1252"))]
    for path in COMPANIONS:
        if path.encode() not in readme:
            errors.append("README.txt does not say where %s goes" % path)
    for name, content in files.items():
        if name.endswith(".txt") and (not content or content.count(b"\n") != content.count(b"\r\n")):
            errors.append("%s has no Windows line ends" % name)

    if errors:
        sys.exit("FAIL: " + "\n".join(errors))
    print("PASS: %d files, all programs and DLLs stripped, %d licence files for them"
          % (len(files), len(needed)))


if __name__ == "__main__":
    main()
