// SPDX-License-Identifier: GPL-3.0-or-later
// A command button whose caption wraps at word boundaries when it is wider
// than the button, as the design's narrow buttons ("Launch Calculator")
// expect; QPushButton would cut it off. While it has the keyboard focus it
// shows a ring inside its edge.
#pragma once

#include <QPushButton>

namespace ui {

class CaptionButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
