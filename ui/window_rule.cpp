// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_rule.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QVariant>

#include <algorithm>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <windows.h>
#endif

namespace ui {
namespace {

// The windows have no minimise button and no taskbar entry, so nothing
// would bring a minimised window back: a minimise, asked for by a window
// manager's button or keyboard shortcut, is undone as soon as it happens.
class MinimiseUndo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isMinimized())
                QMetaObject::invokeMethod(window, [window] { present(window); }, Qt::QueuedConnection);
        }
        return false;
    }
};

// The frame around a window's client area as the window manager draws it,
// taken from a window of ours already on screen; none before the first.
QMargins knownFrameMargins()
{
    for (const QWidget *shown : QApplication::topLevelWidgets()) {
        const QRect frame = shown->frameGeometry();
        const QRect client = shown->geometry();
        if (shown->isVisible() && frame != client)
            return {client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom()};
    }
    return {};
}

// The frame a window is going to get: the one of a window already on screen,
// or before the first, a title bar and borders as the style draws them.
QMargins expectedFrameMargins(const QWidget *window)
{
    const QMargins known = knownFrameMargins();
    if (!known.isNull())
        return known;
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, title + border, border, border};
}

// A window taller than the screen's free area, frame included (at a large
// scale on a small screen), gives up the height it lacks from its scrolling
// text area, which shows the rest of its text by scrolling: the window and
// the area are made shorter, and nothing else changes. Only an area that no
// control lies below can give up height without moving anything; it keeps
// room for a few lines.
void fitHeightToScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins frame = expectedFrameMargins(window);
    const int excess = window->height() + frame.top() + frame.bottom() - screen->availableGeometry().height();
    if (excess <= 0)
        return;
    QAbstractScrollArea *area = nullptr;
    for (QAbstractScrollArea *candidate : window->findChildren<QAbstractScrollArea *>())
        if (candidate->window() == window && (!area || candidate->height() > area->height()))
            area = candidate;
    if (!area)
        return;
    const int bottom = area->mapTo(window, QPoint(0, area->height())).y();
    for (const QWidget *control : window->findChildren<QWidget *>())
        if (control->window() == window && !control->isAncestorOf(area) && !area->isAncestorOf(control)
            && control != area && control->mapTo(window, QPoint(0, 0)).y() >= bottom)
            return;
    const int kept = 4 * area->fontMetrics().lineSpacing() + 2 * area->frameWidth();
    const int shortened = std::min(excess, area->height() - kept);
    if (shortened <= 0)
        return;
    area->resize(area->width(), area->height() - shortened);
    window->setFixedSize(window->width(), window->height() - shortened);
}

// A window whose frame would leave the screen's free area is moved, frame
// and all, to where its title bar and as much of it as fits are on screen;
// one that fits keeps its designed place, or the one the system gives it.
void keepOnScreen(QWidget *window, bool placedByDesign)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins margins = knownFrameMargins();
    QRect frame = QRect(window->pos(), window->size()).marginsAdded(margins);
    if (!placedByDesign) {
        if (available.width() >= frame.width() && available.height() >= frame.height())
            return;
        frame.moveTopLeft({available.left() + (available.width() - frame.width()) / 2, available.top()});
    }
    const QPoint fitted = framePositionOnScreen(frame, available);
    if (!placedByDesign || fitted != frame.topLeft())
        window->move(fitted); // places the frame, title bar included
}

} // namespace

QPoint framePositionOnScreen(const QRect &frame, const QRect &available)
{
    // The left and top edges win where the frame is larger than the screen.
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

#ifdef Q_OS_WIN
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

constexpr Qt::WindowType frameType = Qt::Window;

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

// Where Wine draws the frames itself, the button would be seen, and an
// iconify stays unknown to the program. A shown window that is to come
// forward is hidden first: showing it again maps its X window anew, which
// brings it back from wherever the window manager put it.
bool wineHidesIconify() { return underWine() && !wineMinimiseHint(); }

void wineMapAgain(QWidget *window)
{
    if (wineHidesIconify() && window->isVisible() && !window->isMinimized())
        window->hide();
}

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

void wineWatchClosing(QWidget *window)
{
    if (wineHidesIconify())
        QObject::connect(window, &QObject::destroyed, qApp,
                         [] { QMetaObject::invokeMethod(qApp, wineMapOthersAgain, Qt::QueuedConnection); });
}

} // namespace
#else
namespace {

constexpr Qt::WindowType frameType = Qt::Tool;

// Wine runs only the Windows program.
Qt::WindowFlags wineMinimiseHint() { return {}; }
void wineMapAgain(QWidget *) {}

} // namespace
#endif

void prepareWindow(QWidget *window)
{
    // Qt::Tool keeps the window off the taskbar (on Windows, the hidden owner
    // does). Only a title and a close button (with the system menu) are asked
    // for, and the fixed size hint keeps Windows from drawing a resizable border.
    window->setWindowFlags(frameType | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint | wineMinimiseHint());
#ifdef Q_OS_WIN
    giveHiddenOwner(window);
    wineWatchClosing(window);
#endif
    window->setFixedSize(window->size());
    fitHeightToScreen(window);

    const QVariant position = window->property("screenPosition");
    if (position.isValid())
        window->setGeometry(QRect(position.toPoint(), window->size()));
    keepOnScreen(window, position.isValid());

    window->setAttribute(Qt::WA_DeleteOnClose);
    // Tool windows do not keep the application alive by default; every window
    // of this program does, so closing the main window leaves the others
    // running and the last one closed ends the program. Must follow
    // setWindowFlags, which resets it.
    window->setAttribute(Qt::WA_QuitOnClose);
    window->installEventFilter(new MinimiseUndo(window));
}

void present(QWidget *window)
{
    wineMapAgain(window);
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace ui
