// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application/application_setup.h"

#include "ui/accessibility/accessibility.h"
#include "ui/accessibility/keyboard_conventions.h"
#include "ui/application/application_identity.h"
#include "ui/style/design_fonts.h"
#include "ui/style/shared_icons_style.h"
#include "ui/style/whole_edges_style.h"

#include <QCoreApplication>
#include <QTranslator>

namespace ui {

namespace {

// The English forms of the messages that name a count ("1 line", "2 lines"),
// which their source texts hold one of only. A translation installed after
// it is looked in first.
void installEnglishPlurals()
{
    auto *english = new QTranslator(QCoreApplication::instance());
    if (english->load(QStringLiteral(":/translations/tagwright_en.qm")))
        QCoreApplication::installTranslator(english);
}

} // namespace

void setUpApplication()
{
    // First: a change of style sets the fonts back to the system's.
    keepEdgesWhole();
    shareStandardIcons();
    installApplicationIdentity();
    installDesignFonts();
    installAccessibility();
    installKeyboardConventions();
    installEnglishPlurals();
}

} // namespace ui
