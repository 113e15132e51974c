// SPDX-License-Identifier: GPL-3.0-or-later
// float: Submit appends a float value entry. (The window's object name is
// "float"; the class needs a name that is legal C++.)
#pragma once

#include "ui/editors/plugin_text_target.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FloatForm;
}

namespace ui {

class FloatWindow : public QWidget {
    Q_OBJECT
public:
    explicit FloatWindow(PluginTextTarget target);
    ~FloatWindow() override;

private:
    std::unique_ptr<Ui::FloatForm> ui;
};

} // namespace ui
