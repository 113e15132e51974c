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
// whatever size the file claims. With spare, the bytes have spare(claimed
// length) bytes of capacity after them.
BoundedRead readFileBytes(const QString &path, std::size_t (*spare)(std::size_t length) = nullptr);

struct AnsiTextRead {
    std::string text;
    // Where a save of the text in the code page would give other bytes than
    // the file's (firstUnkeptByte); nothing when it gives them all back.
    std::optional<std::size_t> firstUnkeptByte;
};

// The whole file, read by readFileBytes, as UTF-8; nothing when it is
// refused or cannot be opened, read or converted. With spare, an ASCII
// file's text has spare(its length) bytes of capacity after it, for what the
// caller appends.
std::optional<AnsiTextRead> readAnsiTextFile(const QString &path,
                                             std::size_t (*spare)(std::size_t length) = nullptr);

struct AnsiTextWrite {
    // Why the file was not written; it is then left exactly as it was.
    std::optional<QString> failure;
    // After a write, the characters of the text that the code page lacks.
    UnstoredCharacters unstored;
};

// Writes the text to the file at path, creating it or replacing its content.
// A file that exists keeps its mode, owner and other hard links; a read-only
// file is refused, whoever the user, and so is anything but a regular file,
// and so is a text that the system cannot convert to the code page.
//
// The text goes to a new file beside the old one, which replaces it once every
// byte is on the disk. Where that cannot keep the file what it is (another
// name links to it, or its owner cannot be given to the new file) or the
// folder takes no new file, the old file is overwritten in place, and its
// bytes are put back if the write fails. On failure no temporary file remains.
// On Windows the system's replace (ReplaceFileW) gives the new file what the
// old one had besides its content: its attributes, access control list,
// alternate data streams and creation time; where it cannot, the file is
// overwritten in place too. On Unix the new file takes the old one's group,
// ACL and extended attributes as well, or the file is overwritten in place,
// and a copy of its old bytes stays on the disk until the new ones are synced
// (ansi_text_file_unix.cpp).
AnsiTextWrite writeAnsiTextFile(const QString &path, std::string_view text);

} // namespace platform
