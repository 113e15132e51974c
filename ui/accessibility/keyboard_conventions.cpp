// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/keyboard_conventions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Shortcuts are matched before a key press is delivered, so a press with Alt
// that reaches a control is one that nothing is bound to.
bool isUnboundAltCharacter(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return modifiers == Qt::AltModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
}

bool isArrow(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    default:
        return false;
    }
}

// The option buttons of the option's group, as they stand from top to bottom
// (left to right in a row).
QList<QRadioButton *> groupOf(QRadioButton *option)
{
    QList<QRadioButton *> group;
    if (!option->autoExclusive() || !option->parentWidget())
        return group;
    for (QRadioButton *other : option->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        if (other->autoExclusive() && other->isVisible() && other->isEnabled())
            group << other;
    std::ranges::stable_sort(group, [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return group;
}

// Moves the focus to the next or previous option of the group, round at its
// ends, and clicks nothing: Qt's arrows select the option they reach once one
// is selected, and each option here opens a window when selected, which would
// take the focus away on every step. Space and Enter then click it.
bool moveWithinGroup(QRadioButton *option, const QKeyEvent *key)
{
    const QList<QRadioButton *> group = groupOf(option);
    const qsizetype at = group.indexOf(option);
    if (at < 0 || group.size() < 2)
        return false;
    const bool back = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left;
    const qsizetype next = (at + (back ? group.size() - 1 : 1)) % group.size();
    // The option reached becomes the group's one stop in the tab order.
    group.at(next)->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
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
        if (auto *option = qobject_cast<QRadioButton *>(widget); option && option->hasFocus() && isArrow(key))
            return press ? moveWithinGroup(option, key) : true;
        if (isEnter(key)) {
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QRadioButton *>(button))
                || !button->hasFocus() || !button->isEnabled())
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
    QPointer<QAbstractButton> pressed; // by Enter, until its release
};

} // namespace

void installKeyboardConventions()
{
    static const bool installed = [] {
        QCoreApplication::instance()->installEventFilter(new KeyboardConventions(QCoreApplication::instance()));
        return true;
    }();
    (void)installed;
}

} // namespace ui
