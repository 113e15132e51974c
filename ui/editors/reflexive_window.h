// SPDX-License-Identifier: GPL-3.0-or-later
// reflexive: Submit opens a nested struct, End Reflexive closes it.
#pragma once

#include "ui/editors/plugin_text_target.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ReflexiveForm;
}

namespace ui {

class ReflexiveWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReflexiveWindow(PluginTextTarget target);
    ~ReflexiveWindow() override;

private:
    std::unique_ptr<Ui::ReflexiveForm> ui;
};

} // namespace ui
