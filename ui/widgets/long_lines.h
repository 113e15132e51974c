// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

class QsciScintilla;
class QsciScintillaBase;

namespace ui {

// A caret line of at least this many bytes, its line end aside, is not
// blinked: each blink repaints the line, and the text area measures it again
// from its start.
constexpr std::size_t stillCaretLineLength = 64 * 1024;

// A text of at most this many lines keeps the layout of every line it has
// laid out; a longer one keeps those of the lines on the screen.
constexpr long layoutEveryLineCount = 10000;

// Keeps a very long line of area from being laid out again while nothing in
// it changes: its layout stays when the caret moves to another line, and the
// caret stays still and shown on it. On every other line the caret blinks at
// the system's rate. The area no longer emits cursorPositionChanged(), whose
// column costs a pass over the caret's line for every move.
void keepLongLinesLaidOut(QsciScintilla *area);

// Told before a text fills an empty document. A change of the cache level
// drops every layout, and the text may be laid out before the screen is
// painted, each of its lines perhaps long: it starts with every line's layout
// kept, and a text of many lines drops that at its first paint, which lays
// out only the lines on the screen again.
void startNewText(QsciScintillaBase *area);

} // namespace ui
