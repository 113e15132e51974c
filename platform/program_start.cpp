// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace platform {
namespace {

QString tr(const char *text) { return QCoreApplication::translate("platform", text); }

} // namespace

#ifdef Q_OS_WIN

QString applicationFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

std::optional<StartFailure> startProgram(const QString &folder, const QString &path)
{
    const QString file = folder + path;
    if (!QFileInfo(file).isFile())
        return StartFailure{file, tr("There is no file at this path."), {}, !QFileInfo::exists(file)};
    QProcess process;
    process.setProgram(file);
    // The new program's window opens minimised and activated.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
    if (!process.startDetached())
        return StartFailure{file, process.errorString(), {}, false};
    return std::nullopt;
}

#else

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

// Where a Windows path lies for Wine.
QString wineLocation(const QRegularExpressionMatch &windowsPath)
{
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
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
            return tr("This is a symbolic link to %1, which does not exist.")
                .arg(link.symLinkTarget());
        nothingThere = true;
        return tr("There is no file at this path.");
    }
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return tr("This is a folder, not a program.");
    if (S_ISFIFO(status.st_mode))
        return tr("This is a named pipe (FIFO), not a program.");
    if (S_ISSOCK(status.st_mode))
        return tr("This is a socket, not a program.");
    return tr("This is a device, not a program.");
}

bool isWindowsExecutable(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "MZ";
}

QString noWine()
{
    return tr("Wine, which runs Windows programs here, is not installed (no \"wine\" on PATH).");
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
        else
            result.launch = Launch{wine, {path}}; // Wine is given the path as written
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
            failure.reason = tr("This is a Windows program. ") + noWine();
        else
            result.launch = Launch{wine, {file}};
        return result;
    }
    if (!QFileInfo(file).isExecutable()) {
        failure.reason = tr("The file is not a program, or may not be run.");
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

#endif

} // namespace platform
