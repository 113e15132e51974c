// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the plugin text (UTF-8) and the system's 8-bit (ANSI)
// code page, in which plugin files are stored.
//
// On Windows this is the system's ANSI code page, which may also be a
// multi-byte one (932, 936, 949, 950) or UTF-8 (65001). Elsewhere it is
// Windows-1252, whose five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the C1 controls of the same value, so that every byte sequence
// converts to text and back unchanged. Line ends and NUL bytes pass through.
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
// page, would differ from what they were (their end, where bytes would be
// added there); nothing when every byte comes back as it was. On a
// multi-byte code page a lead byte without its second byte does not, nor on
// 65001 a byte that is not UTF-8.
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
