// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace ui {

// The fonts the windows are designed for: the default font of every window
// and control that sets none ("MS Sans Serif", 8 points), and comparable faces
// for "MS Sans Serif" where the system lacks it, or has it only as a bitmap
// font, as Windows does; kept when a platform theme sets a font of its own
// on the application. Called once at start-up, after the application object
// is made and before any window.
//
// The forms give their own fonts in whole points, as Qt Designer holds them:
// the design's 9.75 and 26.25 points are the whole pixel sizes 13 and 35 at
// 96 dpi, which 10 and 26 points are drawn at too.
void installDesignFonts();

// A heading in the heavy condensed face of its form ("Impact"), or where the
// system lacks that face, the bold face of Liberation Sans Narrow at the
// same size.
void useHeadingFace(QWidget *heading);

} // namespace ui
