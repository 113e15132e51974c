// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansi_text.h"
#include "ansi_text_file.h"
#include "application_setup.h"
#include "frm_main.h"
#include "test_support.h"
#include "window_rule.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using test::bytes;
using test::control;
using test::writeFile;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Chooses a file: opens its folder in the dialog, as a click in the folder
// list does, types the file's name and presses Open or Save. The dialog lists
// a folder in the background and may rewrite the name box when the listing
// arrives, so the name is typed once the box holds still, and typed again if
// the listing changed it. (Typing a whole path races that listing under the
// offscreen platform; the end-to-end test types paths on a real X server.)
void chooseInDialog(QFileDialog *dialog, const QString &path)
{
    const QFileInfo file(path);
    auto *model = dialog->findChild<QFileSystemModel *>();
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog->setDirectory(file.absolutePath());
    (void)QTest::qWaitFor([&] { return loaded.count() > 0; }, 250);

    auto *name = control<QLineEdit>(dialog, "fileNameEdit");
    auto *buttons = control<QDialogButtonBox>(dialog, "buttonBox");
    QAbstractButton *confirm = buttons->button(QDialogButtonBox::Open);
    if (!confirm)
        confirm = buttons->button(QDialogButtonBox::Save);
    for (int tries = 0; tries < 20 && dialog->isVisible(); ++tries) {
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, file.fileName());
        QTest::qWait(tries * 10);
        if (name->text() == file.fileName())
            QTest::mouseClick(confirm, Qt::LeftButton);
    }
    if (dialog->isVisible()) {
        qWarning("the dialog did not take %s", qPrintable(path));
        dialog->reject();
    }
}

void cancelDialog(QFileDialog *dialog)
{
    QTest::mouseClick(control<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
}

// Whether file permissions fail to stop this user writing.
bool permissionsDoNotBind()
{
#ifdef Q_OS_WIN
    return false; // a read-only file is read-only for every user
#else
    return geteuid() == 0;
#endif
}

// A small tmpfs of our own, for a full disk or a read-only folder that even
// root cannot write to. Needs root; says why when it cannot be made.
class ScratchMount {
public:
    explicit ScratchMount(const QString &options)
    {
        if (!permissionsDoNotBind()) {
            reason = "mounting a tmpfs needs root";
            return;
        }
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "none", dir.path()}) != 0)
            reason = "mount -t tmpfs failed (no permission to mount here)";
    }
    ~ScratchMount()
    {
        if (reason.isEmpty())
            QProcess::execute("umount", {dir.path()});
    }
    bool remountReadOnly()
    {
        return QProcess::execute("mount", {"-o", "remount,ro", dir.path()}) == 0;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString reason;

private:
    QTemporaryDir dir;
};

} // namespace

class tst_PluginFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::setUpApplication(); } // as the program starts
    void init();
    void cleanup() { test::closeAllWindows(); }

    void ansiConversion_data();
    void ansiConversion();
    void writeFailuresBelowTheDialog();

    void roundTrip_data();
    void roundTrip();
    void titleFollowsTheFile();
    void nameWithoutExtensionAndReplacingAFile();
    void cancelAndMissingFileChangeNothing();
    void failedSaveLeavesTheFileWhole_data();
    void failedSaveLeavesTheFileWhole();
    void dialogOpensAtTheLastConfirmedFile();
    void dialogListsByPatternWithoutCase_data();
    void dialogListsByPatternWithoutCase();

private:
    void saveAs(const QString &path, bool confirmReplace = false);
    void load(const QString &path);
    QByteArray text() const { return bytes(main->pluginText()); }

    frmMain *main = nullptr;
    QTemporaryDir folder;
};

void tst_PluginFiles::init()
{
    main = ui::showWindow<frmMain>();
    QVERIFY(QTest::qWaitForWindowExposed(main));
}

void tst_PluginFiles::saveAs(const QString &path, bool confirmReplace)
{
    test::whenShown<QFileDialog>([path, confirmReplace](QFileDialog *dialog) {
        if (confirmReplace)
            test::whenShown<QMessageBox>([](QMessageBox *box) {
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            });
        chooseInDialog(dialog, path);
    });
    test::chooseMenuItem(main, "mnu", "mnuSave");
}

void tst_PluginFiles::load(const QString &path)
{
    test::whenShown<QFileDialog>([path](QFileDialog *dialog) { chooseInDialog(dialog, path); });
    test::chooseMenuItem(main, "mnu", "mnuLoad");
}

void tst_PluginFiles::ansiConversion_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("ansi");

    QTest::newRow("ASCII, NUL and line ends") << QByteArray("a\0\r\n\n\r", 6) << QByteArray("a\0\r\n\n\r", 6);
    QTest::newRow("cafe, en dash, euro") << QByteArray("caf\xc3\xa9 \xe2\x80\x93 \xe2\x82\xac")
                                         << QByteArray("caf\xe9 \x96 \x80");
    QTest::newRow("unassigned bytes as C1 controls")
        << QByteArray("\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d") << QByteArray("\x81\x8d\x8f\x90\x9d");
    QTest::newRow("characters the code page lacks") << QByteArray("\xe6\x97\xa5 \xf0\x9f\x98\x80 \xc2\x80")
                                                    << QByteArray("? ? ?");
    QTest::newRow("invalid UTF-8, never read past") << QByteArray("a\xff\xc3") << QByteArray("a??");
    // ASCII is taken eight bytes at a time: one byte that is not ASCII, at
    // each place in the second eight, after a whole ASCII word.
    for (int at = 0; at < 8; ++at) {
        const QByteArray before = "<name>" + QByteArray(2 + at, 'x');
        const QByteArray after = QByteArray(7 - at, 'y') + "</name>";
        QTest::addRow("e-acute at byte %d of a word", at)
            << before + "\xc3\xa9" + after << before + "\xe9" + after;
    }
}

void tst_PluginFiles::ansiConversion()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, ansi);
    QCOMPARE(bytes(platform::utf8ToAnsi(utf8.toStdString())), ansi);
    if (!ansi.contains('?'))
        QCOMPARE(bytes(platform::ansiToUtf8(ansi.toStdString())), utf8);
}

void tst_PluginFiles::writeFailuresBelowTheDialog()
{
    // Cases the dialog cannot produce: it opens a folder rather than choosing it.
    QVERIFY(platform::writeAnsiTextFile(folder.path(), "text").has_value());
    QVERIFY(platform::writeAnsiTextFile(folder.filePath("no/such/folder/p.xml"), "text").has_value());
    QCOMPARE(platform::readAnsiTextFile(folder.path()), std::nullopt);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void tst_PluginFiles::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text"); // what the text area holds, as UTF-8; null: not checked

    QByteArray every(256, 0);
    for (int i = 0; i < 256; ++i)
        every[i] = char(i);
    QTest::newRow("all 256 byte values") << every << QByteArray();
    QTest::newRow("cafe, en dash, euro") << QByteArray("caf\xe9 \x96 \x80")
                                         << QByteArray("caf\xc3\xa9 \xe2\x80\x93 \xe2\x82\xac");
    QTest::newRow("CR LF, lone LF, lone CR") << QByteArray("a\r\nb\nc\rd\r\n") << QByteArray("a\r\nb\nc\rd\r\n");
    QTest::newRow("NUL bytes") << QByteArray("<a>\0</a>\0", 9) << QByteArray("<a>\0</a>\0", 9);
    QTest::newRow("empty") << QByteArray() << QByteArray("");
    QTest::newRow("example plugin") << test::examplePlugin() << test::examplePlugin();
    QByteArray large;
    while (large.size() < 10 << 20)
        large += "<name>" + QByteArray(90, 'x') + "\xe9</name>\r\n";
    QTest::newRow("10 MB") << large << QByteArray();
}

// Load from a file, then Save As to another: the bytes come back unchanged.
void tst_PluginFiles::roundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);

    const QString original = folder.filePath(QTest::currentDataTag() + QString(".xml"));
    const QString copy = folder.filePath(QTest::currentDataTag() + QString(" copy.xml"));
    writeFile(original, file);
    main->setPluginText("to be replaced");

    load(original);
    if (!text.isNull())
        QCOMPARE(this->text(), text);
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(original).fileName());
    saveAs(copy);
    QCOMPARE(fileBytes(copy), file);
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(copy).fileName());
}

void tst_PluginFiles::titleFollowsTheFile()
{
    const QString path = folder.filePath("fog.xml");
    main->setPluginText("x");
    saveAs(path);
    QCOMPARE(main->windowTitle(), QString("Tagwright - fog.xml"));
    QTest::mouseClick(control<QPushButton>(main, "cmdSUbmit"), Qt::LeftButton);
    QCOMPARE(main->windowTitle(), QString("Tagwright - fog.xml"));
    QTest::mouseClick(control<QPushButton>(main, "cmdNew"), Qt::LeftButton);
    QCOMPARE(main->windowTitle(), QString("Tagwright - Untitled"));
    load(path);
    QCOMPARE(text(), QByteArray("x"));
    QCOMPARE(main->windowTitle(), QString("Tagwright - fog.xml"));
}

void tst_PluginFiles::nameWithoutExtensionAndReplacingAFile()
{
#ifdef Q_OS_WIN
    // Windows drops trailing spaces from file names, and fog.xml is there.
    const QString name = "Fog file";
#else
    const QString name = "Fog ";
#endif
    const QString path = folder.filePath(name);
    main->setPluginText("first");
    saveAs(path);
    QCOMPARE(fileBytes(path), QByteArray("first"));
    QVERIFY(!QFile::exists(path + ".xml"));

    main->setPluginText("second");
    saveAs(path, true);
    QCOMPARE(fileBytes(path), QByteArray("second"));
    QCOMPARE(main->windowTitle(), "Tagwright - " + name);
}

void tst_PluginFiles::cancelAndMissingFileChangeNothing()
{
    main->setPluginText("keep");
    main->setWindowTitle("Tagwright - kept.xml");
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    test::whenShown<QFileDialog>(&cancelDialog);
    test::chooseMenuItem(main, "mnu", "mnuSave");
    test::whenShown<QFileDialog>(&cancelDialog);
    test::chooseMenuItem(main, "mnu", "mnuLoad");
    load(folder.filePath("missing.xml"));

    QCOMPARE(text(), QByteArray("keep"));
    QCOMPARE(main->windowTitle(), QString("Tagwright - kept.xml"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    // And the next command works.
    saveAs(folder.filePath("after.xml"));
    QCOMPARE(fileBytes(folder.filePath("after.xml")), QByteArray("keep"));
}

void tst_PluginFiles::failedSaveLeavesTheFileWhole_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("read-only file") << "read-only file";
#ifndef Q_OS_WIN
    // Windows has neither: folder permissions are access lists, and there is
    // no small disk to mount.
    QTest::newRow("folder that cannot be written") << "read-only folder";
    QTest::newRow("disk full") << "disk full";
#endif
}

void tst_PluginFiles::failedSaveLeavesTheFileWhole()
{
    QFETCH(QString, failure);
    const QByteArray old = "<plugin>the earlier plugin</plugin>";

    // As root, permissions do not stop a write, so a read-only or full tmpfs
    // stands in; otherwise plain permissions do.
    const bool root = permissionsDoNotBind();
    ScratchMount mount(failure == "disk full" ? "size=64k" : "size=1m");
    QTemporaryDir plainFolder;
    const bool useMount = root || failure == "disk full";
    if (useMount && !mount.reason.isEmpty())
        QSKIP(qPrintable(mount.reason));
    const auto path = [&](const QString &name) {
        return useMount ? mount.path(name) : plainFolder.filePath(name);
    };
    const QString target = path("plugin.xml");
    writeFile(target, old);
    const QString folderPath = QFileInfo(target).absolutePath();
    if (failure != "disk full") {
        if (useMount)
            QVERIFY(mount.remountReadOnly());
        else if (failure == "read-only file")
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        else
            QVERIFY(QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::ExeOwner));
    }

    main->setPluginText(std::string(200 * 1024, 'n')); // more than the full disk holds
    main->setWindowTitle("Tagwright - plugin.xml");
    QString message;
    test::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            if (box->text().contains("already exists")) { // the dialog's replace question
                test::whenShown<QMessageBox>([&](QMessageBox *error) {
                    message = error->text();
                    error->accept();
                });
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                return;
            }
            message = box->text();
            box->accept();
        });
        chooseInDialog(dialog, target);
    });
    test::chooseMenuItem(main, "mnu", "mnuSave");

    QVERIFY2(message.contains("not saved") && message.contains(QDir::toNativeSeparators(target)),
             qPrintable(message));
    QCOMPARE(fileBytes(target), old);
    QCOMPARE(QDir(folderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"plugin.xml"});
    QCOMPARE(main->windowTitle(), QString("Tagwright - plugin.xml"));
    QCOMPARE(text().size(), 200 * 1024);

    QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString elsewhere = folder.filePath(QString("after ") + QTest::currentDataTag());
    saveAs(elsewhere);
    QCOMPARE(fileBytes(elsewhere).size(), 200 * 1024);
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(elsewhere).fileName());
}

// Either dialog opens at the file last confirmed in either, not where a
// cancelled one was left, and no window of a closed dialog stays behind.
void tst_PluginFiles::dialogOpensAtTheLastConfirmedFile()
{
    const QString path = folder.filePath("last confirmed.xml");
    main->setPluginText("x");
    saveAs(path);
    QTRY_VERIFY(main->findChildren<QFileDialog *>().isEmpty());

    QTemporaryDir elsewhere;
    QStringList openedAt;
    auto lookAndLeave = [&](QFileDialog *dialog) {
        openedAt << dialog->directory().absolutePath() + " | "
                        + control<QLineEdit>(dialog, "fileNameEdit")->text();
        dialog->setDirectory(elsewhere.path());
        cancelDialog(dialog);
    };
    test::whenShown<QFileDialog>(lookAndLeave);
    test::chooseMenuItem(main, "mnu", "mnuLoad");
    test::whenShown<QFileDialog>(lookAndLeave);
    test::chooseMenuItem(main, "mnu", "mnuSave");

    const QString expected = QFileInfo(folder.path()).absoluteFilePath() + " | last confirmed.xml";
    QCOMPARE(openedAt, (QStringList{expected, expected}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || window == main, qPrintable(window->metaObject()->className()));
    QVERIFY(main->findChildren<QFileDialog *>().isEmpty());
}

void tst_PluginFiles::dialogListsByPatternWithoutCase_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::newRow("Load") << "mnuLoad";
    QTest::newRow("Save As") << "mnuSave";
}

void tst_PluginFiles::dialogListsByPatternWithoutCase()
{
    QFETCH(QString, menuItem);
    QTemporaryDir listed;
    for (const char *name : {"a.xml", "b.XML", "cxml", "d.txt"})
        writeFile(listed.filePath(name), "x");

    QStringList names;
    QString filterShown;
    test::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory(listed.path());
        auto *view = control<QListView>(dialog, "listView");
        (void)QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 3; });
        QTest::qWait(50); // let a wrongly listed fourth file arrive too
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        filterShown = control<QComboBox>(dialog, "fileTypeCombo")->currentText();
        cancelDialog(dialog);
    });
    test::chooseMenuItem(main, "mnu", qPrintable(menuItem));

    names.sort();
    QCOMPARE(names, (QStringList{"a.xml", "b.XML", "cxml"}));
    QCOMPARE(filterShown, QString("XML Files (*.xml)"));
}

QTEST_MAIN(tst_PluginFiles)
#include "tst_plugin_files.moc"
