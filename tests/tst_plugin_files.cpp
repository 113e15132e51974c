// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text.h"
#include "platform/ansi_text_file.h"
#include "tests/test_support.h"
#include "tests/window_test.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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
// Typed, the name typed in place of the file's own.
void chooseInDialog(QFileDialog *dialog, const QString &path, QString typed = {})
{
    const QFileInfo file(path);
    if (typed.isEmpty())
        typed = file.fileName();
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
        QTest::keyClicks(name, typed);
        QTest::qWait(tries * 10);
        if (name->text() == typed)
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

// What stands at path: a file's bytes, or what kind of thing it is.
QByteArray describe(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return "<missing>";
    return info.isFile() ? fileBytes(path) : QByteArray("<not a file>");
}

// A folder below top that a slash and a name of nameBytes make a path of
// pathBytes: folders of 200 bytes, then one that makes the length exact.
[[maybe_unused]] QString folderForPath(const QString &top, int nameBytes, int pathBytes)
{
    QString place = top;
    while (QFile::encodeName(place).size() + 1 + 200 + 1 + nameBytes <= pathBytes)
        place += '/' + QString(200, 'f');
    const int last = pathBytes - int(QFile::encodeName(place).size()) - 2 - nameBytes;
    if (last > 0)
        place += '/' + QString(last, 'g');
    return place;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Answers the message boxes shown while it lives, as the user would: the
// file dialog's question whether to replace a file with Yes, the program's
// own messages with OK, keeping the questions' texts and the messages'
// captions and texts.
class MessageBoxes {
public:
    MessageBoxes()
    {
        poll.callOnTimeout([this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                questions << box->text();
                QTest::mouseClick(yes, Qt::LeftButton);
                return;
            }
            captions << box->windowTitle();
            texts << box->text();
            if (auto *label = box->findChild<QLabel *>("qt_msgbox_label")) {
                fonts << label->font();
                // Every line of the text within the label, and the label
                // within the box.
                whole << (label->heightForWidth(label->width()) <= label->height()
                          && label->minimumSizeHint().width() <= label->width()
                          && box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())));
            }
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        poll.start(10);
    }
    QStringList questions;
    QStringList captions;
    QStringList texts;
    QList<QFont> fonts; // of the texts
    QList<bool> whole; // each text shown whole

private:
    QTimer poll;
};

// A small tmpfs of our own, for a full disk, a folder that takes no new file
// or a read-only folder, which even root cannot get past. Needs root; says
// why when it cannot be made.
//
// Or an ext4 image of our own, loop-mounted: a file system that has ACLs and
// extended attributes, whatever the kernel's tmpfs has.
class ScratchMount {
public:
    enum Kind { tmpfs, ext4 };
    explicit ScratchMount([[maybe_unused]] Kind kind = tmpfs, [[maybe_unused]] const QString &tmpfsSize = "256k")
    {
#ifdef Q_OS_UNIX
        if (geteuid() != 0) {
            reason = "mounting a file system needs root";
            return;
        }
        const QString image = QDir(imageDir.path()).filePath("ext4.img");
        if (kind == ext4
            && (QProcess::execute("mkfs.ext4", {"-q", "-F", "-O", "^has_journal", image, "4M"}) != 0
                || QProcess::execute("mount", {"-o", "loop", image, dir.path()}) != 0))
            reason = "mkfs.ext4 or mount -o loop failed";
        else if (kind == tmpfs
                 && QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + tmpfsSize + ",nr_inodes=64", "none",
                                                     dir.path()})
                     != 0)
            reason = "mount -t tmpfs failed (no permission to mount here)";
        else if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            reason = "cannot make a file on the tmpfs";
#else
        reason = "a tmpfs of our own needs a Unix system";
#endif
    }
    ~ScratchMount()
    {
        filler.close();
        if (reason.isEmpty())
            QProcess::execute("umount", {dir.path()});
    }
    bool remountReadOnly()
    {
        filler.close(); // a file open for writing keeps the mount writable
        return QProcess::execute("mount", {"-o", "remount,ro", dir.path()}) == 0;
    }
    // Takes the free space: no byte can be added to any file.
    void fill()
    {
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
    }
    // Takes the free inodes: no new file can be made.
    void useEveryInode()
    {
        for (int i = 0; QFile(dir.filePath(QString("inode %1").arg(i))).open(QIODevice::WriteOnly); ++i) {
        }
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString reason;

private:
    QTemporaryDir imageDir;
    QTemporaryDir dir;
    QFile filler{dir.filePath("filler")};
};

} // namespace

class tst_PluginFiles : public test::WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();

    void writeFailuresBelowTheDialog();

    void roundTrip_data();
    void roundTrip();
    void titleFollowsTheFile();
    void nameWithoutExtensionAndReplacingAFile();
    void cancelAndMissingFileChangeNothing();
    void loadIsAnnounced_data();
    void loadIsAnnounced();
    void failedSaveLeavesTheFileWhole_data();
    void failedSaveLeavesTheFileWhole();
    void dialogOpensAtTheLastConfirmedFile_data();
    void dialogOpensAtTheLastConfirmedFile();
    void saveKeepsWhatTheFileIs_data();
    void saveKeepsWhatTheFileIs();
    void saveThroughALinkToNoFile_data();
    void saveThroughALinkToNoFile();
    void longNamesAndPaths_data();
    void longNamesAndPaths();
    void failureNamesTheCause_data();
    void failureNamesTheCause();
    void inPlaceWriteSurvivesAKill_data();
    void inPlaceWriteSurvivesAKill();
    void syncedBeforeEachName_data();
    void syncedBeforeEachName();
    void unstoredCharactersAreNamed_data();
    void unstoredCharactersAreNamed();
    void loadTakesOnlyFilesItCanHold_data();
    void loadTakesOnlyFilesItCanHold();
    void loadCostsNoMoreThanTheLargestFile_data();
    void loadCostsNoMoreThanTheLargestFile();
    void dialogListsByPatternWithoutCase_data();
    void dialogListsByPatternWithoutCase();
    void loadTellsWhatASaveWouldChange_data();
    void loadTellsWhatASaveWouldChange();
    void failedConversionChangesNothing_data();
    void failedConversionChangesNothing();
    void replacingOnWindowsKeepsWhatTheFileIs_data();
    void replacingOnWindowsKeepsWhatTheFileIs();
    void typedNamesAreTakenAsTyped_data();
    void typedNamesAreTakenAsTyped();
    void namesTooLongAreTold_data();
    void namesTooLongAreTold();
    void namesNotInUtf8AreTold_data();
    void namesNotInUtf8AreTold();
    void listingReadsNoFile();

private:
    // Typed: the name typed in the path's folder, in place of its own.
    QStringList saveAs(const QString &path, QList<QFont> *fonts = nullptr, const QString &typed = {});
    QStringList load(const QString &path, const QString &typed = {});
    QByteArray text() const { return bytes(main->pluginText()); }

    QTemporaryDir folder;
    QStringList captions; // of the messages of the last saveAs() or load()
    QStringList questions; // asked by the last saveAs()
    // Where a save keeps the old content of a file it overwrites in place,
    // when the file's folder takes no new file: the test's, not the user's.
    QTemporaryDir cacheHome;
};

void tst_PluginFiles::initTestCase()
{
    WindowTest::initTestCase();
    // Under Wine the code page comes from the locale that a run names; a run
    // that names its code page checks that it got it.
    if (const QByteArray codePage = qgetenv("TAGWRIGHT_TEST_CODE_PAGE"); !codePage.isEmpty())
        QCOMPARE(platform::ansiCodePage(), codePage.toUInt());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
}

// Chooses the file in the Save dialog, replacing it if it exists; gives the
// texts of the messages that the program showed, and their fonts.
QStringList tst_PluginFiles::saveAs(const QString &path, QList<QFont> *fonts, const QString &typed)
{
    MessageBoxes boxes;
    test::whenShown<QFileDialog>([path, typed](QFileDialog *dialog) { chooseInDialog(dialog, path, typed); });
    test::chooseMenuItem(main, "mnu", "mnuSave");
    captions = boxes.captions;
    questions = boxes.questions;
    if (fonts)
        *fonts = boxes.fonts;
    return boxes.texts;
}

QStringList tst_PluginFiles::load(const QString &path, const QString &typed)
{
    MessageBoxes boxes;
    test::whenShown<QFileDialog>([path, typed](QFileDialog *dialog) { chooseInDialog(dialog, path, typed); });
    test::chooseMenuItem(main, "mnu", "mnuLoad");
    captions = boxes.captions;
    return boxes.texts;
}

void tst_PluginFiles::writeFailuresBelowTheDialog()
{
    // Cases the dialog cannot produce: it opens a folder rather than choosing it.
    QVERIFY(platform::writeAnsiTextFile(folder.path(), "text").failure.has_value());
    QVERIFY(platform::writeAnsiTextFile(folder.filePath("no/such/folder/p.xml"), "text").failure.has_value());
    QVERIFY(!platform::readAnsiTextFile(folder.path()));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void tst_PluginFiles::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text"); // what the text area holds, as UTF-8; null: not checked

    switch (platform::ansiCodePage()) {
    case 1252: {
        QByteArray every(256, 0);
        for (int i = 0; i < 256; ++i)
            every[i] = char(i);
        QTest::newRow("all 256 byte values") << every << QByteArray();
        QTest::newRow("cafe, en dash, euro") << QByteArray("caf\xe9 \x96 \x80")
                                             << QByteArray("caf\xc3\xa9 \xe2\x80\x93 \xe2\x82\xac");
        QByteArray large;
        while (large.size() < 10 << 20)
            large += "<name>" + QByteArray(90, 'x') + "\xe9</name>\r\n";
        QTest::newRow("10 MB") << large << QByteArray();
        break;
    }
    case 932:
        QTest::newRow("Japanese names") << QByteArray("<name>\x93\xfa\x96\x7b\xb1\x83\x5c</name>\r\n")
                                        << QByteArray("<name>\xe6\x97\xa5\xe6\x9c\xac\xef\xbd\xb1\xe3\x82\xbd</name>\r\n");
        QTest::newRow("single bytes outside JIS") << QByteArray("\x80\xa0\xfd\xfe\xff") << QByteArray();
        break;
    case 65001:
        QTest::newRow("every character") << QByteArray("caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80\r\n")
                                         << QByteArray("caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80\r\n");
        break;
    }
    QTest::newRow("CR LF, lone LF, lone CR") << QByteArray("a\r\nb\nc\rd\r\n") << QByteArray("a\r\nb\nc\rd\r\n");
    QTest::newRow("NUL bytes") << QByteArray("<a>\0</a>\0", 9) << QByteArray("<a>\0</a>\0", 9);
    QTest::newRow("empty") << QByteArray() << QByteArray("");
    QTest::newRow("example plugin") << test::examplePlugin() << test::examplePlugin();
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

    QCOMPARE(load(original), QStringList());
    if (!text.isNull())
        QCOMPARE(this->text(), text);
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(original).fileName());
    QCOMPARE(saveAs(copy), QStringList());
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
    QCOMPARE(questions, QStringList());
    QCOMPARE(fileBytes(path), QByteArray("first"));
    QVERIFY(!QFile::exists(path + ".xml"));

    main->setPluginText("second");
    saveAs(path);
    QCOMPARE(questions, QStringList{name + " already exists.\nDo you want to replace it?"});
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

void tst_PluginFiles::loadIsAnnounced_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: nothing at the name
    QTest::addColumn<QString>("heard");

    QTest::newRow("one line") << "fog.xml" << QByteArray("<plugin>") << "Loaded fog.xml, 1 line";
    QTest::newRow("each kind of line end")
        << "ends.xml" << QByteArray("a\r\nb\nc\rd") << "Loaded ends.xml, 4 lines";
    QTest::newRow("a line end last") << "last.xml" << QByteArray("a\r\n") << "Loaded last.xml, 2 lines";
    QTest::newRow("empty") << "empty.xml" << QByteArray("") << "Loaded empty.xml, 0 lines";
    QTest::newRow("example plugin") << "Fog .xml" << test::examplePlugin() << "Loaded Fog .xml, 50 lines";
    QTest::newRow("missing") << "missing.xml" << QByteArray() << "Nothing was loaded";
    QTest::newRow("a folder") << "folder.xml" << QByteArray() << "Nothing was loaded";
}

// Load tells a screen reader what it did, in the main window, also when the
// title stays as it was: a file loaded again, or a Load that failed, which
// shows nothing.
void tst_PluginFiles::loadIsAnnounced()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, heard);

    const QString path = folder.filePath(name);
    if (!content.isNull())
        writeFile(path, content);
    else if (name == "folder.xml")
        QVERIFY(QDir(folder.path()).mkpath(name));
    main->setWindowTitle("Tagwright - " + name);

    QCOMPARE(load(path), QStringList());
    QCOMPARE(main->windowTitle(), "Tagwright - " + name);
    QTRY_COMPARE(test::notification(main), heard);
}

void tst_PluginFiles::failedSaveLeavesTheFileWhole_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("size"); // of the text to save
    QTest::addColumn<QString>("why"); // part of what the user is told

    // Around the 16 KiB that a buffered write would hold back until too late.
    for (const int size : {3, 16 * 1024 - 1, 16 * 1024, 16 * 1024 + 1, 1000 * 1000})
        QTest::addRow("disk full, %d bytes", size) << "disk full" << size << "No space left";
    QTest::newRow("read-only file") << "read-only file" << 200 << "The file is read-only.";
    QTest::newRow("read-only mount") << "read-only mount" << 200 << "Read-only file system";
    QTest::newRow("folder takes no new file, disk full, written in place")
        << "no new file, disk full" << 200 * 1024 << "No space left";
    QTest::newRow("a pipe") << "pipe" << 200 << "not a file";
    QTest::newRow("folder takes no new file, nor the cache folder: not written in place")
        << "no new file, no cache" << 200 << "no copy of its old content can be kept";
}

void tst_PluginFiles::failedSaveLeavesTheFileWhole()
{
    QFETCH(QString, failure);
    QFETCH(int, size);
    QFETCH(QString, why);
    const QByteArray old = "<plugin>the earlier plugin</plugin>";

    std::optional<ScratchMount> mount;
    QTemporaryDir plain;
    if (failure != "read-only file" && failure != "pipe") {
        mount.emplace();
        if (!mount->reason.isEmpty())
            QSKIP(qPrintable(mount->reason));
    }
    const QString folderPath = mount ? mount->path("plugins") : plain.path();
    const QString target = folderPath + "/plugin.xml";
    if (failure == "pipe") {
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0644), 0);
#else
        QSKIP("no named pipes in the file system here");
#endif
    } else {
        writeFile(target, old);
    }
    if (failure == "disk full") {
        mount->fill();
    } else if (failure == "no new file, disk full") {
        mount->useEveryInode();
        mount->fill();
    } else if (failure == "no new file, no cache") {
        mount->useEveryInode();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(mount->path("cache")));
    } else if (failure == "read-only mount") {
        QVERIFY(mount->remountReadOnly());
    } else if (failure == "read-only file") {
        // Read-only for root too, who may write any file that the mode forbids.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const QByteArray before = describe(target);
    const QStringList beside = entries(folderPath);

    main->setPluginText(std::string(std::size_t(size), 'n'));
    main->setWindowTitle("Tagwright - plugin.xml");
    const QStringList messages = saveAs(target);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));

    QCOMPARE(messages.size(), 1);
    QCOMPARE(captions, QStringList{"Tagwright"}); // not the window's title
    QVERIFY2(messages[0].contains("not saved") && messages[0].contains(QDir::toNativeSeparators(target))
                 && messages[0].contains(why),
             qPrintable(messages[0]));
    QCOMPARE(describe(target), before);
    QCOMPARE(entries(folderPath), beside);
    QCOMPARE(main->windowTitle(), QString("Tagwright - plugin.xml"));
    QCOMPARE(text().size(), size);

    const QString elsewhere = folder.filePath(QString("after ") + QTest::currentDataTag());
    QCOMPARE(saveAs(elsewhere), QStringList());
    QCOMPARE(fileBytes(elsewhere).size(), size);
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(elsewhere).fileName());
}

void tst_PluginFiles::dialogOpensAtTheLastConfirmedFile_data()
{
    QTest::addColumn<bool>("saved"); // a file confirmed first
    QTest::newRow("after a Save As") << true;
    QTest::newRow("before any file is confirmed") << false;
}

// Either dialog opens at the file last confirmed in either (before any, in
// the folder the first one opened in), not where a cancelled one was left,
// and no window of a closed dialog stays behind.
void tst_PluginFiles::dialogOpensAtTheLastConfirmedFile()
{
    QFETCH(bool, saved);
    const QString path = folder.filePath("last confirmed.xml");
    if (saved) {
        main->setPluginText("x");
        saveAs(path);
    }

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

    QCOMPARE(openedAt.size(), 2);
    const QString expected = saved ? QFileInfo(folder.path()).absoluteFilePath() + " | last confirmed.xml"
                                   : openedAt[0];
    QVERIFY2(!expected.startsWith(QFileInfo(elsewhere.path()).absoluteFilePath()), qPrintable(expected));
    QCOMPARE(openedAt, (QStringList{expected, expected}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || window == main, qPrintable(window->metaObject()->className()));
}

void tst_PluginFiles::saveKeepsWhatTheFileIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("mode 0640") << "mode 0640";
    QTest::newRow("a second hard link") << "hard link";
    QTest::newRow("chosen through a symbolic link") << "symbolic link";
    QTest::newRow("owned by another user") << "other owner";
    QTest::newRow("folder takes no new file") << "no new file";
    QTest::newRow("in a set-group-ID folder of another group") << "setgid folder";
    QTest::newRow("an ACL that gives a user more than the group") << "ACL";
    QTest::newRow("extended attributes") << "xattr";
    QTest::newRow("none of the folder's default ACL") << "default ACL";
    QTest::newRow("an ACL, in a folder that takes no new file") << "ACL, no new file";
}

// A save changes the file's content and nothing else about it.
void tst_PluginFiles::saveKeepsWhatTheFileIs()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    const bool root = geteuid() == 0;
    const bool acl = kind.contains("ACL") || kind == "xattr";
    std::optional<ScratchMount> mount;
    QTemporaryDir plain;
    // Root may write any folder: a tmpfs with no inode left. ACLs and
    // extended attributes: an ext4 image, which has both.
    if (root && (acl || kind.contains("no new file"))) {
        mount.emplace(acl ? ScratchMount::ext4 : ScratchMount::tmpfs);
        if (!mount->reason.isEmpty())
            QSKIP(qPrintable(mount->reason));
    }
    if ((kind == "other owner" || kind == "setgid folder") && !root)
        QSKIP("giving a file or a folder to another user or group needs root");
    const QString folderPath = mount ? mount->path("plugins") : plain.path();
    const QString target = folderPath + "/plugin.xml";
    const QString other = folderPath + "/other.xml";
    QDir().mkpath(folderPath);
    const QByteArray folderName = QFile::encodeName(folderPath);
    if (kind == "setgid folder") {
        QCOMPARE(chown(folderName.constData(), 0, 65534), 0);
        QCOMPARE(chmod(folderName.constData(), 02775), 0);
    }
    writeFile(target, "<plugin>old</plugin>");
    const QByteArray path = QFile::encodeName(target);
    const auto acls = [&] { // the file's ACL entries, as numbers
        QProcess getfacl;
        getfacl.start("getfacl", {"--omit-header", "--numeric", target});
        return getfacl.waitForFinished() && getfacl.exitCode() == 0 ? getfacl.readAllStandardOutput()
                                                                     : QByteArray("<getfacl failed>");
    };
    const auto setfacl = [](const QStringList &arguments) {
        QCOMPARE(QProcess::execute("setfacl", arguments), 0);
    };
    QString chosen = target;
    if (kind == "mode 0640")
        QCOMPARE(chmod(path.constData(), 0640), 0);
    else if (kind == "hard link")
        QCOMPARE(link(path.constData(), QFile::encodeName(other).constData()), 0);
    else if (kind == "symbolic link")
        QVERIFY(QFile::link(target, chosen = other));
    else if (kind == "other owner" || kind == "setgid folder")
        QCOMPARE(chown(path.constData(), kind == "other owner" ? 65534 : 0, kind == "other owner" ? 65534 : 0), 0);
    else if (kind.startsWith("ACL"))
        setfacl({"--set", "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---", target});
    else if (kind == "default ACL")
        setfacl({"-d", "-m", "u:65534:rwx", folderPath});
    else if (kind == "xattr") {
        QCOMPARE(setxattr(path.constData(), "user.origin", "origin", 6, 0), 0);
        QCOMPARE(setxattr(path.constData(), "user.empty", "", 0, 0), 0);
    }
    if (kind.contains("no new file")) {
        if (mount)
            mount->useEveryInode();
        else
            QVERIFY(QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::ExeOwner));
    }
    if (QTest::currentTestFailed())
        return;
    const QByteArray aclsBefore = acls();
    QByteArray attributes(1024, '\0');
    attributes.resize(qMax<ssize_t>(0, listxattr(path.constData(), attributes.data(), attributes.size())));
    struct stat before {};
    QCOMPARE(stat(path.constData(), &before), 0);
    const QStringList beside = entries(folderPath);

    main->setPluginText("<plugin>new</plugin>");
    QCOMPARE(saveAs(chosen), QStringList());
    QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(fileBytes(target), QByteArray("<plugin>new</plugin>"));
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(chosen).fileName());
    struct stat after {};
    QCOMPARE(stat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(entries(folderPath), beside);
    QCOMPARE(acls(), aclsBefore);
    QByteArray attributesAfter(1024, '\0');
    attributesAfter.resize(qMax<ssize_t>(0, listxattr(path.constData(), attributesAfter.data(), attributesAfter.size())));
    QCOMPARE(attributesAfter, attributes);
    if (kind == "xattr") {
        char value[16] = {};
        QCOMPARE(getxattr(path.constData(), "user.origin", value, sizeof value), ssize_t(6));
        QCOMPARE(QByteArray(value), QByteArray("origin"));
        QCOMPARE(getxattr(path.constData(), "user.empty", value, sizeof value), ssize_t(0));
    }
    if (kind == "hard link" || kind == "symbolic link")
        QCOMPARE(fileBytes(other), QByteArray("<plugin>new</plugin>"));
    if (kind == "symbolic link")
        QVERIFY(QFileInfo(other).isSymLink());
#else
    QSKIP("modes, owners and hard links are those of a Unix system");
#endif
}

void tst_PluginFiles::saveThroughALinkToNoFile_data()
{
    QTest::addColumn<QStringList>("links"); // chosen first, each pointing to the next; "-" for the folder
    QTest::addColumn<QString>("made");      // the file the save makes; empty: refused

    QTest::newRow("relative, in the same folder") << QStringList{"chosen.xml", "plugin.xml"} << "plugin.xml";
    QTest::newRow("absolute, into another folder") << QStringList{"chosen.xml", "-/sub/plugin.xml"}
                                                   << "sub/plugin.xml";
    QTest::newRow("a link to a link") << QStringList{"chosen.xml", "sub/../middle.xml", "plugin.xml"}
                                      << "plugin.xml";
    QTest::newRow("into a folder that does not exist") << QStringList{"chosen.xml", "missing/plugin.xml"}
                                                       << QString();
}

// A link that names no file yet is saved through: the file it names is made,
// and the link stays.
void tst_PluginFiles::saveThroughALinkToNoFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QStringList, links);
    QFETCH(QString, made);
    QTemporaryDir place;
    QVERIFY(QDir(place.path()).mkdir("sub"));
    for (qsizetype i = 0; i + 1 < links.size(); ++i) {
        QString to = links[i + 1];
        to.replace("-/", place.path() + "/");
        QVERIFY(QFile::link(to, place.filePath(links[i])));
    }
    const QStringList before = entries(place.path()) + entries(place.filePath("sub"));

    main->setPluginText("<plugin>through</plugin>");
    const QStringList messages = saveAs(place.filePath(links[0]));
    if (made.isEmpty()) {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("No such file or directory"), qPrintable(messages[0]));
        QCOMPARE(entries(place.path()) + entries(place.filePath("sub")), before);
        return;
    }
    QCOMPARE(messages, QStringList());
    QCOMPARE(fileBytes(place.filePath(made)), QByteArray("<plugin>through</plugin>"));
    QVERIFY(!QFileInfo(place.filePath(made)).isSymLink());
    QVERIFY(QFileInfo(place.filePath(links[0])).isSymLink());
    QCOMPARE(main->windowTitle(), "Tagwright - " + links[0]);
    // Made as any new file is, with the mode that the umask leaves.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(place.filePath(made)).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, 0666 & ~mask);
#else
    QSKIP("symbolic links to no file are a Unix system's");
#endif
}

void tst_PluginFiles::longNamesAndPaths_data()
{
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("pathLength"); // 0: in the test's folder
    QTest::addColumn<bool>("linked");    // a second hard link: written in place

    QTest::newRow("a name of 255 bytes") << 255 << 0 << false;
    QTest::newRow("a name of 249 bytes") << 249 << 0 << false;
    QTest::newRow("a name of 255 bytes, written in place") << 255 << 0 << true;
    QTest::newRow("a path of 4,090 bytes") << 20 << 4090 << false;
    QTest::newRow("a path of 4,095 bytes, written in place") << 20 << 4095 << true;
}

// A file whose name or path is as long as the system allows is saved over
// like any other: what the save makes beside it fits the same limits.
void tst_PluginFiles::longNamesAndPaths()
{
#ifdef Q_OS_UNIX
    QFETCH(int, nameLength);
    QFETCH(int, pathLength);
    QFETCH(bool, linked);

    QString folderPath = QFileInfo(folder.path()).absoluteFilePath() + "/" + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(folderPath));
    const QString top = folderPath;
    if (pathLength > 0) {
        folderPath = folderForPath(folderPath, nameLength, pathLength);
        QVERIFY(QDir().mkpath(folderPath));
    }
    const QString path = folderPath + "/" + QString(nameLength - 4, 'n') + ".xml";
    if (pathLength > 0)
        QCOMPARE(QFile::encodeName(path).size(), pathLength);
    writeFile(path, "<plugin>old</plugin>");
    if (linked)
        QCOMPARE(link(QFile::encodeName(path).constData(), QFile::encodeName(top + "/link").constData()), 0);
    const QStringList beside = entries(folderPath);

    main->setPluginText("<plugin>new</plugin>");
    if (pathLength == 0) {
        QCOMPARE(saveAs(path), QStringList());
        QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(path).fileName());
    } else { // more than the dialog's line takes
        const platform::AnsiTextWrite written = platform::writeAnsiTextFile(path, main->pluginText());
        QCOMPARE(written.failure.value_or("saved"), QString("saved"));
    }
    QCOMPARE(fileBytes(path), QByteArray("<plugin>new</plugin>"));
    QCOMPARE(entries(folderPath), beside);
#else
    QSKIP("the limits of a Unix system's names and paths");
#endif
}

void tst_PluginFiles::failureNamesTheCause_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");

    QTest::newRow("another user's file, mode 0644") << "other's file" << "Permission denied";
    QTest::newRow("a new file in another user's folder") << "other's folder" << "Permission denied";
    QTest::newRow("a name of 256 bytes") << "long name" << "File name too long";
    QTest::newRow("a folder that is not there") << "no folder" << "No such file or directory";
}

// Below the dialog: the message says what the system said.
void tst_PluginFiles::failureNamesTheCause()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    const bool asOtherUser = kind.startsWith("other's");
    if (asOtherUser && geteuid() != 0)
        QSKIP("a file of another user needs root to make");
    QTemporaryDir theirs;
    QVERIFY(QFile::setPermissions(theirs.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                     | QFile::ExeOther));
    QString path = theirs.filePath("plugin.xml");
    if (kind == "other's file") {
        writeFile(path, "theirs");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                | QFile::ReadOther));
    } else if (kind == "long name") {
        path = theirs.filePath(QString(252, 'n') + ".xml");
    } else if (kind == "no folder") {
        path = theirs.filePath("gone/plugin.xml");
    }

    // As the user nobody, who may read what root made, and not write it;
    // root is kept as the saved user, to come back to.
    if (asOtherUser)
        QCOMPARE(setresuid(65534, 65534, 0), 0);
    const platform::AnsiTextWrite written = platform::writeAnsiTextFile(path, "mine");
    if (asOtherUser)
        QCOMPARE(setresuid(0, 0, 0), 0);

    QVERIFY(written.failure);
    QVERIFY2(written.failure->contains(cause), qPrintable(*written.failure));
    QCOMPARE(describe(path), kind == "other's file" ? QByteArray("theirs") : QByteArray("<missing>"));
#else
    QSKIP("Unix owners and permissions");
#endif
}

void tst_PluginFiles::inPlaceWriteSurvivesAKill_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a second hard link: the copy beside the file") << "hard link";
    QTest::newRow("a folder that takes no new file: the copy in the cache folder") << "no new file";
}

// A save killed while it overwrites a file in place leaves the old bytes or
// the new ones whole, in the file or in the copy of the old ones, which a
// save that ends removes.
void tst_PluginFiles::inPlaceWriteSurvivesAKill()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    std::optional<ScratchMount> mount;
    QTemporaryDir plain;
    if (kind == "no new file") {
        if (geteuid() != 0)
            QSKIP("a folder that root cannot add to needs a tmpfs of our own, which needs root");
        mount.emplace(ScratchMount::tmpfs, "64m");
        if (!mount->reason.isEmpty())
            QSKIP(qPrintable(mount->reason));
    }
    const QString folderPath = mount ? mount->path("plugins") : plain.path();
    QDir().mkpath(folderPath);
    const QString target = folderPath + "/plugin.xml";
    const QByteArray oldText(8 << 20, 'o');
    const qsizetype newSize = (9 << 20) + 1;
    writeFile(target, oldText);
    if (kind == "hard link")
        QCOMPARE(link(QFile::encodeName(target).constData(), QFile::encodeName(folderPath + "/link").constData()), 0);
    else
        mount->useEveryInode();
    const QStringList beside = entries(folderPath);
    QTemporaryDir cacheHome;
    const QString cache = cacheHome.filePath("tagwright/backups");
    const auto copies = [&] {
        QStringList found;
        for (const QString &in : {folderPath, cache})
            for (const QString &name : QDir(in).entryList({"*.tagwright-backup*"}, QDir::Files | QDir::Hidden))
                found << in + "/" + name;
        return found;
    };

    QProcess save;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CACHE_HOME", cacheHome.path());
    save.setProcessEnvironment(environment);
    save.setProgram(QCoreApplication::applicationDirPath() + "/save_file");
    save.setArguments({target, QString::number(newSize), "n"});
    // A save that ends: the new bytes, and no copy left.
    save.start();
    QVERIFY(save.waitForFinished());
    QCOMPARE(save.readAllStandardError(), QByteArray());
    QCOMPARE(save.exitCode(), 0);
    QCOMPARE(fileBytes(target), QByteArray(newSize, 'n'));
    QCOMPARE(entries(folderPath), beside);
    QCOMPARE(copies(), QStringList());

    // Killed as the write in place begins, and at times spread over the
    // little it takes: the file's first byte tells when it begins.
    const int kills = 10;
    for (int kill = 0; kill < kills; ++kill) {
        writeFile(target, oldText);
        const int watch = open(QFile::encodeName(target).constData(), O_RDONLY);
        QVERIFY(watch >= 0);
        save.start();
        QVERIFY(save.waitForStarted());
        char first = 'o';
        while (first == 'o' && save.state() == QProcess::Running)
            if (pread(watch, &first, 1, 0) != 1)
                first = 'o';
        close(watch);
        std::this_thread::sleep_for(std::chrono::microseconds(500 * kill));
        save.kill();
        QVERIFY(save.waitForFinished());
        const QByteArray content = fileBytes(target);
        const QStringList kept = copies();
        const bool intact = content == oldText || content == QByteArray(newSize, 'n');
        QVERIFY2(intact || (kept.size() == 1 && fileBytes(kept[0]) == oldText),
                 qPrintable(QString("kill %1: %2 bytes in the file, copies: %3")
                                .arg(kill).arg(content.size()).arg(kept.join(", "))));
        for (const QString &copy : kept)
            QVERIFY(QFile::remove(copy));
    }
#else
    QSKIP("kill -9 and hard links are a Unix system's");
#endif
}

void tst_PluginFiles::unstoredCharactersAreNamed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("notTold");

    switch (platform::ansiCodePage()) {
    case 932:
        QTest::newRow("one, beside characters 932 has")
            << QByteArray("caf\xc3\xa9 \xe6\x97\xa5\xef\xbd\xb1") << QByteArray("caf? \x93\xfa\xb1")
            << QStringList{"1 of its characters is", "\u00e9 (U+00E9)"} << "U+65E5";
        QTest::newRow("no look-alike, and beyond U+FFFF")
            << QByteArray("\xc2\xbd \xf0\x9f\x98\x80 \xe6\x97\xa5") << QByteArray("? ? \x93\xfa")
            // An emoji is drawn where a font of the system has it.
            << QStringList{"2 of its characters are", QString::fromUtf8("\xc2\xbd (U+00BD), "), "U+1F600"}
            << "U+65E5";
        return;
    case 65001:
        QTest::newRow("a byte that is not UTF-8, beside every other character")
            << QByteArray("\xff caf\xc3\xa9 \xf0\x9f\x98\x80") << QByteArray("? caf\xc3\xa9 \xf0\x9f\x98\x80")
            << QStringList{"1 of its characters is", "U+FFFD"} << "U+1F600";
        return;
    }
    QTest::newRow("one") << QByteArray("caf\xc4\x81 \xc3\xa9") << QByteArray("caf? \xe9")
                         << QStringList{"1 of its characters is", "\u0101 (U+0101)"} << "\u00e9";
#ifdef Q_OS_WIN
    // Which of them the system draws depends on its fonts.
    const QStringList cjkAndEmoji{"U+65E5", "U+1F600", "U+200B"};
#else
    // The setup installs fonts for both.
    const QStringList cjkAndEmoji{QString::fromUtf8("\xe6\x97\xa5 (U+65E5), \xf0\x9f\x98\x80 (U+1F600), U+200B")};
#endif
    QTest::newRow("three kinds, one twice, one invisible")
        << QByteArray("\xe6\x97\xa5 \xf0\x9f\x98\x80 \xe6\x97\xa5 \xe2\x80\x8b.") << QByteArray("? ? ? ?.")
        << QStringList{"4 of its characters are"} + cjkAndEmoji << "...";
    // Zanabazar Square, a script of old Mongolian books, is in no font of
    // the setup (nor of Wine or Windows).
    QTest::newRow("one that no font draws") << QByteArray("\xf0\x91\xa8\x80") << QByteArray("?")
                                            << QStringList{"1 of its characters is", ":\n\nU+11A00"}
                                            << QString::fromUcs4(U"\U00011A00");
    QByteArray ten, tenMarks;
    for (char16_t c = 0x100; c < 0x10a; ++c)
        ten += QString(QChar(c)).toUtf8() + ' ', tenMarks += "? ";
    QTest::newRow("ten kinds: the first eight are named")
        << ten << tenMarks << QStringList{"10 of its characters are", "(U+0107), ..."} << "U+0108";
}

// A character that the code page lacks is saved as "?", as the design's
// code page has it, and the user is told which ones, once the file is saved.
void tst_PluginFiles::unstoredCharactersAreNamed()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, told);
    QFETCH(QString, notTold);

    const QString path = folder.filePath("unstored.xml");
    main->setPluginText(text.toStdString());
    QList<QFont> fonts;
    const QStringList messages = saveAs(path, &fonts);

    QCOMPARE(fileBytes(path), file);
    QCOMPARE(main->windowTitle(), QString("Tagwright - unstored.xml"));
    QCOMPARE(this->text(), text);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(captions, QStringList{"Tagwright"});
    for (const QString &part : told)
        QVERIFY2(messages[0].contains(part), qPrintable(messages[0] + "\nlacks: " + part));
    QVERIFY2(messages[0].contains("saved to " + QDir::toNativeSeparators(path)), qPrintable(messages[0]));
    QVERIFY2(!messages[0].contains(notTold), qPrintable(messages[0]));
    // The message shows no empty box: a font draws every character in it.
    QCOMPARE(fonts.size(), 1);
    QTextLayout layout(QString(messages[0]).replace('\n', ' '), fonts[0]);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns())
        QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(run.rawFont().familyName() + ": " + messages[0]));
}

void tst_PluginFiles::loadTakesOnlyFilesItCanHold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size"); // of the file that kind "sized" makes
    QTest::newRow("a pipe with no writer") << "pipe" << qint64(0);
    QTest::newRow("a device without end") << "/dev/zero" << qint64(0);
    QTest::newRow("larger than 1 GiB") << "sized" << platform::largestAnsiTextFile + 1;
    QTest::newRow("exactly 1 GiB: taken") << "sized" << platform::largestAnsiTextFile;
    QTest::newRow("a /proc file of size 0 that goes on for 256 GiB") << "/proc/self/pagemap" << qint64(0);
}

namespace {

// Ends the test program, saying why, should it come to hold more memory
// than a Load of the largest file needs: a Load that reads without bound
// fails here rather than taking all the memory there is.
class MemoryGuard {
public:
    explicit MemoryGuard(qint64 limit)
        : watch([this, limit] {
              while (!done) {
                  QFile statm("/proc/self/statm");
                  qint64 pages = 0, resident = 0;
                  if (statm.open(QIODevice::ReadOnly)
                      && std::sscanf(statm.readAll().constData(), "%lld %lld", &pages, &resident) == 2
                      && resident * 4096 > limit) {
                      std::fprintf(stderr, "FAIL: the program holds %lld MiB while loading\n", resident / 256);
                      std::_Exit(1);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~MemoryGuard()
    {
        done = true;
        watch.join();
    }

private:
    std::atomic<bool> done{false};
    std::thread watch;
};

} // namespace

// Load ends silently, the text and title as they were, and at once: the
// window is never left waiting for a pipe or filling memory from a device.
// A file of the largest size is taken.
void tst_PluginFiles::loadTakesOnlyFilesItCanHold()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QString path = folder.filePath(kind == "pipe" ? "pipe.xml" : "large.xml");
    std::thread unblock;
    if (kind == "pipe") {
#ifdef Q_OS_UNIX
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        // Should Load wait for a writer, one comes after a while and writes
        // nothing, so that the test fails rather than hangs.
        unblock = std::thread([fifo = QFile::encodeName(path)] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const int fd = open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        });
#else
        QSKIP("no named pipes in the file system here");
#endif
    } else if (kind == "sized") {
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(size)); // sparse: takes no disk space
    } else if (kind.startsWith("/proc/")) {
#ifndef Q_OS_LINUX
        QSKIP("no /proc file system here");
#endif
        // Chosen through a link of the test's folder, so that the dialog does
        // not list /proc, where its guess at a file's type reads the file and
        // can wait for ever (/proc/kmsg).
        QVERIFY(QFile::link(kind, path = folder.filePath("pagemap.xml")));
    } else {
        path = kind;
        if (!QFileInfo::exists(path))
            QSKIP("no such device here");
    }
    if (size == platform::largestAnsiTextFile) {
        // Read alone: the text area would lay out the file's one line of 1 GiB.
        const std::optional<platform::AnsiTextRead> read = platform::readAnsiTextFile(path);
        QVERIFY(read);
        QCOMPARE(qint64(read->text.size()), size);
        return;
    }
    main->setPluginText("keep");
    main->setWindowTitle("Tagwright - kept.xml");

    {
        const MemoryGuard guard(4 * platform::largestAnsiTextFile);
        load(path);
    }
    if (unblock.joinable())
        unblock.join();

    QCOMPARE(text(), QByteArray("keep"));
    QCOMPARE(main->windowTitle(), QString("Tagwright - kept.xml"));
}

void tst_PluginFiles::loadCostsNoMoreThanTheLargestFile_data()
{
    QTest::addColumn<QString>("path"); // "sparse": a sparse file of the largest size
    QTest::addColumn<bool>("taken");

    QTest::newRow("the largest file, of the size it claims") << "sparse" << true;
    QTest::newRow("a /proc file of size 0 that goes on for 256 GiB") << "/proc/self/pagemap" << false;
}

// What a Load reads and holds, measured in a process of its own: no more
// than one byte past the largest file, and about that much memory, whatever
// size the file claims.
void tst_PluginFiles::loadCostsNoMoreThanTheLargestFile()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, path);
    QFETCH(bool, taken);
    if (path == "sparse") {
        QFile sparse(path = folder.filePath("largest.xml"));
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(platform::largestAnsiTextFile));
    }
    QProcess load;
    load.start(QCoreApplication::applicationDirPath() + "/load_file", {path});
    QVERIFY(load.waitForFinished(120000));
    const QByteArray said = load.readAllStandardOutput();
    QVERIFY2(load.exitStatus() == QProcess::NormalExit && load.exitCode() == 0, said.constData());

    const QList<QByteArray> words = said.trimmed().split(' ');
    QCOMPARE(words.size(), 3);
    QCOMPARE(words[0], QByteArray(taken ? "taken" : "refused"));
    QVERIFY2(words[1].toLongLong() <= platform::largestAnsiTextFile + 1, said.constData());
    // The largest file, and no more than a quarter of it for the program
    // and what it reads into: a Load that grew one string as it read would
    // hold up to twice the largest file.
    const qint64 peak = words[2].toLongLong();
    QVERIFY2(peak > 0 && peak <= platform::largestAnsiTextFile + platform::largestAnsiTextFile / 4,
             qPrintable(QString("peak %1 MiB").arg(peak >> 20)));
#else
    QSKIP("measured by the Linux system's counts of a process, in /proc");
#endif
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

void tst_PluginFiles::loadTellsWhatASaveWouldChange_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("offset"); // from which a save writes other bytes; -1: none

    const QByteArray ascii(100000, '<'); // past the first piece of conversion
    switch (platform::ansiCodePage()) {
    case 1252: {
        QByteArray every(256, 0);
        for (int i = 0; i < 256; ++i)
            every[i] = char(i);
        QTest::newRow("all 256 byte values") << every << -1;
        break;
    }
    case 932:
        QTest::newRow("Japanese") << QByteArray("\x93\xfa\x96\x7b\x83\x5c\r\n") << -1;
        QTest::newRow("a lead byte at the end") << QByteArray("<a>\x81") << 3;
        QTest::newRow("a lead byte before a line end") << QByteArray("<a>\x81\r\n</a>") << 3;
        QTest::newRow("a lead byte before a lone LF") << QByteArray("ab\x81\ncd") << 2;
        QTest::newRow("a character with two codes, written with the other") << QByteArray("x\xed\x40") << 1;
        QTest::newRow("after the first piece") << ascii + "\xed\x40" << ascii.size();
        break;
    case 65001:
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xf0\x9f\x98\x80") << -1;
        QTest::newRow("a byte that is not UTF-8") << QByteArray("ab\xff") << 2;
        QTest::newRow("a sequence cut at the end") << QByteArray("ab\xe6\x97") << 2;
        QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << 0;
        QTest::newRow("after the first piece") << ascii + "\xff" << ascii.size();
        break;
    }
}

// A file whose bytes the code page would not give back is loaded, and the
// user told where a save would change it; the file stays as it is.
void tst_PluginFiles::loadTellsWhatASaveWouldChange()
{
    QFETCH(QByteArray, file);
    QFETCH(int, offset);
    const QString path = folder.filePath("odd bytes.xml");
    const QString copy = folder.filePath("odd bytes copy.xml");
    writeFile(path, file);

    const QStringList messages = load(path);
    QCOMPARE(main->windowTitle(), QString("Tagwright - odd bytes.xml"));
    QCOMPARE(fileBytes(path), file);
    saveAs(copy);
    const QByteArray saved = fileBytes(copy);
    if (offset < 0) {
        QCOMPARE(messages, QStringList());
        QCOMPARE(saved, file);
        return;
    }
    QCOMPARE(messages.size(), 1);
    const QString where = QString("offset %1 (0x%2)").arg(offset).arg(QString::number(offset, 16).toUpper());
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(path)) && messages[0].contains(where)
                 && messages[0].contains(QString::number(platform::ansiCodePage())),
             qPrintable(messages[0]));
    // What the message says: the same bytes up to there, others from there.
    QCOMPARE(saved.left(offset), file.left(offset));
    QVERIFY(saved.mid(offset, 1) != file.mid(offset, 1));
    // No line end is taken into a character, nor changed.
    const auto lineEnds = [](QByteArray bytes) {
        return bytes.removeIf([](char c) { return c != '\r' && c != '\n'; });
    };
    QCOMPARE(lineEnds(saved), lineEnds(file));
}

#ifdef Q_OS_WIN
namespace {

// Puts a stand-in for one of the system's functions while it lives, to make
// it fail as it may on a real system, or to record its calls: the entry of this program's import
// table through which its own code (the platform layer is linked into it)
// calls the function points to the stand-in instead.
class SystemFunctionStandIn {
public:
    SystemFunctionStandIn(const char *name, void *standIn)
    {
        auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
        const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
            base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto *library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
             library->Name && !address; ++library) {
            auto *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + library->OriginalFirstThunk);
            auto *addresses = reinterpret_cast<IMAGE_THUNK_DATA *>(base + library->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++addresses) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
                if (qstrcmp(reinterpret_cast<const char *>(byName->Name), name) == 0) {
                    address = &addresses->u1.Function;
                    break;
                }
            }
        }
        if (address)
            original = exchange(reinterpret_cast<ULONG_PTR>(standIn));
    }
    ~SystemFunctionStandIn()
    {
        if (address)
            exchange(original);
    }
    bool found() const { return address != nullptr; }

private:
    ULONG_PTR exchange(ULONG_PTR to)
    {
        DWORD protection = 0;
        VirtualProtect(address, sizeof *address, PAGE_READWRITE, &protection);
        const ULONG_PTR before = *address;
        *address = to;
        VirtualProtect(address, sizeof *address, protection, &protection);
        return before;
    }
    ULONG_PTR *address = nullptr;
    ULONG_PTR original = 0;
};

// The conversions failing, as on a system short of memory.
int WINAPI failingWideCharToMultiByte(UINT, DWORD, LPCWCH, int, LPSTR, int, LPCCH, LPBOOL)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

int WINAPI failingMultiByteToWideChar(UINT, DWORD, LPCCH, int, LPWSTR, int)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

// The system's replace failing before it changed anything.
BOOL WINAPI failingReplaceFileW(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID)
{
    SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
    return FALSE;
}

// The calls of the functions below, in order; each then does what the
// system's own does.
QStringList systemCalls;

template <class Function>
Function systemFunction(const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

BOOL WINAPI recordingFlushFileBuffers(HANDLE file)
{
    systemCalls << "FlushFileBuffers";
    return systemFunction<BOOL(WINAPI *)(HANDLE)>("FlushFileBuffers")(file);
}

BOOL WINAPI recordingReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                                  LPVOID reserved)
{
    systemCalls << "ReplaceFileW";
    return systemFunction<BOOL(WINAPI *)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID)>("ReplaceFileW")(
        replaced, replacement, backup, flags, exclude, reserved);
}

// The system's replace stopping halfway, as it documents it may: the old
// file under the backup name, the new one still under its own.
BOOL WINAPI halfwayReplaceFileW(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID)
{
    MoveFileExW(replaced, backup, MOVEFILE_REPLACE_EXISTING);
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return FALSE;
}

} // namespace
#endif

void tst_PluginFiles::syncedBeforeEachName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    // Of 255 bytes: what the save names beside it is cut before a character.
    const QString twoByte = "a" + QString(125, QChar(0xE9)) + ".xml";
    QTest::newRow("replaced by a new file") << "plain" << "plugin.xml";
    QTest::newRow("a second hard link: written in place, a copy beside it") << "hard link" << "plugin.xml";
    QTest::newRow("a long name of two-byte characters, replaced") << "plain" << twoByte;
    QTest::newRow("a long name of two-byte characters, written in place") << "hard link" << twoByte;
}

// No name is made, moved or removed while a file that the save wrote is not
// yet on the disk: the new file before it is renamed in, the copy of the old
// bytes before it is linked, the file written in place before the copy goes.
// Every name it makes is whole UTF-8 within the system's limit.
void tst_PluginFiles::syncedBeforeEachName()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
#ifdef Q_OS_WIN
    if (name.size() > 20)
        QSKIP("names of 255 bytes are a Unix system's limit");
    QTemporaryDir plain;
    const QString target = plain.filePath(name);
    writeFile(target, "<plugin>old</plugin>");
    if (kind == "hard link")
        QVERIFY(CreateHardLinkW(QDir::toNativeSeparators(plain.filePath("link")).toStdWString().c_str(),
                                QDir::toNativeSeparators(target).toStdWString().c_str(), nullptr));
    systemCalls.clear();
    {
        SystemFunctionStandIn flush("FlushFileBuffers", reinterpret_cast<void *>(&recordingFlushFileBuffers));
        SystemFunctionStandIn replace("ReplaceFileW", reinterpret_cast<void *>(&recordingReplaceFileW));
        QVERIFY(replace.found()); // a program that never syncs imports no FlushFileBuffers
        QCOMPARE(platform::writeAnsiTextFile(target, "nnnnn").failure.value_or("saved"), QString("saved"));
    }
    QCOMPARE(fileBytes(target), QByteArray("nnnnn"));
    // The new file on the disk before it replaces the old one.
    const QStringList expected = kind == "plain" ? QStringList{"FlushFileBuffers", "ReplaceFileW"}
                                                 : QStringList{"FlushFileBuffers"};
    QCOMPARE(systemCalls, expected);
#else
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        QSKIP("strace is not installed");
    QTemporaryDir plain;
    const QString target = plain.filePath(name);
    writeFile(target, "<plugin>old</plugin>");
    if (kind == "hard link")
        QCOMPARE(link(QFile::encodeName(target).constData(), QFile::encodeName(plain.filePath("link")).constData()), 0);
    const QString trace = plain.filePath("trace");
    QProcess save;
    // LeakSanitizer, in a sanitizer build, cannot run under a tracer.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    save.setProcessEnvironment(environment);
    // -x: a string that is not ASCII is written as \xNN escapes.
    save.start(strace, {"-f", "-y", "-x", "-qq", "-o", trace, "-e",
                        "trace=openat,write,pwrite64,ftruncate,fsync,fdatasync,rename,renameat,renameat2,link,"
                        "linkat,unlink,unlinkat",
                        QCoreApplication::applicationDirPath() + "/save_file", target, "5", "n"});
    QVERIFY(save.waitForFinished());
    QCOMPARE(save.exitCode(), 0);
    QCOMPARE(fileBytes(target), QByteArray("nnnnn"));

    // A call on a descriptor of the folder's files: its name, the descriptor
    // and what it returned.
    const QRegularExpression call(R"(^(?:\d+ +)?(\w+)\((\d+)<([^>]*)>.*= (\d+))");
    const QRegularExpression quotedString(R"re("((?:[^"\\]|\\.)*)")re");
    const auto unescaped = [](const QString &escaped) {
        QByteArray bytes;
        for (qsizetype at = 0; at < escaped.size(); ++at) {
            if (escaped[at] == '\\' && escaped.mid(at + 1, 1) == "x") {
                bytes += char(escaped.mid(at + 2, 2).toInt(nullptr, 16));
                at += 3;
            } else {
                at += escaped[at] == '\\';
                bytes += escaped[at].toLatin1();
            }
        }
        return bytes;
    };
    QSet<QString> unsynced;
    QStringList named;
    for (const QString &line : QString::fromLocal8Bit(fileBytes(trace)).split('\n')) {
        const QRegularExpressionMatch match = call.match(line);
        if (!match.hasMatch() || !match.captured(3).startsWith(plain.path()))
            continue;
        const QString function = match.captured(1);
        if (function == "openat") {
            unsynced.remove(match.captured(4));
        } else if (function == "write" || function == "pwrite64" || function == "ftruncate") {
            unsynced.insert(match.captured(2));
        } else if (function == "fsync" || function == "fdatasync") {
            unsynced.remove(match.captured(2));
        } else if (function.contains("link") || function.contains("rename")) {
            QVERIFY2(unsynced.isEmpty(), qPrintable("not synced before: " + line));
            named << function;
            for (const QRegularExpressionMatch &quoted : quotedString.globalMatch(line)) {
                const QByteArray made = unescaped(quoted.captured(1)).split('/').last();
                QVERIFY2(made.size() <= 255 && QUtf8StringView(made).isValidUtf8(), qPrintable(line));
            }
        }
    }
    // The last name changed: the new file's, renamed in, or the copy's, removed.
    QVERIFY2(!named.isEmpty() && named.last().startsWith(kind == "plain" ? "rename" : "unlink"),
             qPrintable(named.join(", ")));
#endif
}

void tst_PluginFiles::failedConversionChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save As over a file") << "save over";
    QTest::newRow("Save As to a new file") << "save new";
    QTest::newRow("Load") << "load";
}

// When the system cannot convert, Save As says so and writes nothing, and
// Load takes nothing.
void tst_PluginFiles::failedConversionChangesNothing()
{
#ifdef Q_OS_WIN
    QFETCH(QString, command);
    const QString path = folder.filePath("converted.xml");
    // Not all ASCII, which is read and written with no conversion at all.
    const QByteArray old = "<plugin>the earlier plugin, caf\xe9</plugin>";
    if (command != "save new")
        writeFile(path, old);
    const QStringList before = entries(folder.path());
    main->setPluginText("<plugin>caf\xc3\xa9</plugin>");
    main->setWindowTitle("Tagwright - kept.xml");

    QStringList messages;
    if (command == "load") {
        SystemFunctionStandIn failing("MultiByteToWideChar", reinterpret_cast<void *>(&failingMultiByteToWideChar));
        QVERIFY(failing.found());
        messages = load(path);
    } else {
        SystemFunctionStandIn failing("WideCharToMultiByte", reinterpret_cast<void *>(&failingWideCharToMultiByte));
        QVERIFY(failing.found());
        messages = saveAs(path);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("not saved") && messages[0].contains("could not convert")
                     && messages[0].contains(QString::number(platform::ansiCodePage())),
                 qPrintable(messages[0]));
    }
    if (command == "load")
        QCOMPARE(messages, QStringList());
    QCOMPARE(describe(path), command == "save new" ? QByteArray("<missing>") : old);
    QCOMPARE(entries(folder.path()), before);
    QCOMPARE(text(), QByteArray("<plugin>caf\xc3\xa9</plugin>"));
    QCOMPARE(main->windowTitle(), QString("Tagwright - kept.xml"));
    QFile::remove(path);
#else
    QSKIP("Windows-1252 is converted here by the program itself, which cannot fail");
#endif
}

void tst_PluginFiles::replacingOnWindowsKeepsWhatTheFileIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("plain: replaced") << "plain" << false;
    QTest::newRow("hidden and system: replaced, and stays so") << "hidden" << false;
    QTest::newRow("a second hard link: written in place") << "hard link" << true;
    QTest::newRow("the system cannot replace it: written in place") << "replace fails" << true;
    QTest::newRow("the replace stops halfway: put back, written in place") << "replace halfway" << true;
}

// A save replaces a file by a new one where the system keeps what the file
// is, and writes in place a file that has other names.
void tst_PluginFiles::replacingOnWindowsKeepsWhatTheFileIs()
{
#ifdef Q_OS_WIN
    QFETCH(QString, kind);
    QFETCH(bool, inPlace);
    QTemporaryDir plain;
    const QString target = plain.filePath("plugin.xml");
    const QString other = plain.filePath("other.xml");
    const std::wstring name = QDir::toNativeSeparators(target).toStdWString();
    writeFile(target, "<plugin>old</plugin>");
    constexpr DWORD hiddenAndSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (kind == "hidden")
        QVERIFY(SetFileAttributesW(name.c_str(), hiddenAndSystem));
    else if (kind == "hard link")
        QVERIFY(CreateHardLinkW(QDir::toNativeSeparators(other).toStdWString().c_str(), name.c_str(), nullptr));
    auto identity = [&] {
        BY_HANDLE_FILE_INFORMATION information {};
        const HANDLE file = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        GetFileInformationByHandle(file, &information);
        CloseHandle(file);
        return information;
    };
    const BY_HANDLE_FILE_INFORMATION before = identity();
    const QStringList beside = entries(plain.path());

    main->setPluginText("<plugin>new</plugin>");
    {
        std::optional<SystemFunctionStandIn> failing;
        if (kind == "replace fails")
            failing.emplace("ReplaceFileW", reinterpret_cast<void *>(&failingReplaceFileW));
        else if (kind == "replace halfway")
            failing.emplace("ReplaceFileW", reinterpret_cast<void *>(&halfwayReplaceFileW));
        QVERIFY(!failing || failing->found());
        QCOMPARE(saveAs(target), QStringList());
    }

    QCOMPARE(fileBytes(target), QByteArray("<plugin>new</plugin>"));
    const BY_HANDLE_FILE_INFORMATION after = identity();
    const bool sameFile = after.nFileIndexLow == before.nFileIndexLow && after.nFileIndexHigh == before.nFileIndexHigh;
    QCOMPARE(sameFile, inPlace);
    QCOMPARE(after.nNumberOfLinks, before.nNumberOfLinks);
    QCOMPARE(after.dwFileAttributes & hiddenAndSystem, before.dwFileAttributes & hiddenAndSystem);
    QCOMPARE(entries(plain.path()), beside);
    if (kind == "hard link")
        QCOMPARE(fileBytes(other), QByteArray("<plugin>new</plugin>"));
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    QSKIP("attributes and file indexes are those of Windows");
#endif
}

void tst_PluginFiles::typedNamesAreTakenAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved"); // where the file is, in the folder the name is typed in
    QTest::newRow("quotes inside") << "quo\"te'.xml" << "quo\"te'.xml";
    QTest::newRow("a quoted name") << "\"quoted.xml\"" << "\"quoted.xml\"";
    QTest::newRow("two quoted parts") << "\"a\" \"b\".xml" << "\"a\" \"b\".xml";
    QTest::newRow("a tilde") << "~fog.xml" << "~fog.xml";
    QTest::newRow("~/ names the home folder") << "~/fog.xml" << "home/fog.xml";
}

// The name typed is the file, character for character: quotes do not make
// a list of names, and are not dropped. A name that starts with ~/ is in
// the home folder (here the test's "home").
void tst_PluginFiles::typedNamesAreTakenAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
#ifdef Q_OS_WIN
    if (name.contains('"'))
        QSKIP("Windows takes no quote in a file name");
#endif
    QTemporaryDir here;
    const QByteArray home = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&home] { qputenv("HOME", home); });
    QVERIFY(QDir(here.path()).mkdir("home"));
    qputenv("HOME", QFile::encodeName(here.filePath("home")));
    if (name.startsWith("~/") && QDir::homePath() != here.filePath("home"))
        QSKIP("the home folder is not taken from HOME here");
    const QString path = here.filePath(saved);
    const QString typedIn = here.filePath("typed"); // a name in the folder, never made
    main->setPluginText("<plugin>typed</plugin>");
    QCOMPARE(saveAs(typedIn, nullptr, name), QStringList());
    QStringList expected{"home"};
    if (!saved.contains('/'))
        expected << saved;
    QStringList listed = entries(here.path());
    listed.sort();
    expected.sort();
    QCOMPARE(listed, expected);
    QCOMPARE(fileBytes(path), QByteArray("<plugin>typed</plugin>"));
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(path).fileName());

    main->setPluginText("replaced");
    load(typedIn, name);
    QCOMPARE(text(), QByteArray("<plugin>typed</plugin>"));
    QCOMPARE(main->windowTitle(), "Tagwright - " + QFileInfo(path).fileName());
}

void tst_PluginFiles::namesTooLongAreTold_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<int>("nameBytes");
    QTest::addColumn<int>("pathBytes"); // 0: the name in the test's folder
    QTest::addColumn<bool>("told");

    QTest::newRow("Save As, 256-byte name") << "mnuSave" << 256 << 0 << true;
    QTest::newRow("Load, 256-byte name") << "mnuLoad" << 256 << 0 << true;
    QTest::newRow("Save As, 255-byte name") << "mnuSave" << 255 << 0 << false;
    QTest::newRow("Save As, 4,096-byte path") << "mnuSave" << 100 << 4096 << true;
    QTest::newRow("Load, 4,095-byte path") << "mnuLoad" << 100 << 4095 << false;
}

// A name the file system would refuse is refused in the dialog, with the
// reason, and the dialog stays for another name; the longest it takes is
// taken.
void tst_PluginFiles::namesTooLongAreTold()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, menuItem);
    QFETCH(int, nameBytes);
    QFETCH(int, pathBytes);
    QFETCH(bool, told);
    const QString name = QString(nameBytes - 4, 'n') + ".xml";
    QString place = QFileInfo(folder.path()).absoluteFilePath();
    if (pathBytes > 0) {
        place = folderForPath(place, nameBytes, pathBytes);
        QVERIFY(QDir().mkpath(place));
    }
    const QString path = place + '/' + name;
    if (pathBytes > 0)
        QCOMPARE(QFile::encodeName(path).size(), pathBytes);
    if (menuItem == "mnuLoad" && !told)
        writeFile(path, "<plugin>long</plugin>");
    const QStringList before = entries(place);
    main->setPluginText("kept");
    main->setWindowTitle("Tagwright - kept.xml");

    MessageBoxes boxes;
    bool stayed = false;
    test::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        auto *model = dialog->findChild<QFileSystemModel *>();
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog->setDirectory(place);
        (void)QTest::qWaitFor([&] { return loaded.count() > 0; }, 250);
        auto *nameBox = control<QLineEdit>(dialog, "fileNameEdit");
        nameBox->setFocus();
        nameBox->selectAll();
        QTest::keyClick(nameBox, Qt::Key_Delete);
        QTest::keyClicks(nameBox, name);
        QTest::keyClick(nameBox, Qt::Key_Return);
        stayed = dialog->isVisible();
        if (stayed)
            cancelDialog(dialog);
    });
    test::chooseMenuItem(main, "mnu", qPrintable(menuItem));

    QCOMPARE(stayed, told);
    if (told) {
        QCOMPARE(boxes.texts.size(), 1);
        // The name, cut in its middle where it has no space to wrap at,
        // and the reason, both in view.
        QVERIFY2(boxes.texts[0].contains("too long") && boxes.texts[0].startsWith(name.left(20))
                     && boxes.texts[0].contains(name.right(20) + '\n'),
                 qPrintable(boxes.texts[0]));
        QCOMPARE(boxes.whole, QList<bool>{true});
        QCOMPARE(boxes.captions, QStringList{menuItem == "mnuSave" ? "Save As" : "Open"});
        QCOMPARE(entries(place), before);
        QCOMPARE(text(), QByteArray("kept"));
        QCOMPARE(main->windowTitle(), QString("Tagwright - kept.xml"));
    } else {
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(main->windowTitle(), "Tagwright - " + name);
        QCOMPARE(fileBytes(path), menuItem == "mnuSave" ? QByteArray("kept") : QByteArray("<plugin>long</plugin>"));
    }
#else
    QSKIP("the limits of a Unix file system");
#endif
}

void tst_PluginFiles::namesNotInUtf8AreTold_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QByteArray>("folderName"); // made in the test's folder, as bytes
    QTest::addColumn<QByteArray>("fileName");   // made in that folder, as bytes
    QTest::addColumn<QString>("refused");       // the part the message names; empty: taken

    QTest::newRow("Load, in a folder named in Latin-1")
        << "mnuLoad" << QByteArray("caf\xe9") << QByteArray("fog.xml") << QString("caf\uFFFD");
    QTest::newRow("Save As, in a folder named in Latin-1")
        << "mnuSave" << QByteArray("caf\xe9") << QByteArray("fog.xml") << QString("caf\uFFFD");
    QTest::newRow("Save As, over a file named in Latin-1")
        << "mnuSave" << QByteArray("plugins") << QByteArray("caf\xe9.xml") << QString("caf\uFFFD.xml");
    QTest::newRow("Load, a file whose name holds U+FFFD itself")
        << "mnuLoad" << QByteArray("plugins") << QByteArray("caf\xef\xbf\xbd.xml") << QString();
}

// A folder or file whose name on the disk is not UTF-8, which the dialog
// can only show with U+FFFD, is refused with the reason, rather than Load
// doing nothing and Save As writing to another name.
void tst_PluginFiles::namesNotInUtf8AreTold()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, menuItem);
    QFETCH(QByteArray, folderName);
    QFETCH(QByteArray, fileName);
    QFETCH(QString, refused);
    // Qt cannot remove what it cannot name: rm does, whatever the row's end.
    QTemporaryDir scratch;
    scratch.setAutoRemove(false);
    const auto removed = qScopeGuard([&] { QProcess::execute("rm", {"-rf", scratch.path()}); });
    const QByteArray place = QFile::encodeName(QFileInfo(scratch.path()).absoluteFilePath()) + '/' + folderName;
    QCOMPARE(mkdir(place.constData(), 0755), 0);
    const int fd = open((place + '/' + fileName).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(write(fd, "<plugin>on disk</plugin>", 24), ssize_t(24));
    close(fd);
    const QStringList before = entries(scratch.path()) + entries(QFile::decodeName(place));
    main->setPluginText("kept");
    main->setWindowTitle("Tagwright - kept.xml");

    // The path as the dialog has it, from the folder it shows: each byte
    // that is not UTF-8 a U+FFFD.
    const QString typed = QFile::decodeName(folderName + '/' + fileName);
    MessageBoxes boxes;
    bool stayed = false;
    QString shownInBox;
    test::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        auto *model = dialog->findChild<QFileSystemModel *>();
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog->setDirectory(scratch.path());
        (void)QTest::qWaitFor([&] { return loaded.count() > 0; }, 250);
        auto *nameBox = control<QLineEdit>(dialog, "fileNameEdit");
        // Typed again should the listing rewrite the box meanwhile.
        for (int tries = 0; tries < 20 && nameBox->text() != typed; ++tries) {
            nameBox->setFocus();
            nameBox->selectAll();
            QTest::keyClick(nameBox, Qt::Key_Delete);
            for (const QChar c : typed) // U+FFFD as a key that types it
                if (c.unicode() < 0x80)
                    QTest::keyClick(nameBox, char(c.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, nameBox, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::qWait(tries * 10);
        }
        shownInBox = nameBox->text();
        if (shownInBox == typed)
            QTest::keyClick(nameBox, Qt::Key_Return);
        stayed = dialog->isVisible();
        if (stayed)
            cancelDialog(dialog);
    });
    test::chooseMenuItem(main, "mnu", qPrintable(menuItem));

    QCOMPARE(shownInBox, typed);
    QCOMPARE(stayed, !refused.isEmpty());
    if (refused.isEmpty()) { // loaded: a name that is UTF-8 is taken as it is
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(text(), QByteArray("<plugin>on disk</plugin>"));
        return;
    }
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(refused + " cannot be used") && boxes.texts[0].contains("not UTF-8"),
             qPrintable(boxes.texts[0]));
    QCOMPARE(boxes.whole, QList<bool>{true});
    QCOMPARE(entries(scratch.path()) + entries(QFile::decodeName(place)), before);
    QCOMPARE(text(), QByteArray("kept"));
    QCOMPARE(main->windowTitle(), QString("Tagwright - kept.xml"));
#else
    QSKIP("names as bytes are a Unix system's");
#endif
}

// Listing a folder reads none of its files: icons and types go by the name,
// so a file that never ends (/proc/kmsg to root) cannot hold the dialog.
// A file read has its access time moved on, even with relatime, since it
// is older than the file's change.
void tst_PluginFiles::listingReadsNoFile()
{
    QTemporaryDir listed;
    // Where a type guessed from a bare name would read that name.
    const QString working = QDir::currentPath();
    const auto restoreWorking = qScopeGuard([&working] { QDir::setCurrent(working); });
    QVERIFY(QDir::setCurrent(listed.path()));
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    for (const char *name : {"plugin", "cxml", "notes.unknownkind", "fog.xml"}) {
        const QString path = listed.filePath(name);
        writeFile(path, "#!/bin/sh\n<?xml version=\"1.0\"?>\n<plugin/>\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileAccessTime));
    }
    test::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setViewMode(QFileDialog::Detail); // with the Type column
        dialog->setNameFilter("All (*)");
        dialog->setDirectory(listed.path());
        auto *view = control<QListView>(dialog, "listView");
        (void)QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 4; });
        QTest::qWait(300); // the icons and types of the listing arrive meanwhile
        cancelDialog(dialog);
    });
    test::chooseMenuItem(main, "mnu", "mnuLoad");

    for (const QString &name : QDir(listed.path()).entryList(QDir::Files))
        QCOMPARE(QFileInfo(listed.filePath(name)).fileTime(QFileDevice::FileAccessTime).toUTC(), longAgo);
}

QTEST_MAIN(tst_PluginFiles)
#include "tst_plugin_files.moc"
