// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/reflexive_window.h"

#include "ui/editors/field_editor.h"

#include "ui_reflexive_window.h"

namespace ui {

// Binds the two buttons of the reflexive form: one appends opening lines built from both boxes,
// the other the closing lines.
ReflexiveWindow::ReflexiveWindow(PluginTextTarget target)
    : ui(std::make_unique<Ui::ReflexiveForm>())
{
    // Comes first, since setupUi fills in the pointers used below.
    editors::setUpForm(this, *ui, "reflexive");
    editors::onNamedClick(ui->Command1, target, &core::ReflexiveOpeningLines, ui->Text1, ui->Text2);
    editors::onClick(ui->Command2, target, &core::ReflexiveClosingLines);
}

ReflexiveWindow::~ReflexiveWindow() = default;

} // namespace ui
