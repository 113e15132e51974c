// SPDX-License-Identifier: GPL-3.0-or-later
// Systems other than Windows: the windows are Qt tool windows (utility
// windows on X11, which a taskbar lists as any other), and Wine runs only the
// Windows program.
#include "platform/owner_window.h"

namespace platform {

Qt::WindowType frameType()
{
    return Qt::Tool;
}

Qt::WindowFlags wineMinimiseHint()
{
    return {};
}

void giveHiddenOwner(QWidget *) {}

void wineWatchClosing(QWidget *) {}

void wineMapAgain(QWidget *) {}

} // namespace platform
