// SPDX-License-Identifier: GPL-3.0-or-later
// short: Submit appends a short value entry. (The window's object name is
// "short", a C++ keyword.)
#pragma once

#include "ui/editors/plugin_text_target.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ShortForm;
}

namespace ui {

class ShortWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShortWindow(PluginTextTarget target);
    ~ShortWindow() override;

private:
    std::unique_ptr<Ui::ShortForm> ui;
};

} // namespace ui
