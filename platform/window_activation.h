// SPDX-License-Identifier: GPL-3.0-or-later
// Making a window the active one again once a modal dialog has ended.
#pragma once

class QWidget;

namespace platform {

// Makes the window active again, with its focused control, when a dialog or
// message box shown over it has ended, however it ended: the user goes on
// where they were, and a screen reader finds the window.
void activateAgain(QWidget *window);

} // namespace platform
