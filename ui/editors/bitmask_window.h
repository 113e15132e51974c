// SPDX-License-Identifier: GPL-3.0-or-later
// bitmask: Submit opens the value, the Bits frame appends bits, End Bitmask32
// closes it.
#pragma once

#include "ui/editors/plugin_text_target.h"

#include <QWidget>

#include <memory>

namespace Ui {
class BitmaskForm;
}

namespace ui {

class BitmaskWindow : public QWidget {
    Q_OBJECT
public:
    explicit BitmaskWindow(PluginTextTarget target);
    ~BitmaskWindow() override;

private:
    std::unique_ptr<Ui::BitmaskForm> ui;
};

} // namespace ui
