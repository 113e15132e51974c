// SPDX-License-Identifier: GPL-3.0-or-later
// The five companion programs on the main window's launch buttons.
#pragma once

#include <QString>

#include <array>

class QWidget;

namespace Ui {
class MainForm;
}

namespace ui {

class CaptionButton;

struct CompanionProgram {
    CaptionButton *Ui::MainForm::*button; // its launch button on the main window's form
    const char *name;                     // as the user is told about it
    const char *path;                     // absolute, or relative to the application folder
    bool inApplicationFolder;
    bool desktopStandIns = false; // a desktop's calculators may stand in (platform::desktopCalculators)
};

extern const std::array<CompanionProgram, 5> companionPrograms;

// Starts the program without waiting: the application folder and the relative
// part joined directly, or the absolute path as it stands. Where nothing lies
// below the application folder, the other companion folders of the system are
// looked in, in turn (platform::companionFolders). When nothing can be
// started, tells the user in a message over window, naming the program, every
// place it was looked for and why it could not be started, and, where nothing
// was found, where to put it.
void launchCompanion(QWidget *window, const CompanionProgram &program, const QString &applicationFolder);

} // namespace ui
