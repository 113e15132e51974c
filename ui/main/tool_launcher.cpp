// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_launcher.h"

#include "program_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

// Turns a companion program's table entry into a path, hands that path to the platform layer to
// start, and shows one warning if that fails. An entry in the application folder brings its own
// leading separator, so the two parts are joined with nothing between them.
QString companionPath(const CompanionProgram &program, const QString &applicationFolder)
{
    const QString path = QString::fromUtf8(program.path);
    return program.inApplicationFolder ? applicationFolder + path : path;
}

void launchCompanion(QWidget *window, const CompanionProgram &program)
{
    const QString path = companionPath(program, platform::applicationFolder());
    const auto failure = platform::startProgram(path);
    if (!failure)
        return;
    QString where = path;
    // On Windows this makes paths that differ only in slash direction compare equal, so the second
    // location appears only when it is really another.
    if (QDir::toNativeSeparators(failure->lookedAt) != QDir::toNativeSeparators(path))
        where += QCoreApplication::translate("launcher", "\n(for Wine: %1)").arg(failure->lookedAt);
    QMessageBox::warning(window, window->windowTitle(),
                         QCoreApplication::translate("launcher",
                                                     "%1 could not be started.\n\n"
                                                     "It was looked for at:\n%2\n\n%3")
                             .arg(QString::fromUtf8(program.name), where, failure->reason));
}
