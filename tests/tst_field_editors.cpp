// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plugin_text.h"
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/main/main_window.h"
#include "ui/widgets/plugin_text_area.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using test::bytes;
using test::control;
using test::twips;

// Drives the plugin editor windows with simulated mouse, keyboard and clipboard input, then
// compares the bytes of the main window's plugin text, and the windows themselves, with expected
// values. The script tests go through run(), which splits each step and hands it to open(), type()
// or click(); text() then reads the result back from the live main window. Other tests check
// design geometry, tab order and accessibility against tables. The main window and the window
// registry come from the base class and are shared by the helpers. An editor has to be opened
// through its option before a step can type into it or press its buttons.
class tst_FieldEditors : public test::WindowTest {
    Q_OBJECT

private slots:

    void examplePluginThroughTheWindows();
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once per
    // row, so the column names and types added there must match the QFETCH calls here.
    void editorEdgeCases_data();
    void editorEdgeCases();
    void longPastedStringsStayWhole_data();
    void longPastedStringsStayWhole();

    void windowRuleAsTheUserSeesIt();
    void closedMainWindowIsCreatedAgainAndShown();

    void windowDesign_data();
    void windowDesign();
    void controlDesign_data();
    void controlDesign();
    void everyControlHasAnAccessibleName_data();
    void everyControlHasAnAccessibleName();
    void accessibilityTree_data();
    void accessibilityTree();

private:
    // These helpers stay outside the private slots section because Qt Test would otherwise treat
    // them as tests and try to run them.
    QWidget *open(const QString &window);
    void type(const QString &window, const char *box, const QString &text);
    void click(const QString &window, const char *button);
    void run(const QStringList &script);
    // Looks the main window up at the moment of the call instead of going through the main member,
    // so the bytes come from whichever main window is live then.
    QByteArray text() const { return bytes(windows.live<ui::MainWindow>()->pluginText()); }

};

// Opens an editor window the way the user does: a click on its option.
QWidget *tst_FieldEditors::open(const QString &window)
{
    // Clicking the option of an editor that is already open has to give back the same window;
    // windowRuleAsTheUserSeesIt() relies on this path to prove it.
    QTest::mouseClick(control<QRadioButton>(main, test::editorOptions().value(window)), Qt::LeftButton);
    QWidget *editor = test::openWindow(qPrintable(window));
    // Callers use the returned pointer without a check, so a window that fails to appear ends the
    // whole test program here with a message instead of a crash further on.
    if (!editor)
        qFatal("option did not open %s", qPrintable(window));
    return editor;
}

void tst_FieldEditors::type(const QString &window, const char *box, const QString &text)
{
    // The window is looked up by name on each call, so a script holds no pointer that could go
    // stale when an editor is closed and opened again.
    auto *edit = control<QLineEdit>(test::openWindow(qPrintable(window)), box);
    edit->setFocus();
    edit->selectAll();
    // Typing over a selection would replace it, but an empty text sends no keys at all. The
    // explicit Delete makes a step such as "float.Text1=" clear the box too.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    // Confirms that the box accepted all the characters, so a validator or length limit shows up
    // here and not as a puzzling difference in the plugin text.
    QCOMPARE(edit->text(), text);
}

void tst_FieldEditors::click(const QString &window, const char *button)
{
    // "main" is a name for scripts only and stands for the inherited main window; other names go
    // through the lookup of open windows. type() has no such case, so typing steps are for editor
    // windows.
    QWidget *host = window == "main" ? main : test::openWindow(qPrintable(window));
    QTest::mouseClick(control<QPushButton>(host, button), Qt::LeftButton);
}

// Steps: "id16" opens a window by its option, "id16.Text1=name" types into a
// box, "id16.Command1" clicks a button ("main.cmdEnd" one of the main window).
void tst_FieldEditors::run(const QStringList &script)
{
    for (const QString &step : script) {
        // Only the first dot separates window from control, so typed text may hold dots of its
        // own. A step without a dot gives -1 and is taken as a window to open.
        const qsizetype dot = step.indexOf('.');
        if (dot < 0) {
            open(step);
            continue;
        }
        const QString window = step.left(dot);
        const QString rest = step.mid(dot + 1);
        // Only the first equals sign counts, so typed text may contain more of them. For
        // "id16.Text2=0x04" the window is "id16", the rest is "Text2=0x04", the sign is at index
        // 5, and "0x04" goes into Text2. Without a sign the rest is a button name.
        const qsizetype equals = rest.indexOf('=');
        if (equals < 0)
            click(window, qPrintable(rest));
        else
            type(window, qPrintable(rest.left(equals)), rest.mid(equals + 1));
    }
}

void tst_FieldEditors::examplePluginThroughTheWindows()
{
    auto *combo = control<QComboBox>(main, "Combo1");
    combo->setFocus();
    // The count depends on the order of the chooser's list and on where its selection starts;
    // adding an entry ahead of the target means changing it.
    for (int i = 0; i < 17; ++i) // down the list to "fog "
        QTest::keyClick(combo, Qt::Key_Down);
    click("main", "cmdSUbmit");
    // The order of steps is the order of the output, since presses append. The float entry is
    // submitted between the reflexive's Command1 and Command2, which puts it inside the struct,
    // and cmdEnd comes last to write the trailer.
    run({"id16", "id16.Text1=Trailing Edge Shape", "id16.Text2=0x04", "id16.Command1",
         "id16.Text4=00", "id16.Text3=Flat", "id16.Command2", "id16.Command3",
         "bitmask", "bitmask.Text1=Flags", "bitmask.Text2=0x08", "bitmask.Command1",
         "bitmask.Text4=0", "bitmask.Text3=Visible", "bitmask.Command2", "bitmask.Command3",
         "reflexive", "reflexive.Text1=Layers", "reflexive.Text2=0x0C", "reflexive.Command1",
         "float", "float.Text1=Cell Width", "float.Text2=0x00", "float.Command1",
         "reflexive.Command2", "main.cmdEnd"});
    QCOMPARE(text(), test::examplePlugin());
}

void tst_FieldEditors::editorEdgeCases_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QByteArray>("expected");

    // The fragment starts with a line break and ends without one, so fragments can be joined
    // directly, as in speed + speed, and still begin on fresh lines.
    const QByteArray emptyFloat =
        "\r\n<value>\r\n<type>float</type>\r\n<offset></offset>\r\n<name></name>\r\n</value>";
    const QByteArray speed =
        "\r\n<value>\r\n<type>short</type>\r\n<offset>44</offset>\r\n<name>Speed</name>\r\n</value>";
    // Built by the core function from empty text, so this table checks where the trailer lands and
    // leaves its content to the core code.
    const QByteArray trailer = bytes(core::AppendPluginTrailer({}));

    // Empty boxes are not refused: the elements are written with nothing between their tags.
    QTest::newRow("float with empty boxes") << QStringList{"float", "float.Command1"} << emptyFloat;
    // A second press without retyping must produce the same fragment again, which shows that
    // submitting does not clear the boxes.
    QTest::newRow("short pressed twice keeps its boxes")
        << QStringList{"short", "short.Text1=Speed", "short.Text2=44", "short.Command1",
                       "short.Command1"}
        << speed + speed;
    // Text goes out exactly as typed: markup characters are not escaped, outer spaces are not
    // trimmed, and the offset need not be a number.
    QTest::newRow("string32 with markup, quotes and outer spaces")
        << QStringList{"frmstring", "frmstring.Text1= <a&b> \"q\" ", "frmstring.Text2=not a number",
                       "frmstring.Command1"}
        << QByteArray("\r\n<value>\r\n<type>string32</type>\r\n<offset>not a number</offset>\r\n"
                      "<name> <a&b> \"q\" </name>\r\n</value>");
    // The float boxes stay empty while the short ones are filled, so a value or type leaking from
    // one open editor to another would change the result.
    QTest::newRow("float and short open at once, each with its type")
        << QStringList{"float", "short", "short.Text1=Speed", "short.Text2=44", "float.Command1",
                       "short.Command1"}
        << emptyFloat + speed;
    // Command1 leaves the value element open, each Command2 adds one option with Text4 as its
    // value and Text3 as its name, and Command3 writes the closing tag.
    QTest::newRow("id16 with two options")
        << QStringList{"id16", "id16.Text1=Shape", "id16.Text2=0x04", "id16.Command1",
                       "id16.Text4=00", "id16.Text3=Flat", "id16.Command2", "id16.Text4=01",
                       "id16.Text3=Round", "id16.Command2", "id16.Command3"}
        << QByteArray("\r\n<value>\r\n<type>id16</type>\r\n<offset>0x04</offset>\r\n<name>Shape</name>"
                      "\r\n<option>\r\n<value>00</value>\r\n<name>Flat</name>\r\n</option>"
                      "\r\n<option>\r\n<value>01</value>\r\n<name>Round</name>\r\n</option>"
                      "\r\n</value>");
    // Closing does not depend on an earlier opening: the editor keeps no count, and two presses
    // give two closing tags.
    QTest::newRow("End id16 twice with nothing open")
        << QStringList{"id16", "id16.Command3", "id16.Command3"}
        << QByteArray("\r\n</value>\r\n</value>");
    // The bit number is written with a space on either side, so an empty box leaves two spaces
    // between the tags, while 31 in the next row gives "<bit> 31 </bit>".
    QTest::newRow("bit entry with empty boxes, before any opening")
        << QStringList{"bitmask", "bitmask.Command2"}
        << QByteArray("\r\n<bitmask>\r\n<bit>  </bit>\r\n<name></name>\r\n</bitmask>");
    QTest::newRow("bitmask32 with a bit, closed")
        << QStringList{"bitmask", "bitmask.Text1=Flags", "bitmask.Text2=8", "bitmask.Command1",
                       "bitmask.Text4=31", "bitmask.Text3=Last & <best>", "bitmask.Command2",
                       "bitmask.Command3"}
        << QByteArray("\r\n<value>\r\n<type>bitmask32</type>\r\n<offset>8</offset>\r\n<name>Flags</name>"
                      "\r\n<bitmask>\r\n<bit> 31 </bit>\r\n<name>Last & <best></name>\r\n</bitmask>"
                      "\r\n</value>");
    // Command1 writes a float value and then opens a struct of the same name, which stays open.
    // After Outer and Inner, two presses of Command2 write two identical closings, and it is their
    // position alone that closes Inner first and Outer second.
    QTest::newRow("nested reflexives closed in reverse order")
        << QStringList{"reflexive", "reflexive.Text1=Outer", "reflexive.Text2=1",
                       "reflexive.Command1", "reflexive.Text1=Inner", "reflexive.Text2=2",
                       "reflexive.Command1", "reflexive.Command2", "reflexive.Command2"}
        << QByteArray("\r\n<value>\r\n<type>float</type>\r\n<offset>1</offset>\r\n<name>Outer</name>"
                      "\r\n</value>\r\n\r\n<struct>\r\n<name>Outer</name>\r\n<size>0x0</size>"
                      "\r\n<value>\r\n<type>float</type>\r\n<offset>2</offset>\r\n<name>Inner</name>"
                      "\r\n</value>\r\n\r\n<struct>\r\n<name>Inner</name>\r\n<size>0x0</size>"
                      "\r\n\r\n</struct>\r\n\r\n</struct>");
    QTest::newRow("reflexive with empty boxes names nothing twice")
        << QStringList{"reflexive", "reflexive.Command1"}
        << QByteArray("\r\n<value>\r\n<type>float</type>\r\n<offset></offset>\r\n<name></name>"
                      "\r\n</value>\r\n\r\n<struct>\r\n<name></name>\r\n<size>0x0</size>");
    // Entries are appended at the very end even after the trailer has been written; they are not
    // moved in front of it.
    QTest::newRow("entry and closing after the trailer")
        << QStringList{"main.cmdEnd", "float", "float.Command1", "reflexive", "reflexive.Command2"}
        << trailer + emptyFloat + "\r\n\r\n</struct>";
}

void tst_FieldEditors::editorEdgeCases()
{
    QFETCH(QStringList, script);
    QFETCH(QByteArray, expected);
    run(script);
    QCOMPARE(text(), expected);
}

void tst_FieldEditors::longPastedStringsStayWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("submit");
    QTest::newRow("tag chooser") << "main" << "cmdSUbmit";
    // Sorting fixes the order of the rows whatever order the container returns its keys in.
    QStringList editors = test::editorOptions().keys();
    editors.sort();
    for (const QString &editor : editors)
        QTest::newRow(qPrintable(editor)) << editor << "Command1";
}

// A name or tag pasted from elsewhere may be longer than Qt's default limit
// of 32767 characters; every box takes it whole, and Submit writes it whole.
void tst_FieldEditors::longPastedStringsStayWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, submit);
    QWidget *host = window == "main" ? main : open(window);
    // The search is recursive, so it also finds boxes inside a frame and the inner line edit of
    // the main window's combo box.
    QList<QLineEdit *> boxes = host->findChildren<QLineEdit *>();
    QVERIFY(!boxes.isEmpty());
    // The order by object name decides which box gets which string: Text1 sorts first in an
    // editor, and the final check depends on that.
    std::sort(boxes.begin(), boxes.end(),
              [](QLineEdit *a, QLineEdit *b) { return a->objectName() < b->objectName(); });
    QStringList pasted;
    for (QLineEdit *box : boxes) {
        // The nth box gets its own letter, 'a' for the first and 'b' for the second, so a mixed-up
        // box cannot pass unnoticed. With 40000 letters and the four characters of "|end" the
        // length is 40004, and a cut at any point loses the ending.
        pasted << QString(40000, QChar(char16_t(u'a' + pasted.size()))) + QStringLiteral("|end");
        QApplication::clipboard()->setText(pasted.last());
        box->setFocus();
        box->selectAll();
        // Pasting goes through the box's own input handling, where the length limit applies, as it
        // does for a user.
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->text().size(), pasted.last().size());
    }
    click(window, qPrintable(submit));
    // The first box is the chooser's, or the editor's name box Text1.
    QVERIFY(text().contains(pasted.first().toUtf8()));
}

void tst_FieldEditors::windowRuleAsTheUserSeesIt()
{
    // Text typed by hand stays in front of what the editors append.
    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setFocus();
    QTest::keyClicks(area, "hand");
    QTest::keyClick(area, Qt::Key_Return);

    QWidget *first = open("float");
    type("float", "Text1", "kept");
    open("short");
    // The option was left for another one and is now chosen again; the pointer must be the same
    // and the count must stay at one, so no second window was made.
    QCOMPARE(open("float"), first);
    QCOMPARE(test::openWindowCount("float"), 1);
    QCOMPARE(control<QLineEdit>(first, "Text1")->text(), QString("kept"));
    // Activation arrives asynchronously from the window system. Without this wait the later check
    // of the active window could fail before the press had any part in it.
    QVERIFY(QTest::qWaitForWindowActive(first));
    click("float", "Command1");
    // The press leaves the editor in front: the open main window is written
    // into, not raised over it.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), first);
    // The Return key contributes the first "\r\n" and the fragment's own leading break the second,
    // which is why a blank line stands between "hand" and the value.
    QCOMPARE(text(), QByteArray("hand\r\n\r\n<value>\r\n<type>float</type>\r\n<offset></offset>\r\n"
                                "<name>kept</name>\r\n</value>"));
    // The press changed nothing in the editor window.
    QCOMPARE(control<QLineEdit>(first, "Text1")->text(), QString("kept"));
    QVERIFY(test::openWindow("float") && test::openWindow("short"));

    // The guarded pointer becomes null once the window is destroyed. Deletion may come only after
    // events have run, so the next check polls. From there on, first must not be used.
    QPointer<QWidget> closed = first;
    first->close();
    QTRY_VERIFY(closed.isNull());
    // Closing discards the typed text: the new window starts with empty boxes, unlike the earlier
    // return to a window that was still open. The short editor must survive the closing of its
    // neighbour.
    QWidget *again = open("float");
    QCOMPARE(control<QLineEdit>(again, "Text1")->text(), QString());
    QCOMPARE(control<QLineEdit>(again, "Text2")->text(), QString());
    QVERIFY(test::openWindow("short"));
}

// An editor used after the user closed the main window brings a new main
// window into view holding the appended fragment; the program still ends
// when the last visible window closes.
void tst_FieldEditors::closedMainWindowIsCreatedAgainAndShown()
{
    QWidget *editor = open("id16");
    type("id16", "Text4", "7");
    // Waiting for the old window to be destroyed makes sure that the press below finds no main
    // window to reuse. The main member must not be used after this point.
    QPointer<ui::MainWindow> oldMain = main;
    main->close();
    QTRY_VERIFY(oldMain.isNull());

    click("id16", "Command2");
    ui::MainWindow *newMain = windows.live<ui::MainWindow>();
    QVERIFY(newMain);
    QVERIFY(newMain->isVisible());
    // The whole text is just this option, so the new window starts empty and takes over nothing
    // from the closed one.
    QCOMPARE(bytes(newMain->pluginText()),
             QByteArray("\r\n<option>\r\n<value>7</value>\r\n<name></name>\r\n</option>"));

    // The flag is set only if the event loop is still running 100 ms after it started, when the
    // editor has already been closed. Had closing the editor ended the program, exec() would
    // return 0 as well, and only this flag would tell the two cases apart.
    bool runningAfterEditorClosed = false;
    QTimer::singleShot(0, editor, [editor] { editor->close(); });
    // Capturing by reference is sound here because exec() below keeps this function, and with it
    // the flag and the pointer, alive while the timer can fire.
    QTimer::singleShot(100, newMain, [&] {
        runningAfterEditorClosed = true;
        newMain->close();
    });
    // If closing the last window does not end the loop, this timer leaves it after ten seconds
    // with code 2, so the comparison with 0 fails instead of the test hanging.
    QTimer safety;
    connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    safety.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(runningAfterEditorClosed);
}

void tst_FieldEditors::windowDesign_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QRect>("clientOnScreen");
    QTest::addColumn<QStringList>("tabOrder");

    // The simple tab order fits the three windows with two boxes and one button. The rows below
    // spell out their own, since id16 visits Text4 before Text3 and bitmask the other way round.
    const QStringList simple = {"Text1", "Text2", "Command1"};
    QTest::newRow("float") << "float" << "Tagwright - Float" << twips(4770, 3900, 3180, 2205) << simple;
    QTest::newRow("short") << "short" << "Tagwright - Short" << twips(4770, 3900, 3135, 2085) << simple;
    QTest::newRow("frmstring") << "frmstring" << "Tagwright - string32"
                               << twips(4770, 3900, 3180, 2055) << simple;
    QTest::newRow("id16") << "id16" << "Tagwright - id16" << twips(4770, 3900, 3105, 4350)
                          << QStringList{"Text1", "Text2", "Command1", "Command3", "Command2",
                                         "Text4", "Text3"};
    QTest::newRow("bitmask") << "bitmask" << "Tagwright - Bitmask32" << twips(4590, 3900, 3360, 4335)
                             << QStringList{"Text1", "Text2", "Command1", "Text3", "Text4",
                                            "Command2", "Command3"};
    QTest::newRow("reflexive") << "reflexive" << "Tagwright - reflexive"
                               << twips(4770, 3720, 3075, 3345)
                               << QStringList{"Text1", "Text2", "Command1", "Command2"};
}

void tst_FieldEditors::windowDesign()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QRect, clientOnScreen);
    QFETCH(QStringList, tabOrder);

    QWidget *editor = open(window);
    QCOMPARE(editor->windowTitle(), title);
    // geometry() leaves out the window frame, so the expected rectangle describes the client area
    // in screen coordinates.
    QCOMPARE(editor->geometry(), clientOnScreen);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(editor->minimumSize(), editor->maximumSize());
    QVERIFY2(test::frameFault(editor).isEmpty(), qPrintable(test::frameFault(editor)));

    QStringList order;
    // The focus chain is a ring. Starting at Text1 makes the collected order begin there, and
    // testing after the body lets Text1 itself be recorded before the walk ends on coming back to
    // it.
    QWidget *first = control(editor, "Text1");
    QWidget *widget = first;
    do {
        // The chain also holds widgets that Tab skips, such as labels, and the window itself; both
        // are left out of the comparison.
        if (widget->focusPolicy() & Qt::TabFocus && widget != editor)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(order, tabOrder);
    // In a QDialog, Enter can press a default or auto-default button. With both switched off,
    // Enter in a box does not submit the entry that way.
    for (QPushButton *button : editor->findChildren<QPushButton *>())
        QVERIFY(!button->isDefault() && !button->autoDefault());
}

void tst_FieldEditors::controlDesign_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // relative to the window or to its frame
    QTest::addColumn<QString>("caption");

    // The caption defaults to an empty string for the text boxes, which controlDesign() expects to
    // be empty when the window opens.
    auto row = [](const char *window, const char *name, QRect geometry, const char *caption = "") {
        QTest::addRow("%s %s", window, name) << window << name << geometry << caption;
    };
    row("float", "Label1", twips(240, 240, 1215, 255), "Name:");
    row("float", "Text1", twips(240, 480, 2775, 285));
    row("float", "Label2", twips(240, 960, 1215, 255), "Offset:");
    row("float", "Text2", twips(240, 1200, 2775, 285));
    row("float", "Command1", twips(960, 1680, 1095, 375), "Submit");
    // These two windows share one control layout although windowDesign_data() gives them different
    // client sizes.
    for (const char *window : {"short", "frmstring"}) {
        row(window, "Label1", twips(240, 120, 1215, 255), "Name:");
        row(window, "Text1", twips(240, 360, 2775, 285));
        row(window, "Label2", twips(240, 840, 1215, 255), "Offset:");
        row(window, "Text2", twips(240, 1080, 2775, 285));
        row(window, "Command1", twips(960, 1560, 1095, 375), "Submit");
    }
    row("id16", "Label1", twips(120, 120, 1215, 255), "Name:");
    row("id16", "Text1", twips(120, 360, 2775, 285));
    row("id16", "Label2", twips(120, 840, 1215, 255), "Offset:");
    row("id16", "Text2", twips(120, 1080, 2775, 285));
    row("id16", "Command1", twips(960, 1560, 1095, 495), "Submit");
    row("id16", "Frame1", twips(120, 2280, 2775, 2055), "Options");
    row("id16", "Label3", twips(240, 240, 1335, 255), "Value:");
    row("id16", "Text4", twips(240, 480, 2415, 285));
    row("id16", "Label6", twips(240, 840, 855, 255), "Name:");
    row("id16", "Command2", twips(240, 1440, 975, 495), "Submit");
    row("id16", "Command3", twips(1680, 1440, 975, 495), "End id16");
    // The window's own, drawn above the frame, below the frame's "Name:" caption.
    row("id16", "Text3", twips(360, 3360, 2415, 285));
    row("bitmask", "Label1", twips(240, 120, 1215, 255), "Name:");
    row("bitmask", "Text1", twips(240, 360, 2775, 285));
    row("bitmask", "Label2", twips(240, 840, 1215, 255), "Offset:");
    row("bitmask", "Text2", twips(240, 1080, 2775, 285));
    row("bitmask", "Command1", twips(1080, 1560, 1095, 375), "Submit");
    row("bitmask", "Frame1", twips(240, 1920, 2775, 2055), "Bits");
    row("bitmask", "Label3", twips(240, 240, 1335, 255), "Bit:");
    row("bitmask", "Text4", twips(240, 480, 2415, 285));
    row("bitmask", "Label6", twips(240, 840, 855, 255), "Name:");
    row("bitmask", "Command2", twips(240, 1440, 975, 495), "Submit");
    row("bitmask", "Command3", twips(1680, 1440, 975, 495), "End Bitmask32");
    // The same place as in id16: with the frame at 240, 1920, the box lies at 240, 1080 measured
    // from the frame.
    row("bitmask", "Text3", twips(480, 3000, 2415, 285));
    row("reflexive", "Label1", twips(120, 120, 1215, 255), "Name:");
    row("reflexive", "Text1", twips(120, 360, 2775, 285));
    row("reflexive", "Label2", twips(120, 840, 1215, 255), "Offset:");
    row("reflexive", "Text2", twips(120, 1080, 2775, 285));
    row("reflexive", "Command1", twips(240, 1560, 1095, 495), "Submit");
    row("reflexive", "Command2", twips(1800, 1560, 1095, 495), "End Reflexive");
    // The text is compared character by character, spelling and double spaces included, so it has
    // to change together with the window's own caption.
    row("reflexive", "Label3", twips(120, 2160, 2895, 1215),
        "Note: After clicking submit continue on with the reflexive by selecting either 'short', "
        "'float', 'bitmask 32', 'id16', ect.  Too end the reflexive you MUST return to this "
        "window and hit end relfexive.");
}

void tst_FieldEditors::controlDesign()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    QWidget *editor = open(window);
    QWidget *widget = control(editor, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());

    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), caption);
        QVERIFY(label->wordWrap());
        // Fonts set by a style or style sheet are settled only when a widget is polished, so this
        // has to come before the font is read.
        label->ensurePolished();
        // Label3 is the long note only in the reflexive window; in id16 and bitmask the same name
        // belongs to a short caption, hence the test on both names.
        const bool noteLabel = window == "reflexive" && name == "Label3";
        QCOMPARE(label->font().family(), noteLabel ? QApplication::font().family()
                                                   : QString("MS Sans Serif"));
        if (noteLabel)
            QCOMPARE(label->font().pointSizeF(), QApplication::font().pointSizeF());
        else
            QCOMPARE(test::drawnPixelSize(label), test::designPixelSize(9.75));
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), caption);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(edit->text(), QString());
        // childAt() returns the topmost child at that point, so this fails if a frame or label
        // covers the box and would catch the clicks.
        QCOMPARE(edit->parentWidget()->childAt(edit->geometry().center()), edit);
        // The value box belongs to the frame; the name box to the window,
        // drawn above the frame where the frame's "Name:" caption stands.
        if (name == "Text4")
            QCOMPARE(edit->parentWidget()->objectName(), QString("Frame1"));
        if (name == "Text3") {
            QCOMPARE(edit->parentWidget(), editor);
            QWidget *frame = control(editor, "Frame1");
            QVERIFY(frame->geometry().contains(edit->geometry()));
            // Qt paints later siblings over earlier ones, so Text3 must come after Frame1 in the
            // window's child list or the frame would hide it.
            QVERIFY(editor->children().indexOf(edit) > editor->children().indexOf(frame));
        }
    } else {
        // Only frames reach this branch. Their caption is read by property name, which avoids a
        // cast to the group box type.
        QCOMPARE(widget->property("title").toString(), caption);
    }
}

void tst_FieldEditors::everyControlHasAnAccessibleName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("boxNames"); // "control=name" where the caption is not enough

    QTest::newRow("main") << "frmMain" << QStringList{"txtWordProc=Plugin text", "Combo1=Tag"};
    for (const char *window : {"float", "short", "frmstring", "reflexive"})
        QTest::newRow(window) << window << QStringList{"Text1=Name", "Text2=Offset"};
    // Both submit buttons in this window show the same caption, so Command2 needs a longer
    // accessible name to be told apart by ear.
    QTest::newRow("id16") << "id16"
                          << QStringList{"Text1=Name", "Text2=Offset", "Text4=Option value",
                                         "Text3=Option name", "Command1=Submit",
                                         "Command2=Submit option"};
    QTest::newRow("bitmask") << "bitmask"
                             << QStringList{"Text1=Name", "Text2=Offset", "Text4=Bit",
                                            "Text3=Bit name", "Command1=Submit",
                                            "Command2=Submit bit"};
}

void tst_FieldEditors::everyControlHasAnAccessibleName()
{
    QFETCH(QString, window);
    QFETCH(QStringList, boxNames);

    QWidget *host = window == "frmMain" ? main : open(window);
    for (const QString &pair : boxNames) {
        // The part before the first equals sign is the object name, and all that follows it is the
        // expected accessible name.
        QWidget *box = control(host, qPrintable(pair.section('=', 0, 0)));
        // The chooser too: its name, not the text typed into it.
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
                 pair.section('=', 1));
    }
    // Buttons, options, labels and frames are named by their captions, or
    // by names that hold them.
    for (QWidget *widget : host->findChildren<QWidget *>()) {
        const bool isControl = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLabel *>(widget)
            || qobject_cast<QGroupBox *>(widget) || qobject_cast<QLineEdit *>(widget);
        if (!isControl || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
            continue; // Qt's own inner widgets
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                 qPrintable(widget->objectName()));
        // A speech-input user says what the button shows to press it.
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            QVERIFY2(accessible->text(QAccessible::Name).contains(button->text()),
                     qPrintable(widget->objectName() + ": " + accessible->text(QAccessible::Name)));
    }
}

void tst_FieldEditors::accessibilityTree_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");

    QTest::newRow("main") << "frmMain" << int(QAccessible::Window);
    for (const char *window : {"float", "short", "frmstring", "id16", "bitmask", "reflexive"})
        QTest::newRow(window) << window << int(QAccessible::Dialog);
    QTest::newRow("tut") << "tut" << int(QAccessible::Dialog);
    QTest::newRow("about") << "about" << int(QAccessible::Dialog);
}

// Each window is announced as a window under its title; the ruled lines,
// which only decorate, are not in the tree; every box sits in its frame.
void tst_FieldEditors::accessibilityTree()
{
    QFETCH(QString, window);
    QFETCH(int, role);

    // Windows are reached in different ways: the main window already exists, tut opens through a
    // radio button, about through a menu action, and the editors through open(). After the tut and
    // about triggers the window still has to be looked up.
    QWidget *host = main;
    if (window == "tut")
        QTest::mouseClick(control<QRadioButton>(main, "opt7"), Qt::LeftButton);
    else if (window == "about")
        main->findChild<QAction *>("mnuHelpA")->trigger();
    if (window != "frmMain")
        host = test::editorOptions().contains(window) ? open(window) : test::openWindow(qPrintable(window));
    QVERIFY(host);

    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(host);
    QCOMPARE(int(root->role()), role);
    QCOMPARE(root->text(QAccessible::Name), host->windowTitle());

    QList<QObject *> inTree;
    // A std::function is used because the lambda calls itself. It goes through the tree depth
    // first and records each node's object in inTree for the checks below.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY(child);
            // Parent and index are checked only between two widgets, as children that are not
            // widgets may be modelled differently by Qt.
            if (child->object()->isWidgetType() && node->object()->isWidgetType()) {
                QCOMPARE(child->parent()->object(), node->object());
                QCOMPARE(node->indexOfChild(child), i);
            }
            inTree << child->object();
            walk(child);
        }
    };
    walk(root);

    // QLabel and Qt's scrolling text widgets derive from QFrame, so this loop covers them as well:
    // visible ones must be in the tree, and horizontal or vertical lines must not.
    for (auto *frame : host->findChildren<QFrame *>()) {
        const bool ruled = frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine;
        if (!frame->objectName().startsWith("qt_") && frame->isVisible())
            QCOMPARE(inTree.contains(frame), !ruled);
    }
    // Pinning the number of ruled lines keeps the loop above from passing simply because no lines
    // were found.
    if (window == "frmMain")
        QCOMPARE(host->findChildren<QFrame *>(QRegularExpression("^Line\\d$")).size(), 3);
    // The option or bit value box is heard inside its frame; the name box,
    // the window's own control drawn over the frame, is told apart by its name.
    if (auto *edit = host->findChild<QLineEdit *>("Text4")) {
        QAccessibleInterface *parent = QAccessible::queryAccessibleInterface(edit)->parent();
        QCOMPARE(parent->object()->objectName(), QString("Frame1"));
    }
}

// Creates the application object and runs the slots. The moc include after it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_FieldEditors)
#include "tst_field_editors.moc"
