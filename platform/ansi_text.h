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

// The characters of a text that its code page form ansi does not give back,
// each of them written as "?"; a byte that is not valid UTF-8 counts as
// U+FFFD.
struct UnstoredCharacters {
    std::u32string first; // the first eight, each once, in text order
    bool more = false; // others follow the first eight
    std::size_t count = 0; // every occurrence
};
UnstoredCharacters unstoredCharacters(std::string_view text, std::string_view ansi);

} // namespace platform
