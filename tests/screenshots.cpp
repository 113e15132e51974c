// Shows each of the nine windows and writes one PNG of each into the folder
// given as the argument, for review against the designs.
#include "about.h"
#include "field_editors.h"
#include "frm_main.h"
#include "tut.h"
#include "window_rule.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>

namespace {

template <class Window>
bool shoot(const QDir &folder, const char *name)
{
    Window *window = ui::showWindow<Window>();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QTest::qWait(100);
    return window->grab().save(folder.filePath(QString("%1.png").arg(name)));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    QDir().mkpath(folder.path());
    const bool saved = shoot<frmMain>(folder, "frmMain") && shoot<FloatWindow>(folder, "float")
        && shoot<ShortWindow>(folder, "short") && shoot<frmstring>(folder, "frmstring")
        && shoot<id16>(folder, "id16") && shoot<bitmask>(folder, "bitmask")
        && shoot<reflexive>(folder, "reflexive") && shoot<tut>(folder, "tut")
        && shoot<about>(folder, "about");
    return saved ? 0 : 1;
}
