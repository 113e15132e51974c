// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own messages: modal over the window they concern, and
// captioned with the program's name, whatever that window's title says.
#pragma once

class QString;
class QWidget;

namespace ui {

// Returns once the user has closed the message, with that window active again.
void showWarning(QWidget *over, const QString &text);

} // namespace ui
