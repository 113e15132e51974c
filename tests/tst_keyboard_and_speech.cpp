// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a keyboard user expects, and what a screen reader is told of a
// press, on the real windows.
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/main/main_window.h"

#include <QAccessible>
#include <QComboBox>
#include <QFocusFrame>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <Qsci/qsciscintilla.h>

using test::control;

using test::notification;

class tst_KeyboardAndSpeech : public test::WindowTest {
    Q_OBJECT

private slots:

    void enterPressesTheFocusedButtonAndThePressIsHeard_data();
    void enterPressesTheFocusedButtonAndThePressIsHeard();
    void arrowsMoveAmongTheOptionsWithoutOpening_data();
    void arrowsMoveAmongTheOptionsWithoutOpening();
    void enterPressesOnItsRelease_data();
    void enterPressesOnItsRelease();
    void enterClosesAMessageOnItsRelease();
    void f10OpensTheMenu();
    void altWithAnUnboundKeyTypesNothing_data();
    void altWithAnUnboundKeyTypesNothing();
    void pluginTextShowsAFocusRing();
    void textBoxesReadWhole_data();
    void textBoxesReadWhole();
    void buttonsShowTheFocusInside_data();
    void buttonsShowTheFocusInside();

private:
    QWidget *window(const QString &name);
};

// The main window, or an editor opened by a click on its option; active.
QWidget *tst_KeyboardAndSpeech::window(const QString &name)
{
    if (name == "main")
        return main;
    QTest::mouseClick(control<QRadioButton>(main, test::editorOptions().value(name)), Qt::LeftButton);
    QWidget *editor = test::openWindow(qPrintable(name));
    // Callers use the result at once, and QVERIFY cannot stand in a function that returns a value,
    // so a window that fails to open ends the whole run here.
    if (!editor || !QTest::qWaitForWindowActive(editor))
        qFatal("option did not open %s", qPrintable(name));
    return editor;
}

void tst_KeyboardAndSpeech::enterPressesTheFocusedButtonAndThePressIsHeard_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("heard");

    // Qt tells the two Enter keys apart: Key_Return is the one on the main block, Key_Enter the
    // one on the keypad.
    const int enter = Qt::Key_Return, keypad = Qt::Key_Enter;
    // The five lines are those of the plugin header: plugin, tag, struct, name and size. The
    // notification gives the count and the first line of the fragment.
    QTest::newRow("Submit, Enter") << "main" << "cmdSUbmit" << enter
                                   << "New plugin text, 5 lines: <plugin>";
    QTest::newRow("End Plugin, keypad Enter") << "main" << "cmdEnd" << keypad
                                              << "Appended 11 lines: <value>";
    // A cleared text has no lines to count, so the title the window goes back to is told instead.
    QTest::newRow("Clear XML File, Enter") << "main" << "cmdNew" << enter
                                           << "Plugin text cleared. Tagwright - Untitled";
    QTest::newRow("float Submit, keypad Enter") << "float" << "Command1" << keypad
                                                << "Appended 5 lines: <value>";
    QTest::newRow("id16 option Submit, Enter") << "id16" << "Command2" << enter
                                               << "Appended 4 lines: <option>";
    QTest::newRow("End Bitmask32, Enter") << "bitmask" << "Command3" << enter
                                          << "Appended 1 line: </value>";
    QTest::newRow("End Reflexive, keypad Enter") << "reflexive" << "Command2" << keypad
                                                 << "Appended 2 lines: </struct>";
}

// The press does what a click does, once, leaves the focus on the button,
// and is told to a screen reader as a notification of its window.
void tst_KeyboardAndSpeech::enterPressesTheFocusedButtonAndThePressIsHeard()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, heard);

    // The fetched name hides the member function of the same name, hence the this-> in front of
    // the call.
    auto *pressed = control<QPushButton>(this->window(window), qPrintable(button));
    int clicks = 0;
    // Counting the signal shows a key press that is handled twice, which the final text alone
    // might not.
    connect(pressed, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    pressed->setFocus();
    QVERIFY(pressed->hasFocus());
    QTest::keyClick(pressed, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicks, 1);
    // The notification is looked for in the button's own window: an editor's press is told there,
    // not in the main window.
    QCOMPARE(notification(pressed->window()), heard);
    QVERIFY(pressed->hasFocus());
}

void tst_KeyboardAndSpeech::arrowsMoveAmongTheOptionsWithoutOpening_data()
{
    QTest::addColumn<QString>("selected"); // the option clicked first, if any
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("arrows");
    QTest::addColumn<QString>("reached");
    QTest::addColumn<int>("then");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("opened"); // by the last key, if any

    const int up = Qt::Key_Up, down = Qt::Key_Down, left = Qt::Key_Left, right = Qt::Key_Right;
    QTest::newRow("Up from reflexive to float, then Space")
        << "Option5" << "Option5" << QList<int>{up, up, up, up, up} << "Option1" << int(Qt::Key_Space)
        << "Option1" << "float";
    QTest::newRow("Down from float to id16, then Enter")
        << "Option1" << "Option1" << QList<int>{down, down} << "Option3" << int(Qt::Key_Return) << "Option3"
        << "id16";
    QTest::newRow("Down round from reflexive to float, then keypad Enter")
        << "" << "Option5" << QList<int>{down} << "Option1" << int(Qt::Key_Enter) << "Option1" << "float";
    QTest::newRow("Right from string32, then Tab leaves the group")
        << "Option2" << "Option6" << QList<int>{right} << "Option5" << int(Qt::Key_Tab) << "opt7" << "";
    QTest::newRow("Left round from float, then Shift+Tab leaves the group")
        << "" << "Option1" << QList<int>{left} << "Option5" << int(Qt::Key_Backtab) << "cmdSUbmit" << "";
}

// The arrows move the focus among the six field options and open nothing
// on the way, whichever is selected; Space and Enter open the option reached,
// as a click does, and Tab leaves the group from wherever the focus is in it.
void tst_KeyboardAndSpeech::arrowsMoveAmongTheOptionsWithoutOpening()
{
    QFETCH(QString, selected);
    QFETCH(QString, start);
    QFETCH(QList<int>, arrows);
    QFETCH(QString, reached);
    QFETCH(int, then);
    QFETCH(QString, focusAfter);
    QFETCH(QString, opened);

    const auto openEditors = [] {
        QStringList open;
        for (auto [window, option] : test::editorOptions().asKeyValueRange())
            if (test::openWindow(qPrintable(window)))
                open << option;
        open.sort();
        return open;
    };
    if (!selected.isEmpty()) {
        QTest::mouseClick(control<QRadioButton>(main, qPrintable(selected)), Qt::LeftButton);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
    }
    const QStringList openBefore = openEditors();
    control(main, qPrintable(start))->setFocus();
    for (const int arrow : arrows)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(arrow));
    QCOMPARE(QApplication::focusWidget(), control(main, qPrintable(reached)));
    QCOMPARE(openEditors(), openBefore);
    for (auto *option : control(main, "Frame1")->findChildren<QRadioButton *>())
        QCOMPARE(option->isChecked(), option->objectName() == selected);

    const Qt::KeyboardModifiers modifiers = then == Qt::Key_Enter     ? Qt::KeypadModifier
                                            : then == Qt::Key_Backtab ? Qt::ShiftModifier
                                                                      : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(then), modifiers);
    if (opened.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), control(main, qPrintable(focusAfter)));
        QCOMPARE(openEditors(), openBefore);
    } else {
        QVERIFY(test::openWindow(qPrintable(opened)));
        QVERIFY(control<QRadioButton>(main, qPrintable(focusAfter))->isChecked());
    }
}

void tst_KeyboardAndSpeech::enterPressesOnItsRelease_data()
{
    // Each event: 'p' a press, 'r' a release; capitals are marked repeats.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("clicks");

    QTest::newRow("a press alone") << "p" << 0;
    QTest::newRow("a press and its release") << "pr" << 1;
    QTest::newRow("held: repeats, one release") << "pRPRPRPr" << 1;
    // On Windows, Qt takes a press for a repeat when the release of the one
    // before reached no window of the program.
    QTest::newRow("a press taken for a repeat") << "RPr" << 1;
    QTest::newRow("a release with no press") << "r" << 0;
}

// Enter presses the focused button once for each press, when the key goes
// up, however long it is held.
void tst_KeyboardAndSpeech::enterPressesOnItsRelease()
{
    QFETCH(QString, events);
    QFETCH(int, clicks);
    auto *submit = control<QPushButton>(main, "cmdSUbmit");
    int clicked = 0;
    connect(submit, &QPushButton::clicked, this, [&clicked] { ++clicked; });
    submit->setFocus();
    for (const QChar event : events) {
        QKeyEvent key(event.toLower() == u'p' ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Return,
                      Qt::NoModifier, QStringLiteral("\r"), event.isUpper());
        QApplication::sendEvent(submit, &key);
    }
    QCOMPARE(clicked, clicks);
}

// A message closed with Enter takes the key's release as well: none is left
// for the window below, which takes the next press as a press.
void tst_KeyboardAndSpeech::enterClosesAMessageOnItsRelease()
{
    bool openAfterPress = false;
    bool closedByRelease = false;
    test::whenShown<QMessageBox>([&](QMessageBox *box) {
        QWidget *ok = box->focusWidget();
        QVERIFY(ok);
        QTest::keyPress(ok, Qt::Key_Return);
        openAfterPress = box->isVisible();
        QTest::keyRelease(ok, Qt::Key_Return);
        closedByRelease = !box->isVisible();
        if (box->isVisible())
            box->reject();
    });
    QTest::mouseClick(control<QPushButton>(main, "Command3"), Qt::LeftButton); // Launch Hex: not there
    QVERIFY(openAfterPress);
    QVERIFY(closedByRelease);
}

void tst_KeyboardAndSpeech::f10OpensTheMenu()
{
    auto *menu = control<QMenu>(main, "mnu");
    QVERIFY(!menu->isVisible());
    // The key goes to whatever has the focus, so F10 has to work from inside a control and not
    // just from the menu bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

void tst_KeyboardAndSpeech::altWithAnUnboundKeyTypesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("plugin text") << "main" << "txtWordProc" << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("tag chooser") << "main" << "Combo1" << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("id16 name box") << "id16" << "Text1" << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("plugin text, Alt+Shift") << "main" << "txtWordProc" << (Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("id16 name box, Alt+Shift") << "id16" << "Text1" << (Qt::AltModifier | Qt::ShiftModifier);
}

void tst_KeyboardAndSpeech::altWithAnUnboundKeyTypesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    QWidget *host = this->window(window);
    QWidget *typed = control(host, qPrintable(box));
    if (auto *combo = qobject_cast<QComboBox *>(typed))
        typed = combo->lineEdit();
    const auto textOf = [typed] {
        if (auto *edit = qobject_cast<QLineEdit *>(typed))
            return edit->text();
        return static_cast<QsciScintilla *>(typed)->text();
    };
    typed->setFocus();
    const QString before = textOf();
    const char key = modifiers & Qt::ShiftModifier ? 'M' : 'm';
    QTest::keyClick(typed, key, modifiers);
    QCOMPARE(textOf(), before);
    QTest::keyClick(typed, key, modifiers & ~Qt::AltModifier); // the same key without Alt types
    QCOMPARE(textOf().size(), before.size() + 1);
}

void tst_KeyboardAndSpeech::pluginTextShowsAFocusRing()
{
    QWidget *text = control(main, "txtWordProc");
    const auto shownRing = [text]() -> QFocusFrame * {
        // A ring counts when it is visible, encloses the text area and is larger than it, so that
        // some of it shows around the edge. A ring around another control does not match.
        for (auto *ring : text->parentWidget()->findChildren<QFocusFrame *>())
            if (ring->isVisible() && ring->geometry().contains(text->geometry())
                && ring->geometry() != text->geometry())
                return ring;
        return nullptr;
    };
    QVERIFY(!shownRing()); // the chooser has the focus at start
    text->setFocus();
    QTRY_VERIFY(shownRing());
    QVERIFY(!shownRing()->grab().toImage().isNull());
    // Moving the focus to a button must take the ring off the text area again.
    control(main, "cmdNew")->setFocus();
    QTRY_VERIFY(!shownRing());
}

void tst_KeyboardAndSpeech::buttonsShowTheFocusInside_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before"); // in the tab order

    QTest::newRow("Launch Geurilla, between two buttons") << "main" << "cmd3" << "cmd2";
    QTest::newRow("Launch ORX, between two buttons") << "main" << "Command1" << "cmd3";
    QTest::newRow("End Reflexive") << "reflexive" << "Command2" << "Command1";
}

// A button reached by the keyboard shows a ring in the highlight colour, as
// wide as the text area's, on all four sides, inside its edge where the
// buttons beside it do not cover it; without the focus, none.
void tst_KeyboardAndSpeech::buttonsShowTheFocusInside()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, before);

    QWidget *text = control(main, "txtWordProc");
    text->setFocus();
    QFocusFrame *textRing = nullptr;
    QTRY_VERIFY((textRing = text->parentWidget()->findChild<QFocusFrame *>()) && textRing->isVisible());
    const int width = (textRing->width() - text->width()) / 2;
    QVERIFY(width >= 2);

    QWidget *host = this->window(window);
    auto *focused = control<QPushButton>(host, qPrintable(button));
    const QColor highlight = focused->palette().color(QPalette::Active, QPalette::Highlight);
    // Whether the band of the ring, inside the button's edge, is all highlight
    // on every side, as the window shows it.
    const auto ringShown = [&] {
        const QImage shown = host->grab().toImage();
        const QRect edge(focused->mapTo(host, QPoint(0, 0)), focused->size());
        const QRect band = edge.adjusted(1, 1, -1, -1);
        for (int d = 0; d < width; ++d)
            for (int x = band.left() + width; x <= band.right() - width; ++x)
                for (int y : {band.top() + d, band.bottom() - d})
                    if (shown.pixelColor(x, y) != highlight)
                        return false;
        for (int d = 0; d < width; ++d)
            for (int y = band.top() + width; y <= band.bottom() - width; ++y)
                for (int x : {band.left() + d, band.right() - d})
                    if (shown.pixelColor(x, y) != highlight)
                        return false;
        return true;
    };
    control(host, qPrintable(before))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(focused->hasFocus());
    QVERIFY(ringShown());
    QTest::keyClick(focused, Qt::Key_Tab);
    QVERIFY(!focused->hasFocus());
    QVERIFY(!ringShown());
}

void tst_KeyboardAndSpeech::textBoxesReadWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");

    QTest::newRow("id16 name box") << "id16" << "Text1";
    QTest::newRow("tag chooser") << "main" << "Combo1";
}

// A text box's selection, and each of its characters, lie in a run of text
// attributes that holds them: a screen reader that reads a selection run by
// run (Orca) heard "fog.xml" selected as "fog.xm".
void tst_KeyboardAndSpeech::textBoxesReadWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, box);

    QWidget *host = this->window(window);
    QWidget *control = test::control(host, qPrintable(box));
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        edit = combo->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    edit->setText("fog.xml");
    edit->selectAll();

    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(shown && shown->textInterface());
    QAccessibleTextInterface *text = shown->textInterface();
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(text->text(start, end), QString("fog.xml"));
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        int runStart = -1, runEnd = -1;
        text->attributes(offset, &runStart, &runEnd);
        QVERIFY2(runStart <= offset && offset < runEnd,
                 qPrintable(QString("offset %1 in the run %2-%3").arg(offset).arg(runStart).arg(runEnd)));
    }
    QCOMPARE(shown->text(QAccessible::Value), QString("fog.xml"));
    QVERIFY(shown->state().editable && shown->state().selectableText);
    QVERIFY(text->characterRect(0).isValid());
}

QTEST_MAIN(tst_KeyboardAndSpeech)
#include "tst_keyboard_and_speech.moc"
