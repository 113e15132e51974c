// SPDX-License-Identifier: GPL-3.0-or-later
// The text that a paste puts in, every character of it.
#pragma once

#include <QString>

namespace platform {

// The clipboard's text, or with selection the X11 selection's, as its owner
// gave it: a NUL character at its end stays, as any other character does
// (clipboard_text_x11.cpp; elsewhere as Qt gives it).
QString clipboardText(bool selection);

} // namespace platform
