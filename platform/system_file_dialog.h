// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own Open and Save dialogs, where the system has them and Qt's
// stand-in for them cannot be made to behave as the system's: on Windows,
// Qt's native dialog always sets a caption (an empty one, for no title),
// hands the system the file's name without its folder, and adds the
// filter's extension to a name typed without one.
#pragma once

#include "platform/file_dialog.h"

#include <optional>

namespace platform {

// Shows the system's dialog modal over owner, at initialPath (folder and
// name) when one is given; returns once it is closed, with the path chosen,
// or an empty one when the user cancelled. Nothing where the system has no
// dialog of its own, or none can be shown on this display: Qt's dialog then
// stands in.
std::optional<QString> showSystemFileDialog(QWidget *owner, FileDialogMode mode, const FileFilter &filter,
                                            const QString &initialPath);

} // namespace platform
