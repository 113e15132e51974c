// SPDX-License-Identifier: GPL-3.0-or-later
// What a program file's headers tell the launchers: whether it is a Windows
// program, and whether it needs 32-bit x86 Windows.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace platform {

// The context that the messages of a failed start are translated in.
class ProgramStart {
    Q_DECLARE_TR_FUNCTIONS(ProgramStart)
};

// Whether file is a Windows program: it begins with "MZ".
bool isWindowsExecutable(const QString &file);

// Whether file is a program that needs 32-bit x86 Windows: a PE image whose
// file header names the i386 machine. A .NET program built for any
// processor names it too, yet runs as a 64-bit program; only one that
// requires 32 bits, or that holds native code, needs them. Where the
// headers do not say, the program is started and Windows or Wine judges it.
bool isWindows32BitProgram(const QString &file);

// The reason given for a file that the system does not take for a program.
QString notAProgram();

} // namespace platform
