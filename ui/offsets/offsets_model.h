// SPDX-License-Identifier: GPL-3.0-or-later
// The hex view of Find Offsets: the shown file cut down to the 16-byte lines
// that hold a changed or matched byte, one row per line, a row marking each
// gap between two shown lines, and after a comparison of files of different
// lengths, one row for the bytes that only one of them has. Cells are made
// when they are drawn, so a 50 MB file that differs everywhere costs one
// number per line.
#pragma once

#include "core/byte_compare.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class OffsetsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int fieldOffsetColumn = 0;
    static constexpr int fileOffsetColumn = 1;
    static constexpr int firstByteColumn = 2;
    static constexpr int columns = firstByteColumn + int(core::bytesPerLine);

    using QAbstractTableModel::QAbstractTableModel;

    // After, with the bytes that differ from before marked.
    void showComparison(std::string before, std::string after, core::LineGrid grid, const core::Findings &found);
    // The data, with every place of the pattern marked.
    void showSearch(std::string data, std::vector<unsigned char> pattern, core::LineGrid grid,
                    const core::Findings &found);
    void clear();

    // The cell of the shown file's byte at the offset; invalid where the
    // view does not show that byte.
    QModelIndex cellOf(std::size_t offset) const;
    // The file offset of a byte cell.
    std::optional<std::size_t> offsetOf(const QModelIndex &cell) const;
    // Whether the cell shows a byte of the file.
    bool isByteCell(const QModelIndex &cell) const { return offsetOf(cell).has_value(); }

    // Where the next (or with forward false, the previous) change or match
    // starts, seen from the offset.
    std::optional<std::size_t> nextFind(std::size_t offset, bool forward) const;

    // The offset of the byte from the base, as a plugin gives it.
    std::int64_t fieldOffset(std::size_t offset) const { return std::int64_t(offset) - std::int64_t(grid.base); }
    // "Field offset 0x04 (file 0x44)".
    QString location(std::size_t offset) const;
    // "Field offset 0x04 (file 0x44): 01, was 00".
    QString describe(std::size_t offset) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row that holds the bytes only one file has, or -1.
    int onlyInOneRow() const;

private:
    enum class Mode { None, Comparison, Search };

    void showLines(const core::Findings &found);
    // A row's key is its line times two, plus one for a line row; a gap row
    // takes the key of the line after it, without the one.
    bool isLineRow(int row) const;
    std::uint64_t lineOfRow(int row) const { return rows[std::size_t(row)] >> 1; }
    QVariant byteData(std::size_t offset, int role) const;
    QVariant gapData(int row, int column, int role) const;
    QVariant onlyInOneData(int role) const;
    bool marked(std::size_t offset) const;
    QString onlyInOneText() const;

    Mode mode = Mode::None;
    std::string shown;  // after, or the searched data
    std::string before; // with a comparison
    std::vector<unsigned char> pattern;
    core::LineGrid grid;
    std::vector<std::uint64_t> rows;
    bool hasOnlyInOneRow = false;
};

} // namespace ui
