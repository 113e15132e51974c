// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screen_area.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {

QMargins knownFrameMargins()
{
    for (const QWidget *shown : QApplication::topLevelWidgets()) {
        const QRect frame = shown->frameGeometry();
        const QRect client = shown->geometry();
        if (shown->isVisible() && frame != client)
            return {client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    return {};
}

QMargins expectedFrameMargins(const QWidget *window)
{
    const QMargins known = knownFrameMargins();
    if (!known.isNull())
        return known;
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, title + border, border, border};
}

QPoint framePositionOnScreen(const QRect &frame, const QRect &available)
{
    // The left and top edges win where the frame is larger than the screen.
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

void fitOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame is known in logical pixels, each side rounded on its own; at
    // a scale above 1 a side can be up to a logical pixel wider.
    const int rounding = window->devicePixelRatio() > 1.0 ? 1 : 0;
    const QMargins frame = expectedFrameMargins(window) + rounding;
    const QSize room = available.size().shrunkBy(frame);
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    // A top-level window's position is its frame's.
    const QRect placed(window->pos(), window->size().grownBy(frame));
    if (const QPoint fitted = framePositionOnScreen(placed, available); fitted != placed.topLeft())
        window->move(fitted);
}

} // namespace platform
