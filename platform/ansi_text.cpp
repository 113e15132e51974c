// SPDX-License-Identifier: GPL-3.0-or-later
// What the code page conversions of every system share; each system's
// conversions are in ansi_text_unix.cpp and ansi_text_windows.cpp.
#include "platform/ansi_text.h"

#include "platform/utf8_scan.h"

namespace platform {

bool isAscii(std::string_view bytes)
{
    return asciiRun(bytes) == bytes.size();
}

void UnstoredCharacters::add(char32_t c)
{
    ++count;
    if (first.find(c) != std::u32string::npos)
        return;
    if (first.size() < 8)
        first += c;
    else
        more = true;
}

UnstoredCharacters unstoredCharacters(std::string_view text, std::string_view back)
{
    UnstoredCharacters unstored;
    if (back == text)
        return unstored;
    // Each character is one code page character and reads back as one.
    for (std::size_t i = 0, j = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (j >= back.size() || nextCodePoint(back, j) != c)
            unstored.add(c);
    }
    return unstored;
}

} // namespace platform
