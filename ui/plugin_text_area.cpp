// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_text_area.h"

#include <QFont>

#include <algorithm>

PluginTextArea::PluginTextArea(QWidget *parent)
    : QsciScintilla(parent)
{
    setUtf8(true);
    setEolMode(EolWindows); // Enter types CR LF, the plugin text's line end
    setEolVisibility(false);
    setWrapMode(WrapNone);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, true);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    setFont(font);
}

std::string_view PluginTextArea::textView() const
{
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (length == 0)
        return {};
    // The character pointer closes Scintilla's gap, so the bytes are contiguous.
    return {static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER)), length};
}

std::string PluginTextArea::pluginText() const
{
    const std::string_view view = textView();
    std::string text;
    text.reserve(view.size() + 1024);
    text.assign(view);
    return text;
}

void PluginTextArea::setPluginText(std::string_view text)
{
    const std::string_view old = textView();
    const bool extendsOld = !old.empty() && text.starts_with(old);
    const std::size_t oldLength = old.size();

    // QScintilla tells accessibility clients of every insertion with a
    // character count from the start of the document: a full pass over a
    // 10 MB text for each write. Whole-text writes are not reported, and the
    // undo history does not keep them.
    const long eventMask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0ul);
    SendScintilla(SCI_SETUNDOCOLLECTION, false);
    if (extendsOld) {
        const std::string_view tail = text.substr(oldLength);
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(tail.size()), tail.data());
        // Scrolled rather than moving the caret there: a caret far into a
        // large text costs QScintilla another full pass on every update.
        const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
        SendScintilla(SCI_SETFIRSTVISIBLELINE,
                      std::max(0l, lastLine + 1 - SendScintilla(SCI_LINESONSCREEN)));
    } else {
        SendScintilla(SCI_CLEARALL);
        // The length-taking call: the text may hold NUL bytes.
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
        SendScintilla(SCI_GOTOPOS, 0ul);
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, true);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
}
