// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_setup.h"

#include "accessibility.h"
#include "application_identity.h"
#include "design_fonts.h"

namespace ui {

void setUpApplication()
{
    installApplicationIdentity();
    installDesignFonts();
    installAccessibility();
}

} // namespace ui
