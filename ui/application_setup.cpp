// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_setup.h"

#include "accessibility.h"
#include "application_identity.h"
#include "design_fonts.h"
#include "keyboard_conventions.h"
#include "whole_edges_style.h"

namespace ui {

void setUpApplication()
{
    // First: a change of style sets the fonts back to the system's.
    keepEdgesWhole();
    installApplicationIdentity();
    installDesignFonts();
    installAccessibility();
    installKeyboardConventions();
}

} // namespace ui
