// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the windows is drawn whole: no letter, line or part
// of a line is cut off by the edge of its control, of the control's
// window, or by a control that lies over it; and every frame and text box
// shows its four edges. Measured with the fonts the windows are drawn with,
// so under the windows platform it checks the system's own fonts at the
// system's DPI, on the screen. With TAGWRIGHT_SCREENSHOTS set, a picture of
// each window goes into that folder.
#include "tests/test_support.h"
#include "ui/application/application_setup.h"
#include "ui/main/main_window.h"
#include "ui/main/program_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>

using test::control;

namespace {

// A caption as its control draws it: the text, the rectangle the text is
// laid out in, and the text flags, in the control's coordinates. A text
// drawn in a rectangle (QPainter::drawText) is clipped to it only when its
// lines do not fit; a text box clips its text always.
struct Caption {
    QString text;
    QRect area;
    int flags = 0;
    bool clipped = false;
};

Caption captionOf(const QWidget *widget)
{
    const QStyle *style = widget->style();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const int margin = label->margin();
        return {label->text(), label->contentsRect().adjusted(margin, margin, -margin, -margin),
                int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0)};
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The program's buttons wrap their captions at word boundaries.
        const bool wraps = button->inherits("ui::CaptionButton");
        return {button->text(), style->subElementRect(QStyle::SE_PushButtonContents, &option, button),
                Qt::AlignCenter | (wraps ? Qt::TextWordWrap : Qt::TextShowMnemonic)};
    }
    if (const auto *option = qobject_cast<const QRadioButton *>(widget)) {
        QStyleOptionButton styleOption;
        styleOption.initFrom(option);
        styleOption.text = option->text();
        return {option->text(), style->subElementRect(QStyle::SE_RadioButtonContents, &styleOption, option),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
    }
    if (const auto *frame = qobject_cast<const QGroupBox *>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = frame->alignment();
        return {frame->title(), style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
    }
    if (const auto *box = qobject_cast<const QLineEdit *>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        // QLineEdit keeps 2 pixels left and right of its text, 1 above and below.
        const QMargins margins = box->textMargins() + QMargins(2, 1, 2, 1);
        return {box->text(), style->subElementRect(QStyle::SE_LineEditContents, &option, box) - margins,
                int(box->alignment()), true};
    }
    return {};
}

// A rectangle of the window in device pixels: those whose centres it holds,
// as the screen's pixels are laid over the window's logical ones.
QRect devicePixels(const QRect &rect, qreal ratio)
{
    return QRect(QPoint(int(std::ceil(rect.left() * ratio - 0.5)), int(std::ceil(rect.top() * ratio - 0.5))),
                 QPoint(int(std::floor((rect.right() + 1) * ratio - 0.5)),
                        int(std::floor((rect.bottom() + 1) * ratio - 0.5))));
}

// Where the glyphs of the caption fall, in device pixels of the window:
// every pixel that its text, drawn in the control's font in its area with
// its flags and without clipping, touches.
QRect inkRect(const QWidget *widget, const Caption &caption)
{
    const QFontMetrics metrics = widget->fontMetrics();
    const int room = 2 * metrics.height();
    const QPoint offset = widget->mapTo(widget->window(), QPoint());
    const QRect canvas = metrics.boundingRect(caption.area, caption.flags, caption.text)
                             .united(caption.area)
                             .adjusted(-room, -room, room, room)
                             .translated(offset);
    // The canvas starts on a device pixel of the window, so that the text
    // falls on the pixels it falls on in the window.
    const qreal ratio = widget->devicePixelRatioF();
    const QPoint origin(int(std::floor(canvas.left() * ratio)), int(std::floor(canvas.top() * ratio)));
    QImage image((QSizeF(canvas.size()) * ratio).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(widget->font());
    painter.translate(QPointF(offset) - QPointF(origin) / ratio);
    painter.drawText(caption.area, caption.flags | Qt::TextDontClip, caption.text);
    painter.end();

    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                ink |= QRect(x, y, 1, 1);
    }
    return ink.translated(origin);
}

// The part of the widget that its window shows: its rectangle, cut by
// every parent's, in window coordinates.
QRect visibleRect(const QWidget *widget)
{
    QRect visible = widget->rect().translated(widget->mapTo(widget->window(), QPoint()));
    for (const QWidget *parent = widget->parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget())
        visible &= parent->rect().translated(parent->mapTo(parent->window(), QPoint()));
    return visible & widget->window()->rect();
}

// Whether other is painted over widget: a child of it, or a later sibling
// of it or of one of its parents. Labels and option buttons paint no
// background, so they hide nothing that lies beside their text.
bool drawnOver(const QWidget *other, const QWidget *widget)
{
    const bool transparent = (qobject_cast<const QLabel *>(other) || qobject_cast<const QRadioButton *>(other))
        && !other->autoFillBackground();
    if (other == widget || other->isAncestorOf(widget) || !other->isVisible() || transparent)
        return false;
    if (widget->isAncestorOf(other))
        return true;
    for (const QWidget *below = widget; below && !below->isWindow(); below = below->parentWidget()) {
        const QObjectList &siblings = below->parentWidget()->children();
        for (const QWidget *above = other; above && !above->isWindow(); above = above->parentWidget())
            if (above->parentWidget() == below->parentWidget())
                return siblings.indexOf(above) > siblings.indexOf(below);
    }
    return false;
}

// What keeps the caption of one control from being seen whole; empty when
// nothing does.
QString captionFault(const QWidget *widget)
{
    const Caption caption = captionOf(widget);
    if (caption.text.isEmpty())
        return {};
    const qreal ratio = widget->devicePixelRatioF();
    const QRect ink = inkRect(widget, caption);
    const bool clipped = caption.clipped
        || !QRectF(caption.area).contains(
            QFontMetricsF(widget->font()).boundingRect(QRectF(caption.area), caption.flags, caption.text));
    QRect shown = visibleRect(widget);
    if (clipped)
        shown &= caption.area.translated(widget->mapTo(widget->window(), QPoint()));
    shown = devicePixels(shown, ratio);
    // The edit field of a combo box is named after the box.
    const QString name = widget->objectName().isEmpty() ? widget->parentWidget()->objectName()
                                                        : widget->objectName();
    const QFontInfo drawn(widget->font());
    const QString where = QStringLiteral("%1 \"%2\" in %3 (%4 %5 px, %6 px a line, device pixels): ")
                              .arg(name, caption.text, widget->window()->objectName(), drawn.family())
                              .arg(drawn.pixelSize())
                              .arg(widget->fontMetrics().height());
    if (!shown.contains(ink))
        return where + QStringLiteral("needs %1x%2 at (%3, %4), has %5x%6 at (%7, %8)")
                           .arg(ink.width()).arg(ink.height()).arg(ink.x()).arg(ink.y())
                           .arg(shown.width()).arg(shown.height()).arg(shown.x()).arg(shown.y());
    for (const QWidget *other : widget->window()->findChildren<QWidget *>())
        if (drawnOver(other, widget) && devicePixels(visibleRect(other), ratio).intersects(ink))
            return where + QStringLiteral("covered by %1").arg(other->objectName());
    return {};
}

// The window as the screen shows it, in device pixels. Windows' style draws
// its frames straight into the window, so its own picture (grab(), through
// a buffer) may show an edge the screen lacks; the offscreen platform reads
// back no whole window at a fraction of a pixel, and there Linux' styles
// paint the picture as they paint the screen.
QImage shownPicture(QWidget *window)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return window->grab().toImage();
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The four edges of each frame and text box: a side whose one-pixel line is
// missing from the picture, at a quarter, half and three quarters of its
// length (the top of a frame right of its caption).
QStringList edgeFaults(const QWidget *window, const QImage &picture)
{
    const qreal ratio = window->devicePixelRatioF();
    const int background = qGray(window->palette().color(QPalette::Window).rgb());
    // The device pixels a logical pixel covers, and the one either side, in
    // which a style may draw the line of an edge.
    const auto pixels = [ratio](int logical) {
        return std::pair{int(std::floor(logical * ratio)) - 1, int(std::ceil((logical + 1) * ratio)) + 1};
    };
    const auto drawnIn = [&](std::pair<int, int> columns, std::pair<int, int> rows) {
        for (int y = std::max(rows.first, 0); y < std::min(rows.second, picture.height()); ++y)
            for (int x = std::max(columns.first, 0); x < std::min(columns.second, picture.width()); ++x)
                if (qGray(picture.pixel(x, y)) < background - 12)
                    return true;
        return false;
    };
    QStringList faults;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const auto *box = qobject_cast<const QLineEdit *>(widget);
        const auto *frame = qobject_cast<const QGroupBox *>(widget);
        const auto *area = qobject_cast<const QFrame *>(widget);
        const bool framed = (box && box->hasFrame() && !qobject_cast<const QComboBox *>(box->parentWidget()))
            || frame || (area && area->frameShape() == QFrame::StyledPanel);
        if (!framed || !widget->isVisible())
            continue;
        // The rectangle the edges are drawn on. A frame's top line runs at
        // the height of its caption or below it, above its contents, as the
        // style has it.
        QRect edges = widget->rect();
        int topThrough = edges.top();
        qreal topFrom = 0.25;
        if (frame) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QStyle *style = frame->style();
            const auto part = [&](QStyle::SubControl control) {
                return style->subControlRect(QStyle::CC_GroupBox, &option, control, frame);
            };
            edges = part(QStyle::SC_GroupBoxFrame);
            topThrough = part(QStyle::SC_GroupBoxContents).top() - 1;
            topFrom = std::max(0.25, (part(QStyle::SC_GroupBoxLabel).right() + 4.0 - edges.left()) / edges.width());
        }
        const QPoint offset = widget->mapTo(window, QPoint());
        edges.translate(offset);
        topThrough += offset.y();
        const struct {
            const char *side;
            bool horizontal;
            int at, through, first, last;
            qreal from;
        } sides[] = {{"top", true, edges.top(), topThrough, edges.left(), edges.right(), topFrom},
                     {"bottom", true, edges.bottom(), edges.bottom(), edges.left(), edges.right(), 0.25},
                     {"left", false, edges.left(), edges.left(), edges.top(), edges.bottom(), 0.25},
                     {"right", false, edges.right(), edges.right(), edges.top(), edges.bottom(), 0.25}};
        for (const auto &side : sides)
            for (qreal part : {side.from, (side.from + 1) / 2, (side.from + 3) / 4}) {
                const int point = side.first + int((side.last - side.first) * part);
                const std::pair across{pixels(side.at).first, pixels(side.through).second};
                const bool drawn = side.horizontal ? drawnIn(pixels(point), across) : drawnIn(across, pixels(point));
                if (!drawn) {
                    faults << QStringLiteral("%1 of %2 in %3 at %4 %")
                                  .arg(side.side, widget->objectName(), window->objectName())
                                  .arg(qRound(part * 100));
                    break;
                }
            }
    }
    return faults;
}

// Whether a button paints its caption as captionOf lays it out: the pixels
// in which its picture with the caption differs from its picture without
// it are the caption's ink, give or take the rounding of a fractional
// scale. Empty when they are.
QString paintedCaptionFault(QPushButton *button)
{
    const QString caption = button->text();
    if (caption.isEmpty())
        return {};
    const QImage with = button->grab().toImage();
    button->setText({});
    const QImage without = button->grab().toImage();
    button->setText(caption);
    QRect painted;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                painted |= QRect(x, y, 1, 1);
    const qreal ratio = button->devicePixelRatioF();
    const QPoint offset = button->mapTo(button->window(), QPoint());
    painted.translate(qRound(offset.x() * ratio), qRound(offset.y() * ratio));
    // Only what the button's own picture can show of the laid-out ink.
    const QRect ink = inkRect(button, captionOf(button)) & devicePixels(visibleRect(button), ratio);
    constexpr int rounding = 2;
    const QMargins slack(rounding, rounding, rounding, rounding);
    if (painted.marginsAdded(slack).contains(ink) && ink.marginsAdded(slack).contains(painted))
        return {};
    return QStringLiteral("%1 \"%2\" in %3: painted in %4x%5 at (%6, %7), laid out in %8x%9 at (%10, %11)")
        .arg(button->objectName(), caption, button->window()->objectName())
        .arg(painted.width()).arg(painted.height()).arg(painted.x()).arg(painted.y())
        .arg(ink.width()).arg(ink.height()).arg(ink.x()).arg(ink.y());
}

QStringList faultsIn(const QWidget *window)
{
    QStringList faults;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (const QString fault = captionFault(widget); !fault.isEmpty())
            faults << fault;
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            if (const QString painted = paintedCaptionFault(button); !painted.isEmpty())
                faults << painted;
    }
    return faults;
}

} // namespace

class tst_Captions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { test::closeAllWindows(); }

    void captionsWhole_data();
    void captionsWhole();
    void framesAreFixed_data() { captionsWhole_data(); }
    void framesAreFixed();
    void edgesWhole_data() { captionsWhole_data(); }
    void edgesWhole();
    void themesFontIsNotTaken_data() { captionsWhole_data(); }
    void themesFontIsNotTaken();

private:
    QWidget *opened(const QString &window, const QString &opener);

    ui::ProgramWindows windows; // as main() makes them
    ui::MainWindow *main = nullptr;
};

void tst_Captions::initTestCase()
{
    ui::setUpApplication(); // as the program starts
    main = windows.show<ui::MainWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(main));
}

void tst_Captions::captionsWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("opener"); // the control of the main window that opens it
    QTest::newRow("main window") << "frmMain" << "";
    QTest::newRow("float") << "float" << "Option1";
    QTest::newRow("short") << "short" << "Option2";
    QTest::newRow("id16") << "id16" << "Option3";
    QTest::newRow("bitmask32") << "bitmask" << "Option4";
    QTest::newRow("reflexive") << "reflexive" << "Option5";
    QTest::newRow("string32") << "frmstring" << "Option6";
    QTest::newRow("About") << "about" << "mnuHelpA";
    QTest::newRow("Find Offsets") << "offsets" << "mnuOffsets";
}

// The window of the row, opened as the user opens it: an option of the main
// window, Help > About or Menu > Find Offsets.
QWidget *tst_Captions::opened(const QString &window, const QString &opener)
{
    if (opener == "mnuHelpA")
        test::chooseMenuItem(main, "mnuAbout", "mnuHelpA");
    else if (opener == "mnuOffsets")
        test::chooseMenuItem(main, "mnu", "mnuOffsets");
    else if (!opener.isEmpty())
        QTest::mouseClick(control<QAbstractButton>(main, opener.toLatin1()), Qt::LeftButton);
    QWidget *shown = nullptr;
    if (!QTest::qWaitFor([&] { return (shown = test::openWindow(window.toLatin1())) != nullptr; })
        || !QTest::qWaitForWindowExposed(shown))
        return nullptr;
    return shown;
}

void tst_Captions::captionsWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, opener);
    QWidget *shown = opened(window, opener);
    QVERIFY(shown);

    if (const QString folder = qEnvironmentVariable("TAGWRIGHT_SCREENSHOTS"); !folder.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QTest::qWait(100);
        QVERIFY(shown->grab().save(QDir(folder).filePath(window + ".png")));
    }
    // One line for each: a long message would be cut short.
    const QStringList faults = faultsIn(shown);
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QString("captions cut off: %1").arg(faults.size())));
}

// Each window's frame as the window rule makes it; on the Windows platform
// its native window too: a fixed dialog border, a title bar with a close
// button only, owned by the hidden window and so without a taskbar button.
void tst_Captions::framesAreFixed()
{
    QFETCH(QString, window);
    QFETCH(QString, opener);
    QWidget *shown = opened(window, opener);
    QVERIFY(shown);
    const QString fault = test::frameFault(shown);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Every frame and text box is drawn with its four edges, at the scale the
// program runs at, as the screen shows it.
void tst_Captions::edgesWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, opener);
    QWidget *shown = opened(window, opener);
    QVERIFY(shown);
    shown->raise();
    shown->activateWindow();
    QTest::qWait(200);
    const QStringList faults = edgeFaults(shown, shownPicture(shown));
    for (const QString &fault : faults)
        qWarning().noquote() << "no edge:" << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QString("edges missing: %1").arg(faults.size())));
}

// A platform theme (qt6ct, a desktop's own) sets its font on the running
// application, as the user chose it: a larger one cut the captions of the
// fixed-size windows and folded the menu bar away. Every window keeps the
// fonts it is designed with, its captions whole, and the main window both
// menus.
void tst_Captions::themesFontIsNotTaken()
{
    QFETCH(QString, window);
    QFETCH(QString, opener);
    const QFont design = QApplication::font();
    QFont theme(QStringLiteral("DejaVu Serif"), 12);
    QVERIFY(theme != design);
    QApplication::setFont(theme); // as qt6ct does once the program runs
    const auto restore = qScopeGuard([design] { QApplication::setFont(design); });
    QCoreApplication::processEvents();

    QWidget *shown = opened(window, opener);
    QVERIFY(shown);
    const QStringList faults = faultsIn(shown);
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QString("captions cut off: %1").arg(faults.size())));
    if (auto *bar = qobject_cast<QMainWindow *>(shown) ? static_cast<QMainWindow *>(shown)->menuBar() : nullptr) {
        for (const char *menu : {"mnu", "mnuAbout"}) {
            const QRect title = bar->actionGeometry(control<QMenu>(shown, menu)->menuAction());
            QVERIFY2(!title.isEmpty() && bar->rect().contains(title), menu);
        }
    }
    QCOMPARE(shown->font(), design);
}

QTEST_MAIN(tst_Captions)
#include "tst_captions.moc"
