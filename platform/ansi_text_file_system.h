// SPDX-License-Identifier: GPL-3.0-or-later
// The system's part in writing a plugin file: ansi_text_file_windows.cpp on
// Windows, ansi_text_file_unix.cpp elsewhere, whichever the build takes.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <string_view>

namespace platform {

// The context that the messages of a load or a save are translated in.
class AnsiTextFile {
    Q_DECLARE_TR_FUNCTIONS(AnsiTextFile)
};

// Makes bytes the whole content of the file at path, creating it if it does
// not exist; gives why it failed, the file then left as it was.
std::optional<QString> saveSystemFile(const QString &path, std::string_view bytes);

} // namespace platform
