// SPDX-License-Identifier: GPL-3.0-or-later
// Plugin files: plain text in the system's 8-bit code page, with no
// byte-order mark and nothing added before or after the text.
#pragma once

#include "platform/ansi_text.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The largest file that is read: far above any plugin, and small enough that
// its bytes, its text and the text area's copy of it fit in memory.
inline constexpr qint64 largestAnsiTextFile = qint64(1) << 30;

// A file's bytes, exactly as they are, or why they could not be read.
struct BoundedRead {
    std::string bytes;
    std::optional<QString> failure;
};

// The whole file, first byte to last, read as Load reads it and never
// changed: refused when it is not a regular file (a folder, or a pipe or a
// device, which could block or never end) or holds more than
// largestAnsiTextFile bytes. No more than one byte past that bound is read,
// whatever size the file claims.
BoundedRead readFileBytes(const QString &path);

struct AnsiTextRead {
    std::string text;
    // Where a save of the text in the code page would give other bytes than
    // the file's (firstUnkeptByte); nothing when it gives them all back.
    std::optional<std::size_t> firstUnkeptByte;
};

// The whole file, read by readFileBytes, as UTF-8; nothing when it is
// refused or cannot be opened, read or converted.
std::optional<AnsiTextRead> readAnsiTextFile(const QString &path);

struct AnsiTextWrite {
    // Why the file was not written; it is then left exactly as it was.
    std::optional<QString> failure;
    // After a write, the characters of the text that the code page lacks.
    UnstoredCharacters unstored;
};

// Writes the text to the file at path, creating it or replacing its content;
// a read-only file, anything but a regular file and a text the system cannot
// convert are refused. The text goes to a new file that replaces the old one
// once it is on the disk, keeping what the file is (ansi_text_file_unix.cpp,
// ansi_text_file_windows.cpp); where it cannot, the file is overwritten in
// place and put back if the write fails.
AnsiTextWrite writeAnsiTextFile(const QString &path, std::string_view text);

} // namespace platform
