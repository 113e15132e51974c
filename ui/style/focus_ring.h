// SPDX-License-Identifier: GPL-3.0-or-later
// A ring in the highlight colour around a control while it has the focus,
// for controls whose only sign of the focus would be a thin caret.
#pragma once

class QWidget;

namespace ui {

// Gives the control a focus ring, drawn just outside its edges. The ring
// follows the control when it is moved or resized.
void showFocusRing(QWidget *control);

} // namespace ui
