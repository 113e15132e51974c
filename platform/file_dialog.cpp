// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_dialog.h"

#include "platform/path_length.h"
#include "platform/screen_area.h"
#include "platform/system_file_dialog.h"
#include "platform/window_activation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>

namespace platform {
namespace {

// Icons and types by the name and the kind of entry alone. Qt's own provider
// asks the MIME database about a file whose name says nothing, which reads
// the file: a listing of /proc then waits for ever on /proc/kmsg, and every
// listing of a folder of large files reads from each.
class NameIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile() || info.isRoot())
            return QFileIconProvider::type(info); // never reads: not a file
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
    using QFileIconProvider::icon;
};

// A file's name as a message names it on a line of its own: cut in the
// middle when long, so that a name with no space to wrap at leaves the
// box its width and the reason below it in view. No character is cut in
// two.
QString nameInMessage(const QString &name)
{
    constexpr qsizetype kept = 30;
    if (name.size() <= 2 * kept + 1)
        return name;
    const qsizetype head = name.at(kept - 1).isHighSurrogate() ? kept - 1 : kept;
    const qsizetype tail = name.at(name.size() - kept).isLowSurrogate() ? kept - 1 : kept;
    return name.left(head) + QChar(0x2026) + name.right(tail);
}

// Qt's own dialog, where the system has none: the name typed into its name
// box is the file, character for character. Qt's dialog reads quotes there
// as a list of names ("quo"te'.xml" would be te'.xml), says nothing of a
// name too long, and prefers a stale selection in its list to the name
// typed over it.
class TypedNameDialog : public QFileDialog {
public:
    TypedNameDialog(QWidget *owner, FileDialogMode mode, const QString &folder)
        : QFileDialog(owner, QString(), folder)
    {
        setIconProvider(&icons);
        setAcceptMode(mode == FileDialogMode::Save ? AcceptSave : AcceptOpen);
        name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        files = findChild<QListView *>(QStringLiteral("listView"));
        const auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!name || !files || !buttons)
            return;
        confirm = buttons->button(mode == FileDialogMode::Save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        // An emptied name box leaves nothing selected: the folder selected
        // with it would be taken for the next name typed.
        connect(name, &QLineEdit::textChanged, files, [this](const QString &text) {
            if (text.isEmpty())
                files->selectionModel()->clearSelection();
        });
        // Qt's dialog disables its button for names it would not take, and
        // at times for one it would, while its listing catches up with fast
        // typing. Any name typed can be confirmed; accept() says why one is
        // refused.
        connect(name, &QLineEdit::textChanged, this, [this] { keepConfirmable(); });
        if (confirm)
            confirm->installEventFilter(this);
    }

    // The file confirmed, once the dialog is accepted.
    QString chosen() const { return chosenPath.isEmpty() ? selectedFiles().value(0) : chosenPath; }

    void accept() override
    {
        const QString typed = name ? name->text() : QString();
        if (typed.isEmpty()) { // a folder chosen in the list is opened
            QFileDialog::accept();
            return;
        }
        const QString path = QDir(directory().absolutePath()).absoluteFilePath(expandHome(typed));
        const QFileInfo file(path);
        if (file.isDir()) {
            setDirectory(path);
            name->clear();
            return;
        }
        QString why = pathNameRefusal(path);
        if (why.isEmpty())
            why = pathLengthRefusal(path);
        if (!why.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), nameInMessage(file.fileName()) + QStringLiteral("\n\n") + why);
            return;
        }
        if (acceptMode() == AcceptSave && file.exists()
            && QMessageBox::warning(this, windowTitle(),
                                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                        .arg(file.fileName()),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
            return;
        chosenPath = path;
        QDialog::accept();
    }

protected:
    // Qt's dialog takes the size its contents ask for, which at a large
    // scale is more than a small screen holds: its name box and buttons
    // were below the screen's edge.
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        fitOnScreen(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == confirm && event->type() == QEvent::EnabledChange)
            keepConfirmable();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    void keepConfirmable()
    {
        if (confirm && name && !confirm->isEnabled() && !name->text().isEmpty())
            confirm->setEnabled(true);
    }

    // "~" and "~/..." name the home folder, as in Qt's dialog, unless a file
    // of that very name is there.
    QString expandHome(const QString &typed) const
    {
        const bool home = typed == u"~" || typed.startsWith(u"~/");
        if (!home || QFileInfo::exists(QDir(directory().absolutePath()).absoluteFilePath(typed)))
            return typed;
        return QDir::homePath() + typed.mid(1);
    }

    NameIconProvider icons;
    QLineEdit *name = nullptr;
    QListView *files = nullptr;
    QPointer<QWidget> confirm; // a QWidget still while it is destroyed, when events reach the filter
    QString chosenPath;
};

QString chooseInQtDialog(QWidget *owner, FileDialogMode mode, const FileFilter &filter, const QString &lastConfirmed)
{
    // With no folder given, Qt's dialog opens in the folder that its dialogs
    // last showed, in this run or (kept in Qt's settings) an earlier one.
    const QString folder = lastConfirmed.isEmpty() ? QString() : QFileInfo(lastConfirmed).absolutePath();
    TypedNameDialog dialog(owner, mode, folder);
    dialog.setObjectName(QStringLiteral("cdbWordProc"));
    dialog.setWindowModality(Qt::WindowModal);
    // A typed name that does not exist is accepted in both dialogs: Load
    // then fails quietly, as any unreadable file does.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt takes the pattern from the last parentheses; the dialog shows the
    // description alone. Files that do not match are left out rather than
    // shown greyed.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(filter.description + QStringLiteral(" (") + filter.pattern + QLatin1Char(')'));
    if (auto *model = dialog.findChild<QFileSystemModel *>())
        model->setNameFilterDisables(false);
    if (!lastConfirmed.isEmpty())
        dialog.selectFile(lastConfirmed);
    const QString openedIn = dialog.directory().absolutePath();

    if (dialog.exec() == QDialog::Accepted)
        return dialog.chosen();
    // Where a cancelled dialog was left is not where the next one opens.
    if (lastConfirmed.isEmpty())
        dialog.setDirectory(openedIn);
    return {};
}

} // namespace

QString chooseFile(QWidget *owner, FileDialogMode mode, const FileFilter &filter, const QString &lastConfirmed)
{
    std::optional<QString> chosen = showSystemFileDialog(owner, mode, filter, lastConfirmed);
    if (!chosen)
        chosen = chooseInQtDialog(owner, mode, filter, lastConfirmed);
    activateAgain(owner ? owner->window() : nullptr);
    return *chosen;
}

} // namespace platform
