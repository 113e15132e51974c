// SPDX-License-Identifier: GPL-3.0-or-later
#include "common_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QStringList>

namespace platform {
namespace {

// "XML Files (*.xml)|*xml|" becomes the Qt filter "XML Files (*.xml) (*xml)":
// Qt takes the patterns from the last parentheses, and the dialog is told to
// show the description alone.
QStringList nameFilters(const QString &filterList)
{
    const QStringList parts = filterList.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return filters;
}

} // namespace

CommonDialog::CommonDialog(QWidget *owner)
    : owner(owner)
{
}

bool CommonDialog::showOpen() { return show(false); }

bool CommonDialog::showSave() { return show(true); }

QString CommonDialog::fileTitle() const
{
    return QFileInfo(chosenPath).fileName();
}

bool CommonDialog::show(bool save)
{
    // A dialog of its own for every showing, gone once it closes: one kept
    // hidden between uses keeps its windows too, the name completion's popup
    // among them. Watched, as a child of the owner, in case the owner goes
    // while it runs.
    const QPointer<QFileDialog> dialog = new QFileDialog(owner);
    const auto discard = qScopeGuard([&dialog] { delete dialog.data(); });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    // A typed name that does not exist is accepted in both dialogs: Load
    // then fails quietly, as any unreadable file does.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);

    const QStringList filters = nameFilters(filter);
    dialog->setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog->selectNameFilter(filters[filterIndex - 1]);
    // Files that do not match are left out rather than shown greyed.
    if (auto *model = dialog->findChild<QFileSystemModel *>())
        model->setNameFilterDisables(false);

    // It opens at the file last confirmed, in either dialog.
    if (!chosenPath.isEmpty())
        dialog->selectFile(chosenPath);
    // Qt's own dialog takes an emptied name box for its folder and selects
    // the folder; the next name typed is then a second file, and Open stays
    // disabled: a name typed over the one it opened with could not be
    // confirmed. An emptied box leaves nothing selected. (The system's own
    // dialogs have no such box.)
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *files = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (name && files)
        QObject::connect(name, &QLineEdit::textChanged, files, [files](const QString &text) {
            if (text.isEmpty())
                files->selectionModel()->clearSelection();
        });

    // An accepted dialog has always selected a file.
    const int result = dialog->exec();
    if (!dialog || result != QDialog::Accepted)
        return !cancelError;
    chosenPath = dialog->selectedFiles().constFirst();
    return true;
}

} // namespace platform
