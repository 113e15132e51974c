// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the program is started directly, by the system.
#include "platform/program_start.h"

#include "platform/program_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>

namespace platform {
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

QString applicationFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QStringList companionFolders(const QString &applicationFolder, const QStringList &)
{
    return {applicationFolder};
}

QString companionPlacement(const QString &place, const QString &)
{
    return ProgramStart::tr("Put the program at %1.").arg(place);
}

std::optional<StartFailure> startProgram(const QString &folder, const QString &path)
{
    const QString file = folder + path;
    if (!QFileInfo(file).isFile())
        return StartFailure{file, ProgramStart::tr("There is no file at this path."), {},
                            !QFileInfo::exists(file)};
    // Windows itself would say only that the process failed to start.
    if (!isWindowsExecutable(file))
        return StartFailure{file, notAProgram(), {}, false};
    // Wine accepts such a program and it dies before its first instruction,
    // with nothing said; a Windows without WOW64 gives a bare error.
    if (isWindows32BitProgram(file) && !runs32BitPrograms())
        return StartFailure{
            file,
            ProgramStart::tr(
                "This is a 32-bit Windows program, and this Windows has no 32-bit subsystem (WOW64) to run it."),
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
            return StartFailure{file, ProgramStart::tr("Starting it as an administrator was cancelled."), {},
                                false};
        return StartFailure{file, qt_error_string(int(GetLastError())), {}, false};
    }
    if (error == ERROR_BAD_EXE_FORMAT)
        return StartFailure{file, notAProgram(), {}, false};
    return StartFailure{file, qt_error_string(int(error)), {}, false};
}

} // namespace platform
