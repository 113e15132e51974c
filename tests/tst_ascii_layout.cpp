// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's QScintilla measures and draws a piece of printable
// ASCII without shaping or kerning, each character by its own advance, so
// that the caret stays on the glyphs; any other piece keeps Qt's shaped
// layout.
#include "ui/widgets/plugin_text_area.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTest>
#include <QTextLayout>

#include <cmath>

class tst_AsciiLayout : public QObject {
    Q_OBJECT

private slots:
    void caretFollowsAdvances_data();
    void caretFollowsAdvances();
};

void tst_AsciiLayout::caretFollowsAdvances_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shaped");

    QTest::newRow("kerned pairs") << QStringLiteral("AVAVAVAVAV To Ty LT WA") << false;
    QTest::newRow("ligatures") << QStringLiteral("office fiction affluent") << false;
    QTest::newRow("tags") << QStringLiteral("<name>Cell Width</name>") << false;
    QTest::newRow("a character past ASCII") << QStringLiteral("AVAVAVAVAV \u00e9 AVAV") << true;
}

void tst_AsciiLayout::caretFollowsAdvances()
{
    QFETCH(QString, text);
    QFETCH(bool, shaped);

    // A face that kerns and has ligatures, which the system's bitmap default has not.
    const int face = QFontDatabase::addApplicationFont(
        QCoreApplication::applicationDirPath() + QStringLiteral("/lib/fonts/LiberationSans-Regular.ttf"));
    QVERIFY(face >= 0);
    QFont font(QFontDatabase::applicationFontFamilies(face).constFirst());
    font.setPointSizeF(12);
    ui::PluginTextArea area;
    area.setFont(font);
    area.resize(800, 100);
    area.show();
    area.setPluginText(text.toStdString());
    if (!shaped) {
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
        font.setKerning(false);
    }
    QTextLayout layout(text, font, area.viewport());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetricsF metrics(font, area.viewport());

    const long start = area.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0ul, 0l);
    qreal advances = 0;
    long position = 0;
    for (int i = 0; i < text.size(); ++i) {
        advances += metrics.horizontalAdvance(text.at(i));
        position = area.SendScintilla(QsciScintilla::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
        const qreal expected = shaped ? line.cursorToX(i + 1) : advances;
        const long x = area.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0ul, position) - start;
        QVERIFY2(std::abs(x - expected) <= 1.0,
                 qPrintable(QStringLiteral("after %1: x %2, not %3").arg(text.left(i + 1)).arg(x).arg(expected)));
    }
}

QTEST_MAIN(tst_AsciiLayout)
#include "tst_ascii_layout.moc"
