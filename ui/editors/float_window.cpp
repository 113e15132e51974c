// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/float_window.h"

#include "ui/editors/field_editor.h"

#include "ui_float_window.h"

namespace ui {

FloatWindow::FloatWindow(PluginTextTarget target)
    : ui(std::make_unique<Ui::FloatForm>())
{
    // The name "float" and ValueType::Float are what set this editor apart; target is handed on
    // here, not called.
    editors::setUpValueEditor(this, *ui, "float", target, core::ValueType::Float);
}

// Defaulted here because unique_ptr needs the complete Ui::FloatForm to delete it.
FloatWindow::~FloatWindow() = default;

} // namespace ui
