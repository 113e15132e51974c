// SPDX-License-Identifier: GPL-3.0-or-later
// Tagwright: writes XML plugin files one button press at a time.
#include "app/start_up.h"
#include "ui/application/application_setup.h"
#include "ui/main/main_window.h"
#include "ui/main/program_windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerOption(argc, argv))
        return *answered;
    DisplayOpening display;
    QApplication app(argc, argv);
    display.opened();
    ui::setUpApplication();
    ui::ProgramWindows windows;
    windows.show<ui::MainWindow>();
    return app.exec();
}
