/*
 * Gives Qt ordered fallback families for two fonts, once per process, so that text set in them
 * keeps a similar look where they are missing.
 */
#include "font_substitutes.h"

#include <QFont>
#include <QStringList>

namespace ui {

void installFontSubstitutes()
{
    // The initializer of a function-local static runs once, even with concurrent calls, so later
    // calls register nothing.
    static const bool installed = [] {
        // Tried in order when the named family is missing.
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Microsoft Sans Serif"),
                                    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Impact"),
                                   {QStringLiteral("Anton"), QStringLiteral("League Gothic"),
                                    QStringLiteral("Liberation Sans Narrow"),
                                    QStringLiteral("DejaVu Sans Condensed")});
        return true;
    }();
    (void)installed;
}

} // namespace ui
