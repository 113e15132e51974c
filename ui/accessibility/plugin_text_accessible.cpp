// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/plugin_text_accessible.h"

#include "ui/widgets/plugin_text_area.h"

#include <QAccessible>
#include <QByteArray>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

using Sci = QsciScintillaBase;

// Presents a Scintilla text area to assistive technology, translating between the character
// offsets clients use and the byte positions Scintilla uses. Both directions go through
// Scintilla's index of characters per line, so only the line concerned has to be counted. Queries
// and edits from clients are turned into Scintilla messages by the accessible interface. Changes
// travel the other way through a separate announcer object, a child of the area, attached once
// accessibility is active. It reports a deletion before it happens and an insertion after, and
// follows with caret and selection moves.
constexpr unsigned long utf32Index = Sci::SC_LINECHARACTERINDEX_UTF32;

long send(const Sci *area, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return area->SendScintilla(message, wParam, lParam);
}

// Scintilla's per-line character count, made on first use: a client asking
// pays for it once, and a program with no client never does.
void needCharacterIndex(const Sci *area)
{
    if (!(send(area, Sci::SCI_GETLINECHARACTERINDEX) & utf32Index))
        send(area, Sci::SCI_ALLOCATELINECHARACTERINDEX, utf32Index);
}

int offsetOf(const Sci *area, long position)
{
    needCharacterIndex(area);
    const long line = send(area, Sci::SCI_LINEFROMPOSITION, position);
    const long lineStart = send(area, Sci::SCI_POSITIONFROMLINE, line);
    return int(send(area, Sci::SCI_INDEXPOSITIONFROMLINE, line, utf32Index)
               + send(area, Sci::SCI_COUNTCHARACTERS, lineStart, position));
}

int characterCountOf(const Sci *area)
{
    return offsetOf(area, send(area, Sci::SCI_GETLENGTH));
}

long positionOf(const Sci *area, int offset)
{
    needCharacterIndex(area);
    if (offset <= 0)
        return 0;
    // Settled before the lookup because SCI_POSITIONRELATIVE answers 0 when it runs past the end,
    // which would send the caller to the start of the text.
    if (offset >= characterCountOf(area))
        return send(area, Sci::SCI_GETLENGTH);
    const long line = send(area, Sci::SCI_LINEFROMINDEXPOSITION, offset, utf32Index);
    const long lineStart = send(area, Sci::SCI_POSITIONFROMLINE, line);
    const long lineOffset = send(area, Sci::SCI_INDEXPOSITIONFROMLINE, line, utf32Index);
    return send(area, Sci::SCI_POSITIONRELATIVE, lineStart, offset - lineOffset);
}

QString textBetween(const Sci *area, long start, long end)
{
    if (end <= start)
        return {};
    // One byte more than the range, since Scintilla ends what it writes with a NUL; the conversion
    // leaves that byte out.
    QByteArray bytes(end - start + 1, '\0');
    area->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, bytes.data());
    return QString::fromUtf8(bytes.constData(), end - start);
}

// Tells listening clients of every change and caret move in one area. Made
// once a client listens; until then Scintilla reports nothing.
class ChangeAnnouncer : public QObject {
public:
    // The area is the parent, so the announcer lives and dies with it and the plain pointer to it
    // stays valid.
    explicit ChangeAnnouncer(PluginTextArea *area)
        : QObject(area)
        , area(area)
    {
        // Told before each change: the insertion's text is read from the
        // document once it is in, a deletion's while it is still there.
        // QScintilla's own, costly report follows only the after-change
        // notifications, which stay off.
        send(area, Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE);
        connect(area, &Sci::SCN_MODIFIED, this,
                [this](int position, int type, const char *, int length) {
                    changing(position, type, length);
                });
        connect(area, &Sci::SCN_UPDATEUI, this, [this] { updated(); });
    }

    // May be called again at each activation: a second announcer would report every change twice.
    // The children are searched with dynamic_cast because the class has no Q_OBJECT for
    // qobject_cast to work with.
    static void attach(PluginTextArea *area)
    {
        const QObjectList &children = area->children();
        if (std::none_of(children.cbegin(), children.cend(), [](QObject *child) {
                return dynamic_cast<ChangeAnnouncer *>(child) != nullptr;
            }))
            new ChangeAnnouncer(area);
    }

private:
    // An insertion that has been notified but whose text is not yet in the document. Position and
    // length are in bytes, for reading the text later; the offset is in characters, for the
    // client, and is not altered by the insertion itself.
    struct Insertion {
        long position;
        long length;
        int offset;
    };

    void changing(long position, int type, long length)
    {
        // By now the previous insertion is in the document and the new change is not, so its
        // stored position still fits. Left until later, it could read the wrong bytes.
        announceInsertion();
        if (type & Sci::SC_MOD_BEFOREINSERT) {
            pending = Insertion{position, length, offsetOf(area, position)};
            // Announced at the next change or update, or once control returns
            // to the event loop, whichever comes first.
            QMetaObject::invokeMethod(this, [this] { announceInsertion(); }, Qt::QueuedConnection);
        } else if (type & Sci::SC_MOD_BEFOREDELETE) {
            QAccessibleTextRemoveEvent event(area, offsetOf(area, position),
                                             textBetween(area, position, position + length));
            QAccessible::updateAccessibility(&event);
        }
    }

    void announceInsertion()
    {
        if (!pending)
            return;
        // Emptied before the event goes out, so that the queued call, or one arriving while the
        // event is handled, does not announce the same insertion again.
        const Insertion insertion = *std::exchange(pending, std::nullopt);
        QAccessibleTextInsertEvent event(
            area, insertion.offset,
            textBetween(area, insertion.position, insertion.position + insertion.length));
        QAccessible::updateAccessibility(&event);
    }

    void updated()
    {
        // Goes first so that a client hears of the new text before the caret that moved past it.
        announceInsertion();
        const int cursor = offsetOf(area, send(area, Sci::SCI_GETCURRENTPOS));
        const int anchor = offsetOf(area, send(area, Sci::SCI_GETANCHOR));
        // The anchor may stand after the caret: anchor 9 and caret 4 give 4 to 9. With nothing
        // selected both ends equal the caret, so a caret move changes this pair too and sends both
        // events.
        const std::pair selected{std::min(anchor, cursor), std::max(anchor, cursor)};
        if (cursor != lastCursor) {
            lastCursor = cursor;
            QAccessibleTextCursorEvent event(area, cursor);
            QAccessible::updateAccessibility(&event);
        }
        if (selected != lastSelection) {
            lastSelection = selected;
            QAccessibleTextSelectionEvent event(area, selected.first, selected.second);
            QAccessible::updateAccessibility(&event);
        }
    }

    PluginTextArea *area;
    std::optional<Insertion> pending;
    // No real offset is -1, so the first update reports the caret wherever it stands.
    int lastCursor = -1;
    std::pair<int, int> lastSelection{0, 0};
};

} // namespace

PluginTextAccessible::PluginTextAccessible(PluginTextArea *area)
    : QAccessibleWidget(area, QAccessible::EditableText)
{
    // Qt makes this interface as soon as the area gets its accessible name,
    // whether or not any client listens; the announcing waits for one.
    if (QAccessible::isActive())
        ChangeAnnouncer::attach(area);
    else
        QAccessible::installActivationObserver(this);
}

PluginTextAccessible::~PluginTextAccessible()
{
    // Qt holds a bare pointer to the observer, which must be withdrawn before this object goes.
    // The announcer belongs to the area and stays.
    QAccessible::removeActivationObserver(this);
}

void PluginTextAccessible::accessibilityActiveChanged(bool active)
{
    // Deactivation leaves the announcer in place; the next activation finds it there and adds
    // none.
    if (active)
        ChangeAnnouncer::attach(area());
}

PluginTextArea *PluginTextAccessible::area() const
{
    return static_cast<PluginTextArea *>(widget());
}

void *PluginTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State PluginTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    state.readOnly = area()->isReadOnly();
    state.editable = !state.readOnly;
    return state;
}

long PluginTextAccessible::position(int offset) const
{
    return positionOf(area(), offset);
}

// Scintilla gives the selection's ends in text order, so the start comes first even when the caret
// is at the front. The offsets stay 0 when nothing is selected or another index is asked for.
void PluginTextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = offsetOf(area(), send(area(), Sci::SCI_GETSELECTIONSTART));
    *endOffset = offsetOf(area(), send(area(), Sci::SCI_GETSELECTIONEND));
}

int PluginTextAccessible::selectionCount() const
{
    return send(area(), Sci::SCI_GETSELECTIONEMPTY) ? 0 : 1;
}

void PluginTextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void PluginTextAccessible::removeSelection(int selectionIndex)
{
    // Collapses the selection onto the caret, which keeps its place and is not scrolled into view.
    if (selectionIndex == 0)
        send(area(), Sci::SCI_SETEMPTYSELECTION, send(area(), Sci::SCI_GETCURRENTPOS));
}

void PluginTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The second position becomes the caret and is scrolled into view. SCI_SETSEL gives negative
    // positions special meanings; position() clamps to 0, so a client's negative offset does not
    // trigger them.
    if (selectionIndex == 0)
        send(area(), Sci::SCI_SETSEL, position(startOffset), position(endOffset));
}

int PluginTextAccessible::cursorPosition() const
{
    return offsetOf(area(), send(area(), Sci::SCI_GETCURRENTPOS));
}

void PluginTextAccessible::setCursorPosition(int offset)
{
    // Also drops any selection and scrolls to the caret.
    send(area(), Sci::SCI_GOTOPOS, position(offset));
}

QString PluginTextAccessible::text(int startOffset, int endOffset) const
{
    return textBetween(area(), position(startOffset), position(endOffset));
}

// The text from start to end, with its offsets; nothing when it is empty.
QString PluginTextAccessible::range(long start, long end, int *startOffset, int *endOffset) const
{
    if (end <= start) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = offsetOf(area(), start);
    *endOffset = offsetOf(area(), end);
    return textBetween(area(), start, end);
}

namespace {

// The unit of the given kind around a byte position: one character, the
// word (Scintilla's word characters), the line with its line end (a line is
// also the paragraph and the sentence of a plugin text), or the whole text.
std::pair<long, long> unitAt(const Sci *area, long position, QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return {position, send(area, Sci::SCI_POSITIONAFTER, position)};
    // Only word characters count, looking back for the start and ahead for the end. In "ab  cd",
    // position 2 gives 0 to 2, the word just ended, while position 3, between the spaces, gives an
    // empty unit, which range() reports as nothing.
    case QAccessible::WordBoundary:
        return {send(area, Sci::SCI_WORDSTARTPOSITION, position, true),
                send(area, Sci::SCI_WORDENDPOSITION, position, true)};
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
        const long line = send(area, Sci::SCI_LINEFROMPOSITION, position);
        return {send(area, Sci::SCI_POSITIONFROMLINE, line),
                send(area, Sci::SCI_POSITIONFROMLINE, line + 1)};
    }
    case QAccessible::NoBoundary:
        break;
    }
    return {0, send(area, Sci::SCI_GETLENGTH)};
}

} // namespace

QString PluginTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    const auto [start, end] = unitAt(area(), position(offset), boundaryType);
    return range(start, end, startOffset, endOffset);
}

QString PluginTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    // Finds where the current unit starts, steps one character back and takes the unit there. In
    // "ab\ncd", offset 4 by line starts at 3; the character before is at 2, whose line is 0 to 3,
    // "ab\n". The whole text, or a unit at position 0, has nothing before it.
    const long start = unitAt(area(), position(offset), boundaryType).first;
    if (start == 0 || boundaryType == QAccessible::NoBoundary)
        return range(0, 0, startOffset, endOffset);
    const long before = send(area(), Sci::SCI_POSITIONBEFORE, start);
    const auto [unitStart, unitEnd] = unitAt(area(), before, boundaryType);
    return range(unitStart, std::min(unitEnd, start), startOffset, endOffset);
}

QString PluginTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int *startOffset, int *endOffset) const
{
    const long end = unitAt(area(), position(offset), boundaryType).second;
    if (boundaryType == QAccessible::NoBoundary)
        return range(0, 0, startOffset, endOffset);
    const auto [unitStart, unitEnd] = unitAt(area(), end, boundaryType);
    // The lower bound keeps the current unit from being given again. On the last line of "ab\ncd"
    // the end is 5, and the unit found there is again 3 to 5; raised to 5, its start meets its end
    // and the answer is empty.
    return range(std::max(unitStart, end), unitEnd, startOffset, endOffset);
}

int PluginTextAccessible::characterCount() const
{
    return characterCountOf(area());
}

QRect PluginTextAccessible::characterRect(int offset) const
{
    const long at = position(offset);
    const long after = send(area(), Sci::SCI_POSITIONAFTER, at);
    const int x = int(send(area(), Sci::SCI_POINTXFROMPOSITION, 0, at));
    const int y = int(send(area(), Sci::SCI_POINTYFROMPOSITION, 0, at));
    const long line = send(area(), Sci::SCI_LINEFROMPOSITION, at);
    // The width is the distance to the next character: x 50 and then 58 give 8. At a line end, a
    // wrap or the end of the text the next position lies elsewhere or is the same, so an average
    // width stands in.
    int width = int(send(area(), Sci::SCI_POINTXFROMPOSITION, 0, after)) - x;
    if (width <= 0 || send(area(), Sci::SCI_LINEFROMPOSITION, after) != line)
        width = area()->fontMetrics().averageCharWidth();
    const int height = int(send(area(), Sci::SCI_TEXTHEIGHT, line));
    return {area()->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height)};
}

int PluginTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = area()->viewport()->mapFromGlobal(point);
    // This form of the message answers -1 when no character is near the point, where the plain one
    // would pick the closest.
    const long at = send(area(), Sci::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
    return at < 0 ? -1 : offsetOf(area(), at);
}

void PluginTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The second position has priority when the range does not fit, so the start stays visible.
    // Unlike a caret move, this leaves caret and selection alone.
    send(area(), Sci::SCI_SCROLLRANGE, position(endIndex), position(startIndex));
}

// The text carries no attributes: one run over all of it.
QString PluginTextAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void PluginTextAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting is replacing with nothing and inserting is replacing an empty range, so all client
    // edits take the one route through replaceText.
    replaceText(startOffset, endOffset, QString());
}

void PluginTextAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void PluginTextAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    const long start = position(startOffset);
    // Scintilla's target is a range apart from the selection, so the edit need not select anything
    // first. Both offsets are converted before the text changes, while they still describe it.
    send(area(), Sci::SCI_SETTARGETRANGE, start, position(endOffset));
    const QByteArray bytes = text.toUtf8();
    // The length is given in UTF-8 bytes, not characters: "é" counts 2. An empty text has length 0
    // and simply removes the target.
    area()->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()),
                          bytes.constData());
}

} // namespace ui
