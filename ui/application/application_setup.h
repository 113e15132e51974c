// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// Everything the program sets once for all its windows: the icon and desktop
// entry, the design fonts, the style, how the windows appear to assistive technology,
// the keys every window answers, and the English forms of the messages that
// name a count. Called at start-up, after the application object is made and
// before any window is created.
void setUpApplication();

} // namespace ui
