// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: a plugin file replaced as Windows' own programs replace a file.
#include "platform/ansi_text_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <string>

#include <aclapi.h>
#include <io.h>
#include <windows.h>

namespace platform {

namespace {

// Writes bytes from the start of the file and ends the file after them;
// succeeds once they are all on the disk. The file is unbuffered, so that a
// full disk fails the write itself and not a flush after it, and the sync
// (FlushFileBuffers) shows what a file system that allocates lazily would
// report only later, and has the bytes on the disk before the old file is
// replaced.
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
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle))
        return qt_error_string(int(::GetLastError()));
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
        return *failure + QLatin1Char('\n') + AnsiTextFile::tr("The file could not be put back as it was.");
    return failure;
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The owner of an open file, as the bytes of its security identifier; empty
// where it cannot be read.
QByteArray ownerOf(HANDLE file)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor)
        != ERROR_SUCCESS)
        return {};
    const QByteArray bytes(static_cast<const char *>(owner), int(::GetLengthSid(owner)));
    ::LocalFree(descriptor);
    return bytes;
}

// What a replacement must keep of the file and cannot always.
struct WindowsFile {
    DWORD attributes = 0;
    DWORD links = 0; // its names (hard links)
    QByteArray owner;
};

std::optional<WindowsFile> windowsFile(const QString &path)
{
    const HANDLE file = ::CreateFileW(nativeName(path).c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<WindowsFile> described;
    BY_HANDLE_FILE_INFORMATION information {};
    if (::GetFileInformationByHandle(file, &information))
        described = WindowsFile {information.dwFileAttributes, information.nNumberOfLinks, ownerOf(file)};
    ::CloseHandle(file);
    if (described && described->owner.isEmpty())
        return std::nullopt;
    return described;
}

// A new file beside the one at path, under a name of its own (the path and
// a random suffix), open for unbuffered writing; removed when this goes out
// of scope, unless kept.
class FileBeside {
public:
    explicit FileBeside(const QString &path)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            file.setFileName(path + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                              QLatin1Char('0')));
            made = file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered);
            if (made || !QFileInfo::exists(file.fileName()))
                return; // made, or no new file can be made here
        }
    }
    ~FileBeside()
    {
        file.close();
        if (made && !kept)
            file.remove();
    }
    void keep() { kept = true; }
    QFile file;
    bool made = false;

private:
    bool kept = false;
};

} // namespace

// Writes the file as Windows' own programs replace one: a new file beside it
// takes its place through ReplaceFileW, which gives it the old file's
// attributes, access control list, alternate data streams, creation time and
// short name, and keeps the old file under another name until the swap is
// done. A file with other names (hard links), one whose owner a new file
// would not have, and one that the system cannot replace so are written in
// place.
std::optional<QString> saveSystemFile(const QString &path, std::string_view bytes)
{
    const bool exists = QFileInfo::exists(path);
    const std::optional<WindowsFile> old = exists ? windowsFile(path) : std::nullopt;
    if (exists && (!old || old->links > 1))
        return overwrite(path, bytes);
    FileBeside replacement(path);
    if (!replacement.made)
        return exists ? overwrite(path, bytes) : replacement.file.errorString(); // the folder takes no new file
    if (std::optional<QString> failure = writeWhole(replacement.file, bytes))
        return failure;
    const bool sameOwner
        = !exists || ownerOf(reinterpret_cast<HANDLE>(::_get_osfhandle(replacement.file.handle()))) == old->owner;
    replacement.file.close();
    if (!sameOwner)
        return overwrite(path, bytes);
    const std::wstring from = nativeName(replacement.file.fileName());
    const std::wstring to = nativeName(path);
    if (!exists) {
        if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
            return qt_error_string(int(::GetLastError()));
        replacement.keep();
        return std::nullopt;
    }
    // ReplaceFileW merges these as well; Wine's does not, so they are set
    // here too.
    constexpr DWORD carried = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (const DWORD attributes = ::GetFileAttributesW(from.c_str()); attributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(from.c_str(), attributes | (old->attributes & carried));
    FileBeside aside(path); // the old file's name while the new one moves in
    if (!aside.made)
        return overwrite(path, bytes);
    aside.file.close();
    const std::wstring backup = nativeName(aside.file.fileName());
    if (::ReplaceFileW(to.c_str(), from.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        replacement.keep(); // aside, the old file now, is removed
        return std::nullopt;
    }
    // The old file has kept its name, or is given it back, unless it cannot be.
    if (const DWORD error = ::GetLastError();
        error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && !::MoveFileExW(backup.c_str(), to.c_str(), 0)) {
        aside.keep();
        return qt_error_string(int(error)) + QLatin1Char('\n')
            + AnsiTextFile::tr("The file as it was is now %1.")
                  .arg(QDir::toNativeSeparators(aside.file.fileName()));
    }
    return overwrite(path, bytes);
}

} // namespace platform
