// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text box whose Tab keys work as in the main window's text
// area: Tab and Shift+Tab move the focus along the window's tab order and
// never type; Ctrl+Tab types a tab character.
#pragma once

#include <QPlainTextEdit>

namespace ui {

class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineTextBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace ui
