// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: the program's name, its author and credits.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class AboutForm;
}

namespace ui {

class AboutWindow : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);
    ~AboutWindow() override;

private:
    std::unique_ptr<Ui::AboutForm> ui;
};

} // namespace ui
