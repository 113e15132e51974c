// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/about_window.h"

#include "ui_about_window.h"

namespace ui {

AboutWindow::AboutWindow(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::AboutForm>())
{
    // Creates the form's widgets as children of this window, which then deletes them; ui owns only
    // the form object.
    ui->setupUi(this);
}

AboutWindow::~AboutWindow() = default;

} // namespace ui
