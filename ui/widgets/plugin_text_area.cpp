// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/plugin_text_area.h"

#include "platform/clipboard_text.h"
#include "ui/widgets/long_lines.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {

// Debian's Scintilla aborts the program on a point that lies about 800,000
// spaces or more past the end of its line, which a view scrolled far along a
// very long line shows over every short line. Points are kept well short of
// that.
constexpr long farPastLineEnd = 100'000;

// The room a replaced text is given after it, so that the first press after a
// load appends without the document growing its buffer.
constexpr std::size_t fragmentRoom = 64 * 1024;

} // namespace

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
    // QScintilla's own change report counts characters from the start of the
    // document for every key typed; it stays off until a screen reader listens.
    SendScintilla(SCI_SETMODEVENTMASK, 0ul);
    keepLongLinesLaidOut(this);

    // No rectangular selections: the editor measures a rectangle's edge on
    // every line it spans, which aborts on a short line beside a very long one
    // (see farPastLineEnd). The mouse's rectangle modifiers go in
    // passMouseEvent.
    for (const auto command : {QsciCommand::LineDownRectExtend, QsciCommand::LineUpRectExtend,
                               QsciCommand::CharLeftRectExtend, QsciCommand::CharRightRectExtend,
                               QsciCommand::HomeRectExtend, QsciCommand::VCHomeRectExtend,
                               QsciCommand::LineEndRectExtend, QsciCommand::PageUpRectExtend,
                               QsciCommand::PageDownRectExtend}) {
        QsciCommand *bound = standardCommands()->find(command);
        bound->setKey(0);
        bound->setAlternateKey(0);
    }

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    setFont(font);
}

// A new document for every replaced text: dropping the old one is quicker than
// deleting its lines. Without a lexer, no style byte is kept per character.
void PluginTextArea::useNewDocument()
{
    const long document = SendScintilla(SCI_CREATEDOCUMENT, 0ul, long(SC_DOCUMENTOPTION_STYLES_NONE));
    SendScintilla(SCI_SETDOCPOINTER, 0ul, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0ul, document); // the area holds the one reference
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

void PluginTextArea::setPluginText(std::string_view text)
{
    // A screen reader hears of the old text's removal, which a new document
    // would not report.
    if (QAccessible::isActive())
        SendScintilla(SCI_CLEARALL);
    useNewDocument();
    startNewText(this);
    SendScintilla(SCI_SETUNDOCOLLECTION, false);
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(text.size() + fragmentRoom));
    // The length-taking call: the text may hold NUL bytes.
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    SendScintilla(SCI_GOTOPOS, 0ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, true);
    SendScintilla(SCI_SETSAVEPOINT);
}

void PluginTextArea::appendLines(const core::Lines &lines)
{
    const std::string fragment = core::AppendLines({}, lines);
    SendScintilla(SCI_SETUNDOCOLLECTION, false);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(fragment.size()), fragment.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, true);
    SendScintilla(SCI_SETSAVEPOINT);
    // Scrolled rather than moving the caret there, so the caret stays where
    // the user left it.
    const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
    SendScintilla(SCI_SETFIRSTVISIBLELINE, std::max(0l, lastLine + 1 - SendScintilla(SCI_LINESONSCREEN)));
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

// Puts the text over the selection, its line ends made CR LF as Scintilla's
// paste makes them. Scintilla's own paste would stop at the first NUL, and
// fetch the clipboard's text again.
void PluginTextArea::pasteText(const QString &pasted)
{
    if (pasted.isEmpty() || isReadOnly())
        return;
    QByteArray bytes = pasted.toUtf8();
    bytes.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, static_cast<const char *>(""));
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
}

// Puts the selection on the clipboard as it is; Scintilla's own copy makes
// each NUL a space. False when nothing is selected.
bool PluginTextArea::copySelection()
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (end <= start)
        return false;
    // The selection alone: the whole text is not made contiguous for it.
    const std::string selected = textRange(start, end);
    QApplication::clipboard()->setText(QString::fromUtf8(selected.data(), qsizetype(selected.size())));
    return true;
}

void PluginTextArea::copy()
{
    copySelection();
}

void PluginTextArea::cut()
{
    if (!isReadOnly() && copySelection())
        SendScintilla(SCI_REPLACESEL, static_cast<const char *>(""));
}

void PluginTextArea::paste()
{
    pasteText(platform::clipboardText(false));
}

// A point far past the end of its line is moved to just past that end: the
// editor gives both the line's end, as it does any point past it, and never
// measures how far past the end the first one lies.
QPoint PluginTextArea::withinReach(QPoint at) const
{
    if (at.x() + SendScintilla(SCI_GETXOFFSET) < farPastLineEnd)
        return at; // no line can end that far to its left
    const long lineHeight = std::max(1l, SendScintilla(SCI_TEXTHEIGHT, 0ul));
    const long visibleLine = SendScintilla(SCI_GETFIRSTVISIBLELINE)
                             + long(std::floor(double(at.y()) / double(lineHeight)));
    const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(std::max(0l, visibleLine)));
    if (line >= SendScintilla(SCI_GETLINECOUNT))
        return at;
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long endX = SendScintilla(SCI_POINTXFROMPOSITION, 0ul, end);
    if (at.x() - endX < farPastLineEnd)
        return at;
    return {int(endX + 1), at.y()};
}

// The editor is given the event at a point within reach, and without the
// modifiers that start a rectangular selection (Ctrl on X11, Alt elsewhere).
template <class Handler>
void PluginTextArea::passMouseEvent(QMouseEvent *event, Handler handler)
{
    const QPoint at = withinReach(event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ControlModifier | Qt::AltModifier);
    if (at == event->position().toPoint() && modifiers == event->modifiers())
        return handler(event);
    QMouseEvent passed(event->type(), at, event->globalPosition(), event->button(), event->buttons(),
                       modifiers, event->pointingDevice());
    handler(&passed);
    event->setAccepted(passed.isAccepted());
}

void PluginTextArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const QPoint at = event->position().toPoint();
        const long position = SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()),
                                            static_cast<long>(at.y()));
        SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
        pasteText(platform::clipboardText(true));
        event->accept();
        return;
    }
    passMouseEvent(event, [this](QMouseEvent *passed) { QsciScintilla::mousePressEvent(passed); });
}

void PluginTextArea::mouseMoveEvent(QMouseEvent *event)
{
    passMouseEvent(event, [this](QMouseEvent *passed) { QsciScintilla::mouseMoveEvent(passed); });
}

void PluginTextArea::mouseReleaseEvent(QMouseEvent *event)
{
    passMouseEvent(event, [this](QMouseEvent *passed) { QsciScintilla::mouseReleaseEvent(passed); });
}

void PluginTextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    passMouseEvent(event, [this](QMouseEvent *passed) { QsciScintilla::mouseDoubleClickEvent(passed); });
}

// The menu asks the editor whether its point is in the selection, measured
// like a click's.
void PluginTextArea::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint at = withinReach(event->pos());
    if (at == event->pos())
        return QsciScintilla::contextMenuEvent(event);
    QContextMenuEvent passed(event->reason(), at, event->globalPos(), event->modifiers());
    QsciScintilla::contextMenuEvent(&passed);
    event->setAccepted(passed.isAccepted());
}

QByteArray PluginTextArea::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    const QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    rectangular = false;
    return text;
}

} // namespace ui
