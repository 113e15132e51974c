// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: the program's name, its author and credits.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class AboutForm;
}

class about : public QWidget {
    Q_OBJECT

public:
    explicit about(QWidget *parent = nullptr);
    ~about() override;

private:
    std::unique_ptr<Ui::AboutForm> ui;
};
