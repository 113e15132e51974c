// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/caption_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

void CaptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option); // frame, bevel and focus only

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(),
                         caption, QPalette::ButtonText);

    // The styles mark the focus with a line one pixel wide, dotted or along
    // the edge, where the design's buttons overlap their neighbours by a
    // pixel and hide half of it. A keyboard user gets a ring as wide as the
    // focus ring of the text area, in the highlight colour, inside the edge.
    const QStyle::State focus = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    if ((option.state & focus) == focus) {
        constexpr int inset = 1; // the width that a neighbour covers
        const int across = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this);
        const int down = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, &option, this);
        const QRect ring = rect().adjusted(inset, inset, -inset, -inset);
        const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
        painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), down), colour);
        painter.fillRect(QRect(ring.left(), ring.bottom() - down + 1, ring.width(), down), colour);
        painter.fillRect(QRect(ring.left(), ring.top(), across, ring.height()), colour);
        painter.fillRect(QRect(ring.right() - across + 1, ring.top(), across, ring.height()), colour);
    }
}

} // namespace ui
