// The field editor windows. Each button press reads the main window's whole
// plugin text, reads the window's boxes, appends one fragment and writes the
// whole text back; nothing is validated, cleared, focused or closed.
#pragma once

#include <QWidget>

// float: Submit appends a float value entry. (The window's object name is
// "float"; the class needs a name that is legal C++.)
class FloatWindow : public QWidget {
    Q_OBJECT
public:
    FloatWindow();
};

// short: Submit appends a short value entry.
class ShortWindow : public QWidget {
    Q_OBJECT
public:
    ShortWindow();
};

// string32: Submit appends a string32 value entry.
class frmstring : public QWidget {
    Q_OBJECT
public:
    frmstring();
};

// id16: Submit opens the value, the Options frame appends options, End id16 closes it.
class id16 : public QWidget {
    Q_OBJECT
public:
    id16();
};

// bitmask32: Submit opens the value, the Bits frame appends bits, End Bitmask32 closes it.
class bitmask : public QWidget {
    Q_OBJECT
public:
    bitmask();
};

// reflexive: Submit opens a nested struct, End Reflexive closes it.
class reflexive : public QWidget {
    Q_OBJECT
public:
    reflexive();
};
