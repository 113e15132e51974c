// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog whose name box had its completion list open when it ended (a name
// typed, then Return) can leave the window below it with the system's input
// focus, and Qt's window system side taking it as the focus window, while
// the widgets side has no active window: no control draws its focus, and a
// screen reader finds no active window. Asking the system to activate the
// window changes nothing then, as it is active there already; the widgets
// side is told instead, once the system's focus events have settled.
#include "platform/window_activation.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace platform {
namespace {

// Qt takes a window to have lost the focus when it gets no focus back within
// 400 ms of losing it.
constexpr std::chrono::milliseconds settled(600);

void makeActive(QWidget *window)
{
    if (!window->isVisible() || window->isActiveWindow())
        return;
    if (QGuiApplication::focusWindow() == window->windowHandle())
        QApplication::setActiveWindow(window);
    else
        window->activateWindow();
}

} // namespace

void activateAgain(QWidget *window)
{
    if (!window)
        return;
    makeActive(window);
    // Only where no window of the program has become active meanwhile: the
    // user may have gone on to another one.
    QTimer::singleShot(settled, window, [window = QPointer<QWidget>(window)] {
        if (window && !QApplication::activeWindow())
            makeActive(window);
    });
}

} // namespace platform
