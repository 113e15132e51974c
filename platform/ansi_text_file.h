// SPDX-License-Identifier: GPL-3.0-or-later
// Plugin files: plain text in the system's 8-bit code page, with no
// byte-order mark and nothing added before or after the text.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole file, first byte to last, as UTF-8; nothing when it cannot be
// opened or read.
std::optional<std::string> readAnsiTextFile(const QString &path);

// Writes the text so that the file at path is replaced only once all of it
// is written and flushed: on any failure the file is left exactly as it was
// and no temporary file remains. Returns the reason on failure, or nothing.
// A read-only file counts as a failure even where its folder would allow
// replacing it.
std::optional<QString> writeAnsiTextFile(const QString &path, std::string_view text);

} // namespace platform
