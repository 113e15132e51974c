// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/byte_compare.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace core {

namespace {

// Eight bytes at a time: the comparison of two 50 MB files must take no
// longer than reading them.
constexpr std::uint64_t lowSevenBits = 0x7f7f7f7f7f7f7f7fULL;
constexpr bool littleEndian = std::endian::native == std::endian::little;
// The high bit of the first and of the last of eight bytes in memory order.
constexpr std::uint64_t firstByteBit = littleEndian ? 0x80ULL : 0x80ULL << 56;
constexpr std::uint64_t lastByteBit = littleEndian ? 0x80ULL << 56 : 0x80ULL;

std::uint64_t load(const unsigned char *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of every byte of the word that is not zero, and no other bit.
std::uint64_t nonZeroBytes(std::uint64_t word)
{
    return (((word & lowSevenBits) + lowSevenBits) | word) & ~lowSevenBits;
}

// Of the changed bytes marked in changed, those whose previous byte is
// unchanged: where runs of changes start.
std::uint64_t runStarts(std::uint64_t changed, bool previousChanged)
{
    const std::uint64_t previous = (littleEndian ? changed << 8 : changed >> 8) | (previousChanged ? firstByteBit : 0);
    return changed & ~previous;
}

// How many bytes are marked: the marks moved to each byte's low bit, summed
// into the top byte by one multiplication (no popcount instruction is
// assumed).
std::size_t markedBytes(std::uint64_t marks)
{
    return std::size_t(((marks >> 7) * 0x0101010101010101ULL) >> 56);
}

std::size_t firstMarkedByte(std::uint64_t marks)
{
    return std::size_t(littleEndian ? std::countr_zero(marks) : std::countl_zero(marks)) / 8;
}

bool changedAt(ByteSpan before, ByteSpan after, std::size_t offset)
{
    return before[offset] != after[offset];
}

bool startsChange(ByteSpan before, ByteSpan after, std::size_t offset)
{
    return changedAt(before, after, offset) && (offset == 0 || !changedAt(before, after, offset - 1));
}

bool matchesAt(ByteSpan data, ByteSpan pattern, std::size_t start)
{
    return start <= data.size() && pattern.size() <= data.size() - start
           && std::memcmp(data.data() + start, pattern.data(), pattern.size()) == 0;
}

// The search for one pattern. It looks for one byte of the pattern with
// memchr and checks the rest where it finds it: the byte that a sample of
// the data holds least often, since a tag file is mostly zeros and the
// tutorial's pattern "00 01" would otherwise stop at nearly every byte.
class PatternSearch {
public:
    PatternSearch(ByteSpan data, ByteSpan pattern)
        : data(data)
        , pattern(pattern)
    {
        if (pattern.empty() || pattern.size() > data.size())
            return;
        // Blocks of neighbouring bytes, spread over the data: single bytes
        // at a fixed stride would see only one column of a file that repeats
        // a record of that size.
        std::array<std::size_t, 256> seen{};
        constexpr std::size_t blocks = 16;
        constexpr std::size_t blockSize = 4096;
        const std::size_t length = std::min(blockSize, data.size());
        for (std::size_t block = 0; block < blocks; ++block) {
            const std::size_t start = (data.size() - length) / (blocks - 1) * block;
            for (std::size_t i = start; i < start + length; ++i)
                ++seen[data[i]];
        }
        for (std::size_t i = 1; i < pattern.size(); ++i)
            if (seen[pattern[i]] < seen[pattern[anchor]])
                anchor = i;
        possible = true;
    }

    // The first match that starts at the offset or after it.
    std::optional<std::size_t> from(std::size_t offset) const
    {
        if (!possible || offset > data.size() - pattern.size())
            return std::nullopt;
        const unsigned char wanted = pattern[anchor];
        const unsigned char *at = data.data() + offset + anchor;
        const unsigned char *last = data.data() + (data.size() - pattern.size()) + anchor;
        while (at <= last) {
            const auto *found = static_cast<const unsigned char *>(std::memchr(at, wanted, std::size_t(last - at) + 1));
            if (!found)
                return std::nullopt;
            const std::size_t start = std::size_t(found - data.data()) - anchor;
            if (matchesAt(start))
                return start;
            at = found + 1;
        }
        return std::nullopt;
    }

    // The last match that starts before the offset.
    std::optional<std::size_t> before(std::size_t offset) const
    {
        if (!possible || offset == 0)
            return std::nullopt;
        const unsigned char wanted = pattern[anchor];
        for (std::size_t start = std::min(offset - 1, data.size() - pattern.size()) + 1; start-- > 0;)
            if (data[start + anchor] == wanted && matchesAt(start))
                return start;
        return std::nullopt;
    }

    bool matchesAt(std::size_t start) const { return core::matchesAt(data, pattern, start); }

private:
    ByteSpan data;
    ByteSpan pattern;
    std::size_t anchor = 0;
    bool possible = false;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::string hexDigits(std::uint64_t value, std::size_t atLeast)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    if (text.size() < atLeast)
        text.insert(0, atLeast - text.size(), '0');
    return text;
}

} // namespace

Findings changedBytes(ByteSpan before, ByteSpan after, LineGrid grid)
{
    Findings found;
    const std::size_t common = std::min(before.size(), after.size());
    const unsigned char *a = before.data();
    const unsigned char *b = after.data();
    bool previousChanged = false;
    std::size_t start = 0;
    for (std::uint64_t line = 0; start < common; ++line) {
        const std::size_t end = std::min<std::size_t>(common, std::size_t((line + 1) * bytesPerLine - grid.lead()));
        bool lineChanged = false;
        if (end - start == bytesPerLine) {
            const std::uint64_t low = nonZeroBytes(load(a + start) ^ load(b + start));
            const std::uint64_t high = nonZeroBytes(load(a + start + 8) ^ load(b + start + 8));
            if ((low | high) != 0) {
                lineChanged = true;
                found.count += markedBytes(runStarts(low, previousChanged))
                               + markedBytes(runStarts(high, (low & lastByteBit) != 0));
                if (!found.first)
                    found.first = start + (low != 0 ? firstMarkedByte(low) : 8 + firstMarkedByte(high));
            }
            previousChanged = (high & lastByteBit) != 0;
        } else {
            for (std::size_t i = start; i < end; ++i) {
                const bool changed = a[i] != b[i];
                if (changed && !previousChanged) {
                    ++found.count;
                    if (!found.first)
                        found.first = i;
                }
                lineChanged = lineChanged || changed;
                previousChanged = changed;
            }
        }
        if (lineChanged)
            found.lines.push_back(line);
        start = end;
    }
    return found;
}

Findings findBytes(ByteSpan data, ByteSpan pattern, LineGrid grid)
{
    Findings found;
    const PatternSearch search(data, pattern);
    for (std::optional<std::size_t> match = search.from(0); match; match = search.from(*match + 1)) {
        ++found.count;
        if (!found.first)
            found.first = match;
        const std::uint64_t last = grid.lineOf(*match + pattern.size() - 1);
        std::uint64_t line = grid.lineOf(*match);
        if (!found.lines.empty())
            line = std::max(line, found.lines.back() + 1);
        for (; line <= last; ++line)
            found.lines.push_back(line);
    }
    return found;
}

std::optional<std::size_t> nextChange(ByteSpan before, ByteSpan after, std::size_t offset)
{
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t i = offset + 1;
    // Past the rest of the change the offset is in, then to the next changed byte.
    while (i < common && changedAt(before, after, i) && changedAt(before, after, i - 1))
        ++i;
    if (i >= common)
        return std::nullopt;
    const auto rest = std::mismatch(before.begin() + std::ptrdiff_t(i), before.begin() + std::ptrdiff_t(common),
                                    after.begin() + std::ptrdiff_t(i));
    if (rest.first == before.begin() + std::ptrdiff_t(common))
        return std::nullopt;
    return std::size_t(rest.first - before.begin());
}

std::optional<std::size_t> previousChange(ByteSpan before, ByteSpan after, std::size_t offset)
{
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = std::min(offset, common); i-- > 0;)
        if (startsChange(before, after, i))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> nextMatch(ByteSpan data, ByteSpan pattern, std::size_t offset)
{
    return PatternSearch(data, pattern).from(offset + 1);
}

std::optional<std::size_t> previousMatch(ByteSpan data, ByteSpan pattern, std::size_t offset)
{
    return PatternSearch(data, pattern).before(offset);
}

bool inMatch(ByteSpan data, ByteSpan pattern, std::size_t offset)
{
    if (pattern.empty() || offset >= data.size())
        return false;
    // Asked for each cell that is drawn: only the places that could cover it
    // are looked at.
    const std::size_t first = offset >= pattern.size() - 1 ? offset - (pattern.size() - 1) : 0;
    for (std::size_t start = first; start <= offset; ++start)
        if (matchesAt(data, pattern, start))
            return true;
    return false;
}

ParsedNumber parseNumber(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return {0, NumberError::Empty};
    unsigned radix = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        radix = 16;
        text.remove_prefix(2);
        if (text.empty())
            return {0, NumberError::NotANumber};
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0 || unsigned(digit) >= radix)
            return {0, NumberError::NotANumber};
        if (value > (std::numeric_limits<std::uint64_t>::max() - unsigned(digit)) / radix)
            return {0, NumberError::TooLarge};
        value = value * radix + unsigned(digit);
    }
    return {value, NumberError::None};
}

ParsedPattern parseHexPattern(std::string_view text)
{
    ParsedPattern parsed;
    int high = -1; // the first digit of a pair still open
    for (const char c : text) {
        if (isSpace(c)) {
            if (high >= 0)
                return {{}, PatternError::OddDigits, 0};
            continue;
        }
        const int digit = hexDigit(c);
        if (digit < 0)
            return {{}, PatternError::NotHex, c};
        if (high < 0) {
            high = digit;
        } else {
            parsed.bytes.push_back(static_cast<unsigned char>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0)
        return {{}, PatternError::OddDigits, 0};
    if (parsed.bytes.empty())
        parsed.error = PatternError::Empty;
    return parsed;
}

std::string formatOffset(std::int64_t offset)
{
    // The magnitude in unsigned arithmetic, which also holds that of the most negative value.
    const std::uint64_t magnitude = offset < 0 ? 0 - std::uint64_t(offset) : std::uint64_t(offset);
    return (offset < 0 ? "-0x" : "0x") + hexDigits(magnitude, 2);
}

std::string formatByte(unsigned char byte)
{
    return hexDigits(byte, 2);
}

std::string formatPattern(ByteSpan pattern)
{
    std::string text;
    for (const unsigned char byte : pattern) {
        if (!text.empty())
            text += ' ';
        text += formatByte(byte);
    }
    return text;
}

} // namespace core
