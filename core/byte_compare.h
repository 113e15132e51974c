// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the offset of a tag's field: the bytes that changed between two
// saves of a tag file, or the places of a byte pattern in one file, gathered
// into the 16-byte lines a hex editor shows; and the numbers the user types
// and reads on the way (the base, the pattern, the offsets).
//
// Lines are counted from the base, as a hex editor shows a file whose fields
// start there: every line starts at base + 16 * k for a whole k, so the first
// line of a file whose base is not a multiple of 16 starts before the file.
// A line is numbered from 0, the line that holds the file's first byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

using ByteSpan = std::span<const unsigned char>;

// The bytes of a string, as they are.
inline ByteSpan bytesOf(std::string_view text)
{
    return {reinterpret_cast<const unsigned char *>(text.data()), text.size()};
}

inline constexpr std::size_t bytesPerLine = 16;

// The 16-byte lines that the base lays over a file.
struct LineGrid {
    std::uint64_t base = 0;

    // How many bytes before the file's start its first line begins.
    std::uint64_t lead() const { return (bytesPerLine - base % bytesPerLine) % bytesPerLine; }
    // The line that holds the byte at the file offset.
    std::uint64_t lineOf(std::uint64_t offset) const { return (offset + lead()) / bytesPerLine; }
    // The file offset of the line's first byte; negative for a first line
    // that begins before the file.
    std::int64_t lineStart(std::uint64_t line) const
    {
        return std::int64_t(line * bytesPerLine) - std::int64_t(lead());
    }
};

// What a comparison or a search found.
struct Findings {
    // Changes (each a run of consecutive changed bytes) or matches.
    std::size_t count = 0;
    // The file offset where the first change or match starts.
    std::optional<std::size_t> first;
    // The lines (LineGrid numbers) that hold a changed or matched byte, in order.
    std::vector<std::uint64_t> lines;
};

// Compares after with before over the bytes both have: a byte is changed
// where the two differ at the same offset; the bytes that only the longer of
// the two has are no change.
Findings changedBytes(ByteSpan before, ByteSpan after, LineGrid grid);

// Every place where pattern stands in data, overlapping places included
// ("00 00" stands twice in "00 00 00"). An empty pattern stands nowhere.
Findings findBytes(ByteSpan data, ByteSpan pattern, LineGrid grid);

// Where the next change after the offset starts, or the previous one before
// it, within the bytes both files have.
std::optional<std::size_t> nextChange(ByteSpan before, ByteSpan after, std::size_t offset);
std::optional<std::size_t> previousChange(ByteSpan before, ByteSpan after, std::size_t offset);

// Where the next match after the offset starts, or the previous one before it.
std::optional<std::size_t> nextMatch(ByteSpan data, ByteSpan pattern, std::size_t offset);
std::optional<std::size_t> previousMatch(ByteSpan data, ByteSpan pattern, std::size_t offset);

// Whether the byte at the offset is part of a match.
bool inMatch(ByteSpan data, ByteSpan pattern, std::size_t offset);

enum class NumberError { None, Empty, NotANumber, TooLarge };

struct ParsedNumber {
    std::uint64_t value = 0;
    NumberError error = NumberError::None;
};

// A whole number as the user types an offset: hexadecimal after "0x" (or
// "0X"), decimal otherwise; spaces around it are allowed.
ParsedNumber parseNumber(std::string_view text);

enum class PatternError { None, Empty, OddDigits, NotHex };

struct ParsedPattern {
    std::vector<unsigned char> bytes;
    PatternError error = PatternError::None;
    // With NotHex, the first character that is no hex digit.
    char offending = 0;
};

// Bytes typed as hex digit pairs, as a hex editor's search takes them:
// "00 01", "0001" and "00 0a" are the same two bytes 00 and 01 (0A).
// Spaces separate pairs freely; digits without their pair are an error.
ParsedPattern parseHexPattern(std::string_view text);

// An offset as plugins write them: "0x" and at least two upper-case hex
// digits ("0x04", "0x1A0"); a negative offset with a minus before it ("-0x0C").
std::string formatOffset(std::int64_t offset);

// A byte as two upper-case hex digits ("0A").
std::string formatByte(unsigned char byte);

// The pattern as the user reads it: upper-case hex pairs with a space between.
std::string formatPattern(ByteSpan pattern);

} // namespace core
