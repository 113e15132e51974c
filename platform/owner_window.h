// SPDX-License-Identifier: GPL-3.0-or-later
// The system's part in giving every window of the program a normal caption:
// on Windows one hidden native window owns them all, which also keeps them
// off the taskbar; elsewhere they are Qt tool windows, which a taskbar still
// lists (on X11 they ask for no such thing). And the workarounds that the Windows
// program needs under Wine, for what the X window manager does to its
// windows.
#pragma once

#include <Qt>

class QWidget;

namespace platform {

// The window type that every window of the program is given: Qt::Window on
// Windows, whose hidden owner keeps it off the taskbar, Qt::Tool elsewhere.
Qt::WindowType frameType();

// Under Wine where the X window manager draws the frames, a minimise button,
// so that Wine passes an iconify on to the program; no flag elsewhere.
Qt::WindowFlags wineMinimiseHint();

// Gives a window, once its flags are set, the hidden owner on Windows (on
// the system's own windows; the offscreen platform has none); nothing
// elsewhere.
void giveHiddenOwner(QWidget *window);

// Under Wine where Wine draws the frames: once the window is gone, the other
// windows are mapped anew; nothing elsewhere.
void wineWatchClosing(QWidget *window);

// Under Wine, hides a shown window that is to come forward, so that showing
// it again maps it anew: always where Wine draws the frames, and where the
// window manager draws them, when it is not the active window; nothing
// elsewhere.
void wineMapAgain(QWidget *window);

} // namespace platform
