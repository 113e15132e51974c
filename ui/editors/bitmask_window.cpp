// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/bitmask_window.h"

#include "ui/editors/field_editor.h"

#include "ui_bitmask_window.h"

namespace ui {

BitmaskWindow::BitmaskWindow(PluginTextTarget target)
    : ui(std::make_unique<Ui::BitmaskForm>())
{
    // Command1 appends what the first operation gives, Command2 what the second gives.
    editors::setUpListEditor(this, *ui, "bitmask", target, &core::Bitmask32OpeningLines,
                    &core::BitEntryLines);
}

// Defined here, where BitmaskForm is a complete type, as unique_ptr needs to delete it.
BitmaskWindow::~BitmaskWindow() = default;

} // namespace ui
