// SPDX-License-Identifier: GPL-3.0-or-later
// Measures a button press, the file commands, start-up and memory on the
// real widgets, against plain yardsticks measured in the same run, and
// prints a table and a one-line summary.
#include "bench_support.h"
#include "common_dialog.h"
#include "design_fonts.h"
#include "field_editors.h"
#include "frm_main.h"
#include "window_rule.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// A plugin text of about the given size, made of value entries.
std::string pluginOfSize(std::size_t size)
{
    // No line break ends the header, since each entry brings its own in front.
    std::string text = "<plugin>\r\n<tag>fog </tag>\r\n<struct>\r\n<name>Main</name>\r\n<size>0</size>";
    const std::string entry =
        "\r\n<value>\r\n<type>float</type>\r\n<offset>0x00</offset>\r\n<name>Cell Width</name>\r\n</value>";
    // Entries are added whole, so the result is at least size bytes long and overshoots by less
    // than one entry.
    while (text.size() < size)
        text += entry;
    return text;
}

// The time runs from before the launch until the wait ends, so process creation and exit are part
// of the figure.
double runProcessMs(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // Blocks for at most 60 seconds.
    process.waitForFinished(60000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (output)
        *output = process.readAllStandardOutput();
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is built, which is when Qt picks its platform plugin. The probes
    // started later inherit the variable, so they run offscreen too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installDesignFonts();
    // The probes are started from this program's own folder.
    const QString here = QCoreApplication::applicationDirPath();
    std::map<std::string, double> figures;

    frmMain *main = ui::showWindow<frmMain>();
    // The click comes before liveWindow, because the editor used below is the FloatWindow that is
    // live after it.
    QTest::mouseClick(main->findChild<QRadioButton *>("Option1"), Qt::LeftButton);
    FloatWindow *editor = ui::liveWindow<FloatWindow>();
    editor->findChild<QLineEdit *>("Text1")->setText("Cell Width");
    editor->findChild<QLineEdit *>("Text2")->setText("0x00");
    auto *submit = editor->findChild<QPushButton *>("Command1");

    std::printf("%-28s %12s %12s\n", "measure", "median ms", "floor ms");
    const std::pair<const char *, std::size_t> sizes[] = {
        {"10KB", 10u << 10}, {"100KB", 100u << 10}, {"1MB", 1u << 20}, {"10MB", 10u << 20}};
    for (const auto &[label, size] : sizes) {
        const std::string text = pluginOfSize(size);
        main->setPluginText(text);
        QApplication::processEvents();
        // Nothing resets the text between the 21 presses, so whatever one press adds is still
        // there for the next. Handling events inside the timed span counts the work a press leaves
        // queued, such as repaints.
        const double press = bench::medianMs(21, [&] {
            QTest::mouseClick(submit, Qt::LeftButton);
            QApplication::processEvents();
        });
        std::string copy;
        // The floor is one plain copy of the same text; copy is emptied outside the timed span.
        const double floor = bench::medianMs(21, [&] { copy = text; }, [&] { copy = std::string(); });
        std::printf("%-28s %12.3f %12.3f\n", (std::string("press ") + label).c_str(), press, floor);
        // The summary looks these keys up by spelling, such as "press_10MB". A changed label would
        // make operator[] there insert 0 instead of failing.
        figures[std::string("press_") + label] = press;
        figures[std::string("floor_") + label] = floor;
    }

    // Load and Save As of 10 MB through the real commands, the dialog answered
    // through its layer, against plain std::fstream of the same bytes.
    QTemporaryDir folder;
    // Both files live in the temporary folder, which QTemporaryDir deletes when main returns.
    const QString source = folder.filePath("large.xml");
    const QString target = folder.filePath("saved.xml");
    const std::string large = pluginOfSize(10u << 20);
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the first load opens the file.
    std::ofstream(source.toStdString(), std::ios::binary).write(large.data(), std::streamsize(large.size()));
    auto *load = main->findChild<QAction *>("mnuLoad");
    auto *save = main->findChild<QAction *>("mnuSave");
    // Loads get source and saves get target, so a save does not overwrite the input of the next
    // repetition.
    platform::CommonDialog::overrideChooser([&](bool saving) { return saving ? target : source; });
    // One sample is a load, a save and the events they leave, so the figure is for the pair.
    const double commands = bench::medianMs(11, [&] {
        load->trigger();
        save->trigger();
        QApplication::processEvents();
    });
    // The chooser refers to local variables, so it is replaced once the timed commands are done.
    platform::CommonDialog::overrideChooser({});
    // Both streams close within the timed span, so flushing the output is counted here as well.
    const double plain = bench::medianMs(11, [&] {
        std::ifstream in(source.toStdString(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        std::ofstream(target.toStdString(), std::ios::binary) << content.str();
    });
    std::printf("%-28s %12.3f %12.3f\n", "load+save 10MB", commands, plain);

    // Start-up, alternating with the empty window so both see the same machine.
    std::vector<double> ours, empty;
    for (int i = 0; i < 11; ++i) {
        ours.push_back(runProcessMs(here + "/startup_probe", {}));
        empty.push_back(runProcessMs(here + "/empty_window_probe", {}));
    }
    // Sorted so that index 5 of the 11 samples is the median, as in medianMs, which cannot
    // interleave two measurements.
    std::sort(ours.begin(), ours.end());
    std::sort(empty.begin(), empty.end());
    std::printf("%-28s %12.3f %12.3f\n", "start-up", ours[ours.size() / 2], empty[empty.size() / 2]);

    QByteArray peak;
    // Given a file, the probe prints its peak memory, which is kept as text; the returned time is
    // not used.
    runProcessMs(here + "/startup_probe", {source}, &peak);
    std::printf("%-28s %12s\n", "peak MB, 10MB loaded", peak.trimmed().constData());

    // The 10MB text is ten times the 1MB one, so a growth near 10 means a press costs time in
    // proportion to the text, and one near 1 that size hardly matters. The other ratios divide the
    // program's figure by its yardstick: 6 ms against 2 ms gives 3.00.
    std::printf("press_10MB_ms=%.3f floor_10MB_ms=%.3f press_ratio=%.2f growth_10MB_over_1MB=%.2f "
                "files_ratio=%.2f startup_ratio=%.2f peak_MB_10MB=%s\n",
                figures["press_10MB"], figures["floor_10MB"],
                figures["press_10MB"] / figures["floor_10MB"],
                figures["press_10MB"] / figures["press_1MB"], commands / plain,
                ours[ours.size() / 2] / empty[empty.size() / 2], peak.trimmed().constData());
    return 0;
}
