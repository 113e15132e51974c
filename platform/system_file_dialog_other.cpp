// SPDX-License-Identifier: GPL-3.0-or-later
// Systems whose file dialogs Qt's own dialog stands in for.
#include "platform/system_file_dialog.h"

namespace platform {

std::optional<QString> showSystemFileDialog(QWidget *, FileDialogMode, const FileFilter &, const QString &)
{
    return std::nullopt;
}

} // namespace platform
