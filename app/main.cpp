// Tagwright: writes XML plugin files one button press at a time.
#include "frm_main.h"
#include "window_rule.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::showWindow<frmMain>();
    return app.exec();
}
