// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

// Lets the style draw the button without its caption, then draws the caption itself, wrapped and
// centred in the contents area.
void CaptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Saved before the option's text is cleared, which keeps the style from drawing the caption a
    // second time.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option); // frame, bevel and focus only

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                         caption, QPalette::ButtonText);
}

} // namespace ui
