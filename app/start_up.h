// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does before its windows: the two options it answers, and
// a display that cannot be opened told in one line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

// Answers --help and --version, wherever they are among the arguments, on
// standard output, and gives the exit code. Every other argument is ignored:
// the program reads no command line.
std::optional<int> answerOption(int argc, char *argv[]);

// While the application object is made: where Qt finds no display to open,
// says so in one line, "tagwright: cannot open a display: CAUSE", and ends the
// program with exit code 1, instead of Qt's abort. Qt's other messages of
// that time are held back and passed on once the display is open.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

    void opened(); // the application object is made

private:
    QtMessageHandler previous;
};
