// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

class QsciScintillaBase;

namespace ui {

// A caret line at least this long is not blinked: each blink repaints the
// line, and the text area measures it again from its start.
constexpr std::size_t stillCaretLineLength = 64 * 1024;

// Keeps the caret of area still and shown while its line is very long, and
// blinking at the system's rate on every other line.
void keepCaretStillOnLongLines(QsciScintillaBase *area);

} // namespace ui
