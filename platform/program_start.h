// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the companion programs: detached, with no arguments and no working
// directory of their own, the process id discarded.
//
// The companion programs are Windows programs. On Windows they start
// directly, their window minimised and activated. Elsewhere a Windows
// executable (one that begins with "MZ") or a Windows path such as
// "C:\WINDOWS\system32\calc.exe" is started through Wine, as "wine" with the
// one path as its only argument; a native executable starts directly.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The folder that holds the running program's executable, without a
// trailing separator.
QString applicationFolder();

// Points applicationFolder() elsewhere (empty: back to the executable's
// folder), so that tests can stand in companion programs.
void overrideApplicationFolder(const QString &folder);

// How a path is started, once it is known what lies there.
struct Launch {
    QString program;      // what is executed
    QStringList arguments; // empty, or the one Windows path for Wine
};

// Where a Windows path lies for Wine: drive C: is the drive_c folder of the
// prefix ($WINEPREFIX, else ~/.wine), other letters its dosdevices links, and
// each name is matched without regard to case. Empty for a path that is not
// a Windows path with a drive letter.
QString wineLocation(const QString &windowsPath);

// What starting the path would run, or the reason it cannot be started: no
// file there, not a program, not permitted, or a Windows program with no
// Wine to run it. Both "\" and "/" separate folders in the path.
struct Resolution {
    std::optional<Launch> launch;
    QString lookedAt; // the file that was looked for
    QString reason;   // why it cannot be started, when it cannot
};
Resolution resolveLaunch(const QString &path);

// Why nothing could be started, and the file that was looked for.
struct StartFailure {
    QString lookedAt;
    QString reason;
};

// Starts the program at path and returns at once.
std::optional<StartFailure> startProgram(const QString &path);

} // namespace platform
