// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/offsets/offsets_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <climits>

namespace ui {

namespace {

QString offsetText(std::int64_t offset)
{
    return QString::fromStdString(core::formatOffset(offset));
}

QString byteText(unsigned char byte)
{
    return QString::fromStdString(core::formatByte(byte));
}

// Marked bytes stand out by their colour and, for those who cannot tell the
// colours apart, by a bold face.
const QColor changedColour(0xff, 0xc8, 0x78);
const QColor matchColour(0xa8, 0xd8, 0xff);

} // namespace

void OffsetsModel::showComparison(std::string beforeBytes, std::string afterBytes, core::LineGrid lines,
                                  const core::Findings &found)
{
    beginResetModel();
    mode = Mode::Comparison;
    shown = std::move(afterBytes);
    before = std::move(beforeBytes);
    pattern.clear();
    grid = lines;
    showLines(found);
    hasOnlyInOneRow = before.size() != shown.size();
    endResetModel();
}

void OffsetsModel::showSearch(std::string data, std::vector<unsigned char> searched, core::LineGrid lines,
                              const core::Findings &found)
{
    beginResetModel();
    mode = Mode::Search;
    shown = std::move(data);
    before.clear();
    pattern = std::move(searched);
    grid = lines;
    showLines(found);
    hasOnlyInOneRow = false;
    endResetModel();
}

void OffsetsModel::clear()
{
    beginResetModel();
    mode = Mode::None;
    shown = {};
    before = {};
    pattern.clear();
    rows = {};
    hasOnlyInOneRow = false;
    endResetModel();
}

void OffsetsModel::showLines(const core::Findings &found)
{
    rows.clear();
    rows.reserve(found.lines.size() + found.lines.size() / 2 + 1);
    for (std::size_t i = 0; i < found.lines.size(); ++i) {
        const std::uint64_t line = found.lines[i];
        if (i > 0 && line > found.lines[i - 1] + 1)
            rows.push_back(line << 1); // the gap before it
        rows.push_back(line << 1 | 1);
    }
}

bool OffsetsModel::isLineRow(int row) const
{
    return row >= 0 && std::size_t(row) < rows.size() && (rows[std::size_t(row)] & 1) != 0;
}

int OffsetsModel::onlyInOneRow() const
{
    return hasOnlyInOneRow ? int(rows.size()) : -1;
}

int OffsetsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size()) + (hasOnlyInOneRow ? 1 : 0);
}

int OffsetsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QModelIndex OffsetsModel::cellOf(std::size_t offset) const
{
    if (offset >= shown.size())
        return {};
    const std::uint64_t line = grid.lineOf(offset);
    const auto found = std::lower_bound(rows.begin(), rows.end(), line << 1 | 1);
    if (found == rows.end() || *found != (line << 1 | 1))
        return {};
    const auto column = std::int64_t(offset) - grid.lineStart(line);
    return index(int(found - rows.begin()), firstByteColumn + int(column));
}

std::optional<std::size_t> OffsetsModel::offsetOf(const QModelIndex &cell) const
{
    if (!cell.isValid() || cell.model() != this || cell.column() < firstByteColumn || !isLineRow(cell.row()))
        return std::nullopt;
    const std::int64_t offset = grid.lineStart(lineOfRow(cell.row())) + (cell.column() - firstByteColumn);
    if (offset < 0 || std::uint64_t(offset) >= shown.size())
        return std::nullopt;
    return std::size_t(offset);
}

std::optional<std::size_t> OffsetsModel::nextFind(std::size_t offset, bool forward) const
{
    const core::ByteSpan data = core::bytesOf(shown);
    if (mode == Mode::Comparison) {
        const core::ByteSpan old = core::bytesOf(before);
        return forward ? core::nextChange(old, data, offset) : core::previousChange(old, data, offset);
    }
    if (mode == Mode::Search)
        return forward ? core::nextMatch(data, pattern, offset) : core::previousMatch(data, pattern, offset);
    return std::nullopt;
}

bool OffsetsModel::marked(std::size_t offset) const
{
    if (mode == Mode::Comparison)
        return offset < before.size() && before[offset] != shown[offset];
    return mode == Mode::Search && core::inMatch(core::bytesOf(shown), pattern, offset);
}

QString OffsetsModel::location(std::size_t offset) const
{
    const std::int64_t field = fieldOffset(offset);
    const QString file = offsetText(std::int64_t(offset));
    return field < 0 ? tr("Field offset %1 (file %2, header)").arg(offsetText(field), file)
                     : tr("Field offset %1 (file %2)").arg(offsetText(field), file);
}

QString OffsetsModel::describe(std::size_t offset) const
{
    if (offset >= shown.size())
        return {};
    return tr("%1: %2").arg(location(offset), byteData(offset, Qt::AccessibleTextRole).toString());
}

QVariant OffsetsModel::byteData(std::size_t offset, int role) const
{
    const auto byte = static_cast<unsigned char>(shown[offset]);
    const bool comparing = mode == Mode::Comparison;
    const bool inBefore = offset < before.size();
    switch (role) {
    case Qt::DisplayRole:
        return byteText(byte);
    case Qt::AccessibleTextRole:
        if (comparing && inBefore)
            return tr("%1, was %2").arg(byteText(byte), byteText(static_cast<unsigned char>(before[offset])));
        if (comparing)
            return tr("%1, only in After").arg(byteText(byte));
        return marked(offset) ? tr("%1, match").arg(byteText(byte)) : byteText(byte);
    case Qt::AccessibleDescriptionRole:
        // Where the byte is, which a screen reader tells after its value.
        return location(offset);
    case Qt::ToolTipRole:
        if (comparing)
            return inBefore ? tr("Before: %1").arg(byteText(static_cast<unsigned char>(before[offset])))
                            : tr("Only in After");
        return {};
    case Qt::BackgroundRole:
        if (marked(offset))
            return QBrush(comparing ? changedColour : matchColour);
        return {};
    case Qt::ForegroundRole:
        if (marked(offset))
            return QBrush(Qt::black); // on the light marking in a dark theme too
        return {};
    case Qt::FontRole:
        if (marked(offset)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant OffsetsModel::gapData(int row, int column, int role) const
{
    const std::uint64_t skipped = lineOfRow(row) - lineOfRow(row - 1) - 1;
    if (role == Qt::DisplayRole && column == fieldOffsetColumn)
        return tr("%n line(s) skipped", nullptr, int(std::min<std::uint64_t>(skipped, INT_MAX)));
    if (role == Qt::DisplayRole && column == fileOffsetColumn)
        return QStringLiteral("\u2026");
    if (role == Qt::ForegroundRole)
        return QBrush(QColor(0x50, 0x50, 0x50)); // a gap cannot be picked, but stays readable
    if (role == Qt::FontRole) {
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return mode == Mode::Comparison
                   ? tr("%n line(s) without a change", nullptr, int(std::min<std::uint64_t>(skipped, INT_MAX)))
                   : tr("%n line(s) without a match", nullptr, int(std::min<std::uint64_t>(skipped, INT_MAX)));
    return {};
}

QString OffsetsModel::onlyInOneText() const
{
    const bool afterLonger = shown.size() > before.size();
    const std::size_t from = std::min(shown.size(), before.size());
    const std::size_t to = std::max(shown.size(), before.size());
    // Files of up to 1 GiB: the count fits an int.
    const QString text = afterLonger ? tr("%n byte(s) only in After, file offsets %1 to %2", nullptr, int(to - from))
                                     : tr("%n byte(s) only in Before, file offsets %1 to %2", nullptr, int(to - from));
    return text.arg(offsetText(std::int64_t(from)), offsetText(std::int64_t(to - 1)));
}

QVariant OffsetsModel::onlyInOneData(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return onlyInOneText();
    return {};
}

QVariant OffsetsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const int row = index.row();
    if (row == onlyInOneRow())
        return index.column() == fieldOffsetColumn ? onlyInOneData(role) : QVariant();
    if (!isLineRow(row))
        return gapData(row, index.column(), role);
    const std::int64_t start = grid.lineStart(lineOfRow(row));
    if (index.column() == fieldOffsetColumn || index.column() == fileOffsetColumn) {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
            return {};
        if (index.column() == fileOffsetColumn)
            return offsetText(std::max<std::int64_t>(start, 0));
        const std::int64_t field = start - std::int64_t(grid.base);
        return field < 0 ? tr("%1 header").arg(offsetText(field)) : offsetText(field);
    }
    if (const std::optional<std::size_t> offset = offsetOf(index))
        return byteData(*offset, role);
    return {};
}

QVariant OffsetsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == fieldOffsetColumn)
        return tr("Field");
    if (section == fileOffsetColumn)
        return tr("File");
    // Lines start at the base, so a column is the field offset's last digit.
    return QString::number(section - firstByteColumn, 16).toUpper();
}

Qt::ItemFlags OffsetsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !isLineRow(index.row()))
        return Qt::NoItemFlags;
    // Selectable, though the view moves the current cell on to the line's
    // first byte: the header asks whether each column is wholly selected,
    // and a column with no selectable cell on top would be walked to its end.
    if (index.column() < firstByteColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return isByteCell(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ui
