// SPDX-License-Identifier: GPL-3.0-or-later
// Tagwright: writes XML plugin files one button press at a time.
#include "ui/application_setup.h"
#include "ui/main/main_window.h"
#include "ui/main/program_windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::setUpApplication();
    ui::ProgramWindows windows;
    windows.show<ui::MainWindow>();
    return app.exec();
}
