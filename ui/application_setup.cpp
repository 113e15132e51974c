// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_setup.h"

#include "ui/accessibility.h"
#include "ui/application_identity.h"
#include "ui/design_fonts.h"
#include "ui/keyboard_conventions.h"
#include "ui/shared_icons_style.h"
#include "ui/whole_edges_style.h"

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
