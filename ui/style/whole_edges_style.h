// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pixel edges of frames and boxes drawn whole at every scale.
#pragma once

namespace ui {

// Where the application's style draws a control's frame through the
// system's theme straight into the window, keeps that frame inside the
// device pixels its control covers. Windows' theme is handed the frame's
// rectangle rounded side by side, its control's clip rounded edge by edge:
// at 120 DPI a frame could end one device pixel past its control, and its
// bottom or right line was cut away. Elsewhere the style stays as it is.
void keepEdgesWhole();

} // namespace ui
