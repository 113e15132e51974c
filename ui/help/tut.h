// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial window: a built-in walkthrough of writing a first plugin.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class TutForm;
}

class tut : public QWidget {
    Q_OBJECT

public:
    explicit tut(QWidget *parent = nullptr);
    ~tut() override;

    // The walkthrough: its paragraphs joined by two CR LF pairs.
    static QString tutorialText();

private:
    void Load();

    std::unique_ptr<Ui::TutForm> ui;
};
