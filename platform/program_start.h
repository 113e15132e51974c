// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the companion programs: detached, with no arguments and no working
// directory of their own, the process id discarded.
//
// The companion programs are Windows programs. On Windows they start
// directly, their window minimised and activated, with their quoted path as
// the whole command line, inheriting none of this program's handles. Elsewhere a Windows
// executable (one that begins with "MZ") or a Windows path such as
// "C:\WINDOWS\system32\calc.exe" is started through Wine, as "wine" with the
// one path as its only argument; a native executable starts directly.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The folder this program was started from, without a trailing separator.
// On Windows the folder that holds the executable; elsewhere the folder of
// the path the program was started by, a symbolic link not followed, so a
// link to the program placed beside its companion programs finds them.
QString applicationFolder();

// The folders that the companion programs below the application folder are
// looked for in, in this order. The application folder comes first. On
// Windows it is the only one. Elsewhere, where it is a folder of the system,
// one that the user cannot write to (any folder, for root, who may write to
// every one) and that holds none of the companions' folders named (whatever
// their case), the user's own folder for them follows:
// $XDG_DATA_HOME/tagwright, ~/.local/share/tagwright by default.
QStringList companionFolders(const QString &applicationFolder, const QStringList &companionFolderNames);

// What the user is told to do where a companion program was found in none of
// the places looked at: place says where it goes, folderName is its folder.
QString companionPlacement(const QString &place, const QString &folderName);

// Why nothing could be started.
struct StartFailure {
    QString lookedAt;     // the file that was looked for
    QString reason;       // in words for the user
    QString wineLocation; // where Wine would find a Windows path; else empty
    bool nothingThere = false; // no file of any kind at the path
};

// Starts the program file at folder followed directly by path, or at path
// alone when folder is empty, and returns at once. Both "\" and "/" separate
// folders in path; the folder is taken as it stands.
std::optional<StartFailure> startProgram(const QString &folder, const QString &path);

} // namespace platform
