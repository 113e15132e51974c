// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the windows is drawn whole: no letter, line or part
// of a line is cut off by the edge of its control, of the control's
// window, or by a control that lies over it. Measured with the fonts the
// windows are drawn with, so under the windows platform it checks the
// system's own fonts at the system's DPI. With TAGWRIGHT_SCREENSHOTS set,
// a picture of each window goes into that folder.
#include "application_setup.h"
#include "frm_main.h"
#include "test_support.h"
#include "window_rule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <algorithm>
#include <cmath>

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
        const bool wraps = button->inherits("CaptionButton");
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

QStringList faultsIn(const QWidget *window)
{
    QStringList faults;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (const QString fault = captionFault(widget); !fault.isEmpty())
            faults << fault;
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

private:
    frmMain *main = nullptr;
};

void tst_Captions::initTestCase()
{
    ui::setUpApplication(); // as the program starts
    main = ui::showWindow<frmMain>();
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
}

void tst_Captions::captionsWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, opener);
    // Opened as the user opens it: an option of the main window, or Help > About.
    if (opener == "mnuHelpA")
        test::chooseMenuItem(main, "mnuAbout", "mnuHelpA");
    else if (!opener.isEmpty())
        QTest::mouseClick(control<QAbstractButton>(main, opener.toLatin1()), Qt::LeftButton);
    QWidget *shown = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (shown = test::openWindow(window.toLatin1())) != nullptr; }));
    QVERIFY(QTest::qWaitForWindowExposed(shown));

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

QTEST_MAIN(tst_Captions)
#include "tst_captions.moc"
