// SPDX-License-Identifier: GPL-3.0-or-later
// Systems other than Windows: a native program is started directly, a
// Windows program through Wine.
#include "platform/program_start_unix.h"

#include "platform/program_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QRegularExpression &windowsDrivePath()
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]):[\\\\/](.*)$"));
    return pattern;
}

// The path below folder whose names equal those of relative without regard
// to case; a name that matches no entry is kept as written.
QString findIgnoringCase(QString folder, const QString &relative)
{
    const QStringList names =
        relative.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const QDir dir(folder);
        QString found = name;
        if (!dir.exists(name)) {
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
            for (const QString &entry : entries)
                if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
        }
        folder = folder.endsWith(QLatin1Char('/')) ? folder + found : folder + QLatin1Char('/') + found;
    }
    return folder;
}

QString winePrefix()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

// Where a Windows path lies for Wine.
QString wineLocation(const QRegularExpressionMatch &windowsPath)
{
    const QString prefix = winePrefix();
    const QString drive = windowsPath.captured(1).toLower();
    const QString root = drive == QLatin1String("c")
        ? prefix + QStringLiteral("/drive_c")
        : prefix + QStringLiteral("/dosdevices/") + drive + QLatin1Char(':');
    return findIgnoringCase(root, windowsPath.captured(2));
}

// What lies at file when it is not a plain file: the reason it cannot be
// started. Empty for a plain file.
QString notAFile(const QString &file, bool &nothingThere)
{
    struct stat status {};
    nothingThere = false;
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) {
        const QFileInfo link(file);
        if (link.isSymLink())
            return ProgramStart::tr("This is a symbolic link to %1, which does not exist.")
                .arg(link.symLinkTarget());
        nothingThere = true;
        return ProgramStart::tr("There is no file at this path.");
    }
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return ProgramStart::tr("This is a folder, not a program.");
    if (S_ISFIFO(status.st_mode))
        return ProgramStart::tr("This is a named pipe (FIFO), not a program.");
    if (S_ISSOCK(status.st_mode))
        return ProgramStart::tr("This is a socket, not a program.");
    return ProgramStart::tr("This is a device, not a program.");
}

QString noWine()
{
    return ProgramStart::tr("Wine, which runs Windows programs here, is not installed (no \"wine\" on PATH).");
}

QString inWinePrefix(const QString &windowsPath)
{
    return wineLocation(windowsDrivePath().match(windowsPath));
}

// Wine runs 32-bit programs only where it has a 32-bit Windows system, which
// it keeps in the prefix's WOW64 system folder, as 64-bit Windows does. A
// prefix not made yet tells nothing: Wine makes it at its first start.
bool wineRuns32BitPrograms()
{
    return !QFileInfo(inWinePrefix(QStringLiteral("C:\\windows"))).isDir()
        || QFileInfo(inWinePrefix(QStringLiteral("C:\\windows\\syswow64\\ntdll.dll"))).isFile();
}

// How Wine would start file, or why it cannot.
Resolution throughWine(const QString &wine, const QString &file, const QString &argument, StartFailure failure)
{
    if (isWindows32BitProgram(file) && !wineRuns32BitPrograms()) {
        failure.reason = ProgramStart::tr("This is a 32-bit Windows program, and Wine here runs only 64-bit ones: "
                                          "its prefix %1 has no 32-bit Windows system. "
                                          "On Debian, the package wine32 (for i386) adds one; a prefix made "
                                          "before it is brought up to date by \"wineboot -u\".")
                             .arg(winePrefix());
        return {std::nullopt, failure};
    }
    return {Launch{wine, {argument}}, failure};
}

} // namespace

QString applicationFolder()
{
    // argv[0] as the program was started: a path, or a name found on PATH.
    const QStringList arguments = QCoreApplication::arguments();
    QString started = arguments.isEmpty() ? QString() : arguments.constFirst();
    if (!started.isEmpty() && !started.contains(QLatin1Char('/')))
        started = QStandardPaths::findExecutable(started);
    if (started.isEmpty())
        return QCoreApplication::applicationDirPath();
    return QDir::cleanPath(QFileInfo(started).absolutePath());
}

QStringList companionFolders(const QString &applicationFolder, const QStringList &companionFolderNames)
{
    const bool usersOwn =
        ::geteuid() != 0 && ::access(QFile::encodeName(applicationFolder).constData(), W_OK) == 0;
    const bool holdsCompanions =
        std::any_of(companionFolderNames.begin(), companionFolderNames.end(), [&](const QString &name) {
            return QFileInfo(findIgnoringCase(applicationFolder, name)).isDir();
        });
    if (usersOwn || holdsCompanions)
        return {applicationFolder};
    return {applicationFolder,
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tagwright")};
}

QString companionPlacement(const QString &place, const QString &folderName)
{
    return ProgramStart::tr("Put the program at %1, or start Tagwright through a symbolic link to it placed "
                            "beside the folder %2 that holds the program.")
        .arg(place, folderName);
}

Resolution resolveLaunch(const QString &folder, const QString &path)
{
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    Resolution result;
    StartFailure &failure = result.failure;

    const QRegularExpressionMatch windowsPath = windowsDrivePath().match(path);
    if (folder.isEmpty() && windowsPath.hasMatch()) {
        failure.lookedAt = path;
        failure.wineLocation = wineLocation(windowsPath);
        const QString problem = notAFile(failure.wineLocation, failure.nothingThere);
        if (wine.isEmpty())
            failure.reason = problem.isEmpty() ? noWine() : noWine() + QLatin1Char(' ') + problem;
        else if (!problem.isEmpty())
            failure.reason = problem;
        else // Wine is given the path as written
            return throughWine(wine, failure.wineLocation, path, failure);
        return result;
    }

    const QString file = folder.isEmpty() ? QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                          : findIgnoringCase(folder, path);
    failure.lookedAt = file;
    failure.reason = notAFile(file, failure.nothingThere);
    if (!failure.reason.isEmpty())
        return result;
    if (isWindowsExecutable(file)) {
        if (wine.isEmpty())
            failure.reason = ProgramStart::tr("This is a Windows program. ") + noWine();
        else
            return throughWine(wine, file, file, failure);
        return result;
    }
    if (!QFileInfo(file).isExecutable()) {
        failure.reason = notAProgram();
        return result;
    }
    result.launch = Launch{file, {}};
    return result;
}

std::optional<StartFailure> startProgram(const QString &folder, const QString &path)
{
    const Resolution resolution = resolveLaunch(folder, path);
    if (!resolution.launch)
        return resolution.failure;
    // No working directory: the program inherits ours. Window modes are the
    // window manager's here; the program opens its window as it likes.
    QProcess process;
    process.setProgram(resolution.launch->program);
    process.setArguments(resolution.launch->arguments);
    if (!process.startDetached()) {
        StartFailure failure = resolution.failure;
        failure.reason = process.errorString();
        return failure;
    }
    return std::nullopt;
}

} // namespace platform
