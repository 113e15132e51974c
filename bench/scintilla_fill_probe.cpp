// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for Load: how long a bare, shown QsciScintilla takes to
// take a file's text, as SCI_ALLOCATE and SCI_APPENDTEXT of its bytes.
// Prints the median in milliseconds of REPETITIONS fills.
// Usage: scintilla_fill_probe FILE REPETITIONS
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    QsciScintilla editor;
    editor.resize(505, 249);
    editor.show();
    std::vector<double> times;
    for (int i = 0, n = std::max(1, atoi(argv[2])); i < n; ++i) {
        editor.SendScintilla(QsciScintilla::SCI_CLEARALL);
        editor.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        QElapsedTimer timer;
        timer.start();
        editor.SendScintilla(QsciScintilla::SCI_ALLOCATE, static_cast<unsigned long>(bytes.size()));
        editor.SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()),
                             bytes.constData());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%.3f\n", times[times.size() / 2]);
    return 0;
}
