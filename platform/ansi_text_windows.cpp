// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the system's ANSI code page, through the system's own tables.
#include "platform/ansi_text.h"

#include "platform/utf8_scan.h"

#include <algorithm>

#include <windows.h>

namespace platform {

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

// The bytes that start a character of two bytes in the code page; none in
// a code page of single bytes or in UTF-8.
struct LeadBytes {
    bool of[256] = {};
    bool any = false;

    explicit LeadBytes(UINT codePage)
    {
        CPINFO info {};
        if (codePage == CP_UTF8 || !GetCPInfo(codePage, &info) || info.MaxCharSize != 2)
            return;
        for (int range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range]; range += 2)
            for (int byte = info.LeadByte[range]; byte <= info.LeadByte[range + 1]; ++byte)
                any = of[byte] = true;
    }
};

// A lead byte followed by a byte below 0x40 (a line end, a digit) or by
// nothing has no second byte: no code page's second bytes go below 0x40. The
// system would take the byte after it into the pair, a CR among them, or
// give a character that saves as two bytes; such a byte is read as U+FFFD,
// as a byte that is not UTF-8 is on 65001, and the bytes around it as they
// are.
bool toWideKeepingLoneLeadBytes(std::wstring &out, UINT codePage, const LeadBytes &lead, std::string_view bytes)
{
    if (!lead.any)
        return toWide(out, codePage, bytes);
    out.clear();
    std::wstring run;
    std::size_t start = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (!lead.of[static_cast<unsigned char>(bytes[at])])
            continue;
        if (at + 1 < bytes.size() && static_cast<unsigned char>(bytes[at + 1]) >= 0x40) {
            ++at; // its second byte
            continue;
        }
        if (!toWide(run, codePage, bytes.substr(start, at - start)))
            return false;
        out += run;
        out += L'\uFFFD';
        start = at + 1;
    }
    if (!toWide(run, codePage, bytes.substr(start)))
        return false;
    out += run;
    return true;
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
    static const LeadBytes lead(codePage);
    std::string out;
    out.reserve(bytes.size());
    std::wstring wide;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = pieceEnd(bytes, at);
        if (!toWideKeepingLoneLeadBytes(wide, codePage, lead, bytes.substr(at, end - at))
            || !appendNarrow(out, CP_UTF8, wide))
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

} // namespace platform
