// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application/message_box.h"

#include "platform/window_activation.h"

#include <QMessageBox>
#include <QString>

namespace ui {

void showWarning(QWidget *over, const QString &text)
{
    QMessageBox::warning(over, QStringLiteral("Tagwright"), text);
    // warning() runs its own event loop until the message is closed, so this comes only after
    // that.
    platform::activateAgain(over);
}

} // namespace ui
