// SPDX-License-Identifier: GPL-3.0-or-later
// The shared Open and Save file dialog.
//
// One object serves both file commands, and a dialog opens where the last
// one was confirmed. The filter list is given as "description|pattern|..."
// pairs; patterns match file names without regard to case. No extension is
// ever added to a typed name.
#pragma once

#include <QPointer>
#include <QString>

class QFileDialog;
class QWidget;

namespace platform {

class CommonDialog {
public:
    explicit CommonDialog(QWidget *owner);
    CommonDialog(const CommonDialog &) = delete;
    CommonDialog &operator=(const CommonDialog &) = delete;

    // With cancel-as-failure on, a cancelled dialog makes showOpen and
    // showSave return false; with it off they return true and the chosen
    // file stays what it was.
    void setCancelError(bool on) { cancelError = on; }

    void setFilter(const QString &filterList) { filter = filterList; }

    // Counted from 1; a number beyond the list selects its first entry.
    void setFilterIndex(qint16 index) { filterIndex = index; }

    // Modal over the owner window; return once the user has confirmed or
    // cancelled.
    bool showOpen();
    bool showSave();

    // The chosen path, and the chosen file's name without its folder.
    QString fileName() const { return chosenPath; }
    QString fileTitle() const;

private:
    bool show(bool save);

    QPointer<QWidget> owner;
    QPointer<QFileDialog> qtDialog; // where the system has no dialog of its own
    bool cancelError = false;
    QString filter;
    qint16 filterIndex = 0;
    QString chosenPath;
};

} // namespace platform
