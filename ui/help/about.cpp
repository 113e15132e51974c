#include "about.h"

#include "ui_about.h"

about::about(QWidget *parent)
    : QWidget(parent)
{
    Ui::AboutForm().setupUi(this);
}
