// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/short_window.h"

#include "ui/editors/field_editor.h"

#include "ui_short_window.h"

namespace ui {

ShortWindow::ShortWindow(PluginTextTarget target)
    : ui(std::make_unique<Ui::ShortForm>())
{
    // The keyword is harmless here because it is passed as a string; ValueType::Short decides the
    // kind of entry.
    editors::setUpValueEditor(this, *ui, "short", target, core::ValueType::Short);
}

ShortWindow::~ShortWindow() = default;

} // namespace ui
