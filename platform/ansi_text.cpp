// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansi_text.h"

#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <array>
#endif

namespace platform {

namespace {

#ifndef _WIN32
// Windows-1252 bytes 0x80 to 0x9F; the unassigned ones map to the C1
// control of the same value.
constexpr std::array<char32_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t toUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? highControls[byte - 0x80] : char32_t(byte);
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int toAnsi(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (std::size_t i = 0; i < highControls.size(); ++i)
        if (highControls[i] == c)
            return int(0x80 + i);
    return '?';
}
#endif

// Decodes one UTF-8 sequence at text[i], advancing i past it; an invalid or
// overlong sequence yields a replacement for its first byte alone.
char32_t nextCodePoint(std::string_view text, std::size_t &i)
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
std::size_t asciiRun(std::string_view text)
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

} // namespace

#ifdef _WIN32

namespace {

// UTF-16 to a code page's bytes; unmappable characters become defaultChar.
std::string narrow(UINT codePage, DWORD flags, std::wstring_view wide, const char *defaultChar)
{
    if (wide.empty())
        return {};
    const int units = int(wide.size());
    const int size = WideCharToMultiByte(codePage, flags, wide.data(), units, nullptr, 0, defaultChar, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), units, out.data(), size, defaultChar, nullptr);
    return out;
}

} // namespace

// The system's ANSI code page, through the system's own tables. A character
// the code page lacks is "?" rather than a look-alike (no best fit), and one
// "?" also where UTF-16 needs two units for it.
std::string ansiToUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring wide(std::size_t(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), wide.data(), units);
    return narrow(CP_UTF8, 0, wide, nullptr);
}

std::string utf8ToAnsi(std::string_view text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = asciiRun(text.substr(i));
        wide.append(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(i + run));
        i += run;
        if (i < text.size()) {
            const char32_t c = nextCodePoint(text, i);
            wide += c > 0xFFFF ? L'\uFFFD' : wchar_t(c);
        }
    }
    return narrow(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, "?");
}

#else

std::string ansiToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t run = asciiRun(bytes.substr(i)); // copied as they are
        out.append(bytes.substr(i, run));
        i += run;
        if (i < bytes.size())
            appendUtf8(out, toUnicode(static_cast<unsigned char>(bytes[i++])));
    }
    return out;
}

std::string utf8ToAnsi(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = asciiRun(text.substr(i));
        out.append(text.substr(i, run));
        i += run;
        if (i < text.size())
            out += char(toAnsi(nextCodePoint(text, i)));
    }
    return out;
}

#endif

UnstoredCharacters unstoredCharacters(std::string_view text, std::string_view ansi)
{
    UnstoredCharacters unstored;
    const std::string back = ansiToUtf8(ansi);
    if (back == text)
        return unstored;
    // Each character is one code page character and reads back as one.
    for (std::size_t i = 0, j = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (j < back.size() && nextCodePoint(back, j) == c)
            continue;
        ++unstored.count;
        if (unstored.first.find(c) != std::u32string::npos)
            continue;
        if (unstored.first.size() < 8)
            unstored.first += c;
        else
            unstored.more = true;
    }
    return unstored;
}

} // namespace platform
