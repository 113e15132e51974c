// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the plugin text (UTF-8) and the code page that plugin
// files are stored in: on Windows the system's ANSI code page (which may be
// multi-byte, or UTF-8), elsewhere Windows-1252 with its five unassigned
// bytes read as C1 controls, so every byte comes back. Line ends and NUL
// bytes pass through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code page that plugin files are stored in: the system's ANSI code page
// on Windows (1252, 932, 65001 ...), 1252 elsewhere.
unsigned ansiCodePage();

// Whether every byte is ASCII, which reads the same in every ANSI code page
// and in UTF-8: such a text needs no conversion either way.
bool isAscii(std::string_view bytes);

// Nothing when the system cannot convert the bytes (on Windows; never
// elsewhere).
std::optional<std::string> ansiToUtf8(std::string_view bytes);

// A character the code page lacks, or a byte that is not valid UTF-8, is
// written as "?". Nothing when the system cannot convert the text (on
// Windows; never elsewhere).
std::optional<std::string> utf8ToAnsi(std::string_view text);

// The offset from which bytes, read as text and written back in the code
// page, would differ (a lead byte without its second, a byte that is not
// UTF-8 on 65001); nothing when every byte comes back.
std::optional<std::size_t> firstUnkeptByte(std::string_view bytes);

// The characters of a text that its code page form does not give back
// (back: that form read as text again), each of them written as "?"; a byte
// that is not valid UTF-8 counts as U+FFFD.
struct UnstoredCharacters {
    std::u32string first; // the first eight, each once, in text order
    bool more = false; // others follow the first eight
    std::size_t count = 0; // every occurrence

    void add(char32_t c);
};
UnstoredCharacters unstoredCharacters(std::string_view text, std::string_view back);

// The text in the code page, as utf8ToAnsi writes it, with the characters
// that unstoredCharacters names; nothing when the system cannot convert it.
struct AnsiBytes {
    std::string bytes;
    UnstoredCharacters unstored;
};
std::optional<AnsiBytes> toAnsiBytes(std::string_view text);

} // namespace platform
