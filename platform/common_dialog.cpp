// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/common_dialog.h"

#include "platform/system_file_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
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
#include <QPushButton>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <climits>
#include <unistd.h>
#endif

namespace platform {
namespace {

[[maybe_unused]] QString tr(const char *text) { return QCoreApplication::translate("CommonDialog", text); }

// "XML Files (*.xml)|*xml|" becomes the pair ("XML Files (*.xml)", "*xml").
QList<FileFilter> fileFilters(const QString &filterList)
{
    const QStringList parts = filterList.split(QLatin1Char('|'));
    QList<FileFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append({parts[i], parts[i + 1]});
    return filters;
}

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

// Why the file system would refuse the path, in words for the user; empty
// when it would take it.
QString refusal(const QString &path)
{
#ifdef Q_OS_UNIX
    const QFileInfo file(path);
    const qsizetype nameBytes = QFile::encodeName(file.fileName()).size();
    const long nameMax = pathconf(QFile::encodeName(file.absolutePath()).constData(), _PC_NAME_MAX);
    if (nameMax > 0 && nameBytes > nameMax)
        return tr("The name is too long: it has %1 bytes, and this folder takes names of at most %2 bytes.")
            .arg(nameBytes)
            .arg(nameMax);
    const qsizetype pathBytes = QFile::encodeName(file.absoluteFilePath()).size();
    if (pathBytes >= PATH_MAX)
        return tr("The path is too long: it has %1 bytes, and the system takes paths of at most %2 bytes.")
            .arg(pathBytes)
            .arg(PATH_MAX - 1);
#else
    Q_UNUSED(path);
#endif
    return {};
}

// Qt's own dialog, where the system has none: the name typed into its name
// box is the file, character for character. Qt's dialog reads quotes there
// as a list of names ("quo"te'.xml" would be te'.xml), says nothing of a
// name too long, and prefers a stale selection in its list to the name
// typed over it.
class TypedNameDialog : public QFileDialog {
public:
    explicit TypedNameDialog(QWidget *owner, const QString &folder)
        : QFileDialog(owner, QString(), folder)
    {
        setIconProvider(&icons);
        startFolder = directory().absolutePath();
        name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        files = findChild<QListView *>(QStringLiteral("listView"));
        const auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!name || !files || !buttons)
            return;
        confirm = buttons->button(QDialogButtonBox::Open);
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
        installEventFilterOnConfirm();
    }

    // The file confirmed, once the dialog is accepted.
    QString chosen() const { return chosenPath.isEmpty() ? selectedFiles().value(0) : chosenPath; }

    // Made ready for a showing: at the file given, folder and name, or,
    // before any was confirmed, in the folder it was made in with an empty
    // name box; not where a cancelled showing was left.
    void prepare(const QString &file)
    {
        chosenPath.clear();
        if (files)
            files->selectionModel()->clearSelection();
        if (!file.isEmpty()) {
            selectFile(file);
            return;
        }
        setDirectory(startFolder);
        if (name)
            name->clear();
    }

    // A dialog kept hidden keeps its windows: the name completion's popup
    // would stay on screen over the main window.
    void closePopups()
    {
        if (QCompleter *completion = name ? name->completer() : nullptr; completion && completion->popup())
            completion->popup()->hide();
    }

    void setAcceptMode(AcceptMode mode)
    {
        if (confirm)
            confirm->removeEventFilter(this);
        QFileDialog::setAcceptMode(mode);
        // The button is made anew for the mode.
        if (const auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
            confirm = buttons->button(mode == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        installEventFilterOnConfirm();
    }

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
        if (const QString why = refusal(path); !why.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), file.fileName() + QStringLiteral("\n\n") + why);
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
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == confirm && event->type() == QEvent::EnabledChange)
            keepConfirmable();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    void installEventFilterOnConfirm()
    {
        if (confirm)
            confirm->installEventFilter(this);
    }

    void keepConfirmable()
    {
        if (confirm && name && !confirm->isEnabled() && !name->text().isEmpty())
            confirm->setEnabled(true);
    }

    // "~" and "~/..." name the home folder, as in Qt's dialog, unless a file
    // of that very name is there.
    QString expandHome(const QString &typed) const
    {
        const bool home = typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/"));
        if (!home || QFileInfo::exists(QDir(directory().absolutePath()).absoluteFilePath(typed)))
            return typed;
        return QDir::homePath() + typed.mid(1);
    }

    NameIconProvider icons;
    QLineEdit *name = nullptr;
    QListView *files = nullptr;
    QPointer<QWidget> confirm; // a QWidget still while it is destroyed, when events reach the filter
    QString chosenPath;
    QString startFolder;
};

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
    const QList<FileFilter> filters = fileFilters(filter);
    // A number beyond the list selects its first entry.
    const int chosenFilter = filterIndex >= 1 && filterIndex <= filters.size() ? filterIndex - 1 : 0;

    // The system's own dialog where there is one.
    if (const std::optional<SystemDialogResult> result
        = showSystemFileDialog(owner, save, filters, chosenFilter, chosenPath)) {
        if (result->confirmed.isEmpty())
            return !cancelError;
        chosenPath = result->confirmed;
        return true;
    }

    // Qt's dialog, made at its first showing and kept, as the main window's
    // one dialog: made anew, it takes three times as long to show. A child
    // of the owner, gone with it, and watched in case the owner goes while
    // it runs.
    auto *dialog = static_cast<TypedNameDialog *>(qtDialog.data());
    if (!dialog) {
        const QString folder = chosenPath.isEmpty() ? QString() : QFileInfo(chosenPath).absolutePath();
        qtDialog = dialog = new TypedNameDialog(owner, folder);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        // A typed name that does not exist is accepted in both dialogs: Load
        // then fails quietly, as any unreadable file does.
        dialog->setFileMode(QFileDialog::AnyFile);
        // Files that do not match are left out rather than shown greyed.
        if (auto *model = dialog->findChild<QFileSystemModel *>())
            model->setNameFilterDisables(false);
    }
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Qt takes the patterns from the last parentheses, and the dialog is told
    // to show the description alone.
    QStringList nameFilters;
    for (const FileFilter &entry : filters)
        nameFilters << entry.description + QStringLiteral(" (") + entry.pattern + QLatin1Char(')');
    dialog->setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog->selectNameFilter(nameFilters[chosenFilter]);
    dialog->prepare(chosenPath);

    const QPointer<TypedNameDialog> running = dialog;
    const int result = dialog->exec();
    if (!running)
        return !cancelError;
    running->closePopups();
    if (result != QDialog::Accepted)
        return !cancelError;
    chosenPath = running->chosen();
    return true;
}

} // namespace platform
