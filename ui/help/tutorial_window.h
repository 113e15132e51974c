// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial window: a built-in walkthrough of writing a first plugin.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class TutorialForm;
}

namespace ui {

class TutorialWindow : public QWidget {
    Q_OBJECT

public:
    explicit TutorialWindow(QWidget *parent = nullptr);
    ~TutorialWindow() override;

    // The walkthrough: its paragraphs joined by two CR LF pairs.
    static QString tutorialText();

private:
    void Load();

    std::unique_ptr<Ui::TutorialForm> ui;
};

} // namespace ui
