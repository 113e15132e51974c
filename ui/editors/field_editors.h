// The field editor windows. Each button press reads the whole plugin text of
// the text area it writes into, reads the window's boxes, appends one
// fragment and writes the whole text back; nothing is validated, cleared,
// focused or closed.
#pragma once

#include <QWidget>

#include <functional>

class PluginTextArea;

// The text area an editor writes into, asked for anew at each press.
using PluginTextTarget = std::function<PluginTextArea &()>;

// float: Submit appends a float value entry. (The window's object name is
// "float"; the class needs a name that is legal C++.)
class FloatWindow : public QWidget {
    Q_OBJECT
public:
    explicit FloatWindow(PluginTextTarget target);
};

// short: Submit appends a short value entry.
class ShortWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShortWindow(PluginTextTarget target);
};

// string32: Submit appends a string32 value entry.
class frmstring : public QWidget {
    Q_OBJECT
public:
    explicit frmstring(PluginTextTarget target);
};

// id16: Submit opens the value, the Options frame appends options, End id16 closes it.
class id16 : public QWidget {
    Q_OBJECT
public:
    explicit id16(PluginTextTarget target);
};

// bitmask32: Submit opens the value, the Bits frame appends bits, End Bitmask32 closes it.
class bitmask : public QWidget {
    Q_OBJECT
public:
    explicit bitmask(PluginTextTarget target);
};

// reflexive: Submit opens a nested struct, End Reflexive closes it.
class reflexive : public QWidget {
    Q_OBJECT
public:
    explicit reflexive(PluginTextTarget target);
};
