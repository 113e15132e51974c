// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin text and the XML fragments that build it.
//
// A plugin text is one string whose lines are separated by CR LF. Each
// fragment is a pure function giving its lines, with the caller's field
// strings set in character for character (never trimmed, validated or
// escaped); AppendX(text, ...) is AppendLines(text, XLines(...)).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The three types a plain value entry can carry.
enum class ValueType { Float, Short, String32 };

// A fragment: its lines, none holding a line end.
using Lines = std::vector<std::string>;

// Appends each line in order, each preceded by CR LF: n lines add exactly n
// CR LFs and none after the last line.
std::string AppendLines(std::string text, const Lines &lines);

// A new plugin text holding the plugin header alone, for the given tag code.
std::string PluginHeaderText(std::string_view tag);

// <value>, the type line, offset, name, </value>.
Lines ValueEntryLines(ValueType type, std::string_view name, std::string_view offset);
std::string AppendValueEntry(std::string text, ValueType type, std::string_view name,
                             std::string_view offset);

// An id16 value left open for option entries.
Lines Id16OpeningLines(std::string_view name, std::string_view offset);
std::string AppendId16Opening(std::string text, std::string_view name, std::string_view offset);

// One <option> with its value and name.
Lines OptionEntryLines(std::string_view optionValue, std::string_view optionName);
std::string AppendOptionEntry(std::string text, std::string_view optionValue,
                              std::string_view optionName);

// A bitmask32 value left open for bit entries.
Lines Bitmask32OpeningLines(std::string_view name, std::string_view offset);
std::string AppendBitmask32Opening(std::string text, std::string_view name,
                                   std::string_view offset);

// One <bitmask> with its bit (set in between single spaces) and name.
Lines BitEntryLines(std::string_view bit, std::string_view bitName);
std::string AppendBitEntry(std::string text, std::string_view bit, std::string_view bitName);

// </value>, closing an id16 or bitmask32 value.
Lines ValueClosingLines();
std::string AppendValueClosing(std::string text);

// The reflexive's value element, an empty line and an open nested struct.
Lines ReflexiveOpeningLines(std::string_view name, std::string_view offset);
std::string AppendReflexiveOpening(std::string text, std::string_view name,
                                   std::string_view offset);

// An empty line and </struct>.
Lines ReflexiveClosingLines();
std::string AppendReflexiveClosing(std::string text);

// The signature value and the lines that close the main struct and the plugin.
Lines PluginTrailerLines();
std::string AppendPluginTrailer(std::string text);

} // namespace core
