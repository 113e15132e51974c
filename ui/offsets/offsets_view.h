// SPDX-License-Identifier: GPL-3.0-or-later
// The hex view's table: the current cell is always a byte of the file and
// moves as in a hex editor (Left from a line's first byte goes to the end of
// the line above, Up and Down keep the column, gaps are stepped over); Ctrl+C,
// Enter and a double-click ask for the current cell's offset to be copied.
#pragma once

#include <QTableView>

namespace ui {

class OffsetsModel;

class OffsetsView : public QTableView {
    Q_OBJECT

public:
    explicit OffsetsView(QWidget *parent = nullptr);

    // The model must be an OffsetsModel.
    void setModel(QAbstractItemModel *model) override;
    // Makes the byte cell current, selected and in view.
    void goTo(const QModelIndex &cell);

signals:
    void copyRequested();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

public:
    // Typing in the view moves nothing: every byte reads like another, and
    // the keys the view takes are the hex editor's.
    void keyboardSearch(const QString &) override {}

private:
    QModelIndex byteCellInRow(int row, int column, int step) const;
    QModelIndex lineRowCell(int row, int rowStep, int column) const;
    QModelIndex stepInReadingOrder(const QModelIndex &from, int step) const;

    OffsetsModel *offsets = nullptr;
};

} // namespace ui
