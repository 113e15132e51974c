// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: every window owned by one hidden native window, and Wine's
// workarounds for what the X window manager does to the windows.
#include "platform/owner_window.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <windows.h>

namespace platform {

namespace {

// On Windows a tool window gets a small caption and leaves the task switcher,
// and an ownerless window gets a taskbar button. An owned top-level window has
// neither: a normal caption and no taskbar button, in front of its owner. So
// every window is owned by one hidden native window that is never shown;
// windows with the same owner have no order among them, and any can come in
// front of any other.
//
// The owner is the native window's alone: to Qt each window stays a
// top-level window of its own, so a window-modal dialog blocks only the
// window it belongs to, and the last window closed ends the program, as on
// other systems. Qt sets a window's native owner from its transient parent,
// none here, each time it shows the window, so the owner is set again while
// the window is being shown, before it is visible and the taskbar sees it.
HWND hiddenOwner()
{
    static const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                              nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

const char ownedProperty[] = "ownedByHiddenWindow";

void setOwner(HWND window)
{
    if (GetWindow(window, GW_OWNER) != hiddenOwner())
        SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hiddenOwner()));
}

class OwnerKeeper : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SHOWWINDOW && msg->wParam) {
            const QWidget *window = QWidget::find(reinterpret_cast<WId>(msg->hwnd));
            if (window && window->property(ownedProperty).toBool())
                setOwner(msg->hwnd);
        }
        return false;
    }
};

} // namespace

// Only the system's own windows can be owned; other platforms, such as the
// offscreen one, have none.
void giveHiddenOwner(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    [[maybe_unused]] static OwnerKeeper *const keeper = [] {
        auto *filter = new OwnerKeeper;
        QCoreApplication::instance()->installNativeEventFilter(filter);
        return filter;
    }();
    window->setProperty(ownedProperty, true);
    setOwner(reinterpret_cast<HWND>(window->winId()));
}

Qt::WindowType frameType()
{
    return Qt::Window;
}

namespace {

// Wine, which runs the Windows program on X11, hides from a program what
// the X window manager does to its windows. These workarounds apply to the
// system's own windows there.
bool underWine()
{
    static const bool wine = QGuiApplication::platformName() == QLatin1String("windows")
        && GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// A setting of Wine's X11 driver: this program's where it has one, else
// the one for all programs; empty where neither is set.
QString wineX11DriverSetting(const QString &name)
{
    const QString wine = QStringLiteral("HKEY_CURRENT_USER\\Software\\Wine\\");
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (const QString &key : {wine + QStringLiteral("AppDefaults\\") + program + QStringLiteral("\\X11 Driver"),
                               wine + QStringLiteral("X11 Driver")}) {
        const QString value = QSettings(key, QSettings::NativeFormat).value(name).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

// An X window manager iconifies a window whatever buttons it has, and Wine
// passes that on only to a window with a minimise button: any other stays
// unmapped, with no taskbar entry to bring it back, while to Windows and
// to the program it is shown. Where the window manager draws the frames
// (Wine's "Decorated", on unless set off) the Windows frame is never seen,
// so the windows ask for the button there; the iconify then reaches the
// program, which undoes it.
Qt::WindowFlags wineMinimiseHint()
{
    static const bool needed = [] {
        if (!underWine())
            return false;
        const QString decorated = wineX11DriverSetting(QStringLiteral("Decorated"));
        return decorated.isEmpty() || QStringLiteral("yYtT1").contains(decorated.front());
    }();
    return needed ? Qt::WindowMinimizeButtonHint : Qt::WindowFlags();
}

namespace {

// Where Wine draws the frames itself, the button would be seen, and an
// iconify stays unknown to the program.
bool wineHidesIconify() { return underWine() && !wineMinimiseHint(); }

} // namespace

// A shown window that is to come forward is hidden first: showing it again
// maps its X window anew, which brings it back from wherever the window
// manager put it where Wine draws the frames. Wherever the window manager
// draws them, a window that Wine asks to activate once it is mapped is
// raised but keeps no keyboard focus, while a window mapped anew gets it;
// so one that is not the active window is mapped anew there too.
void wineMapAgain(QWidget *window)
{
    if (!underWine() || !window->isVisible() || window->isMinimized())
        return;
    if (wineHidesIconify() || !window->isActiveWindow())
        window->hide();
}

namespace {

// For the same reason, once a window is gone, the others are mapped anew,
// the active one staying active: one that the window manager iconified
// then comes back, rather than leave the program running with nothing on
// screen when the windows the user sees are closed.
void wineMapOthersAgain()
{
    QWidget *const active = QApplication::activeWindow();
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (!other->property(ownedProperty).toBool() || !other->isVisible() || other->isMinimized())
            continue;
        other->setAttribute(Qt::WA_ShowWithoutActivating);
        other->hide();
        other->show();
        other->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    if (active)
        active->activateWindow();
}

} // namespace

void wineWatchClosing(QWidget *window)
{
    if (wineHidesIconify())
        QObject::connect(window, &QObject::destroyed, qApp,
                         [] { QMetaObject::invokeMethod(qApp, wineMapOthersAgain, Qt::QueuedConnection); });
}

} // namespace platform
