// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace test {

// A failure goes to qFatal, which ends the whole test program and not just the running test.
void writeFile(const QString &path, const QByteArray &content, bool executable)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        qFatal("cannot make the folder of %s", qPrintable(path));
    QFile file(path);
    // WriteOnly empties a file that is already there, so it ends up holding exactly this content.
    // A short write counts as a failure, as does the -1 of an error.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closing hands the buffered bytes to the system before the permissions change and before a
    // caller reads or runs the file.
    file.close();
    // The owner's execute bit is added to the permissions the file already has; the others stay as
    // they are.
    if (executable && !file.setPermissions(file.permissions() | QFile::ExeOwner))
        qFatal("cannot make %s executable", qPrintable(path));
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(TAGWRIGHT_FIXTURES_DIR "/") + name;
}

QByteArray readFixture(const QString &name)
{
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

QByteArray crlfFixture(const QString &name)
{
    QByteArray content = readFixture(name);
    // The last LF goes before the replacement: "a\nb\n" becomes "a\r\nb". Done afterwards,
    // chopping one byte would leave a stray CR. Just one LF is dropped, so a blank last line still
    // leaves a CR LF.
    if (content.endsWith('\n'))
        content.chop(1);
    // A fixture must hold bare LFs: a CR LF in it would come out as CR CR LF.
    return content.replace("\n", "\r\n");
}

} // namespace test

namespace test {

const QHash<QString, const char *> &editorOptions()
{
    // Built on the first call and shared by later ones. QHash keeps no order, so a test that loops
    // over it must not rely on one.
    static const QHash<QString, const char *> options = {
        {"float", "Option1"},   {"short", "Option2"},     {"id16", "Option3"},
        {"bitmask", "Option4"}, {"reflexive", "Option5"}, {"frmstring", "Option6"}};
    return options;
}

QString notification(const QWidget *window)
{
    // Finds the notification by its accessible role among the direct children; one nested deeper
    // is not seen. With several shown, the first child in order wins.
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(child);
        if (child->isVisible() && shown && shown->role() == QAccessible::Notification)
            return shown->text(QAccessible::Name);
    }
    return {};
}

QWidget *openWindow(const char *objectName)
{
    // Qt also lists hidden windows here, and closed ones not yet deleted, hence the visibility
    // test.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QLatin1StringView(objectName))
            return window;
    return nullptr;
}

int openWindowCount(const char *objectName)
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += window->isVisible() && window->objectName() == QLatin1StringView(objectName);
    return count;
}

QObject &pendingAnswers()
{
    // The waiting timers are children of this object, which is how closeAllWindows finds those a
    // test left behind.
    static QObject waits;
    return waits;
}

void closeAllWindows()
{
    QApplication::closeAllWindows();
    // deleteLater only posts an event, which waits for an event loop. Sending that type by name,
    // to every receiver, deletes closed windows and stopped waits now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Stopped waits have answered or failed already and are being deleted.
    const QList<QTimer *> waits = pendingAnswers().findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
    // Read before the timers are deleted, as their pointers dangle afterwards. An active timer is
    // one that is still polling.
    const bool waiting = std::any_of(waits.begin(), waits.end(),
                                     [](const QTimer *wait) { return wait->isActive(); });
    // Deleted before the failure is reported, so that no old wait can answer a window of the next
    // test.
    qDeleteAll(waits);
    if (waiting)
        QTest::qFail("the test ended while waiting for a window that never opened", __FILE__, __LINE__);
}

void chooseMenuItem(QMainWindow *window, const char *menuName, const char *actionName)
{
    QMenuBar *bar = window->menuBar();
    auto *menu = control<QMenu>(window, menuName);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The items are clicked by their place in the menu, so it has to be on screen first. qWaitFor
    // keeps events running meanwhile.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        qFatal("menu %s did not open", menuName);
    auto *action = control<QAction>(window, actionName);
    // If the action opens a dialog with its own event loop, this click returns only once that
    // dialog closes, so a whenShown for it must be set up beforehand.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}


// Returns the first fault found, going from what Qt was asked for to what the native window really
// has; other systems stop after the Qt part.
QString frameFault(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        return "a minimise or maximise button is asked for";
    if (!flags.testFlag(Qt::WindowCloseButtonHint))
        return "no close button is asked for";
    if (window->minimumSize() != window->maximumSize())
        return "the size is not fixed";
#ifdef Q_OS_WIN
    constexpr Qt::WindowType type = Qt::Window; // the hidden owner keeps it off the taskbar
#else
    constexpr Qt::WindowType type = Qt::Tool;
#endif
    if (window->windowType() != type || window->parentWidget())
        return "not a top-level window of its own";
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return {}; // no native windows, as with the offscreen platform
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    // QWidget::find gives null for a handle that belongs to no widget, so an owner that is an
    // ordinary Qt window counts as a fault.
    if (!owner || IsWindowVisible(owner) || QWidget::find(reinterpret_cast<WId>(owner)))
        return "the native window is not owned by a hidden window outside Qt";
    // All visible windows of this type must share one owner. The loop meets the checked window
    // too, which passes trivially.
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other->isVisible() && other->windowType() == Qt::Window
            && GetWindow(reinterpret_cast<HWND>(other->winId()), GW_OWNER) != owner)
            return other->objectName() + " has another owner";
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // An owned window gets no taskbar button by default, but WS_EX_APPWINDOW would force one.
    if (exStyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW))
        return "a tool window caption or a taskbar button is asked for";
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a test for
    // non-zero would accept a mere border.
    if ((style & WS_CAPTION) != WS_CAPTION || !(style & WS_SYSMENU))
        return "no title bar with a close button";
    if (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX))
        return "a resizable border or a minimise or maximise button";
#endif
    return {};
}

} // namespace test
