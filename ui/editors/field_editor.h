// SPDX-License-Identifier: GPL-3.0-or-later
// What the field editor windows share. Each button press reads the whole
// plugin text of the text area it writes into, reads the window's boxes,
// appends one fragment and writes the whole text back; nothing is validated,
// cleared, focused or closed.
#pragma once

#include "core/plugin_text.h"
#include "ui/editors/plugin_text_target.h"
#include "ui/plugin_text_area.h"
#include "ui/press_announcement.h"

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

// On each click the target's plugin text becomes compute(old text), and a
// screen reader is told what was appended; compute reads the boxes it needs.
template <class Compute>
void onClick(QPushButton *button, const PluginTextTarget &target, Compute compute)
{
    QObject::connect(button, &QPushButton::clicked, button,
                     [target, compute] { changeAndAnnounce(target(), compute); });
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
    onClick(button, target, [operation, name, offset](std::string text) {
        const std::string offsetText = fieldString(offset);
        return operation(std::move(text), fieldString(name), offsetText);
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
        [type](std::string text, std::string_view name, std::string_view offset) {
            return core::AppendValueEntry(std::move(text), type, name, offset);
        },
        form.Text1, form.Text2);
}

using FieldOperation = std::string (*)(std::string, std::string_view, std::string_view);

// id16 and bitmask32 differ only in their form and their two operations:
// Command1 opens the value, Command2 appends one option or bit (its value
// read before its name), Command3 closes the value.
template <class Form>
void setUpListEditor(QWidget *window, Form &form, const char *windowName,
                     const PluginTextTarget &target, FieldOperation opening, FieldOperation entry)
{
    setUpForm(window, form, windowName);
    onNamedClick(form.Command1, target, opening, form.Text1, form.Text2);
    onClick(form.Command2, target, [entry, value = form.Text4, name = form.Text3](std::string text) {
        const std::string valueText = fieldString(value);
        return entry(std::move(text), valueText, fieldString(name));
    });
    onClick(form.Command3, target, &core::AppendValueClosing);
}

} // namespace editors

} // namespace ui
