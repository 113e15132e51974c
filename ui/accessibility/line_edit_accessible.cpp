// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/line_edit_accessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace ui {

// Presents a QLineEdit to assistive technology as editable text. interface_cast hands out the text
// and editing interfaces, and each query is then answered from the box as it stands, since the
// object keeps no copy of text, caret or selection. Offsets are plain QString indices, so they
// pass between client and box unchanged. A box with hidden echo gives its drawn form as its value
// and refuses requests for pieces of text. Edits by a client build the whole new string and set it
// at once.
LineEditAccessible::LineEditAccessible(QLineEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

QLineEdit *LineEditAccessible::edit() const
{
    return static_cast<QLineEdit *>(widget());
}

// Every echo mode but Normal counts as hiding, including the one that shows characters while they
// are being typed.
bool LineEditAccessible::hidesText() const
{
    return edit()->echoMode() != QLineEdit::Normal;
}

QString LineEditAccessible::shownText() const
{
    return hidesText() ? edit()->displayText() : edit()->text();
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.passwordEdit = hidesText();
    state.selectableText = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text type) const
{
    QString text;
    if (type == QAccessible::Value && edit()->echoMode() != QLineEdit::NoEcho)
        text = shownText();
    // The order matters: the box's own value first, then Qt's general answer, and the placeholder
    // only for a description that is still empty, so a description that was set wins over it.
    if (text.isEmpty())
        text = QAccessibleWidget::text(type);
    if (text.isEmpty() && type == QAccessible::Description)
        text = edit()->placeholderText();
    return text;
}

void LineEditAccessible::setText(QAccessible::Text type, const QString &text)
{
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    // The validator works on a copy because validate() may rewrite its input; what it leaves is
    // what gets set. Input that is merely incomplete (Intermediate) is refused like invalid input,
    // and the box keeps its old text.
    QString typed = text;
    int at = 0;
    if (const QValidator *validator = edit()->validator();
        validator && validator->validate(typed, at) != QValidator::Acceptable)
        return;
    edit()->setText(typed);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Without a selection QLineEdit gives -1 as the start, so the early return leaves both offsets
    // at 0 instead.
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a start and a length: offsets 2 and 5 become start 2, length 3.
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset || hidesText())
        return {};
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

// A box that hides its text gives no piece of it.
QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    if (hidesText()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    if (hidesText()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    if (hidesText()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(edit()->text().size());
}

// Measured from the caret, which the box places with its scrolling: the
// text before the offset is as much wider than the text before the caret.
QRect LineEditAccessible::characterRect(int offset) const
{
    const QString shown = shownText();
    // The offset just past the last character is a caret place with no character to measure, so it
    // gets an empty rectangle.
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(edit()->font());
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the caret at x 40 before character 3, 21 pixels of text before it and 35 before offset
    // 5, character 5 starts at 40 + 35 - 21 = 54. Bullets are measured as bullets, since the shown
    // text is used.
    const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset))
                  - metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
    const QRect character(x, caret.y(), metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    return character.translated(edit()->mapToGlobal(QPoint(0, 0)));
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = edit()->mapFromGlobal(point);
    const int offset = edit()->cursorPositionAt(local);
    // cursorPositionAt() gives a place between characters, which may be the text's length; no
    // character stands there, so that becomes -1.
    return offset < 0 || offset >= characterCount() ? -1 : offset;
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The box scrolls to follow its caret, so visiting the end and then the start brings the start
    // into view last. The caret stays at startIndex and a selection is lost.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

// The box has no attributes: one run over all of its text.
QString LineEditAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    // setText() moves the caret to the end and clears the selection and undo history; this holds
    // for the two edits below as well.
    edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    edit()->setText(edit()->text().insert(offset, text));
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
}

} // namespace ui
