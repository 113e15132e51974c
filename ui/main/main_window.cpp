// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_window.h"

#include "ui_main_window.h"

#include "core/plugin_text.h"
#include "platform/ansi_text_file.h"
#include "platform/program_start.h"
#include "ui/accessibility/accessibility.h"
#include "ui/accessibility/press_announcement.h"
#include "ui/application/message_box.h"
#include "ui/editors/bitmask_window.h"
#include "ui/editors/float_window.h"
#include "ui/editors/id16_window.h"
#include "ui/editors/reflexive_window.h"
#include "ui/editors/short_window.h"
#include "ui/editors/string_window.h"
#include "ui/help/about_window.h"
#include "ui/help/tutorial_window.h"
#include "ui/main/companion_program.h"
#include "ui/main/program_windows.h"
#include "ui/offsets/offsets_window.h"
#include "ui/style/design_fonts.h"
#include "ui/style/focus_ring.h"
#include "ui/widgets/plugin_text_area.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

// A click leaves an option selected (a selected one stays so) and shows its
// window. An assistive client's toggle is such a click.
template <class Window>
void showOnClick(QRadioButton *option, QObject *context, ProgramWindows &windows)
{
    ui::toggleByClick(option);
    QObject::connect(option, &QRadioButton::clicked, context, [&windows] { windows.show<Window>(); });
}

// Whether a font of the system draws the character in the font's text:
// Qt falls back to other fonts for what the font lacks, and draws glyph 0,
// an empty box, where none has it.
bool drawable(char32_t c, const QFont &font)
{
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return !runs.isEmpty() && std::ranges::all_of(runs, [](const QGlyphRun &run) {
        return !run.glyphIndexes().isEmpty() && !run.glyphIndexes().contains(0);
    });
}

// The characters, each with its code point, so that one that is invisible
// or looks like another can be found in the text. One that no font draws is
// named by its code alone.
QString describe(const std::u32string &characters)
{
    const QFont font = QApplication::font("QMessageBox");
    QStringList names;
    for (const char32_t c : characters) {
        const QString code = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        names << (QChar::isPrint(c) && drawable(c, font)
                      ? QString::fromUcs4(&c, 1) + QStringLiteral(" (") + code + QLatin1Char(')')
                      : code);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

MainWindow::MainWindow(ProgramWindows &programWindows)
    : windows(programWindows)
    , ui(std::make_unique<Ui::MainForm>())
{
    ui->setupUi(this);
    // The form's size is the client area; the menu bar comes on top of it.
    // Its height is made a multiple of four, so that at every scale in
    // quarter steps (125 %, 175 %) the client area starts on a whole device
    // pixel: at a fraction, the one-pixel edges of the controls are clipped.
    const int menuHeight = (menuBar()->sizeHint().height() + 3) / 4 * 4;
    menuBar()->setFixedHeight(menuHeight);
    resize(width(), height() + menuHeight);
    ui::useHeadingFace(ui->Label1);
    ui::useHeadingFace(ui->Label2);

    // The tag chooser starts with no code chosen, showing its prompt, and
    // takes what is typed exactly: no completion, no additions to the list.
    ui->Combo1->setEditText(tr("Choose Tag"));
    ui->Combo1->setCompleter(nullptr);
    ui::announceByName(ui->Combo1);
    // Like the forms' boxes, it takes text of any length: Qt's default limit
    // would cut a pasted tag at 32767 characters.
    ui->Combo1->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    ui->Combo1->setFocus();
    ui::showFocusRing(ui->txtWordProc);

    connect(ui->cmdSUbmit, &QPushButton::clicked, this, &MainWindow::submitPlugin);
    connect(ui->cmdEnd, &QPushButton::clicked, this, &MainWindow::endPlugin);
    connect(ui->cmdNew, &QPushButton::clicked, this, &MainWindow::clearPlugin);
    showOnClick<FloatWindow>(ui->Option1, this, windows);
    showOnClick<ShortWindow>(ui->Option2, this, windows);
    showOnClick<Id16Window>(ui->Option3, this, windows);
    showOnClick<BitmaskWindow>(ui->Option4, this, windows);
    showOnClick<ReflexiveWindow>(ui->Option5, this, windows);
    showOnClick<StringWindow>(ui->Option6, this, windows);
    showOnClick<TutorialWindow>(ui->opt7, this, windows);
    connect(ui->mnuHelpA, &QAction::triggered, this, &MainWindow::showAbout);
    connect(ui->mnuSave, &QAction::triggered, this, &MainWindow::saveAs);
    connect(ui->mnuLoad, &QAction::triggered, this, &MainWindow::load);
    connect(ui->mnuOffsets, &QAction::triggered, this, [this] { windows.show<OffsetsWindow>(); });
    for (const CompanionProgram &program : companionPrograms)
        connect(ui.get()->*program.button, &QPushButton::clicked, this,
                [this, &program] { launchCompanion(this, program, platform::applicationFolder()); });
}

MainWindow::~MainWindow() = default;

PluginTextArea &MainWindow::textArea()
{
    return *ui->txtWordProc;
}

std::string MainWindow::pluginText() const
{
    return ui->txtWordProc->pluginText();
}

void MainWindow::setPluginText(std::string_view text)
{
    ui->txtWordProc->setPluginText(text);
}

void MainWindow::submitPlugin()
{
    setPluginText(core::PluginHeaderText(ui->Combo1->currentText().toStdString()));
    ui::announce(ui::newTextMessage(ui->txtWordProc->textView()));
}

void MainWindow::endPlugin()
{
    ui::appendAndAnnounce(*ui->txtWordProc, core::PluginTrailerLines());
}

void MainWindow::clearPlugin()
{
    setPluginText({});
    showFileInTitle(tr("Untitled"));
    ui::announce(tr("Plugin text cleared. %1").arg(windowTitle()));
}

void MainWindow::showAbout()
{
    windows.show<MainWindow>();
    windows.show<AboutWindow>();
}

// A cancelled dialog ends the command: nothing is chosen.
QString MainWindow::choosePluginFile(platform::FileDialogMode mode)
{
    // The one kind of file that the dialogs list: every name ending in "xml",
    // of any case.
    const platform::FileFilter pluginFiles{tr("XML Files (*.xml)"), QStringLiteral("*xml")};
    const QString path = platform::chooseFile(this, mode, pluginFiles, lastConfirmedFile);
    if (!path.isEmpty())
        lastConfirmedFile = path;
    return path;
}

// A failed save leaves the file as it was, keeps the title, and says so. A
// save that had to write characters as "?" names them once it is done.
void MainWindow::saveAs()
{
    const QString path = choosePluginFile(platform::FileDialogMode::Save);
    if (path.isEmpty())
        return;
    const platform::AnsiTextWrite written = platform::writeAnsiTextFile(path, ui->txtWordProc->textView());
    if (written.failure) {
        ui::showWarning(this, tr("The plugin was not saved to %1.\n\n%2")
                                    .arg(QDir::toNativeSeparators(path), *written.failure));
        return;
    }
    showFileInTitle(QFileInfo(path).fileName());
    if (const platform::UnstoredCharacters &unstored = written.unstored; unstored.count > 0) {
        // The count fits an int: a Scintilla document holds under 2 GiB of text.
        const QString count =
            tr("%n of its characters are not in the file's code page and were", nullptr, int(unstored.count));
        const QString which = describe(unstored.first) + (unstored.more ? QStringLiteral(", ...") : QString());
        ui::showWarning(this, tr("The plugin was saved to %1, but %2 saved as \"?\":\n\n%3")
                                    .arg(QDir::toNativeSeparators(path), count, which));
    }
}

// A regular file is taken whole; anything else changes nothing, silently. A
// file that a save would not give back byte for byte, in this code page, is
// taken too, and the user told so at once.
void MainWindow::load()
{
    const QString path = choosePluginFile(platform::FileDialogMode::Open);
    if (path.isEmpty())
        return;
    std::optional<platform::AnsiTextRead> read = platform::readAnsiTextFile(path);
    // Nothing on screen tells of a failed Load, and when the file's name is
    // the title already, nothing tells of a good one either: a screen reader
    // is told both.
    if (!read) {
        ui::announce(tr("Nothing was loaded"), this);
        return;
    }
    setPluginText(read->text);
    const QString name = QFileInfo(path).fileName();
    showFileInTitle(name);
    const int lines = ui->txtWordProc->textView().empty() ? 0 : ui->txtWordProc->lines();
    ui::announce(tr("Loaded %1, %n line(s)", nullptr, lines).arg(name), this);
    if (const std::optional<std::size_t> offset = read->firstUnkeptByte) {
        ui::showWarning(this, tr("The plugin was loaded from %1, but not all of its bytes are characters of the "
                                 "system's code page (%2): Save As would write other bytes from offset %3 (0x%4) on.")
                                  .arg(QDir::toNativeSeparators(path))
                                  .arg(platform::ansiCodePage())
                                  .arg(*offset)
                                  .arg(QString::number(*offset, 16).toUpper()));
    }
}

void MainWindow::showFileInTitle(const QString &fileTitle)
{
    setWindowTitle(tr("Tagwright - %1").arg(fileTitle));
}

} // namespace ui
