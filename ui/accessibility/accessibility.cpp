// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/accessibility.h"

#include "ui/accessibility/line_edit_accessible.h"
#include "ui/accessibility/plugin_text_accessible.h"
#include "ui/widgets/plugin_text_area.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

bool isRuledLine(const QObject *object)
{
    const auto *frame = qobject_cast<const QFrame *>(object);
    return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// A titled window whose own class derives from QWidget directly: Qt announces
// such a widget as a filler panel, while for the user it is a window of its
// own, shown and closed like a dialog. (Untitled ones are popups, such as the
// text area's completion list.)
bool isPlainWindow(const QString &className, const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    const auto *widget = static_cast<const QWidget *>(object);
    return object->isWidgetType() && widget->isWindow() && !widget->windowTitle().isEmpty()
           && className == QLatin1StringView(meta->className())
           && meta->superClass() == &QWidget::staticMetaObject;
}

// A plain container whose children include ruled lines: the lines are left
// out of the children that clients see.
class ContainerAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shownChildren().indexOf(child->object())) : -1;
    }

private:
    // The child widgets as Qt's own container lists them, without the lines.
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> children;
        const int count = QAccessibleWidget::childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (child && !isRuledLine(child->object()))
                children.append(qobject_cast<QWidget *>(child->object()));
        }
        return children;
    }
};

// An editable chooser named by its accessible name, its current text given as
// its value, opened and closed by the clients' press action.
class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.editable = combo()->isEditable();
        return state;
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
};

// An option button that the program acts on when it is clicked. Qt's own
// interface offers clients a toggle action alone, which checks the button
// without the click: a client's toggle selected an option without showing its
// window. Here the toggle clicks the button, as the mouse and the space bar do.
class ClickedOptionAccessible : public QAccessibleWidget {
public:
    explicit ClickedOptionAccessible(QAbstractButton *option)
        : QAccessibleWidget(option, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        // Qt's widget interface would name it after its frame.
        if (type != QAccessible::Name)
            return QAccessibleWidget::text(type);
        if (!option()->accessibleName().isEmpty())
            return option()->accessibleName();
        // The caption as heard: a single "&" marks the mnemonic, "&&" is an "&".
        QString caption = option()->text();
        for (qsizetype at = caption.indexOf(QLatin1Char('&')); at >= 0;
             at = caption.indexOf(QLatin1Char('&'), at + 1))
            caption.remove(at, 1);
        return caption;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = option()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == toggleAction() || actionName == pressAction())
            option()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton *option() const { return static_cast<QAbstractButton *>(widget()); }
};

// A notification of its window, for a screen reader to speak: its message
// is its name, and it appears each time it has a new one. It has no size, so
// nothing of it is seen, and it takes neither the mouse nor the focus.
class Announcement : public QWidget {
public:
    explicit Announcement(QWidget *window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("announcement"));
        setFixedSize(0, 0);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window->installEventFilter(this);
    }

    // Says it now, or where the window is not active and should be, once it
    // is; a later message takes the place of one not said yet.
    void say(const QString &message, bool onceActive)
    {
        if (!onceActive || window()->isActiveWindow()) {
            pending.clear();
            show(message);
        } else {
            pending = message;
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && !pending.isNull())
            show(std::exchange(pending, QString()));
        return false;
    }

private:
    void show(const QString &message)
    {
        hide();
        setAccessibleName(message);
        QWidget::show(); // what a screen reader hears
    }

    QString pending;
};

// Tells of the item highlighted in a popup just opened, once the key that
// opened it has been handled:
// - a menu: as the menu bar goes from one menu to the next (Right, Left),
//   Qt opens the next menu, which tells of its first item, and then gives
//   the focus back to the control that had it before the menus, which a
//   screen reader speaks instead;
// - the list of a chooser: Qt tells of nothing as the list opens (Alt+Down),
//   only of the items the arrows go to in it.
class PopupItemTeller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            QMetaObject::invokeMethod(
                this,
                [menu = QPointer<QMenu>(menu)] {
                    tellItem(menu, menu ? int(menu->actions().indexOf(menu->activeAction())) : -1);
                },
                Qt::QueuedConnection);
        } else if (auto *list = qobject_cast<QAbstractItemView *>(watched); list && isChooserList(list)) {
            // A chooser's list has one column: an item's row is its place.
            QMetaObject::invokeMethod(
                this,
                [list = QPointer<QAbstractItemView>(list)] {
                    tellItem(list, list && list->currentIndex().isValid() ? list->currentIndex().row() : -1);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The list that a chooser opens lies in a popup of the chooser's own.
    static bool isChooserList(const QAbstractItemView *list)
    {
        const QWidget *popup = list->window();
        return popup != list && qobject_cast<const QComboBox *>(popup->parentWidget());
    }

    // As the popup tells of an item that it highlights.
    static void tellItem(QWidget *popup, int item)
    {
        if (!popup || !popup->isVisible() || item < 0 || !QAccessible::isActive())
            return;
        QAccessibleEvent focus(popup, QAccessible::Focus);
        focus.setChild(item);
        QAccessible::updateAccessibility(&focus);
    }
};

// An announcement as assistive technology sees it: a notification of the
// program rather than of its window. A screen reader presents a notification
// inside a dialog after the dialog and all the text it shows, which in the
// reflexive window is a note of 36 words, read again before every press's
// message; one of the program it speaks alone. (The window's own children
// still include it, as the widget it is.)
class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget *announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

// Qt's own interfaces come first for its classes, so a control's own one is
// put in place of whatever interface it has by now.
void replaceInterface(QWidget *control, QAccessibleInterface *replacement)
{
    if (QAccessibleInterface *current = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    QAccessible::registerAccessibleInterface(replacement);
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1StringView(PluginTextArea::staticMetaObject.className()))
        return new PluginTextAccessible(static_cast<PluginTextArea *>(widget));
    // (Qt gives a spin box's own box no interface: the spin box reads it.)
    if (className == QLatin1StringView("QLineEdit")
        && object->objectName() != QLatin1StringView("qt_spinbox_lineedit"))
        return new LineEditAccessible(static_cast<QLineEdit *>(widget));
    if (dynamic_cast<Announcement *>(object))
        return new AnnouncementAccessible(widget);
    if (isPlainWindow(className, object))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    if (className == QLatin1StringView("QWidget")
        && object->metaObject() == &QWidget::staticMetaObject
        && std::any_of(object->children().cbegin(), object->children().cend(), isRuledLine))
        return new ContainerAccessible(widget);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        qApp->installEventFilter(new PopupItemTeller(qApp));
        return true;
    }();
    (void)installed;
}

void announceByName(QComboBox *chooser)
{
    replaceInterface(chooser, new NamedComboAccessible(chooser));
}

void toggleByClick(QAbstractButton *option)
{
    replaceInterface(option, new ClickedOptionAccessible(option));
}

void announce(const QString &message, QWidget *window)
{
    const bool onceActive = window != nullptr;
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        if (QWidget *focused = QApplication::focusWidget())
            window = focused->window();
    if (!window)
        return;
    auto *notification = dynamic_cast<Announcement *>(
        window->findChild<QWidget *>(QStringLiteral("announcement"), Qt::FindDirectChildrenOnly));
    if (!notification)
        notification = new Announcement(window);
    notification->say(message, onceActive);
}

} // namespace ui
