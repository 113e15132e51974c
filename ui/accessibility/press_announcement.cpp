// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/press_announcement.h"

#include "ui/accessibility/accessibility.h"
#include "ui/widgets/plugin_text_area.h"

#include <QCoreApplication>

#include <algorithm>

namespace ui {
namespace {

// The context that the announcements are translated in.
class PressAnnouncement {
    Q_DECLARE_TR_FUNCTIONS(PressAnnouncement)
};

constexpr std::string_view lineEnd = "\r\n";

struct LineCount {
    int count = 0;
    // A view into the text given to countLines, so it must not outlive that text.
    std::string_view firstShown; // the first line that is not empty
};

// Splits at "\r\n" only, so a lone "\n" stays within its line. The last piece counts even when
// empty: "a\r\n\r\nb" gives 3, "a\r\n" gives 2 and an empty text gives 1.
LineCount countLines(std::string_view text)
{
    LineCount lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(lineEnd, start);
        // On the last line npos goes in as the length, which substr cuts to what is left.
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
    // The view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

} // namespace

QString appendedMessage(const core::Lines &lines)
{
    if (lines.empty())
        return PressAnnouncement::tr("Appended nothing");
    const auto shownLine = std::find_if(lines.cbegin(), lines.cend(),
                                        [](const std::string &line) { return !line.empty(); });
    // tr() fills in %n from the count before arg() puts the line in, so a "%n" within the line
    // itself stays as it is.
    return PressAnnouncement::tr("Appended %n line(s): %1", nullptr, int(lines.size()))
        .arg(shownLine == lines.cend() ? QString() : shown(*shownLine));
}

QString newTextMessage(std::string_view text)
{
    const LineCount lines = countLines(text);
    return PressAnnouncement::tr("New plugin text, %n line(s): %1", nullptr, lines.count)
        .arg(shown(lines.firstShown));
}

void appendAndAnnounce(PluginTextArea &area, const core::Lines &lines)
{
    area.appendLines(lines);
    announce(appendedMessage(lines));
}

} // namespace ui
