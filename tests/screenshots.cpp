// SPDX-License-Identifier: GPL-3.0-or-later
// Shows each of the nine windows and writes one PNG of each into the folder
// given as the argument, for review against the designs.
#include "ui/application_setup.h"
#include "ui/editors/bitmask_window.h"
#include "ui/editors/float_window.h"
#include "ui/editors/id16_window.h"
#include "ui/editors/reflexive_window.h"
#include "ui/editors/short_window.h"
#include "ui/editors/string_window.h"
#include "ui/help/about_window.h"
#include "ui/help/tutorial_window.h"
#include "ui/main/main_window.h"
#include "ui/window_rule.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>

namespace {

bool shoot(QWidget *window, const QDir &folder, const char *name)
{
    if (!window || !QTest::qWaitForWindowExposed(window))
        return false;
    QTest::qWait(100);
    return window->grab().save(folder.filePath(QString("%1.png").arg(name)));
}

template <class Window>
bool shoot(const QDir &folder, const char *name)
{
    return shoot(ui::showWindow<Window>(), folder, name);
}

// A field editor, opened as the user opens it: by its option on the main window.
template <class Editor>
bool shootEditor(const QDir &folder, const char *option, const char *name)
{
    QTest::mouseClick(ui::MainWindow::instance()->findChild<QRadioButton *>(option), Qt::LeftButton);
    return shoot(ui::liveWindow<Editor>(), folder, name);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::setUpApplication();
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(folder.path());
    const bool saved = shoot<ui::MainWindow>(folder, "frmMain")
        && shootEditor<ui::FloatWindow>(folder, "Option1", "float")
        && shootEditor<ui::ShortWindow>(folder, "Option2", "short")
        && shootEditor<ui::StringWindow>(folder, "Option6", "frmstring")
        && shootEditor<ui::Id16Window>(folder, "Option3", "id16")
        && shootEditor<ui::BitmaskWindow>(folder, "Option4", "bitmask")
        && shootEditor<ui::ReflexiveWindow>(folder, "Option5", "reflexive")
        && shoot<ui::TutorialWindow>(folder, "tut")
        && shoot<ui::AboutWindow>(folder, "about");
    return saved ? 0 : 1;
}
