// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a minimal Qt program that shows an empty
// QMainWindow and runs until it is ended.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    return app.exec();
}
