// SPDX-License-Identifier: GPL-3.0-or-later
// The Open and Save file dialog.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// What the user reads in the dialog's list of file types, and the pattern
// that names are matched against without regard to case.
struct FileFilter {
    QString description;
    QString pattern;
};

enum class FileDialogMode { Open, Save };

// Shows the system's Open or Save dialog modal over owner, listing the files
// that match filter, and returns once the user has confirmed a file or
// cancelled; then makes the owner's window active again. The dialog opens at
// the folder and name of lastConfirmed, or with none in the folder that
// dialogs open in. No extension is ever added to a typed name. Returns the
// path confirmed, or an empty one for a cancel.
QString chooseFile(QWidget *owner, FileDialogMode mode, const FileFilter &filter, const QString &lastConfirmed);

} // namespace platform
