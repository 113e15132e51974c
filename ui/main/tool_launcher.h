// SPDX-License-Identifier: GPL-3.0-or-later
// The five companion programs on the main window's launch buttons.
#pragma once

#include <QString>

#include <array>

class QWidget;

struct CompanionProgram {
    const char *button;      // the launch button's object name
    const char *name;        // as the user is told about it
    const char *path;        // absolute, or relative to the application folder
    bool inApplicationFolder;
};

inline constexpr std::array<CompanionProgram, 5> companionPrograms = {{
    {"cmd2", "The calculator", "C:\\WINDOWS\\system32\\calc.exe", false},
    {"cmd3", "Geurilla", "\\geurilla\\guerilla.exe", true},
    {"Command1", "ORX", "\\orx\\Orexar.exe", true},
    {"Command2", "ZEV", "\\zev\\ZEV.exe", true},
    {"Command3", "The hex editor", "/hex/hex editor.exe", true},
}};

// The program file's path: the application folder and the relative part
// joined directly, or the absolute path as it stands.
QString companionPath(const CompanionProgram &program, const QString &applicationFolder);

// Starts the program without waiting; when nothing can be started, tells the
// user in a message over window, naming the program and where it was looked for.
void launchCompanion(QWidget *window, const CompanionProgram &program);
