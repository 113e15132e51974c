// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/offsets/offsets_view.h"

#include "ui/offsets/offsets_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace ui {

namespace {

constexpr int lastByteColumn = OffsetsModel::columns - 1;

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

OffsetsView::OffsetsView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the view for the next control, as in the other windows.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Rows of one height, which the view places by arithmetic: millions of
    // lines cost nothing to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
}

void OffsetsView::setModel(QAbstractItemModel *model)
{
    offsets = qobject_cast<OffsetsModel *>(model);
    Q_ASSERT(offsets);
    QTableView::setModel(model);
}

void OffsetsView::goTo(const QModelIndex &cell)
{
    if (!cell.isValid())
        return;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    scrollTo(cell);
}

// The nearest byte cell of a line row, looking from the column in the
// direction of step first.
QModelIndex OffsetsView::byteCellInRow(int row, int column, int step) const
{
    for (const int direction : {step, -step})
        for (int c = column; c >= OffsetsModel::firstByteColumn && c <= lastByteColumn; c += direction)
            if (const QModelIndex cell = offsets->index(row, c); offsets->isByteCell(cell))
                return cell;
    return {};
}

// The byte cell nearest the column in the first line row from row on, in
// the direction of rowStep.
QModelIndex OffsetsView::lineRowCell(int row, int rowStep, int column) const
{
    for (; row >= 0 && row < offsets->rowCount(); row += rowStep)
        if (const QModelIndex cell = byteCellInRow(row, column, rowStep); cell.isValid())
            return cell;
    return {};
}

QModelIndex OffsetsView::stepInReadingOrder(const QModelIndex &from, int step) const
{
    int row = from.row();
    int column = from.column() + step;
    while (row >= 0 && row < offsets->rowCount()) {
        if (column < OffsetsModel::firstByteColumn || column > lastByteColumn) {
            row += step;
            column = step > 0 ? OffsetsModel::firstByteColumn : lastByteColumn;
            continue;
        }
        if (const QModelIndex cell = offsets->index(row, column); offsets->isByteCell(cell))
            return cell;
        column += step;
    }
    return {};
}

QModelIndex OffsetsView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!offsets || !offsets->isByteCell(current))
        return lineRowCell(0, 1, OffsetsModel::firstByteColumn);
    const int row = current.row();
    const int column = current.column();
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(row)) - 1);
    const bool whole = modifiers & Qt::ControlModifier;
    QModelIndex moved;
    switch (action) {
    case MoveLeft:
    case MovePrevious:
        moved = stepInReadingOrder(current, -1);
        break;
    case MoveRight:
    case MoveNext:
        moved = stepInReadingOrder(current, 1);
        break;
    case MoveUp:
        moved = lineRowCell(row - 1, -1, column);
        break;
    case MoveDown:
        moved = lineRowCell(row + 1, 1, column);
        break;
    case MovePageUp:
        moved = lineRowCell(std::max(0, row - page), -1, column);
        if (!moved.isValid())
            moved = lineRowCell(std::max(0, row - page), 1, column);
        break;
    case MovePageDown: {
        const int target = std::min(offsets->rowCount() - 1, row + page);
        moved = lineRowCell(target, 1, column);
        if (!moved.isValid())
            moved = lineRowCell(target, -1, column);
        break;
    }
    case MoveHome:
        moved = whole ? lineRowCell(0, 1, OffsetsModel::firstByteColumn)
                      : byteCellInRow(row, OffsetsModel::firstByteColumn, 1);
        break;
    case MoveEnd:
        moved = whole ? lineRowCell(offsets->rowCount() - 1, -1, lastByteColumn)
                      : byteCellInRow(row, lastByteColumn, -1);
        break;
    }
    return moved.isValid() ? moved : current;
}

void OffsetsView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || isEnter(event)) {
        if (!event->isAutoRepeat() && offsets && offsets->isByteCell(currentIndex()))
            emit copyRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void OffsetsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (offsets && offsets->isByteCell(cell) && event->button() == Qt::LeftButton) {
        goTo(cell);
        emit copyRequested();
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// A click on a line's offsets makes its first byte current.
void OffsetsView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (offsets && current.isValid() && !offsets->isByteCell(current))
        if (const QModelIndex cell = byteCellInRow(current.row(), OffsetsModel::firstByteColumn, 1); cell.isValid())
            goTo(cell);
}

} // namespace ui
