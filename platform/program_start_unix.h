// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher of systems other than Windows, where Windows programs start
// through Wine: what a path given to startProgram runs.
#pragma once

#include "platform/program_start.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// What starting a program would run, or why it cannot be started: each name
// of path is matched without regard to case, as Windows does, and a Windows
// path with a drive letter is looked up in the Wine prefix ($WINEPREFIX, else
// ~/.wine): drive C: is its drive_c folder, other letters its dosdevices
// links.
struct Launch {
    QString program;       // what is executed
    QStringList arguments; // empty, or the one Windows path for Wine
};
struct Resolution {
    std::optional<Launch> launch;
    StartFailure failure; // when launch is empty
};
Resolution resolveLaunch(const QString &folder, const QString &path);

} // namespace platform
