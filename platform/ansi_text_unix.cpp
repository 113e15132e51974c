// SPDX-License-Identifier: GPL-3.0-or-later
// Other systems have no ANSI code page: plugin files are Windows-1252, with
// the five bytes it leaves unassigned read as the C1 controls of the same
// value, so that every byte comes back as it was.
#include "platform/ansi_text.h"

#include "platform/utf8_scan.h"

#include <array>

namespace platform {
namespace {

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

} // namespace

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

} // namespace platform
