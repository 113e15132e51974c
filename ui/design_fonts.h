#pragma once

namespace ui {

// The fonts the windows are designed for: the default font of every window
// and control that sets none ("MS Sans Serif", 8 points), and comparable faces
// for "MS Sans Serif" and "Impact" where the system lacks them. Called once at
// start-up, after the application object is made and before any window.
void installDesignFonts();

} // namespace ui
