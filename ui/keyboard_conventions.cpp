// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard_conventions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <utility>

namespace ui {
namespace {

bool isEnter(const QKeyEvent *key)
{
    // Keypad Enter carries KeypadModifier, so that bit is masked out; Shift+Enter or Ctrl+Enter
    // still fails the test.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Shortcuts are matched before a key press is delivered, so a press with Alt
// that reaches a control is one that nothing is bound to.
bool isUnboundAltCharacter(const QKeyEvent *key)
{
    // Shift is masked out so that Alt+Shift+A counts as well. Ctrl is kept, so Ctrl+Alt does not
    // equal AltModifier and its character passes.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return modifiers == Qt::AltModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
}

class KeyboardConventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (isEnter(key)) {
            auto *button = qobject_cast<QPushButton *>(widget);
            if (!button || !button->hasFocus() || !button->isEnabled())
                return false;
            // The button is pressed by the key's release, once however long
            // the key is held. A button that closed its window on the
            // press would leave the release to the window below, and on
            // Windows a release that reaches no window of the program
            // leaves Qt taking the next press for a repeat.
            if (press)
                pressed = button;
            else if (!key->isAutoRepeat() && pressed == button)
                std::exchange(pressed, nullptr)->click();
            return true;
        }
        if (!press)
            return false;
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            auto *menuBar = widget->window()->findChild<QMenuBar *>();
            if (!menuBar || menuBar->actions().isEmpty() || !menuBar->isVisible())
                return false;
            menuBar->setActiveAction(menuBar->actions().constFirst());
            return true;
        }
        return isUnboundAltCharacter(key);
    }

private:
    QPointer<QPushButton> pressed; // by Enter, until its release
};

} // namespace

void installKeyboardConventions()
{
    static const bool installed = [] {
        // Needs an existing application object, which becomes the filter's parent and deletes it.
        QCoreApplication::instance()->installEventFilter(new KeyboardConventions(QCoreApplication::instance()));
        return true;
    }();
    (void)installed;
}

} // namespace ui
