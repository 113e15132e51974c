// SPDX-License-Identifier: GPL-3.0-or-later
// Systems that draw the forms' face, or the face that stands in for it, at
// the size asked for.
#include "platform/application_font.h"

namespace platform {

void drawAtItsSize(QFont &) {}

} // namespace platform
