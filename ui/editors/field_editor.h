// SPDX-License-Identifier: GPL-3.0-or-later
// What the field editor windows share. Each button press reads the window's
// boxes and appends one fragment to the text area it writes into; nothing is
// validated, cleared, focused or closed.
#pragma once

#include "core/plugin_text.h"
#include "ui/accessibility/press_announcement.h"
#include "ui/editors/plugin_text_target.h"
#include "ui/widgets/plugin_text_area.h"

#include <QLatin1StringView>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <string>
#include <string_view>

namespace ui {

namespace editors {

// A field string: the box's text exactly as it stands.
inline std::string fieldString(const QLineEdit *box) { return box->text().toStdString(); }

// On each click the lines that fragment() gives are appended to the target's
// plugin text, and a screen reader is told of them; fragment reads the boxes
// it needs.
template <class Fragment>
void onClick(QPushButton *button, const PluginTextTarget &target, Fragment fragment)
{
    QObject::connect(button, &QPushButton::clicked, button,
                     [target, fragment] { appendAndAnnounce(target(), fragment()); });
}

// uic names setupUi's parameter after the form's top widget, so the forms of
// the windows called float and short use a stand-in name there. The object
// name is set first; setupUi keeps a name that is already set.
template <class Form>
void setUpForm(QWidget *window, Form &form, const char *windowName)
{
    window->setObjectName(QLatin1StringView(windowName));
    form.setupUi(window);
}

// A button that appends a fragment built from a name and an offset box; the
// offset is read first.
template <class Operation>
void onNamedClick(QPushButton *button, const PluginTextTarget &target, Operation operation,
                  QLineEdit *name, QLineEdit *offset)
{
    onClick(button, target, [operation, name, offset] {
        const std::string offsetText = fieldString(offset);
        return operation(fieldString(name), offsetText);
    });
}

// The three simple editors differ only in their form and their value type.
template <class Form>
void setUpValueEditor(QWidget *window, Form &form, const char *windowName,
                      const PluginTextTarget &target, core::ValueType type)
{
    setUpForm(window, form, windowName);
    onNamedClick(
        form.Command1, target,
        [type](std::string_view name, std::string_view offset) {
            return core::ValueEntryLines(type, name, offset);
        },
        form.Text1, form.Text2);
}

using FieldOperation = core::Lines (*)(std::string_view, std::string_view);

// id16 and bitmask32 differ only in their form and their two operations:
// Command1 opens the value, Command2 appends one option or bit (its value
// read before its name), Command3 closes the value.
template <class Form>
void setUpListEditor(QWidget *window, Form &form, const char *windowName,
                     const PluginTextTarget &target, FieldOperation opening, FieldOperation entry)
{
    setUpForm(window, form, windowName);
    onNamedClick(form.Command1, target, opening, form.Text1, form.Text2);
    onClick(form.Command2, target, [entry, value = form.Text4, name = form.Text3] {
        const std::string valueText = fieldString(value);
        return entry(valueText, fieldString(name));
    });
    onClick(form.Command3, target, &core::ValueClosingLines);
}

} // namespace editors

} // namespace ui
