// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text_file_system.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// The system's words for an error: "Permission denied", "File name too long".
QString cause(int error)
{
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

QString notWritten(int error)
{
    return AnsiTextFile::tr("The file could not be written (%1).").arg(cause(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }

private:
    int fd;
};

// Writes the bytes from the start of the file; errno tells why not.
bool writeAll(int fd, std::string_view bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 1 << 30),
                                         off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        done += std::size_t(written);
    }
    return true;
}

// The bytes become the file's whole content, on the disk once this succeeds.
std::optional<QString> writeWhole(int fd, std::string_view bytes)
{
    if (!writeAll(fd, bytes) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0)
        return notWritten(errno);
    return std::nullopt;
}

bool readAll(int fd, std::string &bytes)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0)
        bytes.reserve(std::size_t(info.st_size));
    std::string chunk(1 << 20, '\0');
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), off_t(bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(chunk.data(), std::size_t(got));
    }
}

// Flushes the folder's list of names, so that a name just made or changed
// is on the disk too. A folder that cannot be synced is left as it is.
void syncFolder(int folder)
{
    const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable)
        ::fsync(readable.get());
}

// The longest name that the folder takes.
long nameLimit(int folder)
{
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? limit : 255;
}

// The name with the suffix, the name shortened where both would not fit in
// the limit; it is cut before a character, never inside one.
QByteArray fitted(const QByteArray &name, const QByteArray &suffix, long limit)
{
    qsizetype keep = std::clamp<qsizetype>(limit - suffix.size(), 0, name.size());
    while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.left(keep) + suffix;
}

// The names (list) or a value (get) of extended attributes, read with a
// call that says the size it needs when given none.
template <class Read>
std::optional<std::string> readSized(Read read)
{
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string buffer(std::size_t(size), '\0');
        const ssize_t got = read(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(std::size_t(got));
            return buffer;
        }
        if (errno != ERANGE) // it grew meanwhile
            return std::nullopt;
    }
    return std::nullopt;
}

template <class List>
std::optional<std::vector<std::string>> attributeNames(List list)
{
    std::optional<std::string> names = readSized(list);
    if (!names)
        return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
    std::vector<std::string> split;
    for (std::size_t at = 0; at < names->size();) {
        const std::size_t end = std::min(names->find('\0', at), names->size());
        split.emplace_back(*names, at, end - at);
        at = end + 1;
    }
    return split;
}

// Gives the new file the old one's owner, group, mode and extended
// attributes, its ACL among them (system.posix_acl_access); false where any
// of them could not be given. Until then the new file is its maker's alone
// (mode 0600), so no one gains a right meanwhile.
bool keepIdentity(int file, const QByteArray &oldPath, const struct stat &old)
{
    struct stat now {};
    if (::fstat(file, &now) != 0)
        return false;
    // The new file's group is the folder's where the folder is set-group-ID.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(file, old.st_uid, old.st_gid) != 0)
        return false;

    const char *oldName = oldPath.constData();
    const auto oldNames = attributeNames([oldName](char *list, std::size_t size) {
        return ::listxattr(oldName, list, size);
    });
    const auto newNames = attributeNames([file](char *list, std::size_t size) {
        return ::flistxattr(file, list, size);
    });
    if (!oldNames || !newNames)
        return false;
    // What the new file got from its folder and the old one lacks, such as
    // a default ACL, goes.
    for (const std::string &name : *newNames)
        if (std::find(oldNames->begin(), oldNames->end(), name) == oldNames->end()
            && ::fremovexattr(file, name.c_str()) != 0)
            return false;
    for (const std::string &name : *oldNames) {
        const std::optional<std::string> value = readSized([oldName, &name](char *data, std::size_t size) {
            return ::getxattr(oldName, name.c_str(), data, size);
        });
        if (!value)
            return false;
        const std::optional<std::string> given = readSized([file, &name](char *data, std::size_t size) {
            return ::fgetxattr(file, name.c_str(), data, size);
        });
        if (given != value && ::fsetxattr(file, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    // Last: a change of owner clears the set-ID bits. With an ACL, the
    // group bits of the mode are its mask, which they set to what it was.
    if (::fchmod(file, old.st_mode & 07777) != 0 || ::fstat(file, &now) != 0)
        return false;
    // The system may have dropped a bit, such as set-group-ID for a group
    // the user is not in.
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

QByteArray randomPart()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray part(6, 'x');
    for (char &c : part)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return part;
}

// A new file of the folder that takes its name only once it is whole, where
// the file system has unnamed files (O_TMPFILE): a crash before then leaves
// nothing behind. Elsewhere it is named when it is made. Its name is the
// first of nameFor(0), nameFor(1), ... that is free.
class NewFile {
public:
    NewFile(int folder, mode_t mode, std::function<QByteArray(int)> nameFor)
        : folder(folder)
        , nameFor(std::move(nameFor))
        , file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode))
    {
        if (file || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return;
        for (int attempt = 0; attempt < attempts && !file; ++attempt) {
            named = this->nameFor(attempt);
            file = Descriptor(::openat(folder, named.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
            if (!file && errno != EEXIST)
                break;
        }
        if (!file)
            named.clear();
    }
    int get() const { return file.get(); }
    explicit operator bool() const { return bool(file); }
    const QByteArray &name() const { return named; }

    // Gives the whole file its name; errno tells why not.
    bool link()
    {
        if (!named.isEmpty())
            return true;
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(file.get());
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const QByteArray candidate = nameFor(attempt);
            // Without the right to link any open file, through /proc.
            if (::linkat(file.get(), "", folder, candidate.constData(), AT_EMPTY_PATH) == 0
                || ::linkat(AT_FDCWD, proc.constData(), folder, candidate.constData(), AT_SYMLINK_FOLLOW) == 0) {
                named = candidate;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        errno = EEXIST;
        return false;
    }
    void discard()
    {
        if (!named.isEmpty())
            ::unlinkat(folder, named.constData(), 0);
        named.clear();
    }

private:
    static constexpr int attempts = 100;
    int folder;
    std::function<QByteArray(int)> nameFor;
    Descriptor file;
    QByteArray named;
};

struct Attempt {
    std::optional<QString> failure;
    bool writeInPlace = false;
};

// Writes a new file beside the old one and puts it in its place once it is
// on the disk. With no file there yet (old null), the new file takes the
// mode a new file gets.
Attempt replace(int folder, const QByteArray &name, const QByteArray &target, const struct stat *old,
                std::string_view bytes)
{
    const long limit = nameLimit(folder);
    NewFile file(folder, old ? 0600 : 0666, [&](int) { return fitted(name, "." + randomPart(), limit); });
    if (!file) {
        if (old) // the folder takes no new file
            return {std::nullopt, true};
        return {AnsiTextFile::tr("The file cannot be made in its folder (%1).").arg(cause(errno))};
    }
    if (!writeAll(file.get(), bytes)) {
        const int error = errno;
        file.discard();
        return {notWritten(error)};
    }
    if (old && !keepIdentity(file.get(), target, *old)) {
        file.discard();
        return {std::nullopt, true};
    }
    if (::fsync(file.get()) != 0) {
        const int error = errno;
        file.discard();
        return {notWritten(error)};
    }
    if (!file.link() || ::renameat(folder, file.name().constData(), folder, name.constData()) != 0) {
        const int error = errno;
        file.discard();
        if (old)
            return {std::nullopt, true};
        return {AnsiTextFile::tr("The file cannot be made in its folder (%1).").arg(cause(error))};
    }
    syncFolder(folder);
    return {};
}

// A copy of a file's old bytes, kept on the disk while the file is
// overwritten, and removed once the new bytes are.
class Backup {
public:
    // Makes the copy beside the file, or where the folder takes no new file,
    // in the user's cache folder; errno tells why neither was possible.
    bool make(int fileFolder, const QByteArray &fileFolderPath, const QByteArray &name, std::string_view bytes,
              uid_t owner)
    {
        if (makeIn(fileFolder, name, bytes, owner)) {
            where = QFile::decodeName(fileFolderPath + '/' + made);
            return true;
        }
        const int besideError = errno;
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/tagwright/backups");
        const Descriptor inCache(QDir().mkpath(cache)
                                     ? ::open(QFile::encodeName(cache).constData(),
                                              O_PATH | O_DIRECTORY | O_CLOEXEC)
                                     : -1);
        if (inCache && makeIn(inCache.get(), name, bytes, owner)) {
            where = cache + QLatin1Char('/') + QFile::decodeName(made);
            return true;
        }
        errno = besideError;
        return false;
    }
    // Where the copy is, for a user who needs it.
    QString place() const { return QDir::toNativeSeparators(where); }
    void remove()
    {
        if (::unlinkat(folder.get(), made.constData(), 0) == 0)
            syncFolder(folder.get());
    }

private:
    bool makeIn(int in, const QByteArray &name, std::string_view bytes, uid_t owner)
    {
        // An earlier copy, left by a save that never ended, is never
        // written over: it may hold the only whole text.
        const long limit = nameLimit(in);
        NewFile file(in, 0600, [&](int attempt) {
            return fitted(name, ".tagwright-backup" + (attempt > 0 ? "-" + QByteArray::number(attempt + 1) : ""),
                          limit);
        });
        if (!file)
            return false;
        // Root saving another user's file leaves the copy to that user; a
        // copy that stays root's is still whole.
        if (::geteuid() == 0 && ::fchown(file.get(), owner, gid_t(-1)) != 0)
            errno = 0;
        if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.link()) {
            const int error = errno;
            file.discard();
            errno = error;
            return false;
        }
        syncFolder(in);
        folder = Descriptor(::dup(in));
        made = file.name();
        return true;
    }

    Descriptor folder;
    QByteArray made;
    QString where;
};

// Overwrites the file where it stands. Its old bytes are kept on the disk
// meanwhile, and put back if the write fails.
std::optional<QString> overwrite(int folder, const QByteArray &folderPath, const QByteArray &name,
                                 const struct stat &old, std::string_view bytes)
{
    const Descriptor file(::openat(folder, name.constData(), O_RDWR | O_CLOEXEC));
    if (!file)
        return AnsiTextFile::tr("The file cannot be opened for writing (%1).").arg(cause(errno));
    std::string before;
    if (!readAll(file.get(), before))
        return AnsiTextFile::tr("The file cannot be read (%1).").arg(cause(errno));
    Backup backup;
    if (!backup.make(folder, folderPath, name, before, old.st_uid))
        return AnsiTextFile::tr(
                   "It would be written in place, and no copy of its old content can be kept meanwhile (%1).")
            .arg(cause(errno));
    const std::optional<QString> failure = writeWhole(file.get(), bytes);
    if (failure && writeWhole(file.get(), before))
        return *failure + QLatin1Char('\n')
            + AnsiTextFile::tr("The file could not be put back as it was; its old content is in %1.")
                  .arg(backup.place());
    backup.remove();
    return failure;
}

// The name that a chain of symbolic links ends at, where no file is yet;
// empty, with errno, where the chain cannot be followed.
QByteArray lastLinked(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        char to[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), to, sizeof to);
        if (length < 0)
            return errno == ENOENT || errno == EINVAL ? path : QByteArray();
        if (std::size_t(length) == sizeof to) {
            errno = ENAMETOOLONG;
            return {};
        }
        // A relative link is read from the folder that holds it.
        const QByteArray next(to, length);
        path = next.startsWith('/') ? next : path.left(path.lastIndexOf('/') + 1) + next;
    }
    errno = ELOOP;
    return {};
}

} // namespace

// An existing file is replaced by a new one, written and synced beside it,
// that takes its owner, group, mode, ACL and extended attributes. Where the
// new file cannot have all of them, where other hard links share the file,
// or where the folder takes no new file, the file is overwritten in place
// instead, and a copy of its old bytes is kept on the disk until the new ones
// are synced: beside it as "NAME.tagwright-backup", or where the folder takes
// no new file, in the user's cache folder (tagwright/backups).
std::optional<QString> saveSystemFile(const QString &path, std::string_view bytes)
{
    // The file that a symbolic link names is the one saved; the link stays.
    QByteArray target = QFile::encodeName(path);
    struct stat link {};
    if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char *const real = ::realpath(target.constData(), nullptr);
        // A link to no file yet: the new file is made where it points, as
        // any new file is, and the link then names it.
        const QByteArray followed = real ? QByteArray(real) : errno == ENOENT ? lastLinked(target) : QByteArray();
        std::free(real);
        if (followed.isEmpty())
            return AnsiTextFile::tr("The link cannot be followed (%1).").arg(cause(errno));
        target = followed;
    }

    // The folder is held open and the file named within it, so that a path
    // near the system's limit works as well as a short one.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folderPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    const Descriptor folder(::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return AnsiTextFile::tr("Its folder cannot be opened (%1).").arg(cause(errno));

    struct stat old {};
    if (::fstatat(folder.get(), name.constData(), &old, 0) != 0) {
        if (errno != ENOENT)
            return AnsiTextFile::tr("The file cannot be opened (%1).").arg(cause(errno));
        return replace(folder.get(), name, target, nullptr, bytes).failure;
    }
    if (::faccessat(folder.get(), name.constData(), W_OK, AT_EACCESS) != 0)
        return AnsiTextFile::tr("The file cannot be written (%1).").arg(cause(errno));

    // Another name for the same file would keep the old content.
    if (old.st_nlink <= 1) {
        const Attempt replaced = replace(folder.get(), name, target, &old, bytes);
        if (!replaced.writeInPlace)
            return replaced.failure;
    }
    return overwrite(folder.get(), folderPath, name, old, bytes);
}

} // namespace platform
