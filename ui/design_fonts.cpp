// SPDX-License-Identifier: GPL-3.0-or-later
#include "design_fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace ui {

void installDesignFonts()
{
    // Tried in order when the named family is missing.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Impact"),
                               {QStringLiteral("Anton"), QStringLiteral("League Gothic"),
                                QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("DejaVu Sans Condensed")});
    // The places and sizes of the forms are made for this face and size;
    // a larger default font would cut captions off.
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

} // namespace ui
