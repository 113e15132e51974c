// SPDX-License-Identifier: GPL-3.0-or-later
// A Unix file system limits each name in bytes, as pathconf tells for its
// folder, and the kernel limits the whole path to PATH_MAX bytes with its
// NUL. Its names are bytes, which the program reads as UTF-8.
#include "platform/path_length.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>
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

namespace {

// Whether the folder holds an entry whose name is not UTF-8 and reads as
// name.
bool holdsUndecodable(const QByteArray &folder, const QString &name)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> entries(::opendir(folder.constData()), &::closedir);
    if (!entries)
        return false;
    while (const dirent *entry = ::readdir(entries.get())) {
        const QByteArray bytes(entry->d_name);
        const QString read = QFile::decodeName(bytes);
        if (read == name && read.toUtf8() != bytes)
            return true;
    }
    return false;
}

} // namespace

QString pathNameRefusal(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return {};
    // The first part that is not there as named is looked for among the
    // names of its folder.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString named;
    QByteArray folder = "/";
    for (const QString &part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        named += QLatin1Char('/') + part;
        const QByteArray next = QFile::encodeName(named);
        struct stat info {};
        if (::lstat(next.constData(), &info) == 0) {
            folder = next;
            continue;
        }
        if (!part.contains(QChar::ReplacementCharacter) || !holdsUndecodable(folder, part))
            return {};
        return QCoreApplication::translate("platform::FileDialog",
                                           "%1 cannot be used: its name on the disk is not UTF-8, and this program "
                                           "names files in UTF-8 alone. Rename it, or choose another.")
            .arg(QDir::toNativeSeparators(named));
    }
    return {};
}

} // namespace platform
