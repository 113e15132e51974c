// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design_fonts.h"

#include "platform/application_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace ui {

void installDesignFonts()
{
    // Tried in order when the named family is missing.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
    // The places and sizes of the forms are made for this face and size;
    // a larger default font would cut captions off.
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    platform::drawAtItsSize(font);
    QApplication::setFont(font);
}

void useHeadingFace(QWidget *heading)
{
    QFont font = heading->font();
    if (QFontDatabase::hasFamily(font.family()))
        return;
    // "Impact" is a heavy condensed face in its one weight; a family that
    // stands in needs its bold face to look alike.
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")});
    font.setWeight(QFont::Bold);
    heading->setFont(font);
}

} // namespace ui
