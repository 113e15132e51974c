// SPDX-License-Identifier: GPL-3.0-or-later
// Showing a window: one rule for every window of the program.
//
// Each window type has at most one live instance, held by a SingleWindow.
// Showing creates it on first use, gives it the shared window style, and
// brings it to the front as the active window; showing it again only brings
// it forward, with its controls as the user left them. A window the user
// closes is deleted with everything typed into it, and the next show creates
// a fresh one. No window has an owner window, and the application ends when
// the last of them is closed.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <utility>

namespace ui {

// Fixed dialog frame without minimise or maximise button (under Wine, where
// the X window manager draws the frames, a minimise button that no frame
// shows, so that Wine passes an iconify on) and without a taskbar button; the
// size the form was designed with, locked (a window too tall for the screen
// gives up the height it lacks from its scrolling text area); the screen
// position of the client area where the form asks for one (the dynamic
// property "screenPosition"), moved where needed to keep the window on
// screen; deleted on close; counted for quitting; never left minimised.
void prepareWindow(QWidget *window);

// Makes the window visible and restored, raises it and activates it.
void present(QWidget *window);

// The one instance of a window type that the rule allows: none until it is
// first shown, then the live window until the user closes it. A window still
// open when its holder ends is deleted with it.
template <class Window>
class SingleWindow {
public:
    SingleWindow() = default;
    SingleWindow(const SingleWindow &) = delete;
    SingleWindow &operator=(const SingleWindow &) = delete;
    ~SingleWindow() { delete window.data(); }

    // The live window, or null when there is none.
    Window *live() const { return window; }

    // Shows the live window, creating it first when there is none; the
    // arguments are given to the constructor of a window being created.
    template <class... Arguments>
    Window *show(Arguments &&...arguments)
    {
        if (!window) {
            window = new Window(std::forward<Arguments>(arguments)...);
            prepareWindow(window);
        }
        present(window);
        return window;
    }

private:
    QPointer<Window> window;
};

} // namespace ui
