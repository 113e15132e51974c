// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_start_unix.h"
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/main/companion_program.h"
#include "ui/main/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using test::control;
using test::writeFile;

namespace {

// The folder the test was started from, through a link to it (see main).
QString linkFolder() { return qEnvironmentVariable("TAGWRIGHT_TEST_LINK_FOLDER"); }

// A stand-in program that appends its name, its argument count and its
// working directory to log.
QByteArray loggingStandIn(const QString &log)
{
    return "#!/bin/sh\nPATH=/usr/bin:/bin\necho \"$(basename \"$0\")|$#|$(pwd)\" >> '" + log.toUtf8()
        + "'\n";
}

// The start of a Windows program image for the given machine: the DOS
// header pointing at the PE signature and the machine field after it.
QByteArray windowsProgramHeader(quint16 machine)
{
    QByteArray image(64, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[0x3c] = 64; // where the PE header begins
    image += QByteArray("PE\0\0", 4);
    image += char(machine & 0xff);
    image += char(machine >> 8);
    return image + QByteArray(18, '\0');
}

// A .NET program for the i386 machine with the given runtime flags: a PE32
// optional header whose runtime directory points into its section, where
// the runtime header lies. Its shape at the headers' bounds: the optional
// header may end right after the runtime directory (15 directories, not
// the usual 16), and a section may end right where the runtime header
// begins, in the section after it.
struct DotNetShape {
    int directories = 16;
    bool sectionEndingAtTheRuntimeHeader = false;
};

QByteArray dotNetProgram(quint32 runtimeFlags, DotNetShape shape = {})
{
    QByteArray image(0x400, '\0');
    const auto put32 = [&image](int at, quint32 value) { qToLittleEndian(value, image.data() + at); };
    const auto put16 = [&image](int at, quint16 value) { qToLittleEndian(value, image.data() + at); };
    const int optionalSize = 96 + 8 * shape.directories;
    image[0] = 'M';
    image[1] = 'Z';
    put32(0x3c, 64);
    image.replace(64, 4, QByteArray("PE\0\0", 4));
    put16(68, 0x014c); // machine
    put16(70, shape.sectionEndingAtTheRuntimeHeader ? 2 : 1); // sections
    put16(84, quint16(optionalSize)); // size of the optional header
    const int optional = 88;
    put16(optional, 0x010b);                          // PE32
    put32(optional + 92, quint32(shape.directories)); // data directories
    put32(optional + 96 + 14 * 8, 0x2008);            // the runtime header's address
    put32(optional + 96 + 14 * 8 + 4, 72);
    int section = optional + optionalSize;
    const auto putSection = [&](quint32 memorySize, quint32 address, quint32 fileSize, quint32 inFile) {
        put32(section + 8, memorySize);
        put32(section + 12, address);
        put32(section + 16, fileSize);
        put32(section + 20, inFile); // where it lies in the file
        section += 40;
    };
    if (shape.sectionEndingAtTheRuntimeHeader) {
        // 8 bytes at 0x2000, from 0x300 in the file; what would be the
        // runtime header's flags after them there say "native code".
        putSection(8, 0x2000, 8, 0x300);
        put32(0x308, 72);
        putSection(0x1000, 0x2008, 0x200, 0x208);
    } else {
        putSection(0x1000, 0x2000, 0x200, 0x200);
    }
    put32(0x208, 72); // the runtime header
    put32(0x208 + 16, runtimeFlags);
    return image;
}

// A 32-bit program's start whose DOS header points at offset instead.
QByteArray windowsProgramHeaderAt(quint32 offset)
{
    QByteArray image = windowsProgramHeader(0x014c);
    for (int byte = 0; byte < 4; ++byte)
        image[0x3c + byte] = char(offset >> (8 * byte));
    return image;
}

QStringList loggedLines(const QString &log)
{
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

} // namespace

class tst_ToolLauncher : public test::WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void applicationFolderIsWhereTheProgramWasStarted();
    void companionFolders_data();
    void companionFolders();
    void resolution_data();
    void resolution();
    void thirtyTwoBitWindowsProgram_data();
    void thirtyTwoBitWindowsProgram();
    void everyButtonStartsItsProgramOncePerClick();
    void companionsFromTheUsersFolder();
    void desktopCalculatorStandsIn();
    void failureIsReported_data();
    void failureIsReported();

private:
    // Only the stand-ins of a test are on PATH: no Wine, no calculator, unless
    // the test puts one there.
    QString onPath(const QString &name, const QByteArray &content);
    QString clickAndReadMessage(const char *button);

    QString messageCaption; // of the message clickAndReadMessage() read
    QString systemPath;
    std::unique_ptr<QTemporaryDir> scratch; // fresh for every test
    QString root() const { return scratch->path(); }
    QString dataHome() const { return root() + "/data home"; }
    // The folder the test was started from, as a folder of the system: one
    // the user cannot write to, until cleanup().
    void makeLinkFolderASystemFolder();
};

void tst_ToolLauncher::initTestCase()
{
    WindowTest::initTestCase();
    QVERIFY2(!linkFolder().isEmpty(), "started without the link to run through");
    systemPath = qEnvironmentVariable("PATH");
}

void tst_ToolLauncher::init()
{
    scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(root() + "/bin"));
    qputenv("PATH", QFile::encodeName(root() + "/bin"));
    qputenv("WINEPREFIX", QFile::encodeName(root() + "/wine prefix"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    WindowTest::init();
}

void tst_ToolLauncher::cleanup()
{
    WindowTest::cleanup();
    qputenv("PATH", systemPath.toLocal8Bit());
    QFile::setPermissions(linkFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &entry : QDir(linkFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(linkFolder() + '/' + entry).removeRecursively();
}

void tst_ToolLauncher::makeLinkFolderASystemFolder()
{
    QVERIFY(QFile::setPermissions(linkFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                                    | QFile::ExeOther));
}

QString tst_ToolLauncher::onPath(const QString &name, const QByteArray &content)
{
    const QString file = root() + "/bin/" + name;
    writeFile(file, content, true);
    return file;
}

QString tst_ToolLauncher::clickAndReadMessage(const char *button)
{
    QString message;
    const QPointer<QTimer> watch = test::whenShown<QMessageBox>([&](QMessageBox *box) {
        message = box->text();
        messageCaption = box->windowTitle();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(control<QPushButton>(main, button), Qt::LeftButton);
    delete watch.data(); // when no message came
    return message;
}

// The folder of the link the test was started through, not of the file the
// link leads to; also when the link was started by its name, found on PATH,
// from another working folder.
void tst_ToolLauncher::applicationFolderIsWhereTheProgramWasStarted()
{
    qputenv("PATH", systemPath.toLocal8Bit()); // the PATH the test was started with
    QCOMPARE(platform::applicationFolder(), linkFolder());
    QVERIFY(QCoreApplication::applicationDirPath() != linkFolder());
    if (qEnvironmentVariableIsSet("TAGWRIGHT_TEST_BY_NAME"))
        return;
    QProcess byName;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", linkFolder() + ":/usr/bin:/bin");
    environment.insert("TAGWRIGHT_TEST_BY_NAME", "1");
    byName.setProcessEnvironment(environment);
    byName.setWorkingDirectory(root());
    byName.start("/bin/sh", {"-c", "exec tst_tool_launcher applicationFolderIsWhereTheProgramWasStarted"});
    QVERIFY(byName.waitForFinished());
    QVERIFY2(byName.exitCode() == 0, byName.readAllStandardOutput().constData());
}

void tst_ToolLauncher::companionFolders_data()
{
    QTest::addColumn<bool>("writable");     // by its owner, the user running the test
    QTest::addColumn<QString>("holds");      // a folder, or "file NAME"; empty: nothing
    QTest::addColumn<QString>("dataHome");   // XDG_DATA_HOME; "unset", or relative to the root
    QTest::addColumn<QString>("usersFolder"); // looked in after the folder; empty: none, HOME: the default
    QTest::addColumn<bool>("rootToo");       // root, who may write anywhere, gets the same

    QTest::newRow("a folder of the system") << false << "" << "data" << "data/tagwright" << true;
    QTest::newRow("a folder of the system, XDG_DATA_HOME unset")
        << false << "" << "unset" << "HOME/.local/share/tagwright" << true;
    QTest::newRow("read-only, holding a companion's folder in another case")
        << false << "ORX" << "data" << "" << true;
    QTest::newRow("read-only, holding the hex editor's folder") << false << "hex" << "data" << "" << true;
    QTest::newRow("read-only, holding a file by a companion folder's name")
        << false << "file zev" << "data" << "data/tagwright" << true;
    QTest::newRow("read-only, holding another folder") << false << "bin" << "data" << "data/tagwright" << true;
    QTest::newRow("the user's own folder") << true << "" << "data" << "" << false;
}

void tst_ToolLauncher::companionFolders()
{
    QFETCH(bool, writable);
    QFETCH(QString, holds);
    QFETCH(QString, dataHome);
    QFETCH(QString, usersFolder);
    QFETCH(bool, rootToo);

    const QString folder = root() + "/usr/bin";
    if (holds.startsWith("file "))
        writeFile(folder + '/' + holds.mid(5), "", false);
    else
        QVERIFY(QDir().mkpath(folder + '/' + holds));
    QFile::Permissions permissions = QFile::ReadOwner | QFile::ExeOwner;
    if (writable)
        permissions |= QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(folder, permissions));
    if (dataHome == "unset")
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", QFile::encodeName(root() + '/' + dataHome));

    QStringList expected{folder};
    if (!usersFolder.isEmpty() && (rootToo || ::geteuid() != 0))
        expected << QString(usersFolder).replace("HOME", QDir::homePath()).prepend(
            usersFolder.startsWith("HOME") ? "" : root() + '/');
    else if (usersFolder.isEmpty() && !rootToo && ::geteuid() == 0)
        expected << root() + "/" + dataHome + "/tagwright";
    const QStringList found =
        platform::companionFolders(folder, {"geurilla", "orx", "zev", "hex"});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(found, expected);
}

void tst_ToolLauncher::resolution_data()
{
    // Paths relative to the temporary root, or a Windows path as it stands.
    QTest::addColumn<QString>("folder"); // empty: path is absolute
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("wineOnPath");
    QTest::addColumn<QString>("lookedAt");
    QTest::addColumn<QString>("wineLocation"); // empty: none named
    QTest::addColumn<QString>("runs");         // "file", "wine", or empty when it cannot start
    QTest::addColumn<QString>("reason");       // how the reason begins, when it cannot start
    QTest::addColumn<bool>("nothingThere");

    const QString tools = "my tools\\2024"; // a backslash in the folder's own name
    const QString calc = "C:\\WINDOWS\\system32\\calc.exe";
    const QString calcInPrefix = "wine prefix/drive_c/windows/System32/CALC.EXE";
    QTest::newRow("native program, spaces in both names")
        << tools << "/hex/hex editor.exe" << true << tools + "/hex/hex editor.exe" << "" << "file" << ""
        << false;
    QTest::newRow("backslashes of the relative part separate folders")
        << tools << "\\orx\\Orexar.exe" << true << tools + "/orx/Orexar.exe" << "" << "file" << "" << false;
    QTest::newRow("names matched without regard to case")
        << tools << "\\Geurilla\\GUERILLA.exe" << true << tools + "/geurilla/guerilla.EXE" << "" << "file"
        << "" << false;
    QTest::newRow("Windows executable") << tools << "\\zev\\ZEV.exe" << true << tools + "/zev/ZEV.exe" << ""
                                        << "wine" << "" << false;
    QTest::newRow("Windows executable, no Wine") << tools << "\\zev\\ZEV.exe" << false
                                                 << tools + "/zev/ZEV.exe" << "" << ""
                                                 << "This is a Windows program. Wine" << false;
    QTest::newRow("Windows path in the Wine prefix, any case")
        << "" << calc << true << calc << calcInPrefix << "wine" << "" << false;
    QTest::newRow("Windows path, no Wine: said first")
        << "" << calc << false << calc << calcInPrefix << "" << "Wine, which runs" << false;
    QTest::newRow("Windows path, nothing there")
        << "" << "D:\\Games\\none.exe" << true << "D:\\Games\\none.exe"
        << "wine prefix/dosdevices/d:/Games/none.exe" << "" << "There is no file" << true;
    QTest::newRow("missing file") << tools << "/nothing.exe" << true << tools + "/nothing.exe" << "" << ""
                                  << "There is no file" << true;
    QTest::newRow("not a program") << tools << "/readme.txt" << true << tools + "/readme.txt" << "" << ""
                                   << "The file is not a program" << false;
    QTest::newRow("a folder") << tools << "/hex" << true << tools + "/hex" << "" << "" << "This is a folder"
                              << false;
    QTest::newRow("a FIFO") << tools << "/pipe.exe" << true << tools + "/pipe.exe" << "" << ""
                            << "This is a named pipe" << false;
    QTest::newRow("a link to nothing") << tools << "/gone.exe" << true << tools + "/gone.exe" << "" << ""
                                       << "This is a symbolic link" << false;
}

void tst_ToolLauncher::resolution()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QFETCH(bool, wineOnPath);
    QFETCH(QString, lookedAt);
    QFETCH(QString, wineLocation);
    QFETCH(QString, runs);
    QFETCH(QString, reason);
    QFETCH(bool, nothingThere);

    const QString tools = root() + "/my tools\\2024";
    writeFile(tools + "/hex/hex editor.exe", "#!/bin/sh\n", true);
    writeFile(tools + "/orx/Orexar.exe", "#!/bin/sh\n", true);
    writeFile(tools + "/geurilla/guerilla.EXE", "#!/bin/sh\n", true);
    writeFile(tools + "/zev/ZEV.exe", QByteArray("MZ\x90\0", 4), false);
    writeFile(tools + "/readme.txt", "text", false);
    QCOMPARE(mkfifo(QFile::encodeName(tools + "/pipe.exe").constData(), 0600), 0);
    QVERIFY(QFile::link(tools + "/went.exe", tools + "/gone.exe"));
    writeFile(root() + "/wine prefix/drive_c/windows/System32/CALC.EXE", "MZ", false);
    const QString wine = wineOnPath ? onPath("wine", "#!/bin/sh\n") : QString();

    const platform::Resolution resolution =
        platform::resolveLaunch(folder.isEmpty() ? QString() : root() + '/' + folder, path);
    const platform::StartFailure &failure = resolution.failure;
    const auto inRoot = [this](const QString &relative) {
        return relative.isEmpty() || relative.startsWith("C:") || relative.startsWith("D:")
            ? relative
            : root() + '/' + relative;
    };
    QCOMPARE(failure.lookedAt, inRoot(lookedAt));
    QCOMPARE(failure.wineLocation, inRoot(wineLocation));
    if (runs.isEmpty()) {
        QVERIFY(!resolution.launch);
        QVERIFY2(failure.reason.startsWith(reason), qPrintable(failure.reason));
        QCOMPARE(failure.nothingThere, nothingThere);
    } else if (runs == "file") {
        QVERIFY2(resolution.launch, qPrintable(failure.reason));
        QCOMPARE(resolution.launch->program, inRoot(lookedAt));
        QCOMPARE(resolution.launch->arguments, QStringList());
    } else {
        QVERIFY2(resolution.launch, qPrintable(failure.reason));
        QCOMPARE(resolution.launch->program, wine);
        QCOMPARE(resolution.launch->arguments, QStringList{folder.isEmpty() ? path : inRoot(lookedAt)});
    }
}

void tst_ToolLauncher::thirtyTwoBitWindowsProgram_data()
{
    QTest::addColumn<QString>("path");    // below the tools folder, or a Windows path
    QTest::addColumn<QByteArray>("image"); // of the program there
    QTest::addColumn<QString>("prefix");  // "none" (not made yet), "64-bit", or "32-bit too"
    QTest::addColumn<bool>("runs");

    const QByteArray i386 = windowsProgramHeader(0x014c), amd64 = windowsProgramHeader(0x8664);
    const QString calc = "C:\\WINDOWS\\system32\\calc.exe";
    QTest::newRow("32-bit companion, 64-bit Wine") << "\\orx\\Orexar.exe" << i386 << "64-bit" << false;
    QTest::newRow("32-bit Windows path, 64-bit Wine") << calc << i386 << "64-bit" << false;
    QTest::newRow("32-bit companion, Wine with 32-bit Windows") << "\\orx\\Orexar.exe" << i386 << "32-bit too"
                                                                << true;
    QTest::newRow("32-bit companion, prefix not made yet") << "\\orx\\Orexar.exe" << i386 << "none" << true;
    QTest::newRow("64-bit companion, 64-bit Wine") << "\\orx\\Orexar.exe" << amd64 << "64-bit" << true;
    // .NET: built for any processor it runs as a 64-bit program, also where
    // it prefers 32 bits; built for x86 alone, or with native code, it needs them.
    QTest::newRow(".NET for any processor") << "\\orx\\Orexar.exe" << dotNetProgram(0x1) << "64-bit" << true;
    QTest::newRow(".NET preferring 32 bits") << "\\orx\\Orexar.exe" << dotNetProgram(0x20003) << "64-bit"
                                             << true;
    QTest::newRow(".NET for x86 alone") << "\\orx\\Orexar.exe" << dotNetProgram(0x3) << "64-bit" << false;
    QTest::newRow(".NET with native code") << "\\orx\\Orexar.exe" << dotNetProgram(0x0) << "64-bit" << false;
    // The headers read to their last byte, and not past it.
    QTest::newRow(".NET for any processor, optional header ending at the runtime directory")
        << "\\orx\\Orexar.exe" << dotNetProgram(0x1, {.directories = 15}) << "64-bit" << true;
    QTest::newRow(".NET for x86 alone, optional header ending at the runtime directory")
        << "\\orx\\Orexar.exe" << dotNetProgram(0x3, {.directories = 15}) << "64-bit" << false;
    QTest::newRow(".NET for any processor, in the section after one that ends at its header")
        << "\\orx\\Orexar.exe" << dotNetProgram(0x1, {.sectionEndingAtTheRuntimeHeader = true}) << "64-bit"
        << true;
    const QString orx = "\\orx\\Orexar.exe";
    // Files whose headers do not say what they are go to Wine, which says
    // what it makes of them.
    QTest::newRow("DOS header cut short") << orx << i386.left(0x3e) << "64-bit" << true;
    QTest::newRow("PE header cut before its machine") << orx << i386.left(64 + 5) << "64-bit" << true;
    QTest::newRow("PE header past the end") << orx << windowsProgramHeaderAt(0x1000) << "64-bit" << true;
    QTest::newRow("PE header 4 GiB in") << orx << windowsProgramHeaderAt(0xffffffff) << "64-bit" << true;
}

// A 32-bit Windows program is refused, saying why, where Wine's prefix holds
// no 32-bit Windows system: Wine would accept it and then fail in silence.
void tst_ToolLauncher::thirtyTwoBitWindowsProgram()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, image);
    QFETCH(QString, prefix);
    QFETCH(bool, runs);

    const QString tools = root() + "/tools";
    const QString windows = root() + "/wine prefix/drive_c/windows";
    writeFile(tools + "/orx/Orexar.exe", image, false);
    if (prefix == "none")
        QVERIFY(!QFileInfo::exists(windows));
    else
        writeFile(windows + "/system32/calc.exe", image, false);
    if (prefix == "32-bit too")
        writeFile(windows + "/SysWOW64/ntdll.dll", windowsProgramHeader(0x014c), false);
    const QString wine = onPath("wine", "#!/bin/sh\n");

    const bool windowsPath = path.startsWith("C:");
    const platform::Resolution resolution = platform::resolveLaunch(windowsPath ? QString() : tools, path);
    if (runs) {
        QVERIFY2(resolution.launch, qPrintable(resolution.failure.reason));
        QCOMPARE(resolution.launch->program, wine);
    } else {
        QVERIFY(!resolution.launch);
        QVERIFY2(resolution.failure.reason.startsWith("This is a 32-bit Windows program, and Wine here runs "
                                                      "only 64-bit ones: its prefix "
                                                      + root() + "/wine prefix"),
                 qPrintable(resolution.failure.reason));
    }
}

// Each button starts the file at its path below the folder the program was
// started from, found whatever the case of its names, with no arguments, in
// our working directory; each click one more.
void tst_ToolLauncher::everyButtonStartsItsProgramOncePerClick()
{
    const QString log = root() + "/started.log";
    for (const QString file : {"Geurilla/Guerilla.exe", "orx/orexar.EXE", "ZEV/ZEV.exe", "hex/Hex Editor.exe"})
        writeFile(linkFolder() + '/' + file, loggingStandIn(log), true);
    main->setPluginText("unchanged");

    for (const char *button : {"cmd3", "Command1", "Command2", "Command3"}) {
        QTest::mouseClick(control<QPushButton>(main, button), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(main, button), Qt::LeftButton);
    }
    QTRY_COMPARE(loggedLines(log).size(), 8);
    QStringList started = loggedLines(log);
    started.sort();
    const QString here = QDir::currentPath();
    QCOMPARE(started, (QStringList{"Guerilla.exe|0|" + here, "Guerilla.exe|0|" + here,
                                   "Hex Editor.exe|0|" + here, "Hex Editor.exe|0|" + here,
                                   "ZEV.exe|0|" + here, "ZEV.exe|0|" + here,
                                   "orexar.EXE|0|" + here, "orexar.EXE|0|" + here}));
    QCOMPARE(QByteArray::fromStdString(main->pluginText()), QByteArray("unchanged"));
}

// Where the program's folder is a folder of the system, the buttons start
// the companions that the user put in the user's own folder for them.
void tst_ToolLauncher::companionsFromTheUsersFolder()
{
    const QString log = root() + "/started.log";
    for (const QString file : {"geurilla/guerilla.exe", "ORX/Orexar.exe", "zev/ZEV.exe", "hex/hex editor.exe"})
        writeFile(dataHome() + "/tagwright/" + file, loggingStandIn(log), true);
    makeLinkFolderASystemFolder();

    for (const char *button : {"cmd3", "Command1", "Command2", "Command3"})
        QCOMPARE(clickAndReadMessage(button), QString());
    QTRY_COMPARE(loggedLines(log).size(), 4);
    QStringList started = loggedLines(log);
    started.sort();
    const QString here = QDir::currentPath();
    QCOMPARE(started, (QStringList{"Orexar.exe|0|" + here, "ZEV.exe|0|" + here, "guerilla.exe|0|" + here,
                                   "hex editor.exe|0|" + here}));
}

// With no Windows calculator, the first of the desktop's calculators found
// on PATH starts, and nothing is said.
void tst_ToolLauncher::desktopCalculatorStandsIn()
{
    const QString log = root() + "/started.log";
    onPath("xcalc", loggingStandIn(log));
    onPath("mate-calc", loggingStandIn(log));
    onPath("wine", "#!/bin/sh\n");

    QCOMPARE(clickAndReadMessage("cmd2"), QString());
    QTRY_COMPARE(loggedLines(log), QStringList{"mate-calc|0|" + QDir::currentPath()});
}

void tst_ToolLauncher::failureIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setUp");        // what lies at the program's path
    QTest::addColumn<QStringList>("told");      // in this order
    QTest::addColumn<QString>("notTold");

    // PREFIX stands for the test's Wine prefix, FOLDER for the folder it was started from.
    QTest::newRow("calculator, no Wine, no desktop calculator")
        << "cmd2" << "nothing"
        << QStringList{"The calculator could not be started.", "C:\\WINDOWS\\system32\\calc.exe",
                       "(for Wine: PREFIX/drive_c/WINDOWS/system32/calc.exe)", "Wine, which runs",
                       "No program could be started in its place", "gnome-calculator"}
        << "";
    // A desktop calculator stands in only where nothing is at the path.
    QTest::newRow("calculator path holds a folder, desktop calculator on PATH")
        << "cmd2" << "calculator folder"
        << QStringList{"The calculator could not be started.", "C:\\WINDOWS\\system32\\calc.exe",
                       "(for Wine: PREFIX/drive_c/windows/system32/calc.exe)", "This is a folder"}
        << "No program could be started in its place";
    QTest::newRow("ORX missing")
        << "Command1" << "nothing"
        << QStringList{"ORX could not be started.", "FOLDER/orx/Orexar.exe", "There is no file at",
                       "Put the program at "}
        << "for Wine";
    // DATA stands for the user's own folder for the companions.
    QTest::newRow("ORX missing, program in a folder of the system")
        << "Command1" << "system folder"
        << QStringList{"ORX could not be started.", "It was looked for at:\nFOLDER/orx/Orexar.exe\n"
                       "DATA/tagwright/orx/Orexar.exe\n", "There is no file at any of these paths.",
                       "Put the program at DATA/tagwright/orx/Orexar.exe, or start Tagwright through a "
                       "symbolic link to it placed beside the folder orx"}
        << "There is no file at this path";
    QTest::newRow("ORX is a FIFO in the user's folder")
        << "Command1" << "system folder, fifo in the user's"
        << QStringList{"ORX could not be started.", "FOLDER/orx/Orexar.exe\nDATA/tagwright/orx/Orexar.exe",
                       "named pipe (FIFO)"}
        << "Put the program";
    QTest::newRow("ORX is a FIFO")
        << "Command1" << "fifo"
        << QStringList{"ORX could not be started.", "FOLDER/orx/Orexar.exe", "named pipe (FIFO)"}
        << "This is a folder";
}

// A program that cannot be started is named, with where it was looked for and
// why, and the program goes on with nothing changed.
void tst_ToolLauncher::failureIsReported()
{
    QFETCH(QString, button);
    QFETCH(QString, setUp);
    QFETCH(QStringList, told);
    QFETCH(QString, notTold);
    const QString standInLog = root() + "/started.log";
    if (setUp == "fifo") {
        QVERIFY(QDir().mkpath(linkFolder() + "/orx"));
        QCOMPARE(mkfifo(QFile::encodeName(linkFolder() + "/orx/Orexar.exe").constData(), 0600), 0);
    } else if (setUp.startsWith("system folder")) {
        makeLinkFolderASystemFolder();
        if (setUp.endsWith("fifo in the user's")) {
            QVERIFY(QDir().mkpath(dataHome() + "/tagwright/orx"));
            QCOMPARE(mkfifo(QFile::encodeName(dataHome() + "/tagwright/orx/Orexar.exe").constData(), 0600), 0);
        }
    } else if (setUp == "calculator folder") {
        QVERIFY(QDir().mkpath(root() + "/wine prefix/drive_c/windows/system32/calc.exe"));
        onPath("wine", "#!/bin/sh\n");
        onPath("xcalc", loggingStandIn(standInLog));
    }
    main->setPluginText("unchanged");
    main->setWindowTitle("Tagwright - kept.xml");

    const QString message = clickAndReadMessage(qPrintable(button));
    QCOMPARE(messageCaption, QString("Tagwright")); // not the main window's title
    qsizetype at = 0;
    for (QString part : told) {
        part.replace("PREFIX", root() + "/wine prefix").replace("FOLDER", linkFolder()).replace("DATA", dataHome());
        const qsizetype found = message.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QString("no \"%1\" in order in:\n%2").arg(part, message)));
        at = found + part.size();
    }
    if (!notTold.isEmpty())
        QVERIFY2(!message.contains(notTold), qPrintable(message));
    QVERIFY(main->isVisible());
    QCOMPARE(QByteArray::fromStdString(main->pluginText()), QByteArray("unchanged"));
    QCOMPARE(main->windowTitle(), QString("Tagwright - kept.xml"));
    QCOMPARE(loggedLines(standInLog), QStringList());
}

// The program finds its companions beside the path it was started by. The
// test runs itself again through a symbolic link in a folder of its own,
// as a user places a link to the program beside the companion programs,
// with spaces and a backslash in the folder's name.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("TAGWRIGHT_TEST_LINK_FOLDER")) {
        QCoreApplication app(argc, argv);
        QTemporaryDir root;
        const QString folder = root.filePath("app folder\\with spaces");
        const QString link = folder + "/tst_tool_launcher";
        if (!QDir().mkpath(folder) || !QFile::link(QCoreApplication::applicationFilePath(), link))
            qFatal("cannot link the test into %s", qPrintable(folder));
        qputenv("TAGWRIGHT_TEST_LINK_FOLDER", QFile::encodeName(folder));
        return QProcess::execute(link, app.arguments().mid(1));
    }
    QApplication app(argc, argv);
    tst_ToolLauncher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tool_launcher.moc"
