// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/offsets/offsets_window.h"

#include "ui_offsets_window.h"

#include "core/byte_compare.h"
#include "platform/ansi_text_file.h"
#include "platform/file_dialog.h"
#include "ui/accessibility/accessibility.h"
#include "ui/offsets/offsets_model.h"
#include "ui/style/focus_ring.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QShortcut>

#include <optional>

namespace ui {

namespace {

QString baseErrorText(core::NumberError error)
{
    switch (error) {
    case core::NumberError::Empty:
        return OffsetsWindow::tr("Type the base, such as 0x40.");
    case core::NumberError::NotANumber:
        return OffsetsWindow::tr("Not a number: hex after 0x, such as 0x40, or decimal.");
    case core::NumberError::TooLarge:
    case core::NumberError::None:
        break;
    }
    return OffsetsWindow::tr("Larger than any file that is read (1 GiB).");
}

QString patternErrorText(const core::ParsedPattern &pattern)
{
    switch (pattern.error) {
    case core::PatternError::Empty:
        return OffsetsWindow::tr("Type the bytes to search for, such as 00 01, or give After.");
    case core::PatternError::OddDigits:
        return OffsetsWindow::tr("An odd number of hex digits: give each byte as a pair, such as 00 01.");
    case core::PatternError::NotHex:
    case core::PatternError::None:
        break;
    }
    return OffsetsWindow::tr("\"%1\" is not a hex digit.").arg(QChar::fromLatin1(pattern.offending));
}

} // namespace

OffsetsWindow::OffsetsWindow()
    : ui(std::make_unique<Ui::OffsetsForm>())
    , model(new OffsetsModel(this))
{
    ui->setupUi(this);
    ui->view->setModel(model);
    // The columns fit the view beside its vertical scroll bar, in every
    // style: some styles' smallest section is wider than a byte's column.
    QHeaderView *header = ui->view->horizontalHeader();
    header->setMinimumSectionSize(16);
    header->resizeSection(OffsetsModel::fieldOffsetColumn, 96);
    header->resizeSection(OffsetsModel::fileOffsetColumn, 76);
    for (int column = OffsetsModel::firstByteColumn; column < OffsetsModel::columns; ++column)
        header->resizeSection(column, 24);
    ui::showFocusRing(ui->view);
    for (QLabel *error : {ui->baseError, ui->bytesError}) {
        QPalette palette = error->palette();
        palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
        error->setPalette(palette);
    }
    ui->beforePath->setFocus();

    connect(ui->beforeBrowse, &QPushButton::clicked, this, [this] { browse(ui->beforePath); });
    connect(ui->afterBrowse, &QPushButton::clicked, this, [this] { browse(ui->afterPath); });
    connect(ui->compare, &QPushButton::clicked, this, &OffsetsWindow::compare);
    for (QLineEdit *box : {ui->beforePath, ui->afterPath, ui->base, ui->bytes})
        connect(box, &QLineEdit::returnPressed, ui->compare, &QPushButton::click);
    connect(ui->view->selectionModel(), &QItemSelectionModel::currentChanged, this, &OffsetsWindow::showCurrent);
    connect(ui->view, &OffsetsView::copyRequested, this, &OffsetsWindow::copyCurrent);
    // F3 and Shift+F3 as in a hex editor's search.
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] { step(true); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            [this] { step(false); });
}

OffsetsWindow::~OffsetsWindow() = default;

void OffsetsWindow::browse(QLineEdit *box)
{
    const platform::FileFilter anyFile{tr("All Files (*)"), QStringLiteral("*")};
    const QString start = box->text().isEmpty() ? lastConfirmedFile : QDir::fromNativeSeparators(box->text());
    const QString path = platform::chooseFile(this, platform::FileDialogMode::Open, anyFile, start);
    if (path.isEmpty())
        return;
    lastConfirmedFile = path;
    box->setText(QDir::toNativeSeparators(path));
}

void OffsetsWindow::tellBeside(QLineEdit *box, QLabel *beside, const QString &message)
{
    beside->setText(message);
    box->setAccessibleDescription(message);
}

void OffsetsWindow::report(const QString &message)
{
    ui->result->setText(message);
}

// Reads the files, compares or searches them, and shows what was found,
// the current cell on the first find. Bad input in a box is told beside it,
// and then nothing is read.
void OffsetsWindow::compare()
{
    tellBeside(ui->base, ui->baseError, {});
    tellBeside(ui->bytes, ui->bytesError, {});
    const core::ParsedNumber base = core::parseNumber(ui->base->text().toStdString());
    const bool baseFits = base.error == core::NumberError::None && base.value <= quint64(platform::largestAnsiTextFile);
    if (!baseFits)
        tellBeside(ui->base, ui->baseError, baseErrorText(base.error));
    const bool searching = ui->afterPath->text().isEmpty();
    core::ParsedPattern pattern;
    if (searching) {
        pattern = core::parseHexPattern(ui->bytes->text().toStdString());
        if (pattern.error != core::PatternError::None)
            tellBeside(ui->bytes, ui->bytesError, patternErrorText(pattern));
    }
    if (!baseFits || pattern.error != core::PatternError::None) {
        const QString told = !baseFits ? ui->baseError->text() : ui->bytesError->text();
        ui::announce(told);
        (!baseFits ? ui->base : ui->bytes)->setFocus();
        return;
    }
    model->clear();
    ui->view->clearSpans();
    ui->currentCell->clear();
    if (ui->beforePath->text().isEmpty()) {
        report(tr("Give the Before file."));
        ui::announce(ui->result->text());
        return;
    }

    std::optional<platform::BoundedRead> read[2];
    QLineEdit *const boxes[2] = {ui->beforePath, ui->afterPath};
    for (int i = 0; i < (searching ? 1 : 2); ++i) {
        read[i] = platform::readFileBytes(boxes[i]->text());
        if (read[i]->failure) {
            report(tr("%1 could not be read: %2").arg(boxes[i]->text(), *read[i]->failure));
            ui::announce(ui->result->text());
            return;
        }
    }

    const core::LineGrid grid{base.value};
    core::Findings found;
    QString message;
    if (searching) {
        found = core::findBytes(core::bytesOf(read[0]->bytes), pattern.bytes, grid);
        const QString bytes = QString::fromStdString(core::formatPattern(pattern.bytes));
        message = found.count == 0 ? tr("No position of %1").arg(bytes)
                                   : tr("%n position(s) of %1", nullptr, int(found.count)).arg(bytes);
        model->showSearch(std::move(read[0]->bytes), std::move(pattern.bytes), grid, found);
    } else {
        const core::ByteSpan before = core::bytesOf(read[0]->bytes);
        const core::ByteSpan after = core::bytesOf(read[1]->bytes);
        found = core::changedBytes(before, after, grid);
        const bool sameLength = before.size() == after.size();
        message = found.count == 0 ? (sameLength ? tr("The files are the same.") : tr("No change"))
                                   : tr("%n change(s)", nullptr, int(found.count));
        model->showComparison(std::move(read[0]->bytes), std::move(read[1]->bytes), grid, found);
        if (const int row = model->onlyInOneRow(); row >= 0) {
            ui->view->setSpan(row, 0, 1, OffsetsModel::columns);
            message = tr("%1; %2").arg(message, model->index(row, 0).data().toString());
        }
    }
    report(message);
    if (found.first) {
        // The cell first, so that the focus arrives on it, and on no other.
        ui->view->goTo(model->cellOf(*found.first));
        ui->view->setFocus();
        ui::announce(tr("%1. %2").arg(message, model->describe(*found.first)));
    } else {
        ui::announce(message);
    }
}

// F3: to the start of the next change or match after the current cell;
// Shift+F3: to the previous one.
void OffsetsWindow::step(bool forward)
{
    const std::optional<std::size_t> current = model->offsetOf(ui->view->currentIndex());
    if (!current)
        return;
    const std::optional<std::size_t> found = model->nextFind(*current, forward);
    if (!found) {
        ui->currentCell->setText(forward ? tr("Nothing further after %1.").arg(model->describe(*current))
                                         : tr("Nothing further before %1.").arg(model->describe(*current)));
        ui::announce(ui->currentCell->text());
        return;
    }
    ui->view->goTo(model->cellOf(*found));
    ui->view->setFocus();
}

void OffsetsWindow::showCurrent()
{
    const std::optional<std::size_t> offset = model->offsetOf(ui->view->currentIndex());
    ui->currentCell->setText(offset ? model->describe(*offset) : QString());
}

// The current cell's field offset, written as plugins write offsets.
void OffsetsWindow::copyCurrent()
{
    const std::optional<std::size_t> offset = model->offsetOf(ui->view->currentIndex());
    if (!offset)
        return;
    const QString text = QString::fromStdString(core::formatOffset(model->fieldOffset(*offset)));
    QGuiApplication::clipboard()->setText(text);
    ui->currentCell->setText(tr("Copied %1. %2").arg(text, model->describe(*offset)));
    ui::announce(tr("Copied %1").arg(text));
}

} // namespace ui
