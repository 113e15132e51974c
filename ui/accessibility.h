// How the program's windows and controls appear to assistive technology.
#pragma once

class PluginTextArea;

namespace ui {

// Installs the program's accessibility interfaces; later calls do nothing.
// Every window is announced as a window, never as a bare panel; the text
// area answers in time proportional to a line, not to its text; an editable
// chooser is called by its accessible name rather than by what is typed in
// it; ruled lines, which only decorate, are left out of the tree.
void installAccessibility();

} // namespace ui
