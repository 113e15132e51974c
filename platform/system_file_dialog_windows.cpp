// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' own Open and Save dialogs (the shell's Common Item Dialog), set
// up as the system's defaults leave them: no title of our own, so each
// shows the system's; no default extension, so a name typed without one is
// the file; the folder and the name of the file last confirmed.
#include "platform/system_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <windows.h>
#include <shobjidl.h>

namespace platform {
namespace {

// Owns one reference to a COM object.
template <class Interface>
class ComReference {
public:
    ComReference() = default;
    ComReference(const ComReference &) = delete;
    ComReference &operator=(const ComReference &) = delete;
    ~ComReference()
    {
        if (object)
            object->Release();
    }
    Interface **receive() { return &object; }
    void **receiveVoid() { return reinterpret_cast<void **>(&object); }
    Interface *operator->() const { return object; }
    Interface *get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    Interface *object = nullptr;
};

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// COM for the calling thread, where Qt has not set it up already.
class ComApartment {
public:
    ComApartment()
        : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))
    {
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;
    ~ComApartment()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }

private:
    HRESULT result;
};

} // namespace

std::optional<QString> showSystemFileDialog(QWidget *owner, FileDialogMode mode, const FileFilter &filter,
                                            const QString &initialPath)
{
    const bool save = mode == FileDialogMode::Save;
    // Only windows on the Windows desktop can own a Windows dialog; on
    // Qt's other platforms (offscreen) its own dialog stands in.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return std::nullopt;
    const ComApartment apartment;
    ComReference<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                save ? IID_IFileSaveDialog : IID_IFileOpenDialog, dialog.receiveVoid())))
        return std::nullopt;

    // Files only, and the process's current folder untouched: the companion
    // programs are started in it.
    FILEOPENDIALOGOPTIONS options = 0;
    if (SUCCEEDED(dialog->GetOptions(&options)))
        dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR);

    const COMDLG_FILTERSPEC type{wide(filter.description), wide(filter.pattern)};
    dialog->SetFileTypes(1, &type);

    if (!initialPath.isEmpty()) {
        const QFileInfo file(initialPath);
        const QString folder = QDir::toNativeSeparators(file.absolutePath());
        ComReference<IShellItem> folderItem;
        if (SUCCEEDED(SHCreateItemFromParsingName(wide(folder), nullptr, IID_IShellItem, folderItem.receiveVoid())))
            dialog->SetFolder(folderItem.get());
        dialog->SetFileName(wide(file.fileName()));
    }

    // Modal over the owner's window alone: the system disables it while the
    // dialog runs its own message loop, in which Qt's other windows go on.
    const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    const HRESULT shown = dialog->Show(ownerWindow);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return QString();
    if (FAILED(shown)) // never shown: Qt's dialog stands in
        return std::nullopt;
    ComReference<IShellItem> chosen;
    wchar_t *path = nullptr;
    if (FAILED(dialog->GetResult(chosen.receive())) || FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return QString();
    const QString confirmed = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return confirmed;
}

} // namespace platform
