// SPDX-License-Identifier: GPL-3.0-or-later
// How the windowing system knows the program: the icon of every window, and
// the desktop entry that a taskbar, a dock or a Wayland
// compositor matches the windows to.
#pragma once

namespace ui {

// Called once at start-up, after the application object is made and before
// any window.
void installApplicationIdentity();

} // namespace ui
