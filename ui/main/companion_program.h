// SPDX-License-Identifier: GPL-3.0-or-later
// The five companion programs on the main window's launch buttons.
#pragma once

#include <QString>

#include <array>
#include <span>

class QWidget;

namespace ui {

// Started in the calculator's place where its Windows path holds nothing, as
// on a desktop with no Windows calculator: the first found on PATH. Windows
// itself has none of them, so there a missing calculator is only reported.
#ifdef Q_OS_WIN
inline constexpr std::array<const char *, 0> desktopCalculators = {};
#else
inline constexpr std::array<const char *, 6> desktopCalculators = {
    "gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"};
#endif

struct CompanionProgram {
    const char *button;      // the launch button's object name
    const char *name;        // as the user is told about it
    const char *path;        // absolute, or relative to the application folder
    bool inApplicationFolder;
    std::span<const char *const> standIns = {}; // programs on PATH that may stand in
};

inline constexpr std::array<CompanionProgram, 5> companionPrograms = {{
    {"cmd2", "The calculator", "C:\\WINDOWS\\system32\\calc.exe", false, desktopCalculators},
    {"cmd3", "Geurilla", "\\geurilla\\guerilla.exe", true},
    {"Command1", "ORX", "\\orx\\Orexar.exe", true},
    {"Command2", "ZEV", "\\zev\\ZEV.exe", true},
    {"Command3", "The hex editor", "/hex/hex editor.exe", true},
}};

// Starts the program without waiting: the application folder and the relative
// part joined directly, or the absolute path as it stands. When nothing can be
// started, tells the user in a message over window, naming the program, where
// it was looked for and why it could not be started.
void launchCompanion(QWidget *window, const CompanionProgram &program, const QString &applicationFolder);

} // namespace ui
