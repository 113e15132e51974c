// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/offsets/offsets_model.h"
#include "ui/offsets/offsets_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using test::control;

namespace {

// A tag file of size zero bytes, with the bytes given set.
QByteArray tagFile(int size, std::initializer_list<std::pair<int, int>> set = {})
{
    // Every byte starts as zero, so two files of one size differ only at the offsets listed in
    // set. Each offset has to be below size.
    QByteArray bytes(size, '\0');
    for (const auto &[offset, value] : set)
        bytes[offset] = char(value);
    return bytes;
}

} // namespace

// Drives the offsets window as a user would, through its menu item, boxes, button and table, and
// checks the labels, clipboard, notification and table model. Each test calls openOffsets() first,
// since view(), model() and text() all look their widgets up under window. The tests then fill the
// boxes with type(), start the comparison or search, and work on the table with keys or clicks.
class tst_Offsets : public test::WindowTest {
    Q_OBJECT

private slots:
    void init();

    void tutorialOffsetsCopied();
    void openedFromTheMenuAsTheOtherWindows();
    void tabOrderAndFocus();
    void searchMarksEachMatch();
    void hexEditorMoves_data();
    void hexEditorMoves();
    void clicksPickTheCell();
    void reports_data();
    void reports();

private:
    void openOffsets();
    void type(const char *box, const QString &text);
    QString file(const QString &name, const QByteArray &content);
    QString copied();
    ui::OffsetsView *view() const { return control<ui::OffsetsView>(window, "view"); }
    // Null if the view holds another kind of model. The tests call it afresh each time and keep no
    // pointer to the model.
    ui::OffsetsModel *model() const { return qobject_cast<ui::OffsetsModel *>(view()->model()); }
    QString text(const char *label) const { return control<QLabel>(window, label)->text(); }
    // The field offset of the current cell, as its line names it.
    std::optional<std::size_t> current() const { return model()->offsetOf(view()->currentIndex()); }

    // One folder serves all the tests and data rows of the run, because Qt Test runs them on one
    // object. Names such as "before" and "plugin_fog" are therefore used again with other content.
    // The folder is deleted with the object.
    QTemporaryDir folder;
    // Null from init() until openOffsets() finds the window; owned elsewhere.
    QWidget *window = nullptr;
};

// Qt Test calls this before each test function and before each data row. It hides the base class's
// init(), so that one has to be called by name.
void tst_Offsets::init()
{
    WindowTest::init();
    window = nullptr;
}

void tst_Offsets::openOffsets()
{
    test::chooseMenuItem(main, "mnu", "mnuOffsets");
    // Polls, since the window need not be there the moment the menu item has been chosen.
    QTRY_VERIFY(test::openWindow("offsets"));
    window = test::openWindow("offsets");
    // Keys sent to QApplication::focusWidget() depend on this: without an active window there may
    // be no focus widget to send them to.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Replaces what the box holds, as a user does: click to focus it, select all, then type over the
// selection. It does not press Enter, so the caller starts the comparison or search.
void tst_Offsets::type(const char *box, const QString &text)
{
    auto *edit = control<QLineEdit>(window, box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no key at all and would leave the old text standing, so the
    // selection is deleted instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Writes the file anew at each call, which matters because tests share names, and returns the path
// in the platform's own form, ready for a path box.
QString tst_Offsets::file(const QString &name, const QByteArray &content)
{
    const QString path = folder.filePath(name);
    test::writeFile(path, content);
    return QDir::toNativeSeparators(path);
}

// Sends Ctrl+C to whatever has the focus, so the view must have it when a test wants the current
// cell's offset. Clearing the clipboard first keeps the text of an earlier copy from passing as
// this one's.
QString tst_Offsets::copied()
{
    QApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text();
}

// The tutorial's first id16 and short: the tag saved once as it was and once
// with the id16 at 0x44 set to its second option (00 01) and the short at
// 0x46 set to 5; the fields' first bytes are what the user copies.
void tst_Offsets::tutorialOffsetsCopied()
{
    openOffsets();
    type("beforePath", file("plugin_fog_before", tagFile(0x80)));
    type("afterPath", file("plugin_fog", tagFile(0x80, {{0x45, 0x01}, {0x47, 0x05}})));
    // Return in a path box starts the comparison, as the compare button does in other tests. The
    // focus then moves to the view, with the first change as the current cell.
    QTest::keyClick(control<QLineEdit>(window, "afterPath"), Qt::Key_Return);

    // The bytes at 0x45 and 0x47 differ. With the base at 0x40 their field offsets are 0x45 - 0x40
    // = 0x05 and 0x07.
    QCOMPARE(text("result"), QString("2 changes"));
    QCOMPARE(test::notification(window), QString("2 changes. Field offset 0x05 (file 0x45): 01, was 00"));
    QCOMPARE(QApplication::focusWidget(), view());
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(text("currentCell"), QString("Field offset 0x05 (file 0x45): 01, was 00"));
    const QModelIndex changed = view()->currentIndex();
    QCOMPARE(changed.data(Qt::AccessibleTextRole).toString(), QString("01, was 00"));
    QCOMPARE(changed.data(Qt::ToolTipRole).toString(), QString("Before: 00"));
    QCOMPARE(changed.data(Qt::AccessibleDescriptionRole).toString(), QString("Field offset 0x05 (file 0x45)"));
    QVERIFY(changed.data(Qt::BackgroundRole).isValid());
    // The cell to the left is 0x44, which is 00 in both files, so only changed bytes are coloured.
    QVERIFY(!changed.siblingAtColumn(changed.column() - 1).data(Qt::BackgroundRole).isValid());

    QCOMPARE(copied(), QString("0x05"));
    QVERIFY2(text("currentCell").startsWith("Copied 0x05."), qPrintable(text("currentCell")));
    QCOMPARE(test::notification(window), QString("Copied 0x05"));
    // F3 goes from 0x45 straight to the next change, 0x47, passing the unchanged 0x46.
    QTest::keyClick(view(), Qt::Key_F3);
    QCOMPARE(copied(), QString("0x07"));
    // Left moves byte by byte whether changed or not: from 0x47 over 0x46 and 0x45 to 0x44, which
    // is field offset 0x04.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view(), Qt::Key_Left);
    QCOMPARE(copied(), QString("0x04"));
    QCOMPARE(text("currentCell"), QString("Copied 0x04. Field offset 0x04 (file 0x44): 00, was 00"));

    // F3 past the last change stays; Shift+F3 goes back change by change.
    QTest::keyClick(view(), Qt::Key_End);
    QTest::keyClick(view(), Qt::Key_F3);
    // current() gives offsets in the file here: 0x4F is the last byte of the line, where End went,
    // and as a field offset it would be 0x0F.
    QCOMPARE(current(), std::optional<std::size_t>(0x4F));
    QTest::keyClick(view(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(current(), std::optional<std::size_t>(0x47));
    QTest::keyClick(view(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(current(), std::optional<std::size_t>(0x45));
    // Enter copies as Ctrl+C does.
    QApplication::clipboard()->clear();
    QTest::keyClick(view(), Qt::Key_Return);
    QCOMPARE(QApplication::clipboard()->text(), QString("0x05"));
}

void tst_Offsets::openedFromTheMenuAsTheOtherWindows()
{
    openOffsets();
    QCOMPARE(window->windowTitle(), QString("Tagwright - Find Offsets"));
    QCOMPARE(test::frameFault(window), QString());
    type("bytes", "00 01");
    // Shown again from the menu: the same window, as the user left it.
    test::chooseMenuItem(main, "mnu", "mnuOffsets");
    QCOMPARE(test::openWindowCount("offsets"), 1);
    QCOMPARE(test::openWindow("offsets"), window);
    QCOMPARE(control<QLineEdit>(window, "bytes")->text(), QString("00 01"));
    // No test step has typed a base yet, so this is the value the window starts with.
    QCOMPARE(control<QLineEdit>(window, "base")->text(), QString("0x40"));

    // Every column in view beside the vertical scroll bar, whatever the style.
    type("beforePath", file("zeros", tagFile(0x1000)));
    type("afterPath", file("ones", QByteArray(0x1000, '\x01')));
    QTest::mouseClick(control<QPushButton>(window, "compare"), Qt::LeftButton);
    // All 0x1000 bytes differ, so each of the 0x1000 / 16 = 0x100 lines has a row and there are no
    // gaps. The bytes box still holds 00 01, yet with After given the files are compared and not
    // searched.
    QCOMPARE(model()->rowCount(), 0x100);
    // The scroll bar takes width from the viewport, so the widths can be compared only once it is
    // shown.
    QTRY_VERIFY(view()->verticalScrollBar()->isVisible());
    QVERIFY2(view()->horizontalHeader()->length() <= view()->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(view()->horizontalHeader()->length()).arg(view()->viewport()->width())));
    QVERIFY(!view()->horizontalScrollBar()->isVisible());
}

void tst_Offsets::tabOrderAndFocus()
{
    openOffsets();
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("beforePath"));
    const QStringList order{"beforeBrowse", "afterPath", "afterBrowse", "base", "bytes", "compare", "view"};
    for (const QString &next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    // Nothing has been compared, so the table is empty, but it is still a stop of its own; one
    // more Tab wraps round to the first box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("beforePath"));
}

// The tutorial's search for 00 01: its first place lies in the header, so
// F3 goes on to the field.
void tst_Offsets::searchMarksEachMatch()
{
    openOffsets();
    // The pattern 00 01 starts one byte before each 01, at 0x0E and at 0x44. After stays empty,
    // which makes this a search.
    type("beforePath", file("plugin_fog", tagFile(0x80, {{0x0F, 0x01}, {0x45, 0x01}})));
    type("bytes", "00 01");
    QTest::keyClick(control<QLineEdit>(window, "bytes"), Qt::Key_Enter, Qt::KeypadModifier);

    QCOMPARE(text("result"), QString("2 positions of 00 01"));
    // Offsets below the base come out negative and are marked as header: 0x0E - 0x40 = -0x32.
    QCOMPARE(text("currentCell"), QString("Field offset -0x32 (file 0x0E, header): 00, match"));
    // Line 0x00, a gap of three lines, line 0x40.
    QCOMPARE(model()->rowCount(), 3);
    QCOMPARE(model()->index(0, ui::OffsetsModel::fieldOffsetColumn).data().toString(), QString("-0x40 header"));
    QCOMPARE(model()->index(1, ui::OffsetsModel::fieldOffsetColumn).data().toString(), QString("3 lines skipped"));
    QCOMPARE(model()->index(2, ui::OffsetsModel::fileOffsetColumn).data().toString(), QString("0x40"));
    const QModelIndex second = model()->cellOf(0x45);
    // A match colours all its bytes: 0x45 is the second byte of the match at 0x44, and 0x46 is the
    // first byte past it.
    QVERIFY(second.data(Qt::BackgroundRole).isValid());
    QVERIFY(!model()->cellOf(0x46).data(Qt::BackgroundRole).isValid());
    // F3 steps by match and not by coloured byte: from 0x0E it passes 0x0F, part of the same
    // match, and lands on 0x44, field offset 0x04.
    QTest::keyClick(view(), Qt::Key_F3);
    QCOMPARE(copied(), QString("0x04"));
}

// The current cell moves over bytes as in a hex editor, from line to line
// across the gaps and never onto a place where the file has no byte.
void tst_Offsets::hexEditorMoves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to");

    QTest::newRow("Left from a line's start to the end of the line above, over a gap")
        << 0x80 << int(Qt::Key_Left) << 0 << 0x4F;
    QTest::newRow("Right from a line's end to the start of the next") << 0x4F << int(Qt::Key_Right) << 0 << 0x80;
    // The file has bytes before 0x40, but their lines are not shown, so 0x40 is the first byte
    // that can be reached.
    QTest::newRow("Left at the first byte stays") << 0x40 << int(Qt::Key_Left) << 0 << 0x40;
    QTest::newRow("Up keeps the column") << 0x81 << int(Qt::Key_Up) << 0 << 0x41;
    // The same column would be 0x87, past the end of the file, so the move stops at 0x82.
    QTest::newRow("Down to a shorter last line stops at its last byte") << 0x47 << int(Qt::Key_Down) << 0 << 0x82;
    QTest::newRow("Home") << 0x47 << int(Qt::Key_Home) << 0 << 0x40;
    QTest::newRow("End") << 0x47 << int(Qt::Key_End) << 0 << 0x4F;
    QTest::newRow("Ctrl+End") << 0x47 << int(Qt::Key_End) << int(Qt::ControlModifier) << 0x82;
    QTest::newRow("Page Down") << 0x41 << int(Qt::Key_PageDown) << 0 << 0x81;
    QTest::newRow("Page Up") << 0x81 << int(Qt::Key_PageUp) << 0 << 0x41;
    // Item views usually search a column for typed text. The byte 10 at 0x81 is in the same column
    // as 0x41 and starts with the digit typed, so such a search would have somewhere to go.
    QTest::newRow("typing a digit moves nothing") << 0x41 << int(Qt::Key_1) << 0 << 0x41;
}

void tst_Offsets::hexEditorMoves()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    openOffsets();
    type("beforePath", file("before", tagFile(0x83)));
    // One change in each of the two lines is what puts both in the table with a gap between them.
    type("afterPath", file("after", tagFile(0x83, {{0x45, 1}, {0x81, 0x10}})));
    QTest::mouseClick(control<QPushButton>(window, "compare"), Qt::LeftButton);
    QCOMPARE(model()->rowCount(), 3);
    // Places the current cell outright, since the comparison leaves it on a change and not on the
    // row's starting byte.
    view()->goTo(model()->cellOf(std::size_t(from)));
    QTest::keyClick(view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // When the current cell holds no byte the value is 0, which no row expects, so the test fails.
    QTEST(int(current().value_or(0)), "to");
}

void tst_Offsets::clicksPickTheCell()
{
    openOffsets();
    type("beforePath", file("before", tagFile(0x60)));
    type("afterPath", file("after", tagFile(0x60, {{0x4A, 1}})));
    QTest::mouseClick(control<QPushButton>(window, "compare"), Qt::LeftButton);
    QWidget *viewport = view()->viewport();
    // visualRect() is in the viewport's coordinates, so the click goes to the viewport and not to
    // the view.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view()->visualRect(model()->cellOf(0x42)).center());
    QCOMPARE(current(), std::optional<std::size_t>(0x42));
    // A click on a line's offsets picks its first byte.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view()->visualRect(model()->index(0, 0)).center());
    QCOMPARE(current(), std::optional<std::size_t>(0x40));
    QApplication::clipboard()->clear();
    // A double click copies as well as picks: 0x4C - 0x40 = 0x0C.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, view()->visualRect(model()->cellOf(0x4C)).center());
    QCOMPARE(QApplication::clipboard()->text(), QString("0x0C"));
}

void tst_Offsets::reports_data()
{
    // An empty result stands for input that is refused before anything is compared; one of the
    // error columns then holds the message and rows is not read. A "|" in result separates pieces
    // that must each occur in the label.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("baseError");
    QTest::addColumn<QString>("bytesError");
    QTest::addColumn<int>("rows");

    // File names: "same", "longer" and "changedLonger" are written by the
    // test, "folder" is its folder, "missing" does not exist.
    QTest::newRow("identical files") << "same" << "same" << "0x40" << "" << "The files are the same." << "" << "" << 0;
    QTest::newRow("After longer, the common part the same")
        << "same" << "longer" << "0x40" << ""
        << "No change; 16 bytes only in After, file offsets 0x60 to 0x6F" << "" << "" << 1;
    QTest::newRow("Before longer, with a change")
        << "changedLonger" << "same" << "64" << ""
        << "1 change; 16 bytes only in Before, file offsets 0x60 to 0x6F" << "" << "" << 2;
    QTest::newRow("missing file") << "missing" << "same" << "0x40" << "" << "missing|could not be read: No such file."
                                  << "" << "" << 0;
    QTest::newRow("folder") << "same" << "folder" << "0x40" << "" << "could not be read: It is a folder." << ""
                            << "" << 0;
    QTest::newRow("pattern that is not there") << "same" << "" << "0x40" << "3F 80" << "No position of 3F 80" << ""
                                               << "" << 0;
    QTest::newRow("bad base") << "same" << "longer" << "0x4G" << "" << ""
                              << "Not a number: hex after 0x, such as 0x40, or decimal." << "" << 0;
    QTest::newRow("odd number of hex digits")
        << "same" << "" << "0x40" << "001" << "" << ""
        << "An odd number of hex digits: give each byte as a pair, such as 00 01." << 0;
    QTest::newRow("no pattern and no After") << "same" << "" << "0x40" << "" << "" << ""
                                             << "Type the bytes to search for, such as 00 01, or give After." << 0;
#ifndef Q_OS_WIN
    // This path is no key of the map in reports(), so it is typed as it stands. Reading the device
    // would never reach an end.
    QTest::newRow("a device") << "/dev/zero" << "same" << "0x40" << ""
                              << "It is not a regular file, but a device or a pipe." << "" << "" << 0;
    // A pipe with no writer, which a read would wait on for ever.
    QTest::newRow("a pipe") << "pipe" << "same" << "0x40" << ""
                            << "It is not a regular file, but a device or a pipe." << "" << "" << 0;
#endif
}

void tst_Offsets::reports()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, base);
    QFETCH(QString, bytes);
    // Turns the short names of the data rows into real paths. The files are written again for each
    // row; "missing" is only named and never created.
    const QMap<QString, QString> paths{
        {"same", file("same", tagFile(0x60))},
        {"longer", file("longer", tagFile(0x70, {{0x65, 1}}))},
        {"changedLonger", file("changedLonger", tagFile(0x70, {{0x50, 1}}))},
        {"folder", QDir::toNativeSeparators(folder.path())},
        {"missing", QDir::toNativeSeparators(folder.filePath("missing"))},
        {"pipe", folder.filePath("pipe")},
    };
#ifndef Q_OS_WIN
    // The folder outlives a row and mkfifo() fails on a path that exists, so the pipe is made only
    // if it is not there yet.
    if (before == "pipe" && !QFileInfo::exists(paths["pipe"]))
        QCOMPARE(mkfifo(QFile::encodeName(paths["pipe"]).constData(), 0600), 0);
#endif
    openOffsets();
    // A comparison that found something, which bad input must not leave shown.
    type("beforePath", paths["same"]);
    type("afterPath", file("changed", tagFile(0x60, {{0x41, 1}})));
    QTest::keyClick(control<QLineEdit>(window, "afterPath"), Qt::Key_Return);
    QCOMPARE(text("result"), QString("1 change"));

    // A name that is not in the map is typed unchanged, which covers both the device path and the
    // empty After.
    type("beforePath", paths.value(before, before));
    type("afterPath", paths.value(after, after));
    type("base", base);
    type("bytes", bytes);
    QTest::mouseClick(control<QPushButton>(window, "compare"), Qt::LeftButton);
    QFETCH(QString, result);
    QFETCH(QString, baseError);
    QFETCH(QString, bytesError);
    const QStringList parts = result.split('|');
    // The two kinds of failure differ. Input that cannot be used leaves the earlier comparison, "1
    // change" and its one row, in place; a file that cannot be read replaces the result with its
    // message and leaves no rows.
    if (result.isEmpty()) {
        QCOMPARE(text("result"), QString("1 change")); // nothing compared
    } else {
        for (const QString &part : parts)
            QVERIFY2(text("result").contains(part), qPrintable(text("result")));
        // A result given whole must also end the label, so nothing may follow it, though a path
        // may stand before it.
        if (parts.size() == 1)
            QVERIFY2(text("result").endsWith(result), qPrintable(text("result")));
    }
    QCOMPARE(text("baseError"), baseError);
    QCOMPARE(text("bytesError"), bytesError);
    // What a screen reader hears: the result, or what is wrong.
    const QString told = result.isEmpty() ? baseError + bytesError : text("result");
    // No row fills both error columns, so joining them gives the one message. Only the start is
    // compared, because after a comparison the notification goes on with the current cell.
    QVERIFY2(test::notification(window).startsWith(told), qPrintable(test::notification(window)));
    if (result.isEmpty())
        QCOMPARE(model()->rowCount(), 1); // still the earlier comparison
    else
        QTEST(model()->rowCount(), "rows");
}

// Makes the application object and runs the private slots in the order declared, each with the
// rows of its _data slot if it has one. The moc file is included below because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(tst_Offsets)

#include "tst_offsets.moc"
