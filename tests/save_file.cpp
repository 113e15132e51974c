// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a text of SIZE times the letter LETTER to PATH as Save As does: the
// program's own save, in a process of its own, for tests that kill it.
#include "platform/ansi_text_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fputs("usage: save_file PATH SIZE LETTER\n", stderr);
        return 2;
    }
    const std::string text(std::stoul(argv[2]), argv[3][0]);
    const platform::AnsiTextWrite written = platform::writeAnsiTextFile(QString::fromLocal8Bit(argv[1]), text);
    if (written.failure)
        std::fprintf(stderr, "%s\n", qPrintable(*written.failure));
    return written.failure ? 1 : 0;
}
