// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_text_area.h"

#include <QFont>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace {

// Room kept after the text for the fragments a press appends in place.
constexpr std::size_t fragmentRoom = 64 * 1024;

// Grown by half at a time, so appending costs the fragment on average.
void reserveFragmentRoom(std::string &text)
{
    if (text.capacity() - text.size() < fragmentRoom)
        text.reserve(text.size() + std::max(fragmentRoom, text.size() / 2));
}

} // namespace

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
    // QScintilla's own report of each insertion and deletion counts the
    // characters from the start of the document: a pass over the whole text
    // for every key typed. Nothing here needs the reports; the area's own
    // accessibility asks for what it announces once a client listens.
    SendScintilla(SCI_SETMODEVENTMASK, 0ul);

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
    return std::string(textView());
}

std::string PluginTextArea::takePluginText()
{
    // Every write sets Scintilla's save point, so an unmodified document
    // still holds exactly the text last written; undoing back to it counts.
    // A text lent out and never written back is held no more.
    if (lentData || SendScintilla(SCI_GETMODIFY)) {
        held.clear();
        held.reserve(textView().size() + fragmentRoom);
        held.assign(textView());
        // The document holds the lent text now: a fragment appended to it
        // after the user's edits is appended in place too, and shown.
        SendScintilla(SCI_SETSAVEPOINT);
    } else {
        reserveFragmentRoom(held);
    }
    lentData = held.data();
    lentSize = held.size();
    return std::exchange(held, {});
}

// Whether text is the lent text with a fragment after it. The buffer coming
// back unmoved holds the lent bytes in front, as the plugin operations copy
// the old text to the front of their result unchanged; a buffer that moved
// is compared with the document.
bool PluginTextArea::appendsToLent(const std::string &text) const
{
    if (!lentData || text.size() < lentSize || SendScintilla(SCI_GETMODIFY))
        return false;
    if (text.data() == lentData)
        return true;
    const std::string_view old = textView();
    return old.size() == lentSize && std::string_view(text).starts_with(old);
}

void PluginTextArea::setPluginText(std::string text)
{
    const bool appends = appendsToLent(text);
    const std::size_t oldLength = lentSize;
    lentData = nullptr;
    lentSize = 0;

    SendScintilla(SCI_SETUNDOCOLLECTION, false);
    if (appends) {
        const std::string_view tail = std::string_view(text).substr(oldLength);
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(tail.size()), tail.data());
        // Scrolled rather than moving the caret there, so the caret stays
        // where the user left it.
        const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
        SendScintilla(SCI_SETFIRSTVISIBLELINE,
                      std::max(0l, lastLine + 1 - SendScintilla(SCI_LINESONSCREEN)));
    } else {
        SendScintilla(SCI_CLEARALL);
        // Room for the presses to come, so the first one after a load does
        // not reallocate the whole document.
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(text.size() + fragmentRoom));
        // The length-taking call: the text may hold NUL bytes.
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
        SendScintilla(SCI_GOTOPOS, 0ul);
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, true);
    SendScintilla(SCI_SETSAVEPOINT);
    // A replaced text (a load) gets its room now, so the first press after
    // it does not copy the whole text to grow the string.
    if (!appends)
        reserveFragmentRoom(text);
    held = std::move(text);
}

bool PluginTextArea::focusNextPrevChild(bool next)
{
    // QScintilla keeps Tab for itself; the text area is one stop of the
    // window's tab order like the others.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void PluginTextArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        replaceSelectedText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}
