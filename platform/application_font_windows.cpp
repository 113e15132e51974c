// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application_font.h"

#include <QFont>

namespace platform {

// Changes only how the font is matched, not its size.
void drawAtItsSize(QFont &font)
{
    // Replaces any strategy set earlier.
    font.setStyleStrategy(QFont::ForceOutline);
}

} // namespace platform
