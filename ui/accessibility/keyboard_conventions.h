// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a desktop user expects in every window of the program.
#pragma once

namespace ui {

// Installs, for the whole application (later calls do nothing):
// - Enter and keypad Enter press the focused command or option button, as
//   Space does;
// - the arrow keys move the focus among the option buttons of a group,
//   without selecting the one they reach;
// - F10 opens the first menu of the window's menu bar;
// - Alt with a key that nothing is bound to types nothing (AltGr, which
//   Windows reports as Ctrl+Alt, still types its character).
void installKeyboardConventions();

} // namespace ui
