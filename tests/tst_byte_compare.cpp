// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/byte_compare.h"

#include <QTest>

#include <initializer_list>
#include <utility>

using namespace core;

namespace {

using Lines = QList<quint64>;
// A typed empty value: a bare std::nullopt has a type of its own and would not match the column's
// std::optional<std::size_t>.
constexpr std::optional<std::size_t> none = std::nullopt;

// A tag file of size zero bytes, with the bytes given set.
QByteArray tagFile(int size, std::initializer_list<std::pair<int, int>> set = {})
{
    QByteArray bytes(size, '\0');
    // Offsets must lie below size, as the array does not grow. The cast keeps the bit pattern of
    // values above 0x7F, such as 0x80.
    for (const auto &[offset, value] : set)
        bytes[offset] = char(value);
    return bytes;
}

QByteArray hex(const char *pairs)
{
    // fromHex skips characters that are not hex digits, so the pairs may be set apart by spaces.
    return QByteArray::fromHex(pairs);
}

// The string_view copies nothing, so the array must outlive the use of the span. Keep it in a
// named variable when the span is used in later statements.
ByteSpan span(const QByteArray &bytes)
{
    return bytesOf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Brings the line numbers into the type of the "lines" column, as QTEST compares values of the
// same type.
Lines lines(const Findings &found)
{
    return Lines(found.lines.begin(), found.lines.end());
}

} // namespace

// Lets the type travel through test data columns. The macro has to stand outside any namespace and
// before the first use of the type.
Q_DECLARE_METATYPE(std::optional<std::size_t>)
Q_DECLARE_METATYPE(core::PatternError)
Q_DECLARE_METATYPE(core::NumberError)

class tst_ByteCompare : public QObject {
    Q_OBJECT

private slots:
    void changedBytes_data();
    void changedBytes();
    void findBytes_data();
    void findBytes();
    void stepsBetweenChangesAndMatches();
    void hexPattern_data();
    void hexPattern();
    void numbers_data();
    void numbers();
    void offsets_data();
    void offsets();
};

void tst_ByteCompare::changedBytes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<quint64>("base");
    QTest::addColumn<int>("changes");
    QTest::addColumn<std::optional<std::size_t>>("first");
    QTest::addColumn<Lines>("lines");

    const QByteArray zeros = tagFile(0x60);
    QTest::newRow("equal files") << zeros << zeros << quint64(0x40) << 0 << none << Lines{};
    QTest::newRow("one byte changed")
        << zeros << tagFile(0x60, {{0x45, 1}}) << quint64(0x40) << 1 << std::optional<std::size_t>(0x45) << Lines{4};
    // Byte 0x46 is equal in both files and so parts the two changes; their shared line is listed
    // once.
    QTest::newRow("two changes in one line")
        << zeros << tagFile(0x60, {{0x45, 1}, {0x47, 5}}) << quint64(0x40) << 2
        << std::optional<std::size_t>(0x45) << Lines{4};
    QTest::newRow("two changes in two lines")
        << zeros << tagFile(0x60, {{0x45, 1}, {0x5A, 1}}) << quint64(0x40) << 2
        << std::optional<std::size_t>(0x45) << Lines{4, 5};
    QTest::newRow("neighbouring bytes are one change, across halves and lines")
        << zeros << tagFile(0x60, {{0x47, 1}, {0x48, 1}, {0x4F, 3}, {0x50, 3}}) << quint64(0x40) << 2
        << std::optional<std::size_t>(0x47) << Lines{4, 5};
    // Each pair 00 00 becomes 01 00, so the 0x60 bytes hold 0x30 changes of one byte, kept apart
    // by the equal odd bytes.
    QTest::newRow("every other byte changed")
        << zeros << QByteArray(0x60, '\0').replace(QByteArray(2, '\0'), QByteArray("\x01\0", 2)) << quint64(0x40)
        << 0x30 << std::optional<std::size_t>(0) << Lines{0, 1, 2, 3, 4, 5};
    // The common part ends at 0x50: the changes at 0x41 and 0x4F count, the byte at 0x65 does not.
    QTest::newRow("different lengths: the common part only")
        << tagFile(0x50, {{0x4F, 9}}) << tagFile(0x70, {{0x41, 2}, {0x65, 7}}) << quint64(0x40) << 2
        << std::optional<std::size_t>(0x41) << Lines{4};
    // The base sets where lines start, not where the comparison does: bytes before it are
    // compared, and offsets count from the file's start.
    QTest::newRow("change inside the header")
        << zeros << tagFile(0x60, {{0x05, 1}}) << quint64(0x40) << 1 << std::optional<std::size_t>(0x05) << Lines{0};
    QTest::newRow("base off the 16-byte grid: lines start at base + 16k")
        << zeros << tagFile(0x60, {{0x02, 1}, {0x03, 1}, {0x43, 1}}) << quint64(0x43) << 2
        << std::optional<std::size_t>(0x02) << Lines{0, 1, 5};
    QTest::newRow("all changed, partial first and last lines")
        << tagFile(40) << QByteArray(40, '\x7f') << quint64(0x44) << 1 << std::optional<std::size_t>(0)
        << Lines{0, 1, 2, 3};
    QTest::newRow("a high byte against a low one") << hex("80") << hex("00") << quint64(0) << 1
                                                   << std::optional<std::size_t>(0) << Lines{0};
    QTest::newRow("empty file") << QByteArray() << zeros << quint64(0x40) << 0 << none << Lines{};
}

void tst_ByteCompare::changedBytes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(quint64, base);
    const Findings found = core::changedBytes(span(before), span(after), LineGrid{base});
    // QTEST compares with the named column of the current row. The count is cast to int because
    // that column holds int.
    QTEST(int(found.count), "changes");
    QTEST(found.first, "first");
    QTEST(lines(found), "lines");
}

// The test fixes the base at 0x40 for these rows, so each line number is simply offset / 16.
void tst_ByteCompare::findBytes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("matches");
    QTest::addColumn<std::optional<std::size_t>>("first");
    QTest::addColumn<Lines>("lines");

    QTest::newRow("pattern at offset 0") << hex("00 01 00 00") << hex("00 01") << 1 << std::optional<std::size_t>(0)
                                         << Lines{0};
    // Matches start at 0 and at 1: the search moves on by one byte after a match, not by the
    // pattern's length.
    QTest::newRow("overlapping matches") << hex("00 00 00") << hex("00 00") << 2 << std::optional<std::size_t>(0)
                                         << Lines{0};
    QTest::newRow("pattern longer than the file") << hex("00 01") << hex("00 01 00") << 0 << none << Lines{};
    QTest::newRow("empty file") << QByteArray() << hex("00") << 0 << none << Lines{};
    QTest::newRow("no match") << tagFile(0x60) << hex("3F 80") << 0 << none << Lines{};
    QTest::newRow("a match across two lines") << tagFile(0x60, {{0x4F, 0x3F}, {0x50, 0x80}}) << hex("3F 80") << 1
                                              << std::optional<std::size_t>(0x4F) << Lines{4, 5};
    // The pattern begins with the zero byte before each 01, so the matches start at 0x0E and 0x44,
    // not at 0x0F and 0x45.
    QTest::newRow("in the header and after it, as the tutorial's first id16")
        << tagFile(0x60, {{0x0F, 1}, {0x45, 1}}) << hex("00 01") << 2 << std::optional<std::size_t>(0x0E)
        << Lines{0, 4};
    // A two-byte pattern can start no later than 0x1E in 0x20 bytes; a search bound one too small
    // would miss it.
    QTest::newRow("pattern at the file's end") << tagFile(0x20, {{0x1F, 1}}) << hex("00 01") << 1
                                               << std::optional<std::size_t>(0x1E) << Lines{1};
}

void tst_ByteCompare::findBytes()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, pattern);
    const Findings found = core::findBytes(span(data), span(pattern), LineGrid{0x40});
    QTEST(int(found.count), "matches");
    QTEST(found.first, "first");
    QTEST(lines(found), "lines");
}

// F3 and Shift+F3: from anywhere inside a change to the start of the next
// one, and from a change's start to the start of the one before.
void tst_ByteCompare::stepsBetweenChangesAndMatches()
{
    const QByteArray before = tagFile(0x80);
    // Three changes: 0x45 alone, 0x47 to 0x48 as one run, and 0x70 alone.
    const QByteArray after = tagFile(0x80, {{0x45, 1}, {0x47, 1}, {0x48, 1}, {0x70, 1}});
    const ByteSpan b = span(before), a = span(after);
    QCOMPARE(nextChange(b, a, 0), std::optional<std::size_t>(0x45));
    QCOMPARE(nextChange(b, a, 0x45), std::optional<std::size_t>(0x47));
    QCOMPARE(nextChange(b, a, 0x47), std::optional<std::size_t>(0x70));
    // 0x48 is the second byte of a run, and the step leaves the whole run, just as it does from
    // 0x47.
    QCOMPARE(nextChange(b, a, 0x48), std::optional<std::size_t>(0x70));
    QCOMPARE(nextChange(b, a, 0x70), none);
    QCOMPARE(previousChange(b, a, 0x70), std::optional<std::size_t>(0x47));
    // From inside a run, stepping back goes to that run's own start and not to the change before
    // it at 0x45.
    QCOMPARE(previousChange(b, a, 0x48), std::optional<std::size_t>(0x47));
    QCOMPARE(previousChange(b, a, 0x45), none);
    // The change at 0x70 lies past the end of a shorter before file.
    const QByteArray shorter = before.left(0x60);
    // Only 0x60 bytes are common to both, so no change is left after the run at 0x47.
    QCOMPARE(nextChange(span(shorter), a, 0x47), none);

    const QByteArray searched = hex("00 01");
    const ByteSpan pattern = span(searched);
    // The matches start at 0x44, 0x46 and 0x6F. The bytes at 0x47 and 0x48 are 01 01 and match
    // nothing. A step from a match's start goes past that match.
    QCOMPARE(nextMatch(a, pattern, 0x44), std::optional<std::size_t>(0x46));
    QCOMPARE(nextMatch(a, pattern, 0x46), std::optional<std::size_t>(0x6F));
    QCOMPARE(nextMatch(a, pattern, 0x6F), none);
    QCOMPARE(previousMatch(a, pattern, 0x6F), std::optional<std::size_t>(0x46));
    QCOMPARE(previousMatch(a, pattern, 0x44), none);
    // The match at 0x44 covers 0x44 and 0x45. 0x43 lies just before it, and 0x48 just after the
    // match that covers 0x46 and 0x47.
    QVERIFY(inMatch(a, pattern, 0x44));
    QVERIFY(inMatch(a, pattern, 0x45));
    QVERIFY(!inMatch(a, pattern, 0x43));
    QVERIFY(!inMatch(a, pattern, 0x48));
}

// A row with an error expects no bytes at all, not the pairs read before the error.
void tst_ByteCompare::hexPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PatternError>("error");

    QTest::newRow("pairs with spaces") << "00 01" << hex("0001") << PatternError::None;
    QTest::newRow("pairs without spaces") << "0001" << hex("0001") << PatternError::None;
    QTest::newRow("either case, spaces around") << " 3f 80 " << hex("3F80") << PatternError::None;
    QTest::newRow("odd number of digits") << "001" << QByteArray() << PatternError::OddDigits;
    // The space ends a pair: the lone 0 is not joined with the digit after it.
    QTest::newRow("a digit without its pair") << "0 01" << QByteArray() << PatternError::OddDigits;
    QTest::newRow("not a hex digit") << "0g" << QByteArray() << PatternError::NotHex;
    QTest::newRow("nothing typed") << "  " << QByteArray() << PatternError::Empty;
}

void tst_ByteCompare::hexPattern()
{
    QFETCH(QString, text);
    const ParsedPattern parsed = parseHexPattern(text.toStdString());
    // An empty result may give a null pointer with size 0; the QByteArray made from it still
    // equals an empty one.
    QTEST(QByteArray(reinterpret_cast<const char *>(parsed.bytes.data()), qsizetype(parsed.bytes.size())), "bytes");
    QTEST(parsed.error, "error");
}

// The 0x prefix decides the base: 0x40 and 64 both give 64, and 0X1A gives 16 + 10 = 26. With an
// error the value is 0.
void tst_ByteCompare::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<NumberError>("error");

    QTest::newRow("hex") << "0x40" << quint64(64) << NumberError::None;
    QTest::newRow("hex, upper-case X and digits, spaces around") << " 0X1A " << quint64(26) << NumberError::None;
    QTest::newRow("decimal") << "64" << quint64(64) << NumberError::None;
    // Refused rather than taken as hex: without the prefix only decimal digits count.
    QTest::newRow("hex digits without 0x") << "4A" << quint64(0) << NumberError::NotANumber;
    QTest::newRow("0x alone") << "0x" << quint64(0) << NumberError::NotANumber;
    QTest::newRow("negative") << "-1" << quint64(0) << NumberError::NotANumber;
    QTest::newRow("nothing") << "" << quint64(0) << NumberError::Empty;
    // This is 2^64, one more than the largest quint64. It must be reported, not wrapped round to
    // 0.
    QTest::newRow("too large") << "0x10000000000000000" << quint64(0) << NumberError::TooLarge;
}

void tst_ByteCompare::numbers()
{
    QFETCH(QString, text);
    const ParsedNumber parsed = parseNumber(text.toStdString());
    QTEST(quint64(parsed.value), "value");
    QTEST(parsed.error, "error");
}

void tst_ByteCompare::offsets_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("text");

    QTest::newRow("two digits at least") << qint64(4) << "0x04";
    QTest::newRow("zero") << qint64(0) << "0x00";
    QTest::newRow("more digits, upper case") << qint64(0x1A0) << "0x1A0";
    // The sign goes before the prefix and the two-digit minimum applies to the magnitude: 12 is
    // written 0C.
    QTest::newRow("inside the header") << qint64(-12) << "-0x0C";
    // The magnitude 2^63 does not fit a qint64, so negating the offset as a signed number would
    // overflow.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-0x8000000000000000";
}

void tst_ByteCompare::offsets()
{
    QFETCH(qint64, offset);
    QTEST(QString::fromStdString(formatOffset(offset)), "text");
}

// Makes a main() without an application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(tst_ByteCompare)

#include "tst_byte_compare.moc"
