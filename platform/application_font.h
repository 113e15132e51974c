// SPDX-License-Identifier: GPL-3.0-or-later
// The application font as the system draws it.
#pragma once

class QFont;

namespace platform {

// Makes the font, of the face the forms are made for, come out at its size
// on this system. Windows has "MS Sans Serif" as a bitmap font only, and Qt
// draws a bitmap font at a size one step too large (it files each size by
// its cell height, leading included, then asks for that as the letter
// height): 8 points come out as 10, and at 120 DPI larger again. There the
// font asks for outline faces, which gives the outline successor "Microsoft
// Sans Serif", made to the same shapes and widths and on every Windows, that
// scales to any DPI. Elsewhere the font is left as it is.
void drawAtItsSize(QFont &font);

} // namespace platform
