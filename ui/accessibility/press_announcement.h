// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for a press that changes the plugin text: how
// many lines it added and the first of them that is not empty, so that a user
// who cannot see the text area knows that the press did something, and what.
#pragma once

#include "core/plugin_text.h"

#include <QString>

#include <string_view>

namespace ui {

class PluginTextArea;

// "Appended 5 lines: <value>": a fragment's lines.
QString appendedMessage(const core::Lines &lines);

// "New plugin text, 5 lines: <plugin>": a whole new text.
QString newTextMessage(std::string_view text);

// A press's fragment, appended to the area and announced.
void appendAndAnnounce(PluginTextArea &area, const core::Lines &lines);

} // namespace ui
