// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a keyboard user expects, and what a screen reader is told of a
// press, on the real windows.
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/main/main_window.h"

#include <QAccessible>
#include <QComboBox>
#include <QFocusFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <Qsci/qsciscintilla.h>

using test::control;

namespace {

// What the window last showed assistive technology as a notification:
// the name of its shown notification, if it has one.
QString notification(const QWidget *window)
{
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(child);
        if (child->isVisible() && shown && shown->role() == QAccessible::Notification)
            return shown->text(QAccessible::Name);
    }
    return {};
}

} // namespace

class tst_KeyboardAndSpeech : public test::WindowTest {
    Q_OBJECT

private slots:

    void enterPressesTheFocusedButtonAndThePressIsHeard_data();
    void enterPressesTheFocusedButtonAndThePressIsHeard();
    void enterPressesOnItsRelease_data();
    void enterPressesOnItsRelease();
    void enterClosesAMessageOnItsRelease();
    void f10OpensTheMenu();
    void altWithAnUnboundKeyTypesNothing_data();
    void altWithAnUnboundKeyTypesNothing();
    void pluginTextShowsAFocusRing();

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

    const int enter = Qt::Key_Return, keypad = Qt::Key_Enter;
    QTest::newRow("Submit, Enter") << "main" << "cmdSUbmit" << enter
                                   << "New plugin text, 5 lines: <plugin>";
    QTest::newRow("End Plugin, keypad Enter") << "main" << "cmdEnd" << keypad
                                              << "Appended 11 lines: <value>";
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

    auto *pressed = control<QPushButton>(this->window(window), qPrintable(button));
    int clicks = 0;
    connect(pressed, &QPushButton::clicked, this, [&clicks] { ++clicks; });
    pressed->setFocus();
    QVERIFY(pressed->hasFocus());
    QTest::keyClick(pressed, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicks, 1);
    QCOMPARE(notification(pressed->window()), heard);
    QVERIFY(pressed->hasFocus());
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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

void tst_KeyboardAndSpeech::altWithAnUnboundKeyTypesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");

    QTest::newRow("plugin text") << "main" << "txtWordProc";
    QTest::newRow("tag chooser") << "main" << "Combo1";
    QTest::newRow("id16 name box") << "id16" << "Text1";
}

void tst_KeyboardAndSpeech::altWithAnUnboundKeyTypesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, box);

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
    QTest::keyClick(typed, 'm', Qt::AltModifier);
    QCOMPARE(textOf(), before);
    QTest::keyClick(typed, 'm'); // the same key without Alt types
    QCOMPARE(textOf().size(), before.size() + 1);
}

void tst_KeyboardAndSpeech::pluginTextShowsAFocusRing()
{
    QWidget *text = control(main, "txtWordProc");
    const auto shownRing = [text]() -> QFocusFrame * {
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
    control(main, "cmdNew")->setFocus();
    QTRY_VERIFY(!shownRing());
}

QTEST_MAIN(tst_KeyboardAndSpeech)
#include "tst_keyboard_and_speech.moc"
