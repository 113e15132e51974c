// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_setup.h"

#include "ui/accessibility.h"
#include "ui/application_identity.h"
#include "ui/design_fonts.h"
#include "ui/keyboard_conventions.h"
#include "ui/shared_icons_style.h"
#include "ui/whole_edges_style.h"

namespace ui {

void setUpApplication()
{
    // First: a change of style sets the fonts back to the system's.
    keepEdgesWhole();
    shareStandardIcons();
    installApplicationIdentity();
    installDesignFonts();
    installAccessibility();
    installKeyboardConventions();
}

} // namespace ui
