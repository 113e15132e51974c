// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/multi_line_text_box.h"

#include <QKeyEvent>

namespace ui {

MultiLineTextBox::MultiLineTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

void MultiLineTextBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    // Tab and Shift+Tab reach the box only when the tab order had nowhere
    // else to go, as in a window whose one stop is this box: the focus stays
    // and nothing is typed. QPlainTextEdit would type a tab here.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace ui
