// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design_fonts.h"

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
#ifdef Q_OS_WIN
    // Windows has "MS Sans Serif" as a bitmap font only, and Qt draws a
    // bitmap font at a size one step too large (it files each size by its
    // cell height, leading included, then asks for that as the letter
    // height): 8 points come out as 10, and at 120 DPI larger again. Its
    // outline successor "Microsoft Sans Serif", made to the same shapes and
    // widths and on every Windows, scales to any DPI. A control's own font
    // takes this from the application's.
    font.setStyleStrategy(QFont::ForceOutline);
#endif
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
