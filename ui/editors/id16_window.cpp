// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editors/id16_window.h"

#include "ui/editors/field_editor.h"

#include "ui_id16_window.h"

namespace ui {

// Wires the id16 form through the shared list editor set-up, supplying the operations that open
// the value and append an option.
Id16Window::Id16Window(PluginTextTarget target)
    : ui(std::make_unique<Ui::Id16Form>())
{
    editors::setUpListEditor(this, *ui, "id16", target, &core::Id16OpeningLines, &core::OptionEntryLines);
}

Id16Window::~Id16Window() = default;

} // namespace ui
