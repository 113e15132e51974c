// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plugin_text.h"

namespace core {
namespace {

// Builds a plugin text by adding fragments to its end. Each XLines function returns a fragment as
// a list of lines, and its AppendX partner hands that list to AppendLines, which alone puts in the
// line breaks. PluginHeaderText starts the text and AppendPluginTrailer ends it. Nothing here
// tracks which elements are open, so the caller must pair each opening fragment with its closing
// one, in nesting order.
constexpr std::string_view lineBreak = "\r\n";

// "<tag>content</tag>" on one line.
std::string element(std::string_view tag, std::string_view content)
{
    std::string line;
    // The 5 counts the brackets and slash around both tags: "name" with "Main" takes 2 * 4 + 4 + 5
    // = 17 characters, the length of "<name>Main</name>".
    line.reserve(2 * tag.size() + content.size() + 5);
    line.append("<").append(tag).append(">").append(content);
    line.append("</").append(tag).append(">");
    return line;
}

std::string typeLine(ValueType type)
{
    switch (type) {
    case ValueType::Float:
        return "<type>float</type>";
    case ValueType::Short:
        return "<type>short</type>";
    case ValueType::String32:
        return "<type>string32</type>";
    }
    // Reached only by a value outside the enumerators; the entry then holds an empty line where
    // its type belongs.
    return {};
}

} // namespace

std::string AppendLines(std::string text, const Lines &lines)
{
    // Summed first so that the text grows at most once: the single line "</value>" adds 2 + 8 = 10
    // characters.
    std::size_t added = 0;
    for (const std::string &line : lines)
        added += lineBreak.size() + line.size();
    text.reserve(text.size() + added);
    for (const std::string &line : lines)
        text.append(lineBreak).append(line);
    return text;
}

std::string PluginHeaderText(std::string_view tag)
{
    // The header is the only fragment that starts a text rather than
    // appending to one, so its first line has no CR LF in front.
    return AppendLines("<plugin>", {element("tag", tag), "<struct>", "<name>Main</name>", "<size>0</size>"});
}

Lines ValueEntryLines(ValueType type, std::string_view name, std::string_view offset)
{
    return {"<value>", typeLine(type), element("offset", offset), element("name", name), "</value>"};
}

std::string AppendValueEntry(std::string text, ValueType type, std::string_view name,
                             std::string_view offset)
{
    // Moving the text on lets a caller who moved it in append without copying what is already
    // built.
    return AppendLines(std::move(text), ValueEntryLines(type, name, offset));
}

Lines Id16OpeningLines(std::string_view name, std::string_view offset)
{
    // There is no "</value>" here: option entries go next, then ValueClosingLines.
    return {"<value>", "<type>id16</type>", element("offset", offset), element("name", name)};
}

std::string AppendId16Opening(std::string text, std::string_view name, std::string_view offset)
{
    return AppendLines(std::move(text), Id16OpeningLines(name, offset));
}

Lines OptionEntryLines(std::string_view optionValue, std::string_view optionName)
{
    return {"<option>", element("value", optionValue), element("name", optionName), "</option>"};
}

std::string AppendOptionEntry(std::string text, std::string_view optionValue,
                              std::string_view optionName)
{
    return AppendLines(std::move(text), OptionEntryLines(optionValue, optionName));
}

Lines Bitmask32OpeningLines(std::string_view name, std::string_view offset)
{
    return {"<value>", "<type>bitmask32</type>", element("offset", offset), element("name", name)};
}

std::string AppendBitmask32Opening(std::string text, std::string_view name,
                                   std::string_view offset)
{
    return AppendLines(std::move(text), Bitmask32OpeningLines(name, offset));
}

Lines BitEntryLines(std::string_view bit, std::string_view bitName)
{
    // Built by hand because element() sets no spaces around its content: bit "3" gives "<bit> 3
    // </bit>".
    std::string bitLine = "<bit> ";
    bitLine.append(bit).append(" </bit>");
    return {"<bitmask>", bitLine, element("name", bitName), "</bitmask>"};
}

std::string AppendBitEntry(std::string text, std::string_view bit, std::string_view bitName)
{
    return AppendLines(std::move(text), BitEntryLines(bit, bitName));
}

Lines ValueClosingLines()
{
    return {"</value>"};
}

std::string AppendValueClosing(std::string text)
{
    return AppendLines(std::move(text), ValueClosingLines());
}

Lines ReflexiveOpeningLines(std::string_view name, std::string_view offset)
{
    const std::string nameLine = element("name", name);
    // The value is closed here but the struct is not, so entries appended next are nested in it
    // until ReflexiveClosingLines. The empty string becomes a blank line.
    return {"<value>", "<type>float</type>", element("offset", offset), nameLine,
            "</value>", "", "<struct>", nameLine, "<size>0x0</size>"};
}

std::string AppendReflexiveOpening(std::string text, std::string_view name,
                                   std::string_view offset)
{
    return AppendLines(std::move(text), ReflexiveOpeningLines(name, offset));
}

Lines ReflexiveClosingLines()
{
    return {"", "</struct>"};
}

std::string AppendReflexiveClosing(std::string text)
{
    return AppendLines(std::move(text), ReflexiveClosingLines());
}

Lines PluginTrailerLines()
{
    // The final "</struct>" matches the one PluginHeaderText opened, so every reflexive must be
    // closed before this.
    return {"<value>", "<type>bitmask32</type>", "<offset></offset>", "<name></name>",
            "<bitmask>", "<bit></bit>", "<name>Plugin Created with Tagwright</name>",
            "</bitmask>", "</value>", "</struct>", "</plugin>"};
}

std::string AppendPluginTrailer(std::string text)
{
    return AppendLines(std::move(text), PluginTrailerLines());
}

} // namespace core
