// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plugin_text_area.h"

#include "platform/large_pages.h"
#include "ui/long_lines.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <system_error>
#include <utility>

namespace ui {

namespace {

// A text this large, together with its held copy, is freed on a thread of its own.
constexpr std::size_t largeText = 1024 * 1024;

// The least room kept after the text for the fragments a press appends in place.
constexpr std::size_t fragmentRoom = 64 * 1024;

// Makes sure text has room for fragments after length bytes, keeping what it
// holds. The room is made exactly: std::string would double its capacity,
// which for a large text is the memory of another copy of it.
void reserveFragmentRoom(std::string &text, std::size_t length)
{
    if (text.capacity() >= length + fragmentRoom)
        return;
    std::string grown;
    grown.reserve(length + PluginTextArea::fragmentRoomFor(length));
    platform::preferLargePages(grown);
    grown.append(text);
    text = std::move(grown);
}

} // namespace

std::size_t PluginTextArea::fragmentRoomFor(std::size_t length)
{
    // An eighth: appending still costs the fragment on average, and the room
    // costs little memory beside the text.
    return std::max(fragmentRoom, length / 8);
}

PluginTextArea::PluginTextArea(QWidget *parent)
    : QsciScintilla(parent)
{
    useNewDocument();
    setEolVisibility(false);
    setWrapMode(WrapNone);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, true);
    keepLongLinesLaidOut(this);
    // Told before each change, so that the held text follows the user's
    // edits. QScintilla's own report of each insertion and deletion counts
    // the characters from the start of the document, a pass over the whole
    // text for every key typed; it follows only the after-change
    // notifications, which stay off.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length) { followEdit(position, type, length); });

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    setFont(font);
}

// The document and the held text are replaced by empty ones. A large old
// text is freed on a thread of its own: the kernel takes longer than a frame
// to take back the pages of many megabytes. Releasing the old document
// touches that document alone, which no view shows any more, so the message
// may come from that thread; one text is freed at a time, and the area waits
// for it before it goes.
void PluginTextArea::replaceDocumentAndHeld()
{
    // Swapped with an empty string: assigning one would keep the memory.
    std::string oldText;
    oldText.swap(held);
    if (std::size_t(SendScintilla(SCI_GETLENGTH)) + oldText.capacity() < largeText) {
        useNewDocument();
        return;
    }
    const long oldDocument = SendScintilla(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0ul, oldDocument);
    useNewDocument();
    if (freeing.valid())
        freeing.wait();
    try {
        freeing = std::async(std::launch::async, [this, oldText = std::move(oldText), oldDocument]() mutable {
            std::string().swap(oldText);
            SendScintilla(SCI_RELEASEDOCUMENT, 0ul, oldDocument);
        });
    } catch (const std::system_error &) { // no thread to be had: freed here
        SendScintilla(SCI_RELEASEDOCUMENT, 0ul, oldDocument);
    }
}

// A document of its own for every text that replaces the whole text: the old
// one goes at once, where deleting its text would remove each of its lines.
// Nothing is styled (the area has no lexer), so the document keeps no style
// byte beside each character. QScintilla's own document object is never used
// here, so it may go on naming the first document.
void PluginTextArea::useNewDocument()
{
    const long document = SendScintilla(SCI_CREATEDOCUMENT, 0ul, long(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0ul, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0ul, document); // the area holds the one reference
    // What a document holds of its own.
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF); // Enter types CR LF, the plugin text's line end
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

std::string PluginTextArea::textRange(long start, long end) const
{
    // The range's bytes and the NUL that Scintilla closes them with.
    std::string range(std::size_t(end - start) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, range.data());
    range.pop_back();
    return range;
}

// Each of the user's edits, applied to the held text as it is made: the
// press after typing then copies no more than any other. Scintilla tells of
// an insertion before it is made, without its text, which is read from the
// document once it is in: at the next change, or when the text is taken. An
// edit that cannot be followed leaves the held text to be copied from the
// document again.
void PluginTextArea::followEdit(long position, int type, long length)
{
    applyPendingInsertion();
    if (writing || !heldCurrent || length <= 0)
        return;
    const auto at = std::size_t(position);
    const auto count = std::size_t(length);
    if (at > held.size())
        heldCurrent = false;
    else if (type & SC_MOD_BEFOREINSERT)
        pendingInsertion = {position, length};
    else if (type & SC_MOD_BEFOREDELETE && count <= held.size() - at)
        held.erase(at, count);
    else if (type & SC_MOD_BEFOREDELETE)
        heldCurrent = false;
}

void PluginTextArea::applyPendingInsertion()
{
    if (!pendingInsertion)
        return;
    const auto [position, length] = *std::exchange(pendingInsertion, std::nullopt);
    if (!heldCurrent)
        return;
    const std::string inserted = textRange(position, position + length);
    reserveFragmentRoom(held, held.size() + inserted.size());
    held.insert(std::size_t(position), inserted);
}

// The held text, for changePluginText to lend out, with room for a
// fragment.
std::string PluginTextArea::takeHeldText()
{
    applyPendingInsertion();
    if (heldCurrent) {
        reserveFragmentRoom(held, held.size());
    } else {
        // An edit it could not follow: copied from the document again.
        held.clear();
        reserveFragmentRoom(held, textView().size());
        held.assign(textView());
    }
    // Lent out, the held text follows no edit until it comes back.
    heldCurrent = false;
    return std::exchange(held, {});
}

// The new text only appends to the lent one when it is in the lent buffer
// and no shorter, as the plugin operations append in place; one in another
// buffer is compared with the document, which still holds the lent text.
void PluginTextArea::writeChangedText(std::string text, LentText lent)
{
    const bool appends = text.data() == lent.data ? text.size() >= lent.size
                                                  : std::string_view(text).starts_with(textView());
    writeText(std::move(text), appends ? std::optional(lent.size) : std::nullopt);
}

void PluginTextArea::setPluginText(std::string text)
{
    writeText(std::move(text), std::nullopt);
}

// Writes text to the document: only what follows appendedAt, when text only
// appends to the document's text.
void PluginTextArea::writeText(std::string text, std::optional<std::size_t> appendedAt)
{
    // Read while the document still holds it.
    applyPendingInsertion();
    // The held text becomes the new one at the end, not edit by edit.
    writing = true;

    SendScintilla(SCI_SETUNDOCOLLECTION, false);
    if (appendedAt) {
        const std::string_view tail = std::string_view(text).substr(*appendedAt);
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(tail.size()), tail.data());
        // Scrolled rather than moving the caret there, so the caret stays
        // where the user left it.
        const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
        SendScintilla(SCI_SETFIRSTVISIBLELINE,
                      std::max(0l, lastLine + 1 - SendScintilla(SCI_LINESONSCREEN)));
    } else {
        // An assistive client hears of the old text's removal, which a new
        // document would not report.
        if (QAccessible::isActive())
            SendScintilla(SCI_CLEARALL);
        // The old text goes first, both copies of it, so that a load holds
        // no more than the new text twice.
        replaceDocumentAndHeld();
        SendScintilla(SCI_SETUNDOCOLLECTION, false);
        // A replaced text (a load) gets its room now, so that the first press
        // after it does not copy the whole text to grow the string; and the
        // document too, so that the press does not reallocate it.
        reserveFragmentRoom(text, text.size());
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(text.size() + fragmentRoom));
        // The length-taking call: the text may hold NUL bytes.
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
        SendScintilla(SCI_GOTOPOS, 0ul);
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, true);
    SendScintilla(SCI_SETSAVEPOINT);
    held = std::move(text);
    heldCurrent = true;
    writing = false;
}

bool PluginTextArea::focusNextPrevChild(bool next)
{
    // QScintilla keeps Tab for itself; the text area is one stop of the
    // window's tab order like the others.
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void PluginTextArea::keyPressEvent(QKeyEvent *event)
{
    using Command = std::pair<QKeySequence::StandardKey, void (PluginTextArea::*)()>;
    for (const auto &[keys, command] : {Command{QKeySequence::Copy, &PluginTextArea::copy},
                                        Command{QKeySequence::Cut, &PluginTextArea::cut},
                                        Command{QKeySequence::Paste, &PluginTextArea::paste}})
        if (event->matches(keys)) {
            (this->*command)();
            event->accept();
            return;
        }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        replaceSelectedText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

// Scintilla's own paste stops at the first NUL character. A text that holds
// one is put in here with the length-taking call, its line ends made CR LF
// as Scintilla's paste makes them; false for a text without NUL, which
// Scintilla pastes itself.
bool PluginTextArea::pasteWithNul(QClipboard::Mode mode)
{
    const QString pasted = QApplication::clipboard()->text(mode);
    if (!pasted.contains(QChar(0)) || isReadOnly())
        return false;
    QByteArray bytes = pasted.toUtf8();
    bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, static_cast<const char *>(""));
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

// Scintilla's own copy makes each NUL character a space. A selection that
// holds one, a single range, goes to the clipboard as it is; false for any
// other, which Scintilla copies itself.
bool PluginTextArea::copyWithNul()
{
    if (SendScintilla(SCI_GETSELECTIONS) != 1 || SendScintilla(SCI_SELECTIONISRECTANGLE))
        return false;
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end <= start)
        return false;
    // The selection alone: the whole text is not made contiguous for it.
    const std::string selected = textRange(start, end);
    if (selected.find('\0') == std::string::npos)
        return false;
    QApplication::clipboard()->setText(QString::fromUtf8(selected.data(), qsizetype(selected.size())));
    return true;
}

void PluginTextArea::copy()
{
    if (!copyWithNul())
        QsciScintilla::copy();
}

void PluginTextArea::cut()
{
    if (isReadOnly() || !copyWithNul())
        return QsciScintilla::cut();
    SendScintilla(SCI_REPLACESEL, static_cast<const char *>(""));
}

void PluginTextArea::paste()
{
    if (!pasteWithNul(QClipboard::Clipboard))
        QsciScintilla::paste();
}

void PluginTextArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()
        && QApplication::clipboard()->text(QClipboard::Selection).contains(QChar(0))) {
        const QPoint at = event->position().toPoint();
        const long position = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()),
                                            static_cast<long>(at.y()));
        SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
        pasteWithNul(QClipboard::Selection);
        event->accept();
        return;
    }
    QsciScintilla::mousePressEvent(event);
}

} // namespace ui
