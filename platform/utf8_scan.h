// SPDX-License-Identifier: GPL-3.0-or-later
// Reading UTF-8 text a character, or a run of ASCII, at a time: shared by
// the code page conversions of each system.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

// Decodes one UTF-8 sequence at text[i], advancing i past it; an invalid or
// overlong sequence yields a replacement for its first byte alone.
inline char32_t nextCodePoint(std::string_view text, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    int length = 0;
    if (lead < 0x80)
        return lead;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 3;
    else
        return U'\uFFFD';
    if (i + std::size_t(length) > text.size())
        return U'\uFFFD';
    char32_t c = lead & (0x3F >> length);
    for (int k = 0; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
        if ((next & 0xC0) != 0x80)
            return U'\uFFFD';
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return U'\uFFFD';
    i += std::size_t(length);
    return c;
}

// The length of the run of ASCII bytes at the start of text, eight bytes at
// a time where it can: plugin texts are almost all ASCII.
inline std::size_t asciiRun(std::string_view text)
{
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    std::size_t n = 0;
    for (std::uint64_t word; n + 8 <= text.size(); n += 8) {
        std::memcpy(&word, text.data() + n, 8);
        if (word & highBits)
            break;
    }
    while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80)
        ++n;
    return n;
}

} // namespace platform
