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
#endif

namespace platform {
namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

QString tr(const char *text) { return QCoreApplication::translate("platform", text); }

} // namespace

QString applicationFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

void overrideApplicationFolder(const QString &folder)
{
    folderOverride() = folder;
}

#ifdef Q_OS_WIN

QString wineLocation(const QString &) { return {}; }

Resolution resolveLaunch(const QString &path)
{
    return {Launch{path, {}}, path, {}};
}

std::optional<StartFailure> startProgram(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return StartFailure{path, tr("There is no file at this path.")};
    QProcess process;
    process.setProgram(path);
    // The new program's window opens minimised and activated.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
    if (!process.startDetached())
        return StartFailure{path, process.errorString()};
    return std::nullopt;
}

#else

namespace {

const QRegularExpression &windowsDrivePath()
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]):[\\\\/](.*)$"));
    return pattern;
}

// The entry of folder whose name equals name without regard to case.
QString findIgnoringCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

bool isWindowsExecutable(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "MZ";
}

} // namespace

QString wineLocation(const QString &windowsPath)
{
    const QRegularExpressionMatch match = windowsDrivePath().match(windowsPath);
    if (!match.hasMatch())
        return {};
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    const QString drive = match.captured(1).toLower();
    QString location = drive == QLatin1String("c")
        ? prefix + QStringLiteral("/drive_c")
        : prefix + QStringLiteral("/dosdevices/") + drive + QLatin1Char(':');
    const QStringList parts =
        match.captured(2).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        location = findIgnoringCase(location, part);
    return location;
}

Resolution resolveLaunch(const QString &path)
{
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    const QString windowsFile = wineLocation(path);
    const QString file = windowsFile.isEmpty() ? QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                               : windowsFile;
    Resolution result{std::nullopt, file, {}};

    const QFileInfo info(file);
    if (!info.exists()) {
        result.reason = tr("There is no file at this path.");
        return result;
    }
    if (!info.isFile()) {
        result.reason = tr("This is a folder, not a program.");
        return result;
    }
    if (!windowsFile.isEmpty() || isWindowsExecutable(file)) {
        if (wine.isEmpty()) {
            result.reason = tr("This is a Windows program, and Wine, which runs it here, is not "
                               "installed (no \"wine\" on PATH).");
            return result;
        }
        // Wine is given the path as the program knows it.
        result.launch = Launch{wine, {windowsFile.isEmpty() ? file : path}};
        return result;
    }
    if (!info.isExecutable()) {
        result.reason = tr("The file is not a program, or may not be run.");
        return result;
    }
    result.launch = Launch{file, {}};
    return result;
}

std::optional<StartFailure> startProgram(const QString &path)
{
    const Resolution resolution = resolveLaunch(path);
    if (!resolution.launch)
        return StartFailure{resolution.lookedAt, resolution.reason};
    // No working directory: the program inherits ours. Window modes are the
    // window manager's here; the program opens its window as it likes.
    QProcess process;
    process.setProgram(resolution.launch->program);
    process.setArguments(resolution.launch->arguments);
    if (!process.startDetached())
        return StartFailure{resolution.lookedAt, process.errorString()};
    return std::nullopt;
}

#endif

} // namespace platform
