// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansi_text_file.h"

#include "ansi_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

std::optional<std::string> readAnsiTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return ansiToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

std::optional<QString> writeAnsiTextFile(const QString &path, std::string_view text)
{
    const QFileInfo existing(path);
    if (existing.exists() && existing.isFile() && !existing.isWritable())
        return QCoreApplication::translate("platform", "The file is read-only.");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const std::string bytes = utf8ToAnsi(text);
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace platform
