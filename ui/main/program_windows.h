// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows, made in main(): each window type at most once, shown
// by the window rule, and each editor given the text area it writes into.
#pragma once

#include "ui/application/window_rule.h"
#include "ui/editors/plugin_text_target.h"

#include <tuple>
#include <type_traits>

namespace ui {

class AboutWindow;
class BitmaskWindow;
class FloatWindow;
class Id16Window;
class MainWindow;
class OffsetsWindow;
class PluginTextArea;
class ReflexiveWindow;
class ShortWindow;
class StringWindow;
class TutorialWindow;

class ProgramWindows {
public:
    ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;
    ~ProgramWindows(); // deletes the windows still open

    // Shows the window type's live instance, creating it first when there is
    // none: the main window is given these windows, to show the others from;
    // an editor, the text area it writes into; a help window and Find
    // Offsets, nothing.
    template <class Window>
    Window *show()
    {
        SingleWindow<Window> &window = std::get<SingleWindow<Window>>(windows);
        if constexpr (std::is_constructible_v<Window, ProgramWindows &>)
            return window.show(*this);
        else if constexpr (std::is_constructible_v<Window, PluginTextTarget>)
            return window.show(PluginTextTarget([this]() -> PluginTextArea & { return editorTarget(); }));
        else
            return window.show();
    }

    // The window type's live instance, or null when there is none.
    template <class Window>
    Window *live() const
    {
        return std::get<SingleWindow<Window>>(windows).live();
    }

private:
    PluginTextArea &editorTarget();

    std::tuple<SingleWindow<MainWindow>, SingleWindow<FloatWindow>, SingleWindow<ShortWindow>,
               SingleWindow<StringWindow>, SingleWindow<Id16Window>, SingleWindow<BitmaskWindow>,
               SingleWindow<ReflexiveWindow>, SingleWindow<TutorialWindow>, SingleWindow<AboutWindow>,
               SingleWindow<OffsetsWindow>>
        windows;
};

} // namespace ui
