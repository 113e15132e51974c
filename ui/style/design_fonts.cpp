// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/design_fonts.h"

#include "platform/application_font.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace ui {
namespace {

// Puts the application font back, once the change that replaced it is
// over, when it is no longer the one given.
class DesignFontKeeper : public QObject {
public:
    DesignFontKeeper(const QFont &font, QObject *parent)
        : QObject(parent)
        , font(font)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationFontChange && watched == qApp)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QApplication::font() != font)
                        QApplication::setFont(font);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    const QFont font;
};

} // namespace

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
    // A platform theme (qt6ct, a desktop's own) sets the font its user chose
    // on the running program, at start and whenever it changes, and would
    // cut the captions of the fixed-size windows: the design's font is put
    // back. A user who needs larger text scales the whole program instead.
    qApp->installEventFilter(new DesignFontKeeper(font, qApp));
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
