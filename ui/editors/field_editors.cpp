// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_editors.h"

#include "plugin_text.h"
#include "plugin_text_area.h"
#include "press_announcement.h"

#include "ui_bitmask.h"
#include "ui_float.h"
#include "ui_frmstring.h"
#include "ui_id16.h"
#include "ui_reflexive.h"
#include "ui_short.h"

#include <QLatin1StringView>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

// A field string: the box's text exactly as it stands.
std::string fieldString(const QLineEdit *box) { return box->text().toStdString(); }

// On each click the target's plugin text becomes compute(old text), and a
// screen reader is told what was appended; compute reads the boxes it needs.
template <class Compute>
void onClick(QPushButton *button, const PluginTextTarget &target, Compute compute)
{
    QObject::connect(button, &QPushButton::clicked, button,
                     [target, compute] { ui::changeAndAnnounce(target(), compute); });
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

} // namespace

FloatWindow::FloatWindow(PluginTextTarget target)
    : ui(std::make_unique<Ui::FloatForm>())
{
    setUpValueEditor(this, *ui, "float", target, core::ValueType::Float);
}

FloatWindow::~FloatWindow() = default;

ShortWindow::ShortWindow(PluginTextTarget target)
    : ui(std::make_unique<Ui::ShortForm>())
{
    setUpValueEditor(this, *ui, "short", target, core::ValueType::Short);
}

ShortWindow::~ShortWindow() = default;

frmstring::frmstring(PluginTextTarget target)
    : ui(std::make_unique<Ui::StringForm>())
{
    setUpValueEditor(this, *ui, "frmstring", target, core::ValueType::String32);
}

frmstring::~frmstring() = default;

id16::id16(PluginTextTarget target)
    : ui(std::make_unique<Ui::Id16Form>())
{
    setUpListEditor(this, *ui, "id16", target, &core::AppendId16Opening, &core::AppendOptionEntry);
}

id16::~id16() = default;

bitmask::bitmask(PluginTextTarget target)
    : ui(std::make_unique<Ui::BitmaskForm>())
{
    setUpListEditor(this, *ui, "bitmask", target, &core::AppendBitmask32Opening,
                    &core::AppendBitEntry);
}

bitmask::~bitmask() = default;

reflexive::reflexive(PluginTextTarget target)
    : ui(std::make_unique<Ui::ReflexiveForm>())
{
    setUpForm(this, *ui, "reflexive");
    onNamedClick(ui->Command1, target, &core::AppendReflexiveOpening, ui->Text1, ui->Text2);
    onClick(ui->Command2, target, &core::AppendReflexiveClosing);
}

reflexive::~reflexive() = default;
