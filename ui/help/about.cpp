// SPDX-License-Identifier: GPL-3.0-or-later
#include "about.h"

#include "ui_about.h"

about::about(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::AboutForm>())
{
    ui->setupUi(this);
}

// The form's type is complete here, as deleting it through unique_ptr requires.
about::~about() = default;
