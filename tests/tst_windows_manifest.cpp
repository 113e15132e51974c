// SPDX-License-Identifier: GPL-3.0-or-later
// The manifest in tagwright.exe, read by the system's own loader: it must
// load, or Windows refuses to start the program at all, and say what the
// program is written for.
#include <QCoreApplication>
#include <QTest>

#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

// The activation context that Windows makes from tagwright.exe's manifest
// when it starts the program.
class ProgramManifest {
public:
    ProgramManifest()
    {
        const std::wstring program =
            QString(QCoreApplication::applicationDirPath() + QStringLiteral("/tagwright.exe")).toStdWString();
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = program.c_str();
        request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
        context = CreateActCtxW(&request);
    }
    ~ProgramManifest()
    {
        if (context != INVALID_HANDLE_VALUE)
            ReleaseActCtx(context);
    }
    ProgramManifest(const ProgramManifest &) = delete;
    ProgramManifest &operator=(const ProgramManifest &) = delete;

    HANDLE context = INVALID_HANDLE_VALUE;

    // What QueryActCtxW tells of one class of information.
    std::vector<char> query(ULONG infoClass) const
    {
        SIZE_T size = 0;
        QueryActCtxW(0, context, nullptr, infoClass, nullptr, 0, &size);
        std::vector<char> buffer(size);
        if (size == 0 || !QueryActCtxW(0, context, nullptr, infoClass, buffer.data(), size, &size))
            return {};
        buffer.resize(size);
        return buffer;
    }

    // A setting of the windowsSettings element, or nothing where it is not set.
    std::optional<QString> setting(const wchar_t *nameSpace, const wchar_t *name) const
    {
        wchar_t value[256];
        SIZE_T size = 0;
        if (!QueryActCtxSettingsW(0, context, nameSpace, name, value, std::size(value), &size))
            return std::nullopt;
        return QString::fromWCharArray(value);
    }
};

QString guidText(const GUID &id)
{
    wchar_t text[40];
    return QString::fromWCharArray(text, StringFromGUID2(id, text, int(std::size(text))) - 1).toLower();
}

} // namespace

class tst_WindowsManifest : public QObject {
    Q_OBJECT

private slots:
    void loads();
    void supportedSystems();
    void settings_data();
    void settings();
    void runsAsTheUser();
};

void tst_WindowsManifest::loads()
{
    const ProgramManifest manifest;
    QVERIFY2(manifest.context != INVALID_HANDLE_VALUE, qPrintable(qt_error_string(int(GetLastError()))));
}

void tst_WindowsManifest::supportedSystems()
{
    const ProgramManifest manifest;
    const std::vector<char> info = manifest.query(CompatibilityInformationInActivationContext);
    QVERIFY(info.size() >= sizeof(DWORD));
    DWORD count = 0;
    std::memcpy(&count, info.data(), sizeof count);
    QVERIFY(count > 0);
    // Newer systems add a 64-bit field to each element of 20 bytes, which
    // makes it 32 and aligns the list to 8 bytes; the size tells which.
    const bool longForm = info.size() == 8 + 32 * std::size_t(count);
    QVERIFY(longForm || info.size() == 4 + 20 * std::size_t(count));
    const std::size_t header = longForm ? 8 : 4, stride = longForm ? 32 : 20;
    QStringList systems;
    for (DWORD element = 0; element < count; ++element) {
        COMPATIBILITY_CONTEXT_ELEMENT entry;
        std::memcpy(&entry, info.data() + header + element * stride, sizeof entry);
        if (entry.Type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            systems << guidText(entry.Id);
    }
    systems.sort();
    QCOMPARE(systems, QStringList({
                          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // Windows 8.1
                          "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
                          "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // Windows 8
                          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
                      }));
}

void tst_WindowsManifest::settings_data()
{
    QTest::addColumn<QString>("nameSpace");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value"); // empty: not set
    const QString smi = QStringLiteral("http://schemas.microsoft.com/SMI/");
    // Qt makes the program per-monitor aware (v2 where there is one); the
    // manifest says the same before Qt starts, for each system's element.
    QTest::newRow("DPI awareness, Windows 10 and 11")
        << smi + "2016/WindowsSettings" << "dpiAwareness" << "PerMonitorV2, PerMonitor";
    QTest::newRow("DPI awareness, Windows 7 to 8.1") << smi + "2005/WindowsSettings" << "dpiAware" << "true/pm";
    // Text files use the system's ANSI code page, never UTF-8 forced on it.
    QTest::newRow("no active code page") << smi + "2019/WindowsSettings" << "activeCodePage" << "";
}

void tst_WindowsManifest::settings()
{
    QFETCH(QString, nameSpace);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const ProgramManifest manifest;
    const std::optional<QString> set =
        manifest.setting(qUtf16Printable(nameSpace), qUtf16Printable(name));
    QCOMPARE(set.value_or(QString()), value);
}

void tst_WindowsManifest::runsAsTheUser()
{
    const ProgramManifest manifest;
    const std::vector<char> info = manifest.query(RunlevelInformationInActivationContext);
    QCOMPARE(info.size(), sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION));
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel;
    std::memcpy(&runLevel, info.data(), sizeof runLevel);
    QCOMPARE(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    QVERIFY(!runLevel.UiAccess);
}

QTEST_GUILESS_MAIN(tst_WindowsManifest)
#include "tst_windows_manifest.moc"
