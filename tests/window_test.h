// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up that the window tests share.
#pragma once

#include "ui/main/main_window.h"
#include "ui/main/program_windows.h"

#include <QObject>

namespace test {

// The set-up that the window tests share, as the program starts: the
// application set up once; before each test the main window shown and
// active; after each one every window closed, so that the next test starts
// from nothing. A test that needs more calls these from its own.
class WindowTest : public QObject {
    Q_OBJECT

protected slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    ui::ProgramWindows windows; // as main() makes them
    ui::MainWindow *main = nullptr;
};

} // namespace test
