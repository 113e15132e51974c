// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plugin_text.h"
#include "platform/screen_area.h"
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/application/window_rule.h"
#include "ui/main/main_window.h"
#include "ui/widgets/long_lines.h"
#include "ui/widgets/plugin_text_area.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <utility>

using test::bytes;
using test::control;
using test::twips;

namespace {

// Drives the program's main window through simulated keys and clicks and checks what a user or a
// screen reader would find: captions and places, drawn edges, tab order, the plugin text after
// each press, and how windows open, close and keep to the screen. The main window is reached
// through the base fixture, and controls are looked up by object name. Many tests take their rows
// from a function of the same name ending in _data. Expected plugin texts are either spelled out
// or built with the core text functions. Text is compared as bytes, so CR LF pairs and NUL
// characters count.
const QStringList tagCodes = {
    "actr", "actv", "ant!", "antr", "bipd", "bitm", "coll", "colo", "cont", "ctrl", "deca",
    "DeLa", "devc", "dobc", "effe", "eqip", "fog ", "font", "foot", "grab", "glw!", "grhi",
    "hmt ", "hud#", "hudg", "jpt!", "lens", "lifi", "ligh", "lsnd", "mach", "matg", "metr",
    "mgs2", "mod2", "part", "pctl", "phys", "pphy", "proj", "rain", "sbsp", "scen", "scex",
    "schi", "scnr", "senv", "sgla", "sky ", "smet", "snd!", "smde", "soso", "Soul", "spla",
    "ssce", "str#", "tagc", "trak", "udlg", "unhi", "ustr", "vehi", "weap", "wind", "wphi"};

// A window with one box, standing in for any window of the program.
class StandIn : public QWidget {
public:
    // The window is given a size but no place. The object name is what the tests pass to
    // openWindowCount, so the two strings must stay equal.
    StandIn()
    {
        setObjectName("standIn");
        resize(200, 100);
        box = new QLineEdit(this);
    }
    // Public so that a test can type into it: text still there after a second show proves that the
    // same window came back. It belongs to the window as its Qt parent and dies with it.
    QLineEdit *box;
};

} // namespace

// Qt Test finds the tests by their declaration as private slots, and it pairs a slot with the one
// called the same plus _data. Renaming one of a pair without the other leaves the test without its
// rows, and its QFETCH calls then fail.
class tst_MainWindow : public test::WindowTest {
    Q_OBJECT

private slots:

    void startUpState();
    void designGeometry_data();
    void designGeometry();
    void fontsAndFrame();
    void edgesDrawnAtEveryScale_data();
    void edgesDrawnAtEveryScale();
    void tabOrder();
    void tabKeyGoesAround();

    void submit_data();
    void submit();
    void submitAndEndGiveHeaderAndTrailer();
    void endPluginAppendsOnEveryPress();
    void clearKeepsTagAndOptions();
    void optionGroups();

    void windowRuleKeepsOneInstance();
    void minimisingIsUndone();
    void fixedWindowKeptOnScreen_data();
    void fixedWindowKeptOnScreen();
    void systemPlacedWindowKeptOnScreen_data();
    void systemPlacedWindowKeptOnScreen();
    void lastClosedWindowEndsTheProgram();

    void textAreaRoundTrip_data();
    void textAreaRoundTrip();
    void textAreaTypesCrLf_data();
    void textAreaTypesCrLf();
    void pasteKeepsEveryCharacter_data();
    void pasteKeepsEveryCharacter();
    void copyAndCutKeepNul_data();
    void copyAndCutKeepNul();
    void appendScrollsToEnd_data();
    void appendScrollsToEnd();
    void pressAppendsToTheEditedText_data();
    void pressAppendsToTheEditedText();
    void pressAfterEditing_data();
    void pressAfterEditing();
    void textAsAssistiveTechnologyReadsIt_data();
    void textAsAssistiveTechnologyReadsIt();
    void longLinesKeepTheirLayout_data();
    void longLinesKeepTheirLayout();

private:
    QPushButton *button(const char *name) { return control<QPushButton>(main, name); }
    // Reads the text through the window, where other tests ask the text area itself with textView.
    // The bytes keep line ends and NUL characters visible to a comparison.
    QByteArray text() const { return bytes(main->pluginText()); }

};

void tst_MainWindow::startUpState()
{
    QCOMPARE(main->windowTitle(), QString("Tagwright - Untitled"));
    QCOMPARE(text(), QByteArray());
    // "Choose Tag" stands in the edit line without being a list item, so the index is -1 while the
    // text is not empty. The Down key presses in the submit tests count from there: the first
    // press lands on item 0.
    auto *combo = control<QComboBox>(main, "Combo1");
    QCOMPARE(combo->currentText(), QString("Choose Tag"));
    QCOMPARE(combo->currentIndex(), -1);
    // The whole list is compared, so the order matters as well as the codes. It is not strictly
    // alphabetical: "grab" comes before "glw!", and "snd!" before "smde".
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, tagCodes);
    for (QRadioButton *option : main->findChildren<QRadioButton *>())
        QVERIFY2(!option->isChecked(), qPrintable(option->objectName()));
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(window == main || !window->isVisible(), qPrintable(window->objectName()));
    // The keyboard focus starts on the chooser, which tabKeyGoesAround relies on as its first
    // stop.
    QCOMPARE(main->focusWidget(), combo);
}

void tst_MainWindow::designGeometry_data()
{
    // The row name repeats the object name, so a failure names the control at fault.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // Geometry is relative to the control's parent. The rows for the chooser and the six field
    // options therefore count from the frame's corner, the others from that of the client area.
    struct Row { const char *name; QRect twips; const char *caption; };
    const Row rows[] = {
        {"Label1", twips(120, 0, 2895, 615), "ORX/ZEV"},
        {"Label2", twips(720, 600, 3495, 615), "Tagwright"},
        {"cmd2", twips(120, 1680, 975, 495), "Launch Calculator"},
        {"cmd3", twips(1080, 1680, 975, 495), "Launch Geurilla"},
        {"Command1", twips(2040, 1680, 975, 495), "Launch ORX"},
        {"Command2", twips(3000, 1680, 975, 495), "Launch ZEV"},
        {"Command3", twips(1080, 2160, 975, 495), "Launch Hex"},
        {"cmdNew", twips(2040, 2160, 975, 495), "Clear XML File"},
        {"Frame1", twips(4320, 120, 3375, 2415), "Plugin"},
        {"cmdSUbmit", twips(6480, 840, 975, 495), "Submit"},
        {"cmdEnd", twips(6480, 1800, 975, 495), "End Plugin"},
        {"opt7", twips(5160, 2640, 1335, 255), "Show Tutorial"},
        {"txtWordProc", twips(120, 3120, 7575, 3735), ""},
        // Inside the frame, relative to it.
        {"Combo1", twips(120, 240, 2295, 315), "Choose Tag"},
        {"Option1", twips(120, 720, 735, 255), "float"},
        {"Option2", twips(120, 960, 855, 255), "short"},
        {"Option3", twips(120, 1200, 735, 255), "id16"},
        {"Option4", twips(120, 1440, 1215, 255), "bitmask32"},
        {"Option6", twips(120, 1680, 975, 255), "string32"},
        {"Option5", twips(120, 1920, 975, 255), "reflexive"},
        // Lines: a band of three pixels around the one drawn from point to
        // point (edgesDrawnAtEveryScale).
        {"Line1", QRect(0, 199, 272, 3), ""},
        {"Line3", QRect(272, 199, 248, 3), ""},
        {"Line2", QRect(271, -48, 3, 248), ""},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << QString(row.name) << row.twips << QString(row.caption);
}

void tst_MainWindow::designGeometry()
{
    // An empty caption in a row means that no text is compared. It serves the line widgets and the
    // text area, which have no caption to check.
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    QWidget *widget = control(main, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
    // The caption lives under a different property name for each kind of control: a group box has
    // a title, a combo box its current text, and the remaining ones a text.
    const QVariant text = widget->property(qobject_cast<QGroupBox *>(widget) ? "title"
                                           : qobject_cast<QComboBox *>(widget) ? "currentText"
                                                                               : "text");
    if (!caption.isEmpty())
        QCOMPARE(text.toString(), caption);

    // Submit and End Plugin lie on the frame but belong to the window and are
    // drawn above it.
    if (name == "cmdSUbmit" || name == "cmdEnd") {
        // Sharing a parent with the frame is not enough, since siblings are drawn in stacking
        // order. childAt gives the topmost child at the button's centre, so it would return the
        // frame if the frame were raised above the button.
        QCOMPARE(widget->parentWidget(), control(main, "Frame1")->parentWidget());
        const QPoint centre = widget->geometry().center();
        QCOMPARE(widget->parentWidget()->childAt(centre), widget);
    }
}

void tst_MainWindow::fontsAndFrame()
{
    // The client area is measured, not the whole window, because the menu bar takes its height on
    // top of it. Equal minimum and maximum sizes are what make the window's size fixed.
    QCOMPARE(main->centralWidget()->size(), twips(0, 0, 7815, 7035).size());
    QCOMPARE(main->minimumSize(), main->maximumSize());
    QVERIFY2(test::frameFault(main).isEmpty(), qPrintable(test::frameFault(main)));

    for (const char *name : {"Label1", "Label2"}) {
        QWidget *label = control(main, name);
        // A style may set a widget's font as late as its first polish. Without this call the font
        // read below could be one that is never drawn.
        label->ensurePolished();
        // The face drawn: the design's, or the heavy condensed one in its place.
        const QFontInfo drawn(label->font());
        // QFontInfo reports the face that was really found, where QFont reports the one asked for.
        // Which face is right depends on the machine: Impact has its weight in its own design and
        // is used at normal weight, while the narrow face in its place has to be bold.
        if (QFontDatabase::hasFamily("Impact")) {
            QCOMPARE(drawn.family(), QString("Impact"));
            QCOMPARE(drawn.weight(), QFont::Normal);
        } else {
            QCOMPARE(drawn.family(), QString("Liberation Sans Narrow"));
            QCOMPARE(drawn.weight(), QFont::Bold);
        }
        QCOMPARE(test::drawnPixelSize(label), test::designPixelSize(26.25));
        QVERIFY(!drawn.italic() && !label->font().underline());
    }
    QWidget *area = control(main, "txtWordProc");
    // This is the family asked for, which holds whether or not such a font is installed.
    QCOMPARE(area->font().family(), QString("MS Sans Serif"));
    QCOMPARE(area->font().pointSizeF(), 9.75);
    // Controls that set no font of their own draw the windows' default one.
    for (const char *name : {"cmd2", "Combo1", "Option1"}) {
        QWidget *plain = control(main, name);
        plain->ensurePolished();
        QCOMPARE(plain->font().family(), QString("MS Sans Serif"));
        QCOMPARE(test::drawnPixelSize(plain), test::designPixelSize(8));
    }

    QMenuBar *bar = main->menuBar();
    // Top-level menus are compared by their text and the entries below by their action objects, so
    // both their order and the absence of extra entries are checked.
    QStringList menus;
    for (QAction *menu : bar->actions())
        menus << menu->text();
    QCOMPARE(menus, (QStringList{"Menu", "Help"}));
    QCOMPARE(control<QMenu>(main, "mnu")->actions(),
             (QList<QAction *>{control<QAction>(main, "mnuSave"), control<QAction>(main, "mnuLoad"),
                               control<QAction>(main, "mnuOffsets")}));
    QCOMPARE(control<QMenu>(main, "mnuAbout")->actions(),
             QList<QAction *>{control<QAction>(main, "mnuHelpA")});
    QCOMPARE(control<QAction>(main, "mnuSave")->text(), QString("Save As"));
    QCOMPARE(control<QAction>(main, "mnuLoad")->text(), QString("Load"));
    QCOMPARE(control<QAction>(main, "mnuHelpA")->text(), QString("About"));
    QCOMPARE(control<QAction>(main, "mnuOffsets")->text(), QString("Find Offsets…"));
}

void tst_MainWindow::edgesDrawnAtEveryScale_data()
{
    // Fractional scales matter most here, because a logical coordinate then need not fall on a
    // whole device pixel: 200 becomes 250 at 125 %, but 201 becomes 251.25.
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("133 %") << 4.0 / 3;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("175 %") << 1.75;
    QTest::newRow("200 %") << 2.0;
}

// The rules, from point to point, and the text area's frame are drawn at
// every scale. Where the client area or a line widget starts at a fraction
// of a device pixel, a one-pixel edge on it was clipped away.
void tst_MainWindow::edgesDrawnAtEveryScale()
{
    QFETCH(qreal, scale);

    // The image has the window's size in device pixels, and the pixel ratio tells the painter to
    // scale by the same factor. Without the ratio the window would be drawn at 100 % into a corner
    // of the image.
    QImage image(main->size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    main->render(&image);
    // The rendered image includes the menu bar, while the lines and the text area are placed
    // relative to the client area. Rows therefore need this offset; columns do not.
    const int top = main->centralWidget()->y();
    // The device pixels that a logical pixel covers, and the one either side
    // that a line on its edge may be drawn in.
    const auto pixels = [scale](int logical) {
        // The range is half open. At 125 %, logical 200 covers 250 to 251.25, so the result is 249
        // and 253: device pixels 249 to 252 are searched. Logical 0 would give -1, outside the
        // image, which is why the samples start at 1.
        return std::pair{int(std::floor(logical * scale)) - 1, int(std::ceil((logical + 1) * scale)) + 1};
    };
    // Whether a pixel darker than the window's background lies there.
    const auto drawnIn = [&](std::pair<int, int> columns, std::pair<int, int> rows, int darkerThan) {
        // One dark pixel in the searched block is enough, so the check accepts a line on either
        // side of the boundary and only fails where nothing was drawn.
        for (int y = rows.first; y < rows.second; ++y)
            for (int x = columns.first; x < columns.second; ++x)
                if (qGray(image.pixel(x, y)) < darkerThan)
                    return true;
        return false;
    };
    // Upper limits for the grey value, from 0 for black to 255 for white. The rules must be
    // clearly dark, while the text area's frame may be a much lighter grey.
    constexpr int black = 100, frameGrey = 220;
    // The first three columns lie on the left rule and the last three on the right one. Column 272
    // is left out because the vertical rule meets them there and could hide a gap.
    for (int x : {1, 136, 271, 273, 400, 518})
        QVERIFY2(drawnIn(pixels(x), pixels(top + 200), black),
                 qPrintable(QString("no rule above the text area at x %1").arg(x)));
    // The vertical rule starts above the client area, so y 1 checks that it reaches the top edge
    // and y 199 that it comes down to the horizontal rules.
    for (int y : {1, 100, 199})
        QVERIFY2(drawnIn(pixels(272), pixels(top + y), black),
                 qPrintable(QString("no vertical rule at y %1").arg(y)));
    // Two places along the top edge are sampled, one near the left and one in the middle, so a
    // frame drawn only in part is noticed.
    const QRect area = control(main, "txtWordProc")->geometry();
    for (int x : {area.left() + 20, area.center().x()})
        QVERIFY2(drawnIn(pixels(x), pixels(top + area.top()), frameGrey),
                 qPrintable(QString("no top edge of the text area at x %1").arg(x)));
}

void tst_MainWindow::tabOrder()
{
    // All six field options are listed here because this is the focus chain as set up. Pressing
    // Tab stops at just one of them, which tabKeyGoesAround checks.
    const QStringList expected = {"Combo1",  "cmd2",    "cmd3",    "Command1", "Command2",
                                  "txtWordProc", "cmdNew", "cmdEnd", "cmdSUbmit", "Option6",
                                  "Option5", "Option4", "Option3", "Option2",  "Option1",
                                  "opt7",    "Command3"};
    QStringList order;
    QWidget *widget = control(main, "Combo1");
    // The chain is a ring, so the walk ends when it is back at the chooser; the condition stands
    // at the end because it also begins there. The filter drops unnamed inner widgets, hidden ones
    // and those that Tab does not reach.
    do {
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty()
            && widget->isVisibleTo(main) && widget->window() == main && widget != main)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != control(main, "Combo1"));
    QCOMPARE(order, expected);
    // None of these buttons may be a default one, which Enter could press while the focus is
    // elsewhere.
    for (const char *button : {"cmd2", "cmdSUbmit", "cmdEnd", "cmdNew"})
        QVERIFY(!control<QPushButton>(main, button)->isDefault());
}

// Tab and Shift+Tab, pressed where the focus is, go around that order through
// the text area and back to the chooser. The six field options are one stop,
// as a group of option buttons is; the arrow keys move within it.
void tst_MainWindow::tabKeyGoesAround()
{
    // Thirteen names stand for twelve presses, since the chooser is both the start and the end of
    // the round.
    const QStringList forward = {"Combo1", "cmd2", "cmd3", "Command1", "Command2", "txtWordProc",
                                 "cmdNew", "cmdEnd", "cmdSUbmit", "Option6", "opt7", "Command3",
                                 "Combo1"};
    // The focus may sit on an unnamed inner widget of a control, so the search climbs to the
    // nearest ancestor with a name. "(none)" makes a lost focus show up in the compared list.
    auto focusName = [] {
        QWidget *focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QString("(none)");
    };
    // The forward round ends on the chooser, where the backward round has to begin, so the two
    // need no reset in between.
    for (const bool next : {true, false}) {
        QStringList order{focusName()};
        for (qsizetype step = 1; step < forward.size(); ++step) {
            // The key goes to whatever has the focus at that moment, as a real press would. Qt
            // reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
            if (next)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            order << focusName();
        }
        // The same list reversed fits the way back because it starts and ends with the chooser. It
        // also demands that the group of options is entered at Option6 from both sides.
        QStringList wanted = forward;
        if (!next)
            std::reverse(wanted.begin(), wanted.end());
        QCOMPARE(order, wanted);
    }
    QCOMPARE(text(), QByteArray()); // passing through the text area typed nothing
}

void tst_MainWindow::submit_data()
{
    // The two input columns are alternatives: a row either types a text or presses the arrow key.
    // The untouched row does neither.
    QTest::addColumn<QString>("typed"); // null: leave the chooser untouched
    QTest::addColumn<int>("downPresses"); // choose from the list with the arrow key
    QTest::addColumn<QByteArray>("tagLine");

    // The prompt itself goes into the tag line when nothing has been chosen.
    QTest::newRow("untouched") << QString() << 0 << QByteArray("<tag>Choose Tag</tag>");
    QTest::newRow("typed with spaces and case") << QString(" My Tag  x") << 0
                                                << QByteArray("<tag> My Tag  x</tag>");
    // An empty string is not a null one in Qt, so this row does clear the chooser, while the rows
    // with QString() leave it alone.
    QTest::newRow("empty") << QString("") << 0 << QByteArray("<tag></tag>");
    // "fog ", "font" and "foot" all start this way, so automatic completion of the edit line would
    // show up in the tag line.
    QTest::newRow("start of a code stays as typed, not completed") << QString("fo") << 0
                                                                  << QByteArray("<tag>fo</tag>");
    // The code stands at index 16 of the list. From index -1, 17 presses of Down reach it. Its
    // trailing space is part of the code and must not be trimmed.
    QTest::newRow("fog chosen from the list keeps its space") << QString() << 17
                                                             << QByteArray("<tag>fog </tag>");
    QTest::newRow("first code") << QString() << 1 << QByteArray("<tag>actr</tag>");
}

void tst_MainWindow::submit()
{
    QFETCH(QString, typed);
    QFETCH(int, downPresses);
    QFETCH(QByteArray, tagLine);

    auto *combo = control<QComboBox>(main, "Combo1");
    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    // Gives Submit something to replace: the expected text below holds no trace of it.
    QTest::keyClicks(area, "hand typed");
    combo->setFocus();
    // The prompt is selected and deleted first, otherwise the typed text would join it. For the
    // empty row the deletion is the whole edit, as there are no keys to type.
    if (!typed.isNull()) {
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Delete);
        QTest::keyClicks(combo, typed);
    }
    for (int i = 0; i < downPresses; ++i)
        QTest::keyClick(combo, Qt::Key_Down);

    QTest::mouseClick(button("cmdSUbmit"), Qt::LeftButton);
    // A second press must give the same text as one press, since Submit writes a fresh header over
    // the old text. End Plugin differs: it appends each time.
    QTest::mouseClick(button("cmdSUbmit"), Qt::LeftButton);
    QCOMPARE(text(), "<plugin>\r\n" + tagLine + "\r\n<struct>\r\n<name>Main</name>\r\n<size>0</size>");
    // Writing a header does not give the document a file name, so the title stays as it was at the
    // start.
    QCOMPARE(main->windowTitle(), QString("Tagwright - Untitled"));
}

void tst_MainWindow::submitAndEndGiveHeaderAndTrailer()
{
    auto *combo = control<QComboBox>(main, "Combo1");
    combo->setFocus();
    // Seventeen presses choose "fog ", the code passed to the core function below.
    for (int i = 0; i < 17; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QTest::mouseClick(button("cmdSUbmit"), Qt::LeftButton);
    QTest::mouseClick(button("cmdEnd"), Qt::LeftButton);

    // The window must show exactly what the core functions produce from the chosen code, trailing
    // space included. Any change to the text's layout belongs in those functions, and this test
    // follows it.
    QCOMPARE(text(), bytes(core::AppendPluginTrailer(core::PluginHeaderText("fog "))));
}

void tst_MainWindow::endPluginAppendsOnEveryPress()
{
    QTest::mouseClick(button("cmdEnd"), Qt::LeftButton);
    QTest::mouseClick(button("cmdEnd"), Qt::LeftButton);
    // The second trailer is appended to the result of the first, starting from an empty text. A
    // window that refused a second press, or replaced the text, would fail here.
    QCOMPARE(text(), bytes(core::AppendPluginTrailer(core::AppendPluginTrailer({}))));
}

void tst_MainWindow::clearKeepsTagAndOptions()
{
    auto *combo = control<QComboBox>(main, "Combo1");
    // Typing replaces the selected prompt, so no separate deletion is needed.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, "weap");
    QTest::mouseClick(button("cmdSUbmit"), Qt::LeftButton);
    QTest::mouseClick(control<QRadioButton>(main, "opt7"), Qt::LeftButton);
    // Stands for the title after a file was opened, so that the reset to "Untitled" can be seen.
    main->setWindowTitle("Tagwright - old.xml");

    QTest::mouseClick(button("cmdNew"), Qt::LeftButton);
    QCOMPARE(text(), QByteArray());
    QCOMPARE(main->windowTitle(), QString("Tagwright - Untitled"));
    // Clearing concerns the text and the title. The chosen tag and the option stay, ready for the
    // next plugin.
    QCOMPARE(combo->currentText(), QString("weap"));
    QVERIFY(control<QRadioButton>(main, "opt7")->isChecked());
}

void tst_MainWindow::optionGroups()
{
    // The field options exclude one another, but the tutorial option forms a group of its own.
    // Choosing on one side must therefore leave the other side as it was.
    auto *option1 = control<QRadioButton>(main, "Option1");
    auto *option2 = control<QRadioButton>(main, "Option2");
    auto *tutorial = control<QRadioButton>(main, "opt7");

    QTest::mouseClick(tutorial, Qt::LeftButton);
    QTest::mouseClick(option1, Qt::LeftButton);
    QVERIFY(option1->isChecked() && tutorial->isChecked());
    QTest::mouseClick(option2, Qt::LeftButton);
    QVERIFY(!option1->isChecked() && option2->isChecked() && tutorial->isChecked());
    // The tutorial option is clicked for the second time. It stays checked, as a radio button
    // does, and the count at the end shows that no second window came of it.
    QTest::mouseClick(tutorial, Qt::LeftButton);
    QVERIFY(tutorial->isChecked());
    QVERIFY(option2->isChecked());
    // Each field option opened its own window; neither closed the other.
    QCOMPARE(test::openWindowCount("float"), 1);
    QCOMPARE(test::openWindowCount("short"), 1);
    QCOMPARE(test::openWindowCount("tut"), 1);
}

void tst_MainWindow::windowRuleKeepsOneInstance()
{
    // The holder creates the window on the first show, gives the same one back while it is open,
    // and makes a new one after it was closed. The test goes through these states in that order.
    ui::SingleWindow<StandIn> standIn;
    StandIn *first = standIn.show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QVERIFY(first->isVisible());
    QVERIFY2(test::frameFault(first).isEmpty(), qPrintable(test::frameFault(first)));
    QCOMPARE(first->minimumSize(), first->maximumSize());
    // This text marks the instance. It must survive the second show and be gone in the window made
    // after the close.
    QTest::keyClicks(first->box, "kept");

    QCOMPARE(standIn.show(), first);
    QCOMPARE(first->box->text(), QString("kept"));
    QCOMPARE(test::openWindowCount("standIn"), 1);

    // The spy has to be connected before the close, because the window may not be touched once it
    // is destroyed. The wait below lets the event loop run, as the destruction need not happen
    // inside close().
    QSignalSpy destroyed(first, &QObject::destroyed);
    QVERIFY(first->close());
    QTRY_COMPARE(destroyed.count(), 1);
    // The holder must notice by itself that its window is gone; a stale pointer here would make
    // the next show use a deleted object.
    QVERIFY(!standIn.live());

    StandIn *second = standIn.show();
    QVERIFY(second->isVisible());
    // An empty box proves that a new window was built. Comparing addresses would not, since the
    // new object may be given the memory of the old one.
    QCOMPARE(second->box->text(), QString());
    QCOMPARE(test::openWindowCount("standIn"), 1);

    // A window still open goes with its holder.
    QPointer<StandIn> held;
    {
        ui::SingleWindow<StandIn> holder;
        held = holder.show();
        QVERIFY(held);
    }
    QVERIFY(held.isNull());
}

// No window stays minimised: a minimise is undone at once, and showing a
// window leaves it restored, in front and active.
void tst_MainWindow::minimisingIsUndone()
{
    ui::SingleWindow<StandIn> standIn;
    StandIn *other = standIn.show();
    // The other window is made active first, so that the main window is known not to be active
    // before it is minimised. Its being active afterwards is then the work of the undo.
    QVERIFY(QTest::qWaitForWindowActive(other));
    main->setWindowState(Qt::WindowMinimized);
    // The state change and its undo pass through the event loop, so these checks wait, where a
    // plain comparison could run too early.
    QTRY_VERIFY(!main->isMinimized());
    QVERIFY(main->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), main);

    other->showMinimized(); // and shown again before the undo comes
    QCOMPARE(standIn.show(), other);
    // Checked without waiting: the show itself must restore the window and may not leave that to
    // the delayed undo. Only the activation, which the window system grants, is waited for.
    QVERIFY(!other->isMinimized());
    QVERIFY(other->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), other);
}

void tst_MainWindow::fixedWindowKeptOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("position");
    // The screen's free area is 0, 30, 1000 x 700: a panel above it.
    QTest::newRow("fits") << QRect(100, 100, 300, 200) << QPoint(100, 100);
    // The frame would end at 600 + 200 = 800, but the free area ends at 30 + 700 = 730. Moving it
    // up until the bottoms meet gives 730 - 200 = 530.
    QTest::newRow("off the bottom") << QRect(100, 600, 300, 200) << QPoint(100, 530);
    // Across it works the same way: the right edge is at 1000, so the left one moves to 1000 - 300
    // = 700.
    QTest::newRow("off the right") << QRect(900, 100, 300, 200) << QPoint(700, 100);
    QTest::newRow("above the panel") << QRect(100, 0, 300, 200) << QPoint(100, 30);
    QTest::newRow("left of the screen") << QRect(-50, 100, 300, 200) << QPoint(0, 100);
    // Aligning the bottoms would put the top at 730 - 900 = -170. The top edge takes precedence,
    // so the window starts at 30 and hangs out below, where its title bar can still be reached.
    QTest::newRow("taller than the screen: title bar at the top")
        << QRect(100, 200, 300, 900) << QPoint(100, 30);
    QTest::newRow("wider than the screen: left edge on it")
        << QRect(300, 100, 1200, 200) << QPoint(0, 100);
    // The limits are inclusive: a frame that fills the area exactly is not moved.
    QTest::newRow("exactly the screen") << QRect(0, 30, 1000, 700) << QPoint(0, 30);
}

void tst_MainWindow::fixedWindowKeptOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, position);
    // The free area is passed in, so the arithmetic is tested with fixed numbers, whatever screen
    // the test runs on.
    QCOMPARE(platform::framePositionOnScreen(frame, QRect(0, 30, 1000, 700)), position);
}

void tst_MainWindow::systemPlacedWindowKeptOnScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("place"); // "system's", "top middle" or "top left"

    // The sizes come from the real screen, since the window really is shown. Fifty pixels over the
    // free area make it too large on any screen, even before its frame is added.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QTest::newRow("fits") << QSize(200, 100) << "system's";
    QTest::newRow("taller than the screen") << QSize(300, screen.height() + 50) << "top middle";
    QTest::newRow("wider than the screen") << QSize(screen.width() + 50, 100) << "top left";
}

// A window the design gives no place keeps the one the system gives it,
// unless its frame would leave the screen's free area: then it goes to the
// top of it, in the middle across where it is narrow enough.
void tst_MainWindow::systemPlacedWindowKeptOnScreen()
{
    QFETCH(QSize, size);
    QFETCH(QString, place);

    auto *window = new QWidget;
    window->setObjectName("systemPlaced");
    window->resize(size);
    ui::prepareWindow(window);
    ui::present(window);
    // The frame's size and place are known only once the window system has shown the window, so
    // they are read after this.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (place == "system's") {
        // Qt sets this attribute when a program moves a window. Its absence shows that the place
        // was left to the system; the actual position is not predictable and is not compared.
        QVERIFY(!window->testAttribute(Qt::WA_Moved));
        return;
    }
    // With 1000 pixels free and a frame 300 wide, the left edge comes (1000 - 300) / 2 = 350 from
    // the area's left. A frame wider than the area would get a negative distance, so it starts at
    // the left edge instead.
    const int left = place == "top middle" ? available.left() + (available.width() - frame.width()) / 2
                                           : available.left();
    QCOMPARE(frame.topLeft(), QPoint(left, available.top()));
}

// The event loop runs as in the program: closing the main window while another
// window is open must not end it; closing the last one must.
void tst_MainWindow::lastClosedWindowEndsTheProgram()
{
    ui::SingleWindow<StandIn> standIn;
    StandIn *other = standIn.show();
    bool runningAfterMainClosed = false;
    // Queued before the event loop starts, so that the close happens inside it. Closing the main
    // window directly would come before there is a loop to end.
    QTimer::singleShot(0, main, [this] { main->close(); });
    // The delay gives the program time to end wrongly. If it did, this function would not run and
    // the flag would stay false. The captured references remain valid because exec() below returns
    // before the locals go.
    QTimer::singleShot(100, other, [&] {
        runningAfterMainClosed = true;
        QVERIFY(!windows.live<ui::MainWindow>());
        other->close();
    });
    // Keeps a program that fails to end from hanging the test: after ten seconds the loop is left
    // with code 2, which the comparison with 0 rejects.
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    safety.start(10000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(runningAfterMainClosed);
    // A timer still running confirms that closing the last window ended the loop, and not the
    // timeout.
    QVERIFY(safety.isActive());
    // The loop has ended, so deletions it still had queued are delivered by hand. Only then can
    // the holder be expected to have lost its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!standIn.live());
}

void tst_MainWindow::textAreaRoundTrip_data()
{
    // The earlier text matters because a new text can be a shorter one, a longer one or an empty
    // one, and nothing of the old may remain.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("CR LF") << QByteArray() << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone LF and lone CR") << QByteArray() << QByteArray("a\nb\rc\n\r");
    // The length is given because a bare literal would be cut at its first NUL. The literal has 8
    // characters, and the ninth is its own closing NUL, so the text ends in two of them.
    QTest::newRow("tabs and NUL") << QByteArray() << QByteArray("\ta\0b\0\r\n\0", 9);
    QTest::newRow("non-ASCII") << QByteArray() << QByteArray("caf\xc3\xa9 \xe2\x80\x93 \xe2\x82\xac \xf0\x9f\x98\x80");
    // Both rows have one text that begins with the other. Stopping at the end of the common part
    // would leave the old tail here, or miss the new one in the next row.
    QTest::newRow("replaces a longer text") << QByteArray("something long\r\n") << QByteArray("so");
    QTest::newRow("extends the text") << QByteArray("<plugin>") << QByteArray("<plugin>\r\n<tag>");
    QTest::newRow("empty after text") << QByteArray("x") << QByteArray();
    // Ten lines of 1,048,576 equal letters, "a" to "j", each with a CR LF: 10,485,780 bytes in
    // total.
    QByteArray longLines;
    for (int line = 0; line < 10; ++line)
        longLines += QByteArray(1 << 20, char('a' + line)) + "\r\n";
    QTest::newRow("10 MB in very long lines") << QByteArray("<plugin>") << longLines;
    // A large old text is freed on a thread of its own, while the window
    // goes on, and may still be freeing as the window closes.
    QTest::newRow("10 MB replaced by 10 MB") << longLines << QByteArray(longLines).replace('a', 'z');
    QTest::newRow("10 MB cleared") << longLines << QByteArray();
}

void tst_MainWindow::textAreaRoundTrip()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, text);

    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setPluginText(before.toStdString());
    area->setPluginText(text.toStdString());
    // Nothing is converted on the way: lone line ends, tabs, NUL characters and UTF-8 sequences
    // come back byte for byte.
    QCOMPARE(bytes(area->textView()), text);
}

// Also once a whole new text has replaced the old one, which the area holds
// in a document of its own.
void tst_MainWindow::textAreaTypesCrLf_data()
{
    // The second row runs the same typing after the area has been emptied with the button, so
    // settings such as the line end must carry over to the new document.
    QTest::addColumn<bool>("cleared");

    QTest::newRow("at start") << false;
    QTest::newRow("after Clear XML File") << true;
}

void tst_MainWindow::textAreaTypesCrLf()
{
    QFETCH(bool, cleared);

    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    if (cleared) {
        QTest::keyClicks(area, "old");
        QTest::mouseClick(control<QPushButton>(main, "cmdNew"), Qt::LeftButton);
        QCOMPARE(text(), QByteArray());
    }
    area->setFocus();
    QTest::keyClicks(area, "ab");
    // Return has to put in CR LF, whatever the platform's own line end is.
    QTest::keyClick(area, Qt::Key_Return);
    QTest::keyClicks(area, "c");
    // Plain Tab moves the focus to the next control, so a tab character is typed with Ctrl+Tab.
    QTest::keyClick(area, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(area, "d");
    QCOMPARE(text(), QByteArray("ab\r\nc\td"));
    QCOMPARE(area->wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!area->isReadOnly());
}

// A press appends to the text as the user left it, whatever the edits since
// the last write.
void tst_MainWindow::pressAppendsToTheEditedText_data()
{
    // Each row carries its keystrokes as a list of events, replayed on "abcdef", together with the
    // text they should leave.
    QTest::addColumn<QTestEventList>("edits");
    QTest::addColumn<QByteArray>("edited");

    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        QTestEventList events;
        for (const auto &[key, modifiers] : list)
            events.addKeyClick(key, modifiers);
        return events;
    };
    constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
    // Ctrl+Home and three steps right put the caret after "abc", so the letters land in the
    // middle.
    QTestEventList middle = keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Right, none},
                                  {Qt::Key_Right, none}, {Qt::Key_Right, none}});
    middle.addKeyClicks(QStringLiteral("XY"));
    QTest::newRow("typed in the middle") << middle << QByteArray("abcXYdef");
    // Two steps right with Shift select "ab", and Delete removes both at once.
    QTest::newRow("selection deleted")
        << keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Right, Qt::ShiftModifier},
                 {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Delete, none}})
        << QByteArray("cdef");
    QTest::newRow("backspace at the end")
        << keys({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Backspace, none}}) << QByteArray("abcde");
    // A letter and a line end are typed and then taken back with two undos, which returns to the
    // text as it was set.
    QTest::newRow("typing undone")
        << keys({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Z, none}, {Qt::Key_Return, none},
                 {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}})
        << QByteArray("abcdef");
    // The redo brings back the whole CR LF pair that the undo had removed.
    QTest::newRow("undo redone")
        << keys({{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Return, none},
                 {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier}})
        << QByteArray("abcdef\r\n");
    QTestEventList replaced = keys({{Qt::Key_A, Qt::ControlModifier}});
    replaced.addKeyClicks(QStringLiteral("q"));
    QTest::newRow("all replaced by typing") << replaced << QByteArray("q");
}

void tst_MainWindow::pressAppendsToTheEditedText()
{
    QFETCH(QTestEventList, edits);
    QFETCH(QByteArray, edited);

    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setPluginText("abcdef");
    area->setFocus();
    edits.simulate(area);
    // Compared before the press, so that a failure in the editing is not mistaken for one in the
    // appending.
    QCOMPARE(text(), edited);
    QTest::mouseClick(control<QPushButton>(main, "cmdEnd"), Qt::LeftButton);
    // The expectation is built from the row's text and not from the area's, which catches a press
    // that works on an outdated copy of the text.
    QCOMPARE(text(), bytes(core::AppendPluginTrailer(edited.toStdString())));
}

namespace {

// Opens the text area's context menu at a place of the text, as the menu
// key does, and chooses an item by keyboard.
void chooseFromContextMenu(ui::PluginTextArea *area, long position, const QString &item)
{
    // Scintilla gives the place in the viewport's coordinates, hence the viewport in the mapping
    // to the screen. The position goes in the second argument; the first is not used by these
    // messages.
    const QPoint at(int(area->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0ul, position)),
                    int(area->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0ul, position)));
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, area->viewport()->mapToGlobal(at));
    QApplication::sendEvent(area, &event);
    // The menu is looked up as the active popup and may take a moment to appear. It has to open
    // without a loop of its own, as sendEvent would otherwise not return until the menu was
    // closed.
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    // The ampersand that marks an item's shortcut letter is taken out of a copy of the text, so
    // the callers can name the item as it is read on screen.
    for (QAction *action : menu->actions())
        if (action->text().remove('&') == item)
            menu->setActiveAction(action);
    QVERIFY2(menu->activeAction(), qPrintable(item));
    QTest::keyClick(menu, Qt::Key_Return);
}

} // namespace

void tst_MainWindow::pasteKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("pasted");
    QTest::addColumn<QByteArray>("inserted");

    // The 12 bytes hold single and double NULs, one at the very end, a two-byte character and a CR
    // LF pair. Anything that treats the text as a C string would stop after the "A".
    const QByteArray nul("A\0B\0\0C\xc3\xa9\r\nD\0", 12);
    QTest::newRow("NUL, by Ctrl+V") << "ctrl+v" << nul << nul;
    QTest::newRow("NUL, by Shift+Insert") << "shift+insert" << nul << nul;
    QTest::newRow("NUL, by the context menu's Paste") << "menu" << nul << nul;
    // Line ends become CR LF, with NUL characters or without.
    QTest::newRow("NUL and lone line ends") << "ctrl+v" << QByteArray("a\nb\rc\0", 7)
                                            << QByteArray("a\r\nb\r\nc\0", 9);
    QTest::newRow("lone line ends") << "ctrl+v" << QByteArray("a\nb\rc") << QByteArray("a\r\nb\r\nc");
}

// A paste puts in what the clipboard holds, NUL characters included, as a
// Load does with a file's NUL bytes.
void tst_MainWindow::pasteKeepsEveryCharacter()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, pasted);
    QFETCH(QByteArray, inserted);
    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setPluginText("<a>selected</a>");
    QApplication::clipboard()->setText(QString::fromUtf8(pasted));
    area->setFocus();
    // Selects "selected": the opening tag takes bytes 0 to 2, and the word's 8 letters end before
    // byte 11. The paste must replace exactly these.
    area->SendScintilla(QsciScintilla::SCI_SETSEL, 3ul, 11l);
    if (how == "ctrl+v") {
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "shift+insert") {
        QTest::keyClick(area, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        chooseFromContextMenu(area, 6, "Paste"); // inside the selection, which the menu keeps
    }
    QCOMPARE(text(), "<a>" + inserted + "</a>");
    // One undo takes the whole paste back.
    QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), QByteArray("<a>selected</a>"));
}

void tst_MainWindow::copyAndCutKeepNul_data()
{
    QTest::addColumn<QString>("how");
    // The text left in the area: a copy changes nothing, while a cut takes the three selected
    // bytes and leaves the two tags.
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("Ctrl+C") << "ctrl+c" << QByteArray("<a>x\0y</a>", 10);
    QTest::newRow("Ctrl+X") << "ctrl+x" << QByteArray("<a></a>");
    QTest::newRow("the context menu's Copy") << "Copy" << QByteArray("<a>x\0y</a>", 10);
    QTest::newRow("the context menu's Cut") << "Cut" << QByteArray("<a></a>");
}

// What is copied from the text area is what it holds, NUL characters
// included, so that it pastes back unchanged.
void tst_MainWindow::copyAndCutKeepNul()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, left);
    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setPluginText(std::string("<a>x\0y</a>", 10));
    area->setFocus();
    // Bytes 3 to 5 are the "x", the NUL and the "y" between the tags.
    area->SendScintilla(QsciScintilla::SCI_SETSEL, 3ul, 6l);
    if (how == "ctrl+c" || how == "ctrl+x") {
        QTest::keyClick(area, how == "ctrl+c" ? Qt::Key_C : Qt::Key_X, Qt::ControlModifier);
    } else {
        chooseFromContextMenu(area, 4, how);
    }
    QCOMPARE(QApplication::clipboard()->text().toUtf8(), QByteArray("x\0y", 3));
    QCOMPARE(text(), left);
    // The caret goes to the start, so the paste is added in front and replaces nothing. After a
    // copy the text is then "x", NUL, "y" followed by the full original; after a cut, by the empty
    // pair of tags.
    area->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0ul);
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text(), QByteArray("x\0y", 3) + left);
}

// A press shows the fragment it appended, also the first press after the
// user has edited the text, and leaves the caret where the user left it.
void tst_MainWindow::appendScrollsToEnd_data()
{
    QTest::addColumn<QString>("typed");       // typed before the press, empty for none
    QTest::addColumn<bool>("atEnd");          // typed at the end rather than at the start

    QTest::newRow("untouched") << QString() << false;
    QTest::newRow("typed at the start") << QStringLiteral("x") << false;
    QTest::newRow("typed at the end") << QStringLiteral("x") << true;
}

void tst_MainWindow::appendScrollsToEnd()
{
    QFETCH(QString, typed);
    QFETCH(bool, atEnd);

    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    std::string many;
    // Far more lines than the area can show, so the end is out of view until something scrolls to
    // it.
    for (int line = 0; line < 300; ++line)
        many += "line\r\n";
    area->setPluginText(many);
    QCOMPARE(area->firstVisibleLine(), 0);
    area->setFocus();
    if (atEnd)
        QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    // An empty string sends no keys, so the untouched row goes on with the text as it was set.
    QTest::keyClicks(area, typed);
    // Taken after the typing and just before the press, to be compared once the press has scrolled
    // the view.
    const long caret = area->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);

    QTest::mouseClick(button("cmdEnd"), Qt::LeftButton);
    const int lastLine = area->lines() - 1;
    const long onScreen = area->SendScintilla(QsciScintilla::SCI_LINESONSCREEN);
    QVERIFY(onScreen > 1);
    QVERIFY2(area->firstVisibleLine() + onScreen > lastLine,
             qPrintable(QString("first visible %1, last line %2").arg(area->firstVisibleLine()).arg(lastLine)));
    QCOMPARE(area->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), caret);
}

// Whatever the user did to the text before a press, the press appends to the
// text as it stands, and so does the next press after more editing.
void tst_MainWindow::pressAfterEditing_data()
{
    // Typed text, or a step: "undo", "redo", "clear" (select all, Delete),
    // "select all", "end" (Ctrl+End), "backspace", "paste", "tab" (Ctrl+Tab),
    // "press" (End Plugin).
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("typed in the middle") << QStringList{"typed"};
    QTest::newRow("typed at the end") << QStringList{"end", "typed"};
    QTest::newRow("typed and undone") << QStringList{"typed", "undo"};
    QTest::newRow("undone and redone") << QStringList{"typed", "undo", "redo"};
    QTest::newRow("a character deleted") << QStringList{"backspace"};
    QTest::newRow("emptied") << QStringList{"clear"};
    QTest::newRow("emptied and typed") << QStringList{"clear", "x"};
    QTest::newRow("all selected and typed over") << QStringList{"select all", "x"};
    QTest::newRow("pasted") << QStringList{"paste"};
    QTest::newRow("tab typed") << QStringList{"tab"};
    QTest::newRow("typed after a press") << QStringList{"press", "end", "typed"};
    // What the undo takes back after a press is not laid down here. The row asks only that the
    // next press appends to whatever text the undo leaves.
    QTest::newRow("typed, pressed, undone") << QStringList{"typed", "press", "undo"};
    QTest::newRow("pressed, typed and undone") << QStringList{"press", "typed", "undo"};
}

void tst_MainWindow::pressAfterEditing()
{
    QFETCH(QStringList, keys);

    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setPluginText("<plugin>\r\n<tag>fog </tag>");
    QTest::mouseClick(button("cmdEnd"), Qt::LeftButton); // the area now holds what it wrote
    QApplication::clipboard()->setText("pasted\nline");
    area->setFocus();
    // Puts the caret inside the first tag, after "<pl". Steps without "end" or a selection
    // therefore edit the middle of the text, and a backspace there removes the "l".
    area->SendScintilla(QsciScintilla::SCI_GOTOPOS, 3ul);
    // Reads the text as it stands, presses End Plugin and expects the same text plus one trailer.
    // The trailer alone is what the core function gives for an empty text.
    const auto press = [&] {
        const QByteArray before = bytes(area->textView());
        QTest::mouseClick(button("cmdEnd"), Qt::LeftButton);
        QCOMPARE(text(), before + QByteArray::fromStdString(core::AppendPluginTrailer({})));
    };
    for (const QString &key : keys) {
        if (key == "undo")
            QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        else if (key == "redo")
            QTest::keyClick(area, Qt::Key_Y, Qt::ControlModifier);
        else if (key == "clear") {
            QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(area, Qt::Key_Delete);
        } else if (key == "select all")
            QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
        else if (key == "end")
            QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
        else if (key == "backspace")
            QTest::keyClick(area, Qt::Key_Backspace);
        else if (key == "paste")
            QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        else if (key == "tab")
            QTest::keyClick(area, Qt::Key_Tab, Qt::ControlModifier);
        else if (key == "press")
            press();
        else
            QTest::keyClicks(area, key);
        // A failed comparison inside the lambda returns from the lambda alone. This check ends the
        // test there, before later steps add misleading failures.
        if (QTest::currentTestFailed())
            return;
    }
    // Every row ends with a press, so even one that only edits checks that the edit is appended
    // to.
    press();
}

void tst_MainWindow::textAsAssistiveTechnologyReadsIt_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("ASCII lines") << QByteArray("<plugin>\r\n<tag>fog </tag>\r\n<struct>");
    QTest::newRow("non-ASCII") << QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac \xf0\x9f\x98\x80 x\r\nend");
    // The literal is split because "b" and "c" are hexadecimal digits and would be read as part of
    // the escape before them. The text has 5 characters in 9 bytes.
    QTest::newRow("one line") << QByteArray("a\xc3\xa9" "b\xf0\x9f\x98\x80" "c");
}

// Offsets count characters (code points) from the start, on every line.
void tst_MainWindow::textAsAssistiveTechnologyReadsIt()
{
    QFETCH(QByteArray, text);

    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setPluginText(text.toStdString());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(area);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QAccessibleTextInterface *reader = accessible->textInterface();
    QVERIFY(reader);

    // One list entry per code point, so that list indexes are the offsets the interface should
    // use. The emoji takes four bytes in UTF-8 and two units in a QString, but counts once here.
    const QList<uint> characters = QString::fromUtf8(text).toUcs4();
    const auto substring = [&](int start, int end) {
        const QList<uint> part = characters.mid(start, end - start);
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size());
    };
    QCOMPARE(reader->characterCount(), int(characters.size()));
    // The end of the text is included as an offset: the text from there is empty, and the caret
    // may stand there.
    for (int start = 0; start <= characters.size(); ++start) {
        QCOMPARE(reader->text(start, int(characters.size())), substring(start, int(characters.size())));
        // The caret at a character reads back as that character's offset.
        reader->setCursorPosition(start);
        QCOMPARE(reader->cursorPosition(), start);
    }
    // The line at each offset, with its line end, and its offsets.
    const QList<uint> lineEnds = [&] {
        // Each entry is the offset just past a line's LF, and the last is the text's length, for a
        // final line without one. The first row, with lines of 10, 17 and 8 characters, gives 10,
        // 27 and 35.
        QList<uint> ends;
        for (int i = 0; i < characters.size(); ++i)
            if (characters[i] == '\n')
                ends << uint(i + 1);
        ends << uint(characters.size());
        return ends;
    }();
    int lineStart = 0;
    for (uint lineEnd : lineEnds) {
        // Starting at -1, which is no valid offset, shows whether the call filled them in.
        int start = -1, end = -1;
        QCOMPARE(reader->textAtOffset(lineStart, QAccessible::LineBoundary, &start, &end),
                 substring(lineStart, int(lineEnd)));
        QCOMPARE(start, lineStart);
        QCOMPARE(end, int(lineEnd));
        lineStart = int(lineEnd);
    }
    // Each character alone, however many bytes it takes; a CR LF pair, which
    // the caret never stands inside, is one.
    for (int at = 0; at < characters.size(); ++at) {
        // In the first row the CR is at offset 8 and the LF at 9. Asked at 8, the reader must give
        // both, from 8 to 10, and the step at the end of the loop skips the LF so that 10 comes
        // next.
        const int length = characters[at] == '\r' && at + 1 < characters.size() && characters[at + 1] == '\n' ? 2 : 1;
        int start = -1, end = -1;
        QCOMPARE(reader->textAtOffset(at, QAccessible::CharBoundary, &start, &end), substring(at, at + length));
        QCOMPARE(start, at);
        QCOMPARE(end, at + length);
        at += length - 1;
    }
}

// The caret blinks except on a very long line, which each blink would lay
// out again; a text of few lines keeps every line's layout, so that the
// caret moving off a long line does not throw its layout away.
void tst_MainWindow::longLinesKeepTheirLayout_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long>("caret");        // the caret's position, after any earlier one
    QTest::addColumn<long>("earlierCaret"); // -1 for none
    QTest::addColumn<bool>("blinks");
    QTest::addColumn<int>("cache");

    // The limits come from the program's own constants, so the rows stay on both sides of them if
    // the values change.
    const int still = int(ui::stillCaretLineLength);
    const QByteArray shortLines = QByteArray("x\r\n").repeated(3);
    const QByteArray longLine = QByteArray(still, 'a') + "\r\n" + shortLines;
    const QByteArray justShorter = QByteArray(still - 1, 'a') + "\r\n";
    // The long line with its CR LF is followed by three lines of 3 bytes. The last byte's position
    // is therefore on the third short line, clear of the long one.
    const long onShort = long(longLine.size()) - 1;
    const auto document = int(QsciScintilla::SC_CACHE_DOCUMENT);
    const auto page = int(QsciScintilla::SC_CACHE_PAGE);

    QTest::newRow("short lines") << shortLines << 0l << -1l << true << document;
    // One character below the limit the caret still blinks, while a line of exactly that length
    // stops it.
    QTest::newRow("a line just short of the still length") << justShorter << 10l << -1l << true
                                                             << document;
    QTest::newRow("at the start of a long line") << longLine << 0l << -1l << false << document;
    QTest::newRow("at the end of a long line") << longLine << long(still) << -1l << false << document;
    // This pair checks the change in both directions: blinking resumes on leaving the long line
    // and stops on reaching it.
    QTest::newRow("moved from a long line to a short one") << longLine << onShort << 0l << true
                                                           << document;
    QTest::newRow("moved from a short line to a long one") << longLine << 5l << onShort << false
                                                           << document;
    const long every = ui::layoutEveryLineCount;
    // One line end fewer than the limit, plus a last line without one, makes exactly as many lines
    // as the limit. The next row has one more and falls back to keeping the layouts of a page.
    QTest::newRow("as many lines as keep every layout")
        << QByteArray("x\r\n").repeated(every - 1) + "x" << 0l << -1l << true << document;
    QTest::newRow("one line more") << QByteArray("x\r\n").repeated(every) + "x" << 0l << -1l << true
                                   << page;
}

void tst_MainWindow::longLinesKeepTheirLayout()
{
    QFETCH(QByteArray, text);
    QFETCH(long, caret);
    QFETCH(long, earlierCaret);
    QFETCH(bool, blinks);
    QFETCH(int, cache);

    auto *area = control<ui::PluginTextArea>(main, "txtWordProc");
    area->setPluginText(text.toStdString());
    // The earlier position comes first, so the final state results from a move. Rows without one
    // have -1 there and skip it.
    for (const long position : {earlierCaret, caret}) {
        if (position < 0)
            continue;
        area->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(position));
        area->viewport()->repaint(); // Scintilla tells of the change as it paints
    }
    // A period of 0 is Scintilla's way of saying that the caret does not blink.
    QCOMPARE(area->SendScintilla(QsciScintilla::SCI_GETCARETPERIOD) != 0, blinks);
    // Qt's flash time covers the caret shown and hidden, while Scintilla's period is the time
    // between two changes, so 1000 ms in Qt means 500 here.
    if (blinks)
        QCOMPARE(area->SendScintilla(QsciScintilla::SCI_GETCARETPERIOD), long(QApplication::cursorFlashTime() / 2));
    QCOMPARE(int(area->SendScintilla(QsciScintilla::SCI_GETLAYOUTCACHE)), cache);
}

// Supplies main(), which creates the application object and runs the private slots. The include
// after it is needed because a class with Q_OBJECT in a .cpp file gets its meta-object code from
// there.
QTEST_MAIN(tst_MainWindow)
#include "tst_main_window.moc"
