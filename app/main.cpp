// SPDX-License-Identifier: GPL-3.0-or-later
// Tagwright: writes XML plugin files one button press at a time.
#include "application_setup.h"
#include "frm_main.h"
#include "window_rule.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::setUpApplication();
    ui::showWindow<frmMain>();
    return app.exec();
}
