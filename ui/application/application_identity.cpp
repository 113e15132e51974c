// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application/application_identity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QString>

namespace ui {

void installApplicationIdentity()
{
    // The PNG renderings of data/tagwright.svg, built into the program; the
    // windowing system picks the size it draws.
    QIcon icon;
    const QDir renderings(QStringLiteral(":/icons"));
    for (const QString &name : renderings.entryList(QDir::Files))
        icon.addFile(renderings.filePath(name));
    QApplication::setWindowIcon(icon);
    // The desktop entry is data/org.tagwright.tagwright.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tagwright.tagwright"));
}

} // namespace ui
