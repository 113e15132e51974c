// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin text and the XML fragments that build it.
//
// A plugin text is one string whose lines are separated by CR LF. Every
// operation here is a pure function: it copies the current text to the front
// of its result unchanged and appends one fixed fragment, with the caller's
// field strings set in character for character (never trimmed, validated or
// escaped). No operation can fail.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace core {

// The three types a plain value entry can carry.
enum class ValueType { Float, Short, String32 };

// Appends each line in order, each preceded by CR LF: n lines add exactly n
// CR LFs and none after the last line.
std::string AppendLines(std::string text, std::initializer_list<std::string_view> lines);

// A new plugin text holding the plugin header alone, for the given tag code.
std::string PluginHeaderText(std::string_view tag);

// <value>, the type line, offset, name, </value>.
std::string AppendValueEntry(std::string text, ValueType type, std::string_view name,
                             std::string_view offset);

// An id16 value left open for option entries.
std::string AppendId16Opening(std::string text, std::string_view name, std::string_view offset);

// One <option> with its value and name.
std::string AppendOptionEntry(std::string text, std::string_view optionValue,
                              std::string_view optionName);

// A bitmask32 value left open for bit entries.
std::string AppendBitmask32Opening(std::string text, std::string_view name,
                                   std::string_view offset);

// One <bitmask> with its bit (set in between single spaces) and name.
std::string AppendBitEntry(std::string text, std::string_view bit, std::string_view bitName);

// </value>, closing an id16 or bitmask32 value.
std::string AppendValueClosing(std::string text);

// The reflexive's value element, an empty line and an open nested struct.
std::string AppendReflexiveOpening(std::string text, std::string_view name,
                                   std::string_view offset);

// An empty line and </struct>.
std::string AppendReflexiveClosing(std::string text);

// The signature value and the lines that close the main struct and the plugin.
std::string AppendPluginTrailer(std::string text);

} // namespace core
