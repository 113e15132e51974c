// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/press_announcement.h"

#include "ui/accessibility.h"

#include <QCoreApplication>

#include <algorithm>

namespace ui {
namespace {

constexpr std::string_view lineEnd = "\r\n";

struct Lines {
    int count = 0;
    // Points into the caller's text; stays empty when every line is.
    std::string_view firstShown; // the first line that is not empty
};

// Counts separators plus one: "a\r\n\r\nb" gives 3, and an empty text gives 1. A lone LF does not
// split a line.
Lines countLines(std::string_view text)
{
    Lines lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(lineEnd, start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        ++lines.count;
        if (lines.firstShown.empty())
            lines.firstShown = line;
        if (end == std::string_view::npos)
            return lines;
        start = end + lineEnd.size();
    }
}

QString shown(std::string_view line)
{
    // The explicit length keeps a NUL byte from cutting the line short.
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

} // namespace

QString appendedMessage(std::string_view fragment)
{
    // The leading CR LF only ends the line before the fragment: "\r\nvalue" counts as 1 line, not
    // 2.
    if (fragment.starts_with(lineEnd))
        fragment.remove_prefix(lineEnd.size());
    else if (fragment.empty())
        return QCoreApplication::translate("ui", "Appended nothing");
    const Lines lines = countLines(fragment);
    return QCoreApplication::translate("ui", "Appended %n line(s): %1", nullptr, lines.count)
        .arg(shown(lines.firstShown));
}

QString newTextMessage(std::string_view text)
{
    const Lines lines = countLines(text);
    return QCoreApplication::translate("ui", "New plugin text, %n line(s): %1", nullptr, lines.count)
        .arg(shown(lines.firstShown));
}

void announceAppended(std::string_view text, std::size_t from)
{
    // substr throws for an offset past the end, so a new text shorter than the old one is clamped
    // to an empty fragment.
    announce(appendedMessage(text.substr(std::min(from, text.size()))));
}

} // namespace ui
