// SPDX-License-Identifier: GPL-3.0-or-later
// The field editor windows. Each button press reads the whole plugin text of
// the text area it writes into, reads the window's boxes, appends one
// fragment and writes the whole text back; nothing is validated, cleared,
// focused or closed.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class PluginTextArea;

namespace Ui {
class BitmaskForm;
class FloatForm;
class Id16Form;
class ReflexiveForm;
class ShortForm;
class StringForm;
} // namespace Ui

// The text area an editor writes into, asked for anew at each press.
using PluginTextTarget = std::function<PluginTextArea &()>;

// float: Submit appends a float value entry. (The window's object name is
// "float"; the class needs a name that is legal C++.)
class FloatWindow : public QWidget {
    Q_OBJECT
public:
    explicit FloatWindow(PluginTextTarget target);
    ~FloatWindow() override;

private:
    std::unique_ptr<Ui::FloatForm> ui;
};

// short: Submit appends a short value entry.
class ShortWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShortWindow(PluginTextTarget target);
    ~ShortWindow() override;

private:
    std::unique_ptr<Ui::ShortForm> ui;
};

// string32: Submit appends a string32 value entry.
class frmstring : public QWidget {
    Q_OBJECT
public:
    explicit frmstring(PluginTextTarget target);
    ~frmstring() override;

private:
    std::unique_ptr<Ui::StringForm> ui;
};

// id16: Submit opens the value, the Options frame appends options, End id16 closes it.
class id16 : public QWidget {
    Q_OBJECT
public:
    explicit id16(PluginTextTarget target);
    ~id16() override;

private:
    std::unique_ptr<Ui::Id16Form> ui;
};

// bitmask32: Submit opens the value, the Bits frame appends bits, End Bitmask32 closes it.
class bitmask : public QWidget {
    Q_OBJECT
public:
    explicit bitmask(PluginTextTarget target);
    ~bitmask() override;

private:
    std::unique_ptr<Ui::BitmaskForm> ui;
};

// reflexive: Submit opens a nested struct, End Reflexive closes it.
class reflexive : public QWidget {
    Q_OBJECT
public:
    explicit reflexive(PluginTextTarget target);
    ~reflexive() override;

private:
    std::unique_ptr<Ui::ReflexiveForm> ui;
};
