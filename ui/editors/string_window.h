// SPDX-License-Identifier: GPL-3.0-or-later
// frmstring: Submit appends a string32 value entry.
#pragma once

#include "ui/editors/plugin_text_target.h"

#include <QWidget>

#include <memory>

namespace Ui {
class StringForm;
}

namespace ui {

class StringWindow : public QWidget {
    Q_OBJECT
public:
    explicit StringWindow(PluginTextTarget target);
    ~StringWindow() override;

private:
    std::unique_ptr<Ui::StringForm> ui;
};

} // namespace ui
