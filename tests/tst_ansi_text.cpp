// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text.h"
#include "tests/test_support.h"

#include <QTest>

using test::bytes;

class tst_AnsiText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ansiConversion_data();
    void ansiConversion();
};

void tst_AnsiText::initTestCase()
{
    // Under Wine the code page comes from the locale that a run names; a run
    // that names its code page checks that it got it.
    if (const QByteArray codePage = qgetenv("TAGWRIGHT_TEST_CODE_PAGE"); !codePage.isEmpty())
        QCOMPARE(platform::ansiCodePage(), codePage.toUInt());
}

void tst_AnsiText::ansiConversion_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("ansi");

    // Converted a piece at a time: characters where one piece ends.
    const QByteArray ascii(65535, '<');
    switch (platform::ansiCodePage()) {
    case 932:
        QTest::newRow("Japanese, half-width katakana, line ends")
            << QByteArray("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xef\xbd\xb1\r\n")
            << QByteArray("\x93\xfa\x96\x7b\x8c\xea\xb1\r\n");
        QTest::newRow("second byte 0x5C, as a backslash") << QByteArray("\xe3\x82\xbd\\") << QByteArray("\x83\x5c\\");
        QTest::newRow("characters 932 lacks: no look-alikes, one ? beyond U+FFFF")
            << QByteArray("\xc3\xa9\xc2\xbd\xe2\x82\xac\xf0\x9f\x98\x80") << QByteArray("????");
        QTest::newRow("invalid UTF-8") << QByteArray("a\xff\xc3") << QByteArray("a??");
        QTest::newRow("double-byte characters where a piece ends")
            << ascii + "\xe6\x97\xa5\xe6\x9c\xac<<<" << ascii + "\x93\xfa\x96\x7b<<<";
        return;
    case 65001:
        QTest::newRow("every character as it is")
            << QByteArray("caf\xc3\xa9 \xe6\x97\xa5 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbd\r\n")
            << QByteArray("caf\xc3\xa9 \xe6\x97\xa5 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbd\r\n");
        QTest::newRow("invalid UTF-8") << QByteArray("a\xff\xed\xa0\x80\xc3") << QByteArray("a?????");
        QTest::newRow("a character of two UTF-16 units where a piece ends")
            << ascii + "\xf0\x9f\x98\x80<" << ascii + "\xf0\x9f\x98\x80<";
        return;
    }
    QTest::newRow("ASCII, NUL and line ends") << QByteArray("a\0\r\n\n\r", 6) << QByteArray("a\0\r\n\n\r", 6);
    QTest::newRow("cafe, en dash, euro, trade mark")
        << QByteArray("caf\xc3\xa9 \xe2\x80\x93 \xe2\x82\xac \xe2\x84\xa2") << QByteArray("caf\xe9 \x96 \x80 \x99");
    QTest::newRow("unassigned bytes as C1 controls")
        << QByteArray("\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d") << QByteArray("\x81\x8d\x8f\x90\x9d");
    QTest::newRow("characters the code page lacks") << QByteArray("\xe6\x97\xa5 \xf0\x9f\x98\x80 \xc2\x80")
                                                    << QByteArray("? ? ?");
    QTest::newRow("invalid UTF-8, never read past") << QByteArray("a\xff\xc3") << QByteArray("a??");
    QTest::newRow("a sequence cut at the end") << QByteArray("a\xe2\x82") << QByteArray("a??");
    QTest::newRow("overlong slashes, in three and in four bytes")
        << QByteArray("\xe0\x80\xaf \xf0\x80\x80\xaf") << QByteArray("??? ????");
    // ASCII is taken eight bytes at a time: one byte that is not ASCII, at
    // each place in the second eight, after a whole ASCII word.
    for (int at = 0; at < 8; ++at) {
        const QByteArray before = "<name>" + QByteArray(2 + at, 'x');
        const QByteArray after = QByteArray(7 - at, 'y') + "</name>";
        QTest::addRow("e-acute at byte %d of a word", at)
            << before + "\xc3\xa9" + after << before + "\xe9" + after;
    }
}

void tst_AnsiText::ansiConversion()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, ansi);
    // The text lies in memory before bytes that would end a cut sequence,
    // not before a terminating NUL: a read past its end shows in the result.
    const QByteArray followed = utf8 + "\x80\x80\x80";
    const std::string_view text(followed.constData(), std::size_t(utf8.size()));
    QCOMPARE(bytes(platform::utf8ToAnsi(text).value()), ansi);
    if (!ansi.contains('?'))
        QCOMPARE(bytes(platform::ansiToUtf8(ansi.toStdString()).value()), utf8);
}

QTEST_GUILESS_MAIN(tst_AnsiText)
#include "tst_ansi_text.moc"
