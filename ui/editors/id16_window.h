// SPDX-License-Identifier: GPL-3.0-or-later
// id16: Submit opens the value, the Options frame appends options, End id16
// closes it.
#pragma once

#include "ui/editors/plugin_text_target.h"

#include <QWidget>

#include <memory>

namespace Ui {
class Id16Form;
}

namespace ui {

class Id16Window : public QWidget {
    Q_OBJECT
public:
    explicit Id16Window(PluginTextTarget target);
    ~Id16Window() override;

private:
    std::unique_ptr<Ui::Id16Form> ui;
};

} // namespace ui
