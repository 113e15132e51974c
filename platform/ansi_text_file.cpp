// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansi_text_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace platform {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("platform", text);
}

// Writes bytes from the start of the file and ends the file after them;
// succeeds once they are all on the disk. The file is unbuffered, so that a
// full disk fails the write itself and not a flush after it, and the sync
// (fsync, or FlushFileBuffers on Windows) shows what a file system that
// allocates lazily would report only later, and has the bytes on the disk
// before the old file is replaced.
std::optional<QString> writeWhole(QFileDevice &file, std::string_view bytes)
{
    const auto size = qint64(bytes.size());
    if (!file.seek(0))
        return file.errorString();
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(bytes.data() + done, size - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    if (!file.resize(size))
        return file.errorString();
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return QString::fromStdString(std::generic_category().message(errno));
#elif defined(Q_OS_WIN)
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle))
        return QString::fromStdString(std::system_category().message(int(::GetLastError())));
#endif
    return std::nullopt;
}

// Overwrites the file where it stands, holding its bytes to put them back if
// the write fails.
std::optional<QString> overwrite(const QString &path, std::string_view bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return file.errorString();
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    const std::optional<QString> failure = writeWhole(file, bytes);
    if (failure && writeWhole(file, std::string_view(old.constData(), std::size_t(old.size()))))
        return *failure + QLatin1Char('\n') + tr("The file could not be put back as it was.");
    return failure;
}

// How a save goes: by a new file that replaces the old one, or, where that
// would change what the file is or cannot be made, in place.
enum class Way { replace, overwrite };

#ifdef Q_OS_UNIX
// Gives the replacement the old file's owner and mode, which needs root for a
// file of another user; false where it cannot.
bool keepIdentity(QSaveFile &replacement, const struct stat &old)
{
    if ((old.st_uid != geteuid() || old.st_gid != getegid())
        && ::fchown(replacement.handle(), old.st_uid, old.st_gid) != 0)
        return false;
    // After fchown, which clears the set-id bits.
    return ::fchmod(replacement.handle(), old.st_mode & 07777) == 0;
}
#endif

} // namespace

std::optional<std::string> readAnsiTextFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > largestAnsiTextFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > largestAnsiTextFile)
        return std::nullopt;
    return ansiToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

AnsiTextWrite writeAnsiTextFile(const QString &path, std::string_view text)
{
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return {tr("It is a folder, a device or a pipe, not a file."), {}};
    // The one read-only check for both ways of writing. QSaveFile asks only
    // whether the user may write, which root always may; a file that no one
    // may write is read-only for root too.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (existing.exists() && (!existing.isWritable() || !(existing.permissions() & anyWrite)))
        return {tr("The file is read-only."), {}};

    const std::string bytes = utf8ToAnsi(text);
    Way way = Way::replace;
    std::optional<QString> failure;
#ifdef Q_OS_UNIX
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists && old.st_nlink > 1)
        way = Way::overwrite;
#else
    const bool exists = existing.exists();
#endif
    if (way == Way::replace) {
        QSaveFile replacement(path);
        if (!replacement.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            failure = replacement.errorString();
            if (exists) // the folder takes no new file
                way = Way::overwrite;
        }
#ifdef Q_OS_UNIX
        else if (exists && !keepIdentity(replacement, old))
            way = Way::overwrite;
#endif
        if (way == Way::replace && !failure) {
            failure = writeWhole(replacement, bytes);
            if (!failure && !replacement.commit())
                failure = replacement.errorString();
        }
    } // an uncommitted replacement is removed here
    if (way == Way::overwrite)
        failure = overwrite(path, bytes);

    if (failure)
        return {failure, {}};
    return {std::nullopt, unstoredCharacters(text, bytes)};
}

} // namespace platform
