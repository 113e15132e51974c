// SPDX-License-Identifier: GPL-3.0-or-later
// Windows kept within the free area of their screen, frame included.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The frame around a window's client area as the window manager draws it,
// taken from a window of the program already on screen; none before the
// first.
QMargins knownFrameMargins();

// The frame a window is going to get from the window manager: the one of a
// window of the program already on screen, or before the first, a title bar
// and borders as the style draws them.
QMargins expectedFrameMargins(const QWidget *window);

// Where a window's frame goes so that its title bar, and as much of it as the
// screen's free area holds, are on screen: the frame itself where it fits.
QPoint framePositionOnScreen(const QRect &frame, const QRect &available);

// Makes a window that can be resized no larger than its screen's free area,
// frame included, down to its minimum size, and moves it where its frame is
// on that area. Called as it is shown, once it has its size.
void fitOnScreen(QWidget *window);

} // namespace platform
