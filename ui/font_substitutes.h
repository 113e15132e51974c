#pragma once

namespace ui {

// Registers comparable faces for the design's fonts ("Impact",
// "MS Sans Serif") where the system lacks them. Safe to call repeatedly.
void installFontSubstitutes();

} // namespace ui
