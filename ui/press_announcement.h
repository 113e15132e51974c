// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for a press that changes the plugin text: how
// many lines it added and the first of them that is not empty, so that a user
// who cannot see the text area knows that the press did something, and what.
#pragma once

#include "ui/plugin_text_area.h"

#include <QString>

#include <string>
#include <string_view>

namespace ui {

// "Appended 5 lines: <value>": a fragment appended by the append rule, each
// of its lines after a CR LF.
QString appendedMessage(std::string_view fragment);

// "New plugin text, 5 lines: <plugin>": a whole new text.
QString newTextMessage(std::string_view text);

// Announces what the text holds from the offset on.
void announceAppended(std::string_view text, std::size_t from);

// The press's change, compute(old text), written to the area and announced
// as appended: what the new text holds after the old one.
template <class Compute>
void changeAndAnnounce(PluginTextArea &area, Compute compute)
{
    std::size_t kept = 0;
    area.changePluginText([&kept, &compute](std::string text) {
        kept = text.size();
        return compute(std::move(text));
    });
    announceAppended(area.textView(), kept);
}

} // namespace ui
