// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

using test::control;
using test::twips;

class tst_HelpWindows : public test::WindowTest {
    Q_OBJECT

private slots:

    void tutorialShowsTheDesignsWords();
    void tutorialNamesWhatTheProgramOffers();
    void tutorialWindowOnOpen();
    void tutorialKeepsEditsUntilClosed();
    void tutorialTabKeys();
    void aboutOnceInFrontOfMain();

private:
    QWidget *showTutorial();
};

// A click on an option that is already checked emits clicked again but not toggled.
// tutorialKeepsEditsUntilClosed() calls this once more after closing the window, so while the
// option stays checked the tutorial has to open on the press itself.
QWidget *tst_HelpWindows::showTutorial()
{
    QTest::mouseClick(control<QRadioButton>(main, "opt7"), Qt::LeftButton);
    return test::openWindow("tut");
}

// The tutorial shows the design's 22 paragraphs word for word, typos and
// spaces included, each a line of its own, with one empty line between two:
// each CR LF pair of the design's text is one line break.
void tst_HelpWindows::tutorialShowsTheDesignsWords()
{
    // Trimming drops the line break at the end of the fixture, which would otherwise split off an
    // empty 23rd paragraph.
    const QList<QByteArray> paragraphs = test::readFixture("tutorial_paragraphs.txt").trimmed().split('\n');
    QCOMPARE(paragraphs.size(), 22);
    QStringList expected;
    for (const QByteArray &paragraph : paragraphs)
        expected << QString::fromLatin1(paragraph) << QString();
    // The loop puts an empty line after the last paragraph too; without it 22 paragraphs give 43
    // lines, 22 of text and 21 empty.
    expected.removeLast();

    auto *box = control<QPlainTextEdit>(showTutorial(), "Text1");
    QStringList shown;
    // A text block ends at a line break and not where the box wraps, so the width of the window
    // has no say in this comparison.
    for (QTextBlock line = box->document()->begin(); line.isValid(); line = line.next())
        shown << line.text();
    QCOMPARE(shown, expected);
}

// The steps that tell the user what to press name the program's own menu
// and button, as their captions read, and the option values they count go
// up by one.
void tst_HelpWindows::tutorialNamesWhatTheProgramOffers()
{
    const QStringList paragraphs =
        control<QPlainTextEdit>(showTutorial(), "Text1")->toPlainText().split("\n\n");
    QCOMPARE(paragraphs.size(), 22);
    const QString &step12 = paragraphs.at(12), &step21 = paragraphs.at(21);

    const QString saveAs = control<QMenu>(main, "mnu")->title() + " > "
                           + main->findChild<QAction *>("mnuSave")->text();
    QVERIFY2(step21.startsWith("21. Go to " + saveAs + " and "), qPrintable(step21));

    QTest::mouseClick(control<QRadioButton>(main, "Option3"), Qt::LeftButton);
    const QString endId16 = control<QPushButton>(test::openWindow("id16"), "Command3")->text();
    QVERIFY2(step12.endsWith("then hit '" + endId16 + "'."), qPrintable(step12));

    const QRegularExpressionMatch values =
        QRegularExpression("is (\\d\\d), second is (\\d\\d), thrid is (\\d\\d)\\.").match(step12);
    QVERIFY2(values.hasMatch(), qPrintable(step12));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(values.captured(i).toInt(), i - 1);
}

void tst_HelpWindows::tutorialWindowOnOpen()
{
    QWidget *window = showTutorial();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("How To Make Plugins"));
    QCOMPARE(window->size(), twips(0, 0, 7395, 10305).size());
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY2(test::frameFault(window).isEmpty(), qPrintable(test::frameFault(window)));

    auto *box = control<QPlainTextEdit>(window, "Text1");
    QCOMPARE(box->geometry(), twips(120, 120, 7095, 10095));
    // Polishing settles the font the widget draws with, so it has to come before the font is read.
    box->ensurePolished();
    QCOMPARE(box->font().family(), QString("MS Sans Serif"));
    QCOMPARE(test::drawnPixelSize(box), test::designPixelSize(9.75));
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!box->isReadOnly());
    QVERIFY(box->toPlainText().startsWith("In this tutorial"));
    QCOMPARE(box->textCursor().position(), 0);
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    // Focus arrives with the window's activation, through the event loop, so it is waited for.
    QTRY_COMPARE(QApplication::focusWidget(), box);
}

void tst_HelpWindows::tutorialKeepsEditsUntilClosed()
{
    QWidget *window = showTutorial();
    auto *box = control<QPlainTextEdit>(window, "Text1");
    // The caret stands at the start on opening, so the note lands in front of the first word.
    QTest::keyClicks(box, "my note ");
    const QString edited = box->toPlainText();
    QVERIFY(edited.startsWith("my note In this tutorial"));

    QTest::mouseClick(control<QRadioButton>(main, "opt7"), Qt::LeftButton);
    QCOMPARE(test::openWindow("tut"), window);
    QCOMPARE(test::openWindowCount("tut"), 1);
    QCOMPARE(box->toPlainText(), edited);
    // Typing in the tutorial must not reach the plugin text of the main window.
    QCOMPARE(QByteArray::fromStdString(main->pluginText()), QByteArray());

    // The pointer turns null when the window is destroyed, which may come only after close() has
    // returned. From then on window and box dangle, so the text box is looked up afresh.
    QPointer<QWidget> closed = window;
    window->close();
    QTRY_VERIFY(closed.isNull());
    QWidget *again = showTutorial();
    auto *fresh = control<QPlainTextEdit>(again, "Text1");
    QVERIFY(fresh->toPlainText().startsWith("In this tutorial"));
    QCOMPARE(fresh->textCursor().position(), 0);
}

// The tutorial's text box is the window's only stop: Tab and Shift+Tab leave
// the focus on it and type nothing, as in the main window's text area;
// Ctrl+Tab types a tab.
void tst_HelpWindows::tutorialTabKeys()
{
    QWidget *window = showTutorial();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *box = control<QPlainTextEdit>(window, "Text1");
    QTRY_COMPARE(QApplication::focusWidget(), box);
    const QString shown = box->toPlainText();
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->toPlainText(), shown);
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), "\t" + shown);
}

void tst_HelpWindows::aboutOnceInFrontOfMain()
{
    test::chooseMenuItem(main, "mnuAbout", "mnuHelpA");
    QWidget *window = test::openWindow("about");
    QVERIFY(window);
    // The second choice must bring back the first window: the count stays at 1 and the pointer is
    // the same.
    test::chooseMenuItem(main, "mnuAbout", "mnuHelpA");
    QCOMPARE(test::openWindowCount("about"), 1);
    QCOMPARE(test::openWindow("about"), window);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QVERIFY(main->isVisible());

    QCOMPARE(window->windowTitle(), QString("Tagwright - About"));
    QCOMPARE(window->size(), twips(0, 0, 7065, 1080).size());
    auto *byline = control<QLabel>(window, "Label1");
    auto *credits = control<QLabel>(window, "Label2");
    QCOMPARE(byline->geometry(), twips(1680, 120, 6495, 255));
    QCOMPARE(credits->geometry(), twips(480, 360, 6375, 735));
    QVERIFY(byline->text().startsWith("Tagwright by: "));
    // Something has to follow the prefix, whatever it says.
    QVERIFY(byline->text().size() > QString("Tagwright by: ").size());
    QVERIFY(credits->text().startsWith("This program is to create, edit, and save XML plugins for ORX ("));
    QVERIFY(credits->text().contains(") and ZEV ("));
    QVERIFY(credits->wordWrap() && byline->wordWrap());
    QCOMPARE(credits->font(), QApplication::font());
}

QTEST_MAIN(tst_HelpWindows)
#include "tst_help_windows.moc"
