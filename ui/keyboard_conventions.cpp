// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard_conventions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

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
    // Installed on the application, this sees an event before its receiver does; returning true
    // stops delivery, false lets it go on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (isEnter(key)) {
            auto *button = qobject_cast<QPushButton *>(widget);
            // A key press that a widget ignores is offered to its parent and passes here again, so
            // the receiver must itself be the focused button.
            if (!button || !button->hasFocus() || !button->isEnabled())
                return false;
            // Repeats from a held key are consumed without a click, so one long press clicks once.
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            auto *menuBar = widget->window()->findChild<QMenuBar *>();
            // Without a visible, filled menu bar F10 goes on to the widget; this also keeps
            // constFirst() off an empty list.
            if (!menuBar || menuBar->actions().isEmpty() || !menuBar->isVisible())
                return false;
            menuBar->setActiveAction(menuBar->actions().constFirst());
            return true;
        }
        return isUnboundAltCharacter(key);
    }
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
