// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/string_window.h"

#include "ui/editors/field_editor.h"

#include "ui_string_window.h"

namespace ui {

StringWindow::StringWindow(PluginTextTarget target)
    : ui(std::make_unique<Ui::StringForm>())
{
    // The name passed is "frmstring" but the value type is String32, so neither can be derived
    // from the other.
    editors::setUpValueEditor(this, *ui, "frmstring", target, core::ValueType::String32);
}

StringWindow::~StringWindow() = default;

} // namespace ui
