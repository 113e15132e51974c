// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_rule.h"

#include "accessibility.h"

#include <QPoint>
#include <QRect>
#include <QVariant>

namespace ui {

void prepareWindow(QWidget *window)
{
    installAccessibility();
    // Qt::Tool keeps the window off the taskbar. Only a title and a close
    // button (with the system menu) are asked for, and the fixed size hint
    // keeps Windows from drawing a resizable border.
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(window->size());

    const QVariant position = window->property("screenPosition");
    if (position.isValid())
        window->setGeometry(QRect(position.toPoint(), window->size()));

    window->setAttribute(Qt::WA_DeleteOnClose);
    // Tool windows do not keep the application alive by default; every window
    // of this program does, so closing the main window leaves the others
    // running and the last one closed ends the program. Must follow
    // setWindowFlags, which resets it.
    window->setAttribute(Qt::WA_QuitOnClose);
}

void present(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace ui
