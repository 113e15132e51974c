// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the plugin text (UTF-8) and the system's 8-bit (ANSI)
// code page, in which plugin files are stored.
//
// On Windows this is the system's ANSI code page. Elsewhere it is
// Windows-1252, whose five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the C1 controls of the same value, so that every byte sequence
// converts to text and back unchanged. Line ends and NUL bytes pass through.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string ansiToUtf8(std::string_view bytes);

// A character the code page lacks, or a byte that is not valid UTF-8, is
// written as "?".
std::string utf8ToAnsi(std::string_view text);

} // namespace platform
