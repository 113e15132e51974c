// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the test executables.
#pragma once

#include <QApplication>
#include <QHash>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string_view>

namespace test {

// A text's bytes, NUL bytes included, for comparing and printing.
inline QByteArray bytes(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }

// Writes a file whole, making its folder first; fails the test when it cannot.
void writeFile(const QString &path, const QByteArray &content, bool executable = false);

// Absolute path of a file in tests/fixtures.
QString fixturePath(const QString &name);

// The whole content of a fixture file, as bytes.
QByteArray readFixture(const QString &name);

// A fixture file written one line per LF-terminated line, joined by CR LF
// with no CR LF after the last line: the shape of a plugin text.
QByteArray crlfFixture(const QString &name);

// The complete example plugin (fog, with an id16, a bitmask32, a reflexive
// holding a float, and the trailer).
inline QByteArray examplePlugin() { return crlfFixture(QStringLiteral("example_plugin.txt")); }

} // namespace test

#include <QFontInfo>
#include <QRect>
#include <QWidget>

namespace test {

// The forms' places and sizes are given in twips: 15 to a logical pixel.
constexpr QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

// The pixel size of a font of the design's size in points, as the screen
// draws it: fonts are drawn at whole pixels, 72 points to 96 logical pixels.
constexpr int designPixelSize(double points) { return int(points * 96 / 72 + 0.5); }

// The pixel size the widget's font is drawn at.
inline int drawnPixelSize(const QWidget *widget) { return QFontInfo(widget->font()).pixelSize(); }

// What keeps a shown window from having the designed frame: a fixed dialog
// frame with a title bar and a close button only, and no taskbar button (a
// tool window; on Windows a window owned by the program's one hidden window,
// checked in the native window's styles on the windows platform). Empty
// when it has it.
QString frameFault(const QWidget *window);

// A control of a window, by object name; fails the test when missing.
template <class Widget = QWidget>
Widget *control(const QWidget *window, const char *name)
{
    auto *widget = window->findChild<Widget *>(QLatin1StringView(name));
    if (!widget)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return widget;
}

// The main window's options, by the object name of the editor window each opens.
const QHash<QString, const char *> &editorOptions();

// What the window last showed assistive technology as a notification: the
// name of its shown notification, if it has one.
QString notification(const QWidget *window);

// The visible top-level window with this object name, or null.
QWidget *openWindow(const char *objectName);

// How many visible top-level windows carry this object name.
int openWindowCount(const char *objectName);

// Closes every top-level window the way a title bar's close button does and
// lets the deferred deletions run, so the next test starts from nothing. A
// whenShown still waiting fails the test and is dropped.
void closeAllWindows();

} // namespace test

class QMainWindow;

namespace test {

// Opens a menu of the window's menu bar with a click on its title and
// clicks one of its items, as the user does.
void chooseMenuItem(QMainWindow *window, const char *menuName, const char *actionName);

} // namespace test

namespace test {

// The waits of whenShown that have not answered yet.
QObject &pendingAnswers();

// Runs answer on the next modal window of this kind, from inside that
// window's own event loop, as a user at the keyboard would. The wait ends
// with the test (closeAllWindows), or at the deadline: then the test fails
// and a modal window of another kind that stands in the way is rejected, so
// the test goes on instead of hanging. It never answers a later test's
// window. Deleting the returned watch gives up waiting, without failing.
template <class Dialog>
QPointer<QTimer> whenShown(std::function<void(Dialog *)> answer,
                           std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    auto *poll = new QTimer(&pendingAnswers());
    QObject::connect(poll, &QTimer::timeout, qApp,
                     [poll, answer, expiry = QDeadlineTimer(deadline)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<Dialog *>(modal)) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        } else if (expiry.hasExpired()) {
            poll->stop();
            poll->deleteLater();
            QTest::qFail(qPrintable(QStringLiteral("no %1 opened in time; %2 was open instead")
                                        .arg(QLatin1StringView(Dialog::staticMetaObject.className()),
                                             modal ? QLatin1StringView(modal->metaObject()->className())
                                                   : QLatin1StringView("nothing"))),
                         __FILE__, __LINE__);
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
        }
    });
    poll->start(10);
    return poll;
}

} // namespace test
