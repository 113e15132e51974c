// SPDX-License-Identifier: GPL-3.0-or-later
// Shows each of the nine windows and Find Offsets, and writes one PNG of each into the folder
// given as the argument, for review against the designs.
#include "ui/application/application_setup.h"
#include "ui/editors/bitmask_window.h"
#include "ui/editors/float_window.h"
#include "ui/editors/id16_window.h"
#include "ui/editors/reflexive_window.h"
#include "ui/editors/short_window.h"
#include "ui/editors/string_window.h"
#include "ui/help/about_window.h"
#include "ui/help/tutorial_window.h"
#include "ui/main/main_window.h"
#include "ui/main/program_windows.h"
#include "ui/offsets/offsets_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>

namespace {

// A null window, or one not exposed within Qt's default wait of five seconds, counts as a failed
// shot.
bool shoot(QWidget *window, const QDir &folder, const char *name)
{
    if (!window || !QTest::qWaitForWindowExposed(window))
        return false;
    // Exposed means only that the window is on the screen; the wait runs the event loop a little
    // longer so that pending layout and paint events are handled before the grab.
    QTest::qWait(100);
    // The widget paints itself into the pixmap, so the PNG has no title bar or system frame.
    return window->grab().save(folder.filePath(QString("%1.png").arg(name)));
}

template <class Window>
bool shoot(ui::ProgramWindows &windows, const QDir &folder, const char *name)
{
    return shoot(windows.show<Window>(), folder, name);
}

// A field editor, opened as the user opens it: by its option on the main window.
template <class Editor>
bool shootEditor(ui::ProgramWindows &windows, const QDir &folder, const char *option, const char *name)
{
    // The editor is not shown from here: the shot depends on the click on the main window's option
    // having opened it.
    QTest::mouseClick(windows.live<ui::MainWindow>()->findChild<QRadioButton *>(option), Qt::LeftButton);
    return shoot(windows.live<Editor>(), folder, name);
}

// Find Offsets after a comparison of two saves of a tag: the tutorial's
// id16 at 0x44 and short at 0x46 changed, and a float further on.
bool shootOffsets(ui::ProgramWindows &windows, const QDir &folder)
{
    QTemporaryDir files;
    QByteArray before(0x200, '\0');
    QByteArray after = before;
    after[0x45] = 1;
    after[0x47] = 5;
    after[0x1A0] = char(0x3f);
    after[0x1A1] = char(0x80);
    for (const auto &[name, bytes] : {std::pair{"plugin_fog_before", before}, std::pair{"plugin_fog", after}}) {
        QFile file(files.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    ui::OffsetsWindow *window = windows.show<ui::OffsetsWindow>();
    window->findChild<QLineEdit *>("beforePath")->setText(QDir::toNativeSeparators(files.filePath("plugin_fog_before")));
    window->findChild<QLineEdit *>("afterPath")->setText(QDir::toNativeSeparators(files.filePath("plugin_fog")));
    QTest::mouseClick(window->findChild<QPushButton *>("compare"), Qt::LeftButton);
    return shoot(window, folder, "offsets");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::setUpApplication();
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(folder.path());
    ui::ProgramWindows windows;
    const bool saved = shoot<ui::MainWindow>(windows, folder, "frmMain")
        && shootEditor<ui::FloatWindow>(windows, folder, "Option1", "float")
        && shootEditor<ui::ShortWindow>(windows, folder, "Option2", "short")
        && shootEditor<ui::StringWindow>(windows, folder, "Option6", "frmstring")
        && shootEditor<ui::Id16Window>(windows, folder, "Option3", "id16")
        && shootEditor<ui::BitmaskWindow>(windows, folder, "Option4", "bitmask")
        && shootEditor<ui::ReflexiveWindow>(windows, folder, "Option5", "reflexive")
        && shoot<ui::TutorialWindow>(windows, folder, "tut")
        && shoot<ui::AboutWindow>(windows, folder, "about")
        && shootOffsets(windows, folder);
    return saved ? 0 : 1;
}
