// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <array>
#endif

namespace platform {

namespace {

#ifndef Q_OS_WIN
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

#ifdef Q_OS_WIN

namespace {

// Bytes and text are converted a piece of about this many bytes or UTF-16
// units at a time: the system's counts are ints, and the UTF-16 form of a
// piece stays small.
constexpr std::size_t pieceSize = std::size_t(1) << 16;

// Where a piece of bytes that starts at a character of the code page may
// end: after two bytes below 0x40 in a row, or at the end. Such a byte is a
// character of its own in every code page, and the second one cannot be the
// second byte of a double-byte character, as the first one cannot start one.
// Pieces are of at least pieceSize bytes.
std::size_t pieceEnd(std::string_view bytes, std::size_t start)
{
    for (std::size_t end = std::max(start + pieceSize, std::size_t(2)); end < bytes.size(); ++end)
        if (static_cast<unsigned char>(bytes[end - 1]) < 0x40 && static_cast<unsigned char>(bytes[end - 2]) < 0x40)
            return end;
    return bytes.size();
}

// The code pages that take no conversion flags and no default character,
// as documented for WideCharToMultiByte (UTF-8 among them); the system then
// puts its own replacement for a character they lack.
bool takesNoFlags(UINT codePage)
{
    return codePage == 42 || (codePage >= 50220 && codePage <= 50229) || codePage == 52936
        || codePage == 54936 || (codePage >= 57002 && codePage <= 57011) || codePage == CP_UTF7
        || codePage == CP_UTF8;
}

// Whether a code page holds the characters beyond U+FFFF, which UTF-16
// writes as two units.
bool holdsEveryCharacter(UINT codePage)
{
    return codePage == CP_UTF8 || codePage == 54936;
}

// Appends the code page form of wide to out; a character the code page lacks
// becomes "?" rather than a look-alike (no best fit). False when the system
// does not convert it.
bool appendNarrow(std::string &out, UINT codePage, std::wstring_view wide)
{
    if (wide.empty())
        return true;
    const bool plain = takesNoFlags(codePage);
    const DWORD flags = plain ? 0 : WC_NO_BEST_FIT_CHARS;
    const char *defaultChar = plain ? nullptr : "?";
    const int units = int(wide.size());
    const int size = WideCharToMultiByte(codePage, flags, wide.data(), units, nullptr, 0, defaultChar, nullptr);
    if (size <= 0)
        return false;
    const std::size_t at = out.size();
    out.resize(at + std::size_t(size));
    if (WideCharToMultiByte(codePage, flags, wide.data(), units, out.data() + at, size, defaultChar, nullptr)
        == size)
        return true;
    out.resize(at);
    return false;
}

bool toWide(std::wstring &out, UINT codePage, std::string_view bytes)
{
    out.clear();
    if (bytes.empty())
        return true;
    const int count = int(bytes.size());
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), count, nullptr, 0);
    if (units <= 0)
        return false;
    out.resize(std::size_t(units));
    return MultiByteToWideChar(codePage, 0, bytes.data(), count, out.data(), units) == units;
}

} // namespace

unsigned ansiCodePage()
{
    return GetACP();
}

// The system's ANSI code page, through the system's own tables, a piece at a
// time.
std::optional<std::string> ansiToUtf8(std::string_view bytes)
{
    const UINT codePage = GetACP();
    std::string out;
    out.reserve(bytes.size());
    std::wstring wide;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = pieceEnd(bytes, at);
        if (!toWide(wide, codePage, bytes.substr(at, end - at)) || !appendNarrow(out, CP_UTF8, wide))
            return std::nullopt;
        at = end;
    }
    return out;
}

// One "?" also for a character beyond U+FFFF where the code page lacks it:
// the system would write one for each of its two UTF-16 units.
std::optional<std::string> utf8ToAnsi(std::string_view text)
{
    const UINT codePage = GetACP();
    const bool everyCharacter = holdsEveryCharacter(codePage);
    std::string out;
    out.reserve(text.size());
    std::wstring wide;
    wide.reserve(pieceSize + 2);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = asciiRun(text.substr(i, pieceSize - wide.size()));
        wide.append(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(i + run));
        i += run;
        if (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) {
            const std::size_t start = i;
            const char32_t c = nextCodePoint(text, i);
            if (c == U'\uFFFD' && i - start == 1) // not UTF-8
                wide += L'?';
            else if (c <= 0xFFFF)
                wide += wchar_t(c);
            else if (everyCharacter)
                wide.append({wchar_t(0xD800 + ((c - 0x10000) >> 10)), wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF))});
            else
                wide += L'?';
        }
        if (wide.size() >= pieceSize || i == text.size()) {
            if (!appendNarrow(out, codePage, wide))
                return std::nullopt;
            wide.clear();
        }
    }
    return out;
}

// The system converts; what it lacks is found by reading the bytes back.
std::optional<AnsiBytes> toAnsiBytes(std::string_view text)
{
    std::optional<std::string> converted = utf8ToAnsi(text);
    const std::optional<std::string> back = converted ? ansiToUtf8(*converted) : std::nullopt;
    if (!back)
        return std::nullopt;
    return AnsiBytes{std::move(*converted), unstoredCharacters(text, *back)};
}

std::optional<std::size_t> firstUnkeptByte(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = pieceEnd(bytes, at);
        const std::string_view piece = bytes.substr(at, end - at);
        const std::optional<std::string> text = ansiToUtf8(piece);
        const std::optional<std::string> back = text ? utf8ToAnsi(*text) : std::nullopt;
        if (!back) // cannot be told: taken as not coming back
            return at;
        if (*back != piece)
            return at + std::size_t(std::mismatch(piece.begin(), piece.end(), back->begin(), back->end()).first
                                    - piece.begin());
        at = end;
    }
    return std::nullopt;
}

#else

unsigned ansiCodePage()
{
    return 1252;
}

std::optional<std::string> ansiToUtf8(std::string_view bytes)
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

// One pass: each character the code page lacks is found as it is written.
std::optional<AnsiBytes> toAnsiBytes(std::string_view text)
{
    AnsiBytes ansi;
    ansi.bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = asciiRun(text.substr(i));
        ansi.bytes.append(text.substr(i, run));
        i += run;
        if (i == text.size())
            break;
        const char32_t c = nextCodePoint(text, i);
        const int byte = toAnsi(c);
        if (byte == '?')
            ansi.unstored.add(c);
        ansi.bytes += char(byte);
    }
    return ansi;
}

std::optional<std::string> utf8ToAnsi(std::string_view text)
{
    return std::move(toAnsiBytes(text)->bytes);
}

// Every byte is a character of its own, whose code gives the byte back.
std::optional<std::size_t> firstUnkeptByte(std::string_view)
{
    return std::nullopt;
}

#endif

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
