// SPDX-License-Identifier: GPL-3.0-or-later
// Find Offsets: compares two saves of a tag file, or searches one for bytes,
// and shows what it found in a hex view whose lines count from the base, so
// that the offset a field editor wants is read off and copied, not worked out.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class OffsetsForm;
}

namespace ui {

class OffsetsModel;

class OffsetsWindow : public QWidget {
    Q_OBJECT

public:
    OffsetsWindow();
    ~OffsetsWindow() override;

private:
    void browse(QLineEdit *box);
    void compare();
    void step(bool forward);
    void copyCurrent();
    void showCurrent();
    void report(const QString &message);
    void tellBeside(QLineEdit *box, QLabel *beside, const QString &message);

    std::unique_ptr<Ui::OffsetsForm> ui;
    OffsetsModel *model;
    QString lastConfirmedFile; // where the next file dialog opens
};

} // namespace ui
