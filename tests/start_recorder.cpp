// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in companion program for the launcher tests on Windows: appends one
// line to the file named by TAGWRIGHT_START_LOG and ends. The line holds the
// program's file name, its working folder, the window mode it was started
// with (-1: none asked for), whether it was handed standard handles
// (STARTF_USESTDHANDLES) and its command line as it was given, separated by
// "|", in UTF-8.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring fileName()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    return name.substr(name.find_last_of(L"\\/") + 1);
}

std::wstring currentFolder()
{
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(DWORD(folder.size()), folder.data()));
    return folder;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t log[MAX_PATH];
    if (GetEnvironmentVariableW(L"TAGWRIGHT_START_LOG", log, MAX_PATH) == 0)
        return 2;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show = startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : -1;

    const bool handedStandardHandles = startup.dwFlags & STARTF_USESTDHANDLES;
    const std::string line = utf8(fileName()) + "|" + utf8(currentFolder()) + "|" + std::to_string(show)
        + "|" + (handedStandardHandles ? "handles" : "no handles") + "|" + utf8(GetCommandLineW()) + "\n";

    // Appending whole lines in one write keeps lines of programs started
    // together apart; another writer may hold the file a moment.
    for (int tries = 0; tries < 200; ++tries) {
        const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            const BOOL ok = WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
            CloseHandle(file);
            return ok && written == line.size() ? 0 : 1;
        }
        Sleep(10);
    }
    return 1;
}
