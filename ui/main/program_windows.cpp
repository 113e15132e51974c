// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/program_windows.h"

#include "ui/editors/bitmask_window.h"
#include "ui/editors/float_window.h"
#include "ui/editors/id16_window.h"
#include "ui/editors/reflexive_window.h"
#include "ui/editors/short_window.h"
#include "ui/editors/string_window.h"
#include "ui/help/about_window.h"
#include "ui/help/tutorial_window.h"
#include "ui/main/main_window.h"
#include "ui/offsets/offsets_window.h"

namespace ui {

ProgramWindows::ProgramWindows() = default;

ProgramWindows::~ProgramWindows() = default;

// An editor's press writes into the main window's text area. A closed main
// window is shown anew, so the fragment lands where the user can save it; an
// open one is neither raised nor activated.
PluginTextArea &ProgramWindows::editorTarget()
{
    MainWindow *main = live<MainWindow>();
    if (!main)
        main = show<MainWindow>();
    return main->textArea();
}

} // namespace ui
