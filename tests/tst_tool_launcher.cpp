// SPDX-License-Identifier: GPL-3.0-or-later
#include "design_fonts.h"
#include "frm_main.h"
#include "program_start.h"
#include "test_support.h"
#include "tool_launcher.h"
#include "window_rule.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using test::control;
using test::writeFile;

namespace {

const CompanionProgram &program(const char *button)
{
    for (const CompanionProgram &candidate : companionPrograms)
        if (qstrcmp(candidate.button, button) == 0)
            return candidate;
    qFatal("no companion program on %s", button);
}

} // namespace

class tst_ToolLauncher : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::installDesignFonts(); } // as the program starts
    void init();
    void cleanup();

    void pathBuilding_data();
    void pathBuilding();
    void resolution_data();
    void resolution();
    void everyButtonStartsItsProgramOncePerClick();
    void missingProgramIsReported_data();
    void missingProgramIsReported();

private:
    frmMain *main = nullptr;
    QString appFolder;
    std::unique_ptr<QTemporaryDir> scratch; // fresh for every test
    QTemporaryDir &root() { return *scratch; }
};

void tst_ToolLauncher::init()
{
    scratch = std::make_unique<QTemporaryDir>();
    appFolder = root().filePath("app folder with spaces");
    QDir().mkpath(appFolder);
    platform::overrideApplicationFolder(appFolder);
    qputenv("WINEPREFIX", root().filePath("wine prefix").toUtf8());
    main = ui::showWindow<frmMain>();
    QVERIFY(QTest::qWaitForWindowExposed(main));
}

void tst_ToolLauncher::cleanup()
{
    test::closeAllWindows();
    platform::overrideApplicationFolder({});
}

void tst_ToolLauncher::pathBuilding_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");

    QTest::newRow("calculator, fixed") << "cmd2" << "/opt/any" << "C:\\WINDOWS\\system32\\calc.exe";
    QTest::newRow("calculator, elsewhere") << "cmd2" << "D:\\Games" << "C:\\WINDOWS\\system32\\calc.exe";
    QTest::newRow("Geurilla") << "cmd3" << "C:\\Tools" << "C:\\Tools\\geurilla\\guerilla.exe";
    QTest::newRow("ORX in a folder with spaces") << "Command1" << "/opt/my tools"
                                                 << "/opt/my tools\\orx\\Orexar.exe";
    QTest::newRow("ZEV") << "Command2" << "/opt/t" << "/opt/t\\zev\\ZEV.exe";
    QTest::newRow("hex editor, forward slashes") << "Command3" << "C:\\My Tools"
                                                 << "C:\\My Tools/hex/hex editor.exe";
}

void tst_ToolLauncher::pathBuilding()
{
    QFETCH(QString, button);
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(companionPath(program(qPrintable(button)), folder), path);
    QCOMPARE(control<QPushButton>(main, qPrintable(button))->objectName(), button);
}

void tst_ToolLauncher::resolution_data()
{
    QTest::addColumn<QString>("path");      // relative to the temporary root, or a Windows path
    QTest::addColumn<QString>("lookedAt");  // relative to the temporary root
    QTest::addColumn<QString>("program");   // "file", "wine" or empty when it cannot start
    QTest::addColumn<QString>("reason");    // part of the reason when it cannot start

    const bool wine = !QStandardPaths::findExecutable("wine").isEmpty();
    QTest::newRow("native program, spaces in both names")
        << "app folder with spaces/hex/hex editor.exe" << "app folder with spaces/hex/hex editor.exe"
        << "file" << "";
    QTest::newRow("backslashes separate folders")
        << "app folder with spaces\\orx\\Orexar.exe" << "app folder with spaces/orx/Orexar.exe"
        << "file" << "";
    QTest::newRow("Windows executable")
        << "app folder with spaces/zev/ZEV.exe" << "app folder with spaces/zev/ZEV.exe"
        << (wine ? "wine" : "") << (wine ? "" : "Wine");
    QTest::newRow("Windows path inside the Wine prefix, any case")
        << "C:\\WINDOWS\\system32\\calc.exe" << "wine prefix/drive_c/windows/System32/CALC.EXE"
        << (wine ? "wine" : "") << (wine ? "" : "Wine");
    QTest::newRow("missing file") << "app folder with spaces/nothing.exe"
                                  << "app folder with spaces/nothing.exe" << "" << "no file";
    QTest::newRow("not a program") << "app folder with spaces/readme.txt"
                                   << "app folder with spaces/readme.txt" << "" << "not a program";
    QTest::newRow("a folder") << "app folder with spaces/hex" << "app folder with spaces/hex" << ""
                              << "folder";
}

void tst_ToolLauncher::resolution()
{
    QFETCH(QString, path);
    QFETCH(QString, lookedAt);
    QFETCH(QString, program);
    QFETCH(QString, reason);

    writeFile(root().filePath("app folder with spaces/hex/hex editor.exe"), "#!/bin/sh\n", true);
    writeFile(root().filePath("app folder with spaces/orx/Orexar.exe"), "#!/bin/sh\n", true);
    writeFile(root().filePath("app folder with spaces/zev/ZEV.exe"), "MZ\x90\0", false);
    writeFile(root().filePath("app folder with spaces/readme.txt"), "text", false);
    writeFile(root().filePath("wine prefix/drive_c/windows/System32/CALC.EXE"), "MZ", false);

    const bool windowsPath = path.startsWith("C:");
    const platform::Resolution resolution =
        platform::resolveLaunch(windowsPath ? path : root().path() + '/' + path);
    QCOMPARE(resolution.lookedAt, root().filePath(lookedAt));
    if (program.isEmpty()) {
        QVERIFY(!resolution.launch);
        QVERIFY2(resolution.reason.contains(reason, Qt::CaseInsensitive), qPrintable(resolution.reason));
        return;
    }
    QVERIFY2(resolution.launch, qPrintable(resolution.reason));
    if (program == "file") {
        QCOMPARE(resolution.launch->program, root().filePath(lookedAt));
        QCOMPARE(resolution.launch->arguments, QStringList());
    } else {
        QCOMPARE(QFileInfo(resolution.launch->program).fileName(), QString("wine"));
        QCOMPARE(resolution.launch->arguments,
                 QStringList{windowsPath ? path : root().filePath(lookedAt)});
    }
}

void tst_ToolLauncher::everyButtonStartsItsProgramOncePerClick()
{
    const QString log = root().filePath("started.log");
    const QByteArray standIn = "#!/bin/sh\necho \"$(basename \"$0\")|$#|$(pwd)\" >> '" + log.toUtf8() + "'\n";
    const QStringList files = {"geurilla/guerilla.exe", "orx/Orexar.exe", "zev/ZEV.exe",
                               "hex/hex editor.exe"};
    for (const QString &file : files)
        writeFile(appFolder + '/' + file, standIn, true);
    main->setPluginText("unchanged");

    for (const char *button : {"cmd3", "Command1", "Command2", "Command3"}) {
        QTest::mouseClick(control<QPushButton>(main, button), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(main, button), Qt::LeftButton);
    }
    auto lines = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };
    QTRY_COMPARE(lines().size(), 8);
    QStringList started = lines();
    started.sort();
    const QString here = QDir::currentPath();
    QCOMPARE(started, (QStringList{"Orexar.exe|0|" + here, "Orexar.exe|0|" + here,
                                   "ZEV.exe|0|" + here, "ZEV.exe|0|" + here,
                                   "guerilla.exe|0|" + here, "guerilla.exe|0|" + here,
                                   "hex editor.exe|0|" + here, "hex editor.exe|0|" + here}));
    QCOMPARE(QByteArray::fromStdString(main->pluginText()), QByteArray("unchanged"));
}

void tst_ToolLauncher::missingProgramIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("calculator") << "cmd2" << "The calculator" << "C:\\WINDOWS\\system32\\calc.exe";
    QTest::newRow("ORX") << "Command1" << "ORX" << "\\orx\\Orexar.exe";
}

void tst_ToolLauncher::missingProgramIsReported()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, path);
    main->setPluginText("unchanged");
    main->setWindowTitle("Tagwright - kept.xml");

    QString message;
    test::whenShown<QMessageBox>([&](QMessageBox *box) {
        message = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(main, qPrintable(button)), Qt::LeftButton);

    QVERIFY2(message.startsWith(name + " could not be started."), qPrintable(message));
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY(main->isVisible());
    QCOMPARE(QByteArray::fromStdString(main->pluginText()), QByteArray("unchanged"));
    QCOMPARE(main->windowTitle(), QString("Tagwright - kept.xml"));
}

QTEST_MAIN(tst_ToolLauncher)
#include "tst_tool_launcher.moc"
