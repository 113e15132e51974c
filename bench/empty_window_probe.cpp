// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a minimal Qt program that shows an empty
// QMainWindow and ends as soon as the event loop is idle.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
