// SPDX-License-Identifier: GPL-3.0-or-later
// Find Offsets on 50 MB files, against a plain read of the same files into
// memory: the comparison of two files (read both, compare) and the search of
// one (read it, search it), each as a ratio to the plain read; then the
// window itself, offscreen: the time from the press of Compare to the end
// of its work, the paint of the first lines after it, and the paint after a
// Page Down in the view; and the first paint after a search that matches on
// every line.
//
// Usage: offsets_probe BEFORE AFTER SEARCHED REPETITIONS
// Prints key=value lines (milliseconds, medians of the repetitions).
#include "core/byte_compare.h"
#include "platform/ansi_text_file.h"
#include "ui/application/application_setup.h"
#include "ui/offsets/offsets_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The yardstick: the file's bytes into a string, with nothing else done.
std::string plainRead(const char *path)
{
    std::string bytes;
    if (std::FILE *file = std::fopen(path, "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(std::size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

double medianMs(int repetitions, const std::function<void()> &work)
{
    std::vector<double> samples;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void print(const char *key, double value)
{
    std::printf("%s=%.3f\n", key, value);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: offsets_probe BEFORE AFTER SEARCHED REPETITIONS\n");
        return 2;
    }
    const char *before = argv[1];
    const char *after = argv[2];
    const char *searched = argv[3];
    const int repetitions = std::max(1, std::atoi(argv[4]));
    const core::LineGrid grid{0x40};
    const std::vector<unsigned char> pattern{0x00, 0x01};
    std::size_t found = 0; // kept, so that no work is optimised away

    const double plainBoth = medianMs(repetitions, [&] {
        found += plainRead(before).size() + plainRead(after).size();
    });
    const double compare = medianMs(repetitions, [&] {
        const platform::BoundedRead a = platform::readFileBytes(QString::fromLocal8Bit(before));
        const platform::BoundedRead b = platform::readFileBytes(QString::fromLocal8Bit(after));
        found += core::changedBytes(core::bytesOf(a.bytes), core::bytesOf(b.bytes), grid).lines.size();
    });
    const double plainOne = medianMs(repetitions, [&] { found += plainRead(searched).size(); });
    const double search = medianMs(repetitions, [&] {
        const platform::BoundedRead data = platform::readFileBytes(QString::fromLocal8Bit(searched));
        found += core::findBytes(core::bytesOf(data.bytes), pattern, grid).count;
    });
    print("plain_read_both_ms", plainBoth);
    print("compare_ms", compare);
    print("plain_read_one_ms", plainOne);
    print("search_ms", search);
    print("offsets_compare_50MB_ratio", compare / plainBoth);
    print("offsets_search_50MB_ratio", search / plainOne);

    // The window, as the user drives it: paths, Compare, then a page down.
    ui::setUpApplication();
    ui::OffsetsWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.findChild<QLineEdit *>(QStringLiteral("beforePath"))->setText(QString::fromLocal8Bit(before));
    window.findChild<QLineEdit *>(QStringLiteral("afterPath"))->setText(QString::fromLocal8Bit(after));
    auto *compareButton = window.findChild<QPushButton *>(QStringLiteral("compare"));
    auto *view = window.findChild<QTableView *>(QStringLiteral("view"));
    std::vector<double> press, shown, scrolled;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        compareButton->click();
        press.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        window.repaint();
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        QTest::keyClick(view, Qt::Key_PageDown);
        view->viewport()->repaint();
        scrolled.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    for (auto *samples : {&press, &shown, &scrolled})
        std::sort(samples->begin(), samples->end());
    print("window_compare_press_ms", press[press.size() / 2]);
    print("window_first_lines_paint_ms", shown[shown.size() / 2]);
    print("window_page_down_paint_ms", scrolled[scrolled.size() / 2]);
    print("window_rows", view->model()->rowCount());

    // A search that matches on every line: each drawn cell asks whether a
    // match covers it.
    window.findChild<QLineEdit *>(QStringLiteral("afterPath"))->clear();
    window.findChild<QLineEdit *>(QStringLiteral("beforePath"))->setText(QString::fromLocal8Bit(searched));
    window.findChild<QLineEdit *>(QStringLiteral("bytes"))->setText(QStringLiteral("00 00"));
    std::vector<double> searchShown;
    for (int i = 0; i < repetitions; ++i) {
        compareButton->click();
        QElapsedTimer timer;
        timer.start();
        window.repaint();
        searchShown.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(searchShown.begin(), searchShown.end());
    print("window_search_first_lines_paint_ms", searchShown[searchShown.size() / 2]);
    print("window_search_rows", view->model()->rowCount());
    std::fprintf(stderr, "%zu\n", found);
    return 0;
}
