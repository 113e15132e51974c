// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window_test.h"

#include "tests/test_support.h"
#include "ui/application/application_setup.h"

#include <QTest>

namespace test {

void WindowTest::initTestCase()
{
    ui::setUpApplication();
}

// If the window doesn't become active, the check fails here and QTest skips the test function
// itself.
void WindowTest::init()
{
    main = windows.show<ui::MainWindow>();
    QVERIFY(QTest::qWaitForWindowActive(main));
}

// QTest calls this after a failed test too.
void WindowTest::cleanup()
{
    closeAllWindows();
}

} // namespace test
