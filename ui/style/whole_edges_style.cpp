// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/whole_edges_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <memory>

namespace ui {

namespace {

// The frames that Windows' theme draws along their control's edges.
bool drawnToTheEdges(QStyle::PrimitiveElement element)
{
    switch (element) {
    case QStyle::PE_FrameGroupBox:
    case QStyle::PE_FrameLineEdit:
    case QStyle::PE_Frame:
    case QStyle::PE_PanelLineEdit:
        return true;
    default:
        return false;
    }
}

class WholeEdgesStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (!widget || !drawnToTheEdges(element) || widget->devicePixelRatio() == 1.0) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        std::unique_ptr<QStyleOption> inside(copyOf(option));
        inside->rect = insideDevicePixels(option->rect, painter, widget->rect(), widget->devicePixelRatio());
        // Without the object it belongs to, the theme draws the frame in its
        // new state at once. A change of state (the mouse over a box, the
        // focus into it) is otherwise faded in from pictures of the frame
        // drawn off the window, in which the theme's rounding again drops
        // the bottom and right lines: the box showed them only once the
        // fade was over.
        inside->styleObject = nullptr;
        QProxyStyle::drawPrimitive(element, inside.get(), painter, widget);
    }

private:
    // The option of the element, copied whole, so that only its rectangle
    // changes.
    static QStyleOption *copyOf(const QStyleOption *option)
    {
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
            return new QStyleOptionFrame(*frame);
        return new QStyleOption(*option);
    }

    // The rectangle made smaller by a logical pixel at its right or bottom
    // where the theme, which rounds its position and size, would end it past
    // the last device pixel of the widget, which the clip rounds edge by
    // edge.
    static QRect insideDevicePixels(QRect rect, const QPainter *painter, const QRect &widget, qreal ratio)
    {
        const QTransform &device = painter->deviceTransform();
        const auto themeArea = [&](const QRect &r) {
            return QRectF(r.x() * ratio + device.dx(), r.y() * ratio + device.dy(), r.width() * ratio,
                          r.height() * ratio)
                .toRect();
        };
        const QRect clip(QPoint(qRound(widget.x() * ratio + device.dx()), qRound(widget.y() * ratio + device.dy())),
                         QPoint(qRound((widget.right() + 1) * ratio + device.dx()) - 1,
                                qRound((widget.bottom() + 1) * ratio + device.dy()) - 1));
        while (rect.width() > 1 && themeArea(rect).right() > clip.right())
            rect.setRight(rect.right() - 1);
        while (rect.height() > 1 && themeArea(rect).bottom() > clip.bottom())
            rect.setBottom(rect.bottom() - 1);
        return rect;
    }
};

} // namespace

void keepEdgesWhole()
{
    // Only Windows' own style draws its frames past the clip.
    if (QApplication::style()->name().compare(QLatin1String("windowsvista"), Qt::CaseInsensitive) != 0)
        return;
    QApplication::setStyle(new WholeEdgesStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace ui
