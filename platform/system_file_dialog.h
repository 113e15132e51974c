// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own Open and Save dialogs, where the system has them and Qt's
// stand-in for them cannot be made to behave as the system's: on Windows,
// Qt's native dialog always sets a caption (an empty one, for no title),
// hands the system the file's name without its folder, and adds the
// filter's extension to a name typed without one.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace platform {

// One entry of a filter list: what the user reads, and the pattern that
// names are matched against without regard to case.
struct FileFilter {
    QString description;
    QString pattern;
};

struct SystemDialogResult {
    QString confirmed; // the path chosen; empty when the user cancelled
};

// Shows the system's dialog modal over owner, at initialPath (folder and
// name) when one is given, with the filter at chosenFilter (from 0)
// selected; returns once it is closed. Nothing where the system has no
// dialog of its own, or none can be shown on this display: Qt's dialog
// then stands in.
std::optional<SystemDialogResult> showSystemFileDialog(QWidget *owner, bool save, const QList<FileFilter> &filters,
                                                       int chosenFilter, const QString &initialPath);

} // namespace platform
