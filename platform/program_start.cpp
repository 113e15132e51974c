// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>

#include <string>
#else
#include <QProcess>

#include <sys/stat.h>
#endif

namespace platform {
namespace {

QString tr(const char *text) { return QCoreApplication::translate("platform", text); }

// Whether file is a Windows program: it begins with "MZ".
bool isWindowsExecutable(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "MZ";
}

QString notAProgram() { return tr("The file is not a program, or may not be run."); }

// The size bytes of file at offset, or fewer where the file ends.
QByteArray readAt(QFile &file, qint64 offset, qint64 size)
{
    return offset >= 0 && file.seek(offset) ? file.read(size) : QByteArray();
}

template <class Value>
std::optional<Value> valueAt(QFile &file, qint64 offset)
{
    const QByteArray bytes = readAt(file, offset, sizeof(Value));
    if (bytes.size() != qsizetype(sizeof(Value)))
        return std::nullopt;
    return qFromLittleEndian<Value>(bytes.constData());
}

// Whether file is a program that needs 32-bit x86 Windows: a PE image whose
// file header names the i386 machine. A .NET program built for any
// processor names it too, yet runs as a 64-bit program; only one that
// requires 32 bits, or that holds native code, needs them. Where the
// headers do not say, the program is started and Windows or Wine judges it.
bool isWindows32BitProgram(const QString &file)
{
    constexpr qint64 peOffsetField = 0x3c;
    constexpr quint16 i386Machine = 0x014c;
    constexpr quint16 pe32Magic = 0x010b;
    constexpr qint64 clrDirectory = 96 + 14 * 8; // in a PE32 optional header
    constexpr quint32 ilOnly = 0x1, requires32Bit = 0x2, prefers32Bit = 0x20000;

    QFile image(file);
    if (!image.open(QIODevice::ReadOnly) || image.read(2) != "MZ")
        return false;
    const std::optional<quint32> peOffset = valueAt<quint32>(image, peOffsetField);
    if (!peOffset)
        return false;
    const qint64 pe = *peOffset;
    if (readAt(image, pe, 4) != QByteArrayView("PE\0\0", 4) || valueAt<quint16>(image, pe + 4) != i386Machine)
        return false;
    const qint64 optional = pe + 24;
    const quint16 sections = valueAt<quint16>(image, pe + 6).value_or(0);
    const quint16 optionalSize = valueAt<quint16>(image, pe + 20).value_or(0);
    const quint32 clrHeader = optionalSize >= clrDirectory + 8 && valueAt<quint16>(image, optional) == pe32Magic
            && valueAt<quint32>(image, optional + 92).value_or(0) > 14
        ? valueAt<quint32>(image, optional + clrDirectory).value_or(0)
        : 0;
    if (clrHeader == 0)
        return true; // native code for i386
    for (quint16 section = 0; section < sections; ++section) {
        const qint64 header = optional + optionalSize + 40 * qint64(section);
        const quint32 size = std::max(valueAt<quint32>(image, header + 8).value_or(0),
                                      valueAt<quint32>(image, header + 16).value_or(0));
        const quint32 address = valueAt<quint32>(image, header + 12).value_or(0);
        if (clrHeader < address || clrHeader - address >= size)
            continue;
        const std::optional<quint32> flags = valueAt<quint32>(
            image, valueAt<quint32>(image, header + 20).value_or(0) + qint64(clrHeader - address) + 16);
        return flags && (!(*flags & ilOnly) || ((*flags & requires32Bit) && !(*flags & prefers32Bit)));
    }
    return false;
}

} // namespace

#ifdef Q_OS_WIN

QString applicationFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

namespace {

// 64-bit Windows runs 32-bit programs through its WOW64 layer, whose own
// ntdll.dll lies in the WOW64 system folder. A Windows without the layer
// has no such folder, or no such file in it. (This program is 64-bit.)
bool runs32BitPrograms()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH
        && QFileInfo(QString::fromWCharArray(folder, int(length)) + QStringLiteral("\\ntdll.dll")).isFile();
}

} // namespace

std::optional<StartFailure> startProgram(const QString &folder, const QString &path)
{
    const QString file = folder + path;
    if (!QFileInfo(file).isFile())
        return StartFailure{file, tr("There is no file at this path."), {}, !QFileInfo::exists(file)};
    // Windows itself would say only that the process failed to start.
    if (!isWindowsExecutable(file))
        return StartFailure{file, notAProgram(), {}, false};
    // Wine accepts such a program and it dies before its first instruction,
    // with nothing said; a Windows without WOW64 gives a bare error.
    if (isWindows32BitProgram(file) && !runs32BitPrograms())
        return StartFailure{
            file, tr("This is a 32-bit Windows program, and this Windows has no 32-bit subsystem (WOW64) to run it."),
            {}, false};
    // CreateProcessW itself, not QProcess, which hands the new program our
    // standard handles, lets it inherit every inheritable handle of ours and
    // ends its command line with a space: the program gets its quoted path
    // alone as its command line and inherits no handle.
    const std::wstring program = QDir::toNativeSeparators(file).toStdWString();
    std::wstring commandLine = L'"' + program + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINIMIZED; // minimised and activated
    PROCESS_INFORMATION started{};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        return std::nullopt;
    }
    const DWORD error = GetLastError();
    // A program whose manifest asks for an administrator starts only through
    // the shell, which asks the user first.
    constexpr DWORD elevationRequired = 740; // ERROR_ELEVATION_REQUIRED, which MinGW lacks
    if (error == elevationRequired) {
        SHELLEXECUTEINFOW elevated{};
        elevated.cbSize = sizeof elevated;
        elevated.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        elevated.lpVerb = L"runas";
        elevated.lpFile = program.c_str();
        elevated.nShow = SW_SHOWMINIMIZED;
        if (ShellExecuteExW(&elevated))
            return std::nullopt;
        if (GetLastError() == ERROR_CANCELLED)
            return StartFailure{file, tr("Starting it as an administrator was cancelled."), {}, false};
        return StartFailure{file, qt_error_string(int(GetLastError())), {}, false};
    }
    if (error == ERROR_BAD_EXE_FORMAT)
        return StartFailure{file, notAProgram(), {}, false};
    return StartFailure{file, qt_error_string(int(error)), {}, false};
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

QString noWine()
{
    return tr("Wine, which runs Windows programs here, is not installed (no \"wine\" on PATH).");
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
        failure.reason = tr("This is a 32-bit Windows program, and Wine here runs only 64-bit ones: "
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
            failure.reason = tr("This is a Windows program. ") + noWine();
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

#endif

} // namespace platform
