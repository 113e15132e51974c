// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/companion_program.h"

#include "platform/desktop_calculators.h"
#include "platform/program_start.h"
#include "ui/application/message_box.h"

#include "ui_main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <span>

namespace ui {

namespace {

// The context that the launcher's messages are translated in.
class CompanionLaunch {
    // Supplies the static tr() that the free functions below call.
    Q_DECLARE_TR_FUNCTIONS(CompanionLaunch)
};

} // namespace

// The main window's click handlers hold references to these entries, so they must outlive the
// connections. Only the calculator has an absolute path.
const std::array<CompanionProgram, 5> companionPrograms = {{
    {&Ui::MainForm::cmd2, "The calculator", "C:\\WINDOWS\\system32\\calc.exe", false, true},
    {&Ui::MainForm::cmd3, "Geurilla", "\\geurilla\\guerilla.exe", true},
    {&Ui::MainForm::Command1, "ORX", "\\orx\\Orexar.exe", true},
    {&Ui::MainForm::Command2, "ZEV", "\\zev\\ZEV.exe", true},
    {&Ui::MainForm::Command3, "The hex editor", "/hex/hex editor.exe", true},
}};

namespace {

// The companion's own folder below the application folder: the first name of
// its relative path.
QString folderOf(const CompanionProgram &program)
{
    // Splitting on either slash and skipping empty parts makes "geurilla" of the Guerilla path and
    // "hex" of the hex editor's; a path without parts gives an empty string.
    return QString::fromUtf8(program.path).split(QRegularExpression(QStringLiteral("[\\\\/]")),
                                                 Qt::SkipEmptyParts).value(0);
}

// Leaves out the calculator, whose first path part would be the drive, "C:".
QStringList companionFolderNames()
{
    QStringList names;
    for (const CompanionProgram &program : companionPrograms)
        if (program.inApplicationFolder)
            names << folderOf(program);
    return names;
}

} // namespace

void launchCompanion(QWidget *window, const CompanionProgram &program, const QString &applicationFolder)
{
    const QString path = QString::fromUtf8(program.path);
    // The single empty folder makes the loop below run once for an absolute path.
    const QStringList folders = program.inApplicationFolder
        ? platform::companionFolders(applicationFolder, companionFolderNames())
        : QStringList{QString()};
    // The first place where something lies decides: it starts, or what is
    // wrong with it is told.
    std::optional<platform::StartFailure> failure;
    QStringList lookedAt;
    for (const QString &folder : folders) {
        failure = platform::startProgram(folder, path);
        if (!failure)
            return;
        lookedAt << QDir::toNativeSeparators(failure->lookedAt);
        // A file that is there but does not start ends the search, so the reason kept is its own.
        if (!failure->nothingThere)
            break;
    }
    // Needs at least one folder to have been tried: failure is empty before the loop and holds the
    // last attempt after it.
    QString reason = failure->reason;
    // The kept reason comes from one attempt, so several misses get a sentence covering them all.
    if (failure->nothingThere && lookedAt.size() > 1)
        reason = CompanionLaunch::tr("There is no file at any of these paths.");
    const std::span<const char *const> standIns
        = program.desktopStandIns ? platform::desktopCalculators() : std::span<const char *const>();
    if (failure->nothingThere && !standIns.empty()) {
        QStringList names;
        for (const char *standIn : standIns) {
            const QString found = QStandardPaths::findExecutable(QString::fromUtf8(standIn));
            if (!found.isEmpty() && !platform::startProgram({}, found))
                return;
            // Collects names that were not found as well as those that failed to start.
            names << QString::fromUtf8(standIn);
        }
        reason += QStringLiteral("\n\n")
            + CompanionLaunch::tr("No program could be started in its place either (looked for on PATH: %1).")
                  .arg(names.join(QStringLiteral(", ")));
    }
    if (failure->nothingThere && program.inApplicationFolder)
        reason += QStringLiteral("\n\n") + platform::companionPlacement(lookedAt.constLast(), folderOf(program));
    QString where = lookedAt.join(QLatin1Char('\n'));
    if (!failure->wineLocation.isEmpty())
        where += CompanionLaunch::tr("\n(for Wine: %1)").arg(failure->wineLocation);
    // One arg call with three values fills the markers in a single pass, so a "%1" inside a path
    // or reason stays as text.
    ui::showWarning(window, CompanionLaunch::tr("%1 could not be started.\n\nIt was looked for at:\n%2\n\n%3")
                                    .arg(QString::fromUtf8(program.name), where, reason));
}

} // namespace ui
