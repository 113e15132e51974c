#include "field_editors.h"

#include "plugin_text.h"
#include "plugin_text_area.h"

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

// On each click the target's plugin text becomes compute(old text); compute
// reads the boxes it needs.
template <class Compute>
void onClick(QPushButton *button, const PluginTextTarget &target, Compute compute)
{
    QObject::connect(button, &QPushButton::clicked, button,
                     [target, compute] { target().changePluginText(compute); });
}

// uic names setupUi's parameter after the form's top widget, so the forms of
// the windows called float and short use a stand-in name there. The object
// name is set first; setupUi keeps a name that is already set.
template <class Form>
Form setUpForm(QWidget *window, const char *windowName)
{
    window->setObjectName(QLatin1StringView(windowName));
    Form form;
    form.setupUi(window);
    return form;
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
void setUpValueEditor(QWidget *window, const char *windowName, const PluginTextTarget &target,
                      core::ValueType type)
{
    const Form form = setUpForm<Form>(window, windowName);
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
void setUpListEditor(QWidget *window, const char *windowName, const PluginTextTarget &target,
                     FieldOperation opening, FieldOperation entry)
{
    const Form form = setUpForm<Form>(window, windowName);
    onNamedClick(form.Command1, target, opening, form.Text1, form.Text2);
    onClick(form.Command2, target, [entry, value = form.Text4, name = form.Text3](std::string text) {
        const std::string valueText = fieldString(value);
        return entry(std::move(text), valueText, fieldString(name));
    });
    onClick(form.Command3, target, &core::AppendValueClosing);
}

} // namespace

FloatWindow::FloatWindow(PluginTextTarget target)
{
    setUpValueEditor<Ui::FloatForm>(this, "float", target, core::ValueType::Float);
}

ShortWindow::ShortWindow(PluginTextTarget target)
{
    setUpValueEditor<Ui::ShortForm>(this, "short", target, core::ValueType::Short);
}

frmstring::frmstring(PluginTextTarget target)
{
    setUpValueEditor<Ui::StringForm>(this, "frmstring", target, core::ValueType::String32);
}

id16::id16(PluginTextTarget target)
{
    setUpListEditor<Ui::Id16Form>(this, "id16", target, &core::AppendId16Opening,
                                  &core::AppendOptionEntry);
}

bitmask::bitmask(PluginTextTarget target)
{
    setUpListEditor<Ui::BitmaskForm>(this, "bitmask", target, &core::AppendBitmask32Opening,
                                     &core::AppendBitEntry);
}

reflexive::reflexive(PluginTextTarget target)
{
    const auto form = setUpForm<Ui::ReflexiveForm>(this, "reflexive");
    onNamedClick(form.Command1, target, &core::AppendReflexiveOpening, form.Text1, form.Text2);
    onClick(form.Command2, target, &core::AppendReflexiveClosing);
}
