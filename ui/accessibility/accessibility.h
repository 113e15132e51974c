// SPDX-License-Identifier: GPL-3.0-or-later
// How the program's windows and controls appear to assistive technology.
#pragma once

class QAbstractButton;
class QComboBox;
class QString;
class QWidget;

namespace ui {

// Installs the program's accessibility interfaces; later calls do nothing.
// Every window is announced as a window, never as a bare panel; the text
// area answers in time proportional to a line, not to its text; an editable
// chooser is called by its accessible name rather than by what is typed in
// it (see announceByName); ruled lines, which only decorate, are left out of the tree.
void installAccessibility();

// Has an editable chooser announced by its accessible name, its typed text
// given as its value (Qt on Linux announces the text as the name). Called
// once the chooser has its accessible name.
void announceByName(QComboBox *chooser);

// Has a client's toggle action on an option button click it, so that what
// the program does on a click happens (Qt's own toggle only checks it).
void toggleByClick(QAbstractButton *option);

// Tells a screen reader the message, as what the focused control just did:
// the focus stays where it is. The message is shown to assistive technology
// as a notification of the active window, which screen readers speak when it
// appears; it takes no room on screen. Given a window, the message is its
// own and, while the window is not active (its dialog is closing), told once
// it is: a screen reader speaks a window that becomes active first and would
// cut the message short.
void announce(const QString &message, QWidget *window = nullptr);

} // namespace ui
