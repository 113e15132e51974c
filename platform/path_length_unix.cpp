// SPDX-License-Identifier: GPL-3.0-or-later
// A Unix file system limits each name in bytes, as pathconf tells for its
// folder, and the kernel limits the whole path to PATH_MAX bytes with its
// NUL.
#include "platform/path_length.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace platform {
namespace {

// The context that the refusals of a name are translated in.
class PathLength {
    Q_DECLARE_TR_FUNCTIONS(PathLength)
};

} // namespace

QString pathLengthRefusal(const QString &path)
{
    const QFileInfo file(path);
    const qsizetype nameBytes = QFile::encodeName(file.fileName()).size();
    const long nameMax = pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
    if (nameMax > 0 && nameBytes > nameMax)
        return PathLength::tr("The name is too long: it has %1 bytes, and this folder takes names of at most "
                              "%2 bytes.")
            .arg(nameBytes)
            .arg(nameMax);
    const qsizetype pathBytes = QFile::encodeName(file.absoluteFilePath()).size();
    if (pathBytes >= PATH_MAX)
        return PathLength::tr("The path is too long: it has %1 bytes, and the system takes paths of at most "
                              "%2 bytes.")
            .arg(pathBytes)
            .arg(PATH_MAX - 1);
    return {};
}

} // namespace platform
