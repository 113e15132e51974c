// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plugin_text.h"
#include "tests/test_support.h"

#include <QTest>

using namespace core;
using test::bytes;

namespace {
// A literal that may hold NUL bytes, without its terminating NUL.
template <std::size_t N>
QByteArray literal(const char (&text)[N]) { return QByteArray(text, N - 1); }
} // namespace

// Checks the plugin text builders byte for byte, CR LF line ends included. One test chains the
// builders into a whole plugin, each call taking the text so far and handing back the longer one,
// and compares the result with a stored example. The other is driven by a table whose rows pair
// one small result with its exact bytes, mostly at the edges: empty arguments, markup, NUL bytes,
// repeated or out-of-order fragments. No state is shared between the two tests.
class tst_PluginText : public QObject {
    Q_OBJECT

private slots:
    void examplePluginByteForByte();
    void fragments_data();
    void fragments();
};

void tst_PluginText::examplePluginByteForByte()
{
    // Order matters here: an opening leaves its value element open for the entries that follow,
    // and AppendValueClosing ends it for id16 and bitmask32 alike. The reflexive opening closes
    // its own value and leaves a struct open, which AppendReflexiveClosing ends.
    std::string text = PluginHeaderText("fog ");
    text = AppendId16Opening(std::move(text), "Trailing Edge Shape", "0x04");
    text = AppendOptionEntry(std::move(text), "00", "Flat");
    text = AppendValueClosing(std::move(text));
    text = AppendBitmask32Opening(std::move(text), "Flags", "0x08");
    text = AppendBitEntry(std::move(text), "0", "Visible");
    text = AppendValueClosing(std::move(text));
    text = AppendReflexiveOpening(std::move(text), "Layers", "0x0C");
    text = AppendValueEntry(std::move(text), ValueType::Float, "Cell Width", "0x00");
    text = AppendReflexiveClosing(std::move(text));
    text = AppendPluginTrailer(std::move(text));

    const QByteArray expected = test::examplePlugin();
    // Checked before the full comparison, so an example with altered line ends fails on its own
    // account. The header holds 4 CR LFs and the fragments from id16 to the reflexive closing add
    // 34, which leaves 11 for the trailer.
    QCOMPARE(expected.count("\r\n"), 49);
    QCOMPARE(bytes(text), expected);
}

// The builders run while this table is filled, so fragments() only compares finished bytes.
void tst_PluginText::fragments_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");

    const std::string header = PluginHeaderText("fog ");

    QTest::newRow("append rule: each line gets one CR LF in front")
        << bytes(AppendLines("a", {"b", "", "c"})) << QByteArray("a\r\nb\r\n\r\nc");
    QTest::newRow("append rule: no lines leaves the text as it is")
        << bytes(AppendLines("a\r\n", {})) << QByteArray("a\r\n");
    QTest::newRow("fragment on empty text starts with an empty line")
        << bytes(AppendValueClosing("")) << QByteArray("\r\n</value>");
    QTest::newRow("header alone has no leading or trailing CR LF")
        << bytes(header)
        << QByteArray("<plugin>\r\n<tag>fog </tag>\r\n<struct>\r\n<name>Main</name>\r\n<size>0</size>");
    // The first 20 bytes are 10 for the plugin line with its CR LF and 10 for the tag element up
    // to, but not including, its last bracket.
    QTest::newRow("empty tag gives an empty tag element")
        << bytes(PluginHeaderText("")).left(20) << QByteArray("<plugin>\r\n<tag></tag");
    QTest::newRow("empty name and offset give empty elements")
        << bytes(AppendValueEntry("", ValueType::Short, "", ""))
        << QByteArray("\r\n<value>\r\n<type>short</type>\r\n<offset></offset>\r\n<name></name>\r\n</value>");
    QTest::newRow("string32 type line")
        << bytes(AppendValueEntry("x", ValueType::String32, "n", "1"))
        << QByteArray("x\r\n<value>\r\n<type>string32</type>\r\n<offset>1</offset>\r\n<name>n</name>\r\n</value>");
    QTest::newRow("empty bit gives two spaces inside the bit element")
        << bytes(AppendBitEntry("", "", ""))
        << QByteArray("\r\n<bitmask>\r\n<bit>  </bit>\r\n<name></name>\r\n</bitmask>");
    QTest::newRow("markup, quotes and outer spaces are written as typed")
        << bytes(AppendOptionEntry("", " <a&b> ", "\"q\" 'r'"))
        << QByteArray("\r\n<option>\r\n<value> <a&b> </value>\r\n<name>\"q\" 'r'</name>\r\n</option>");
    // The explicit length 7 keeps the NUL and the tab after it, since a view made from the bare
    // pointer would end at the NUL. The expected side goes through literal() for the same reason.
    QTest::newRow("NUL, tab and non-ASCII pass through")
        << bytes(AppendId16Opening("", std::string_view("caf\xc3\xa9\0\t", 7), "0x\xe2\x82\xac"))
        << literal("\r\n<value>\r\n<type>id16</type>\r\n<offset>0x\xe2\x82\xac</offset>\r\n"
                   "<name>caf\xc3\xa9\0\t</name>");
    // Of the three CR LFs, the first was typed; the fragment adds one for its empty line and one
    // before the closing tag.
    QTest::newRow("hand text ending in CR LF: fragment follows an empty line")
        << bytes(AppendReflexiveClosing("typed\r\n")) << QByteArray("typed\r\n\r\n\r\n</struct>");
    QTest::newRow("pressing twice appends twice")
        << bytes(AppendValueClosing(AppendValueClosing("v"))) << QByteArray("v\r\n</value>\r\n</value>");
    QTest::newRow("reflexive with empty name writes two empty name lines")
        << bytes(AppendReflexiveOpening("", "", ""))
        << QByteArray("\r\n<value>\r\n<type>float</type>\r\n<offset></offset>\r\n<name></name>\r\n"
                      "</value>\r\n\r\n<struct>\r\n<name></name>\r\n<size>0x0</size>");
    QTest::newRow("bitmask32 opening is left open")
        << bytes(AppendBitmask32Opening("", "F", "8"))
        << QByteArray("\r\n<value>\r\n<type>bitmask32</type>\r\n<offset>8</offset>\r\n<name>F</name>");
    QTest::newRow("trailer without header, ending in </plugin>")
        << bytes(AppendPluginTrailer("")).right(30) << QByteArray("</value>\r\n</struct>\r\n</plugin>");
    // The last 22 bytes are 9 for the plugin's closing tag, 4 for two CR LFs and 9 for the
    // struct's closing tag. Nothing is inserted before the trailer's end.
    QTest::newRow("text after the trailer follows </plugin> after one CR LF")
        << bytes(AppendReflexiveClosing(AppendPluginTrailer(header))).right(22)
        << QByteArray("</plugin>\r\n\r\n</struct>");
}

void tst_PluginText::fragments()
{
    // The names and types fetched must match the columns added in fragments_data().
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    QCOMPARE(actual, expected);
}

// No application object is created, which suffices for tests that handle only strings and byte
// arrays.
QTEST_APPLESS_MAIN(tst_PluginText)
#include "tst_plugin_text.moc"
