// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application/window_rule.h"

#include "platform/owner_window.h"
#include "platform/screen_area.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QVariant>

#include <algorithm>

namespace ui {
namespace {

// The windows ask for no minimise button, and on Windows have no taskbar
// entry, so nothing would bring a minimised window back: a minimise, asked
// for by a window manager's button or keyboard shortcut, is undone as soon
// as it happens.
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
    const QMargins frame = platform::expectedFrameMargins(window);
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
    const QMargins margins = platform::knownFrameMargins();
    QRect frame = QRect(window->pos(), window->size()).marginsAdded(margins);
    if (!placedByDesign) {
        if (available.width() >= frame.width() && available.height() >= frame.height())
            return;
        frame.moveTopLeft({available.left() + (available.width() - frame.width()) / 2, available.top()});
    }
    const QPoint fitted = platform::framePositionOnScreen(frame, available);
    if (!placedByDesign || fitted != frame.topLeft())
        window->move(fitted); // places the frame, title bar included
}

} // namespace

void prepareWindow(QWidget *window)
{
    // On Windows the hidden owner keeps the window off the taskbar; on X11 a
    // taskbar lists Qt::Tool windows too. Only a title and a close button
    // (with the system menu) are asked for, and the fixed size hint keeps
    // Windows from drawing a resizable border.
    window->setWindowFlags(platform::frameType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint | platform::wineMinimiseHint());
    platform::giveHiddenOwner(window);
    platform::wineWatchClosing(window);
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
    platform::wineMapAgain(window);
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace ui
