// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_setup.h"

#include "accessibility.h"
#include "application_identity.h"
#include "design_fonts.h"
#include "keyboard_conventions.h"

namespace ui {

void setUpApplication()
{
    installApplicationIdentity();
    installDesignFonts();
    installAccessibility();
    installKeyboardConventions();
}

} // namespace ui
