// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "plugin_text_accessible.h"
#include "plugin_text_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFrame>
#include <QWidget>

#include <algorithm>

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

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1StringView("PluginTextArea"))
        return new PluginTextAccessible(static_cast<PluginTextArea *>(widget));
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
        return true;
    }();
    (void)installed;
}

void announceByName(QComboBox *chooser)
{
    // Qt's own interface for a combo box comes first for its class, so the
    // chooser's is put in place of whatever interface it has by now.
    if (QAccessibleInterface *current = QAccessible::queryAccessibleInterface(chooser))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    QAccessible::registerAccessibleInterface(new NamedComboAccessible(chooser));
}

} // namespace ui
