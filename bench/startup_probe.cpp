// SPDX-License-Identifier: GPL-3.0-or-later
// Starts Tagwright's main window as the program does and ends as soon as the
// event loop is idle with it shown. With a file argument it first loads that
// file through Menu > Load and prints the peak resident memory in MB.
#include "common_dialog.h"
#include "design_fonts.h"
#include "frm_main.h"
#include "window_rule.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::installDesignFonts();
    frmMain *main = ui::showWindow<frmMain>();
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTimer::singleShot(0, &app, [&] {
        if (!file.isEmpty()) {
            platform::CommonDialog::overrideChooser([file](bool) { return file; });
            main->findChild<QAction *>("mnuLoad")->trigger();
            QApplication::processEvents();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%.1f\n", double(usage.ru_maxrss) / 1024.0);
        }
        QCoreApplication::quit();
    });
    return app.exec();
}
