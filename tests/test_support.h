// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the test executables.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QTimer>
#include <QString>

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

// A control of a window, by object name; fails the test when missing.
template <class Widget = QWidget>
Widget *control(const QWidget *window, const char *name)
{
    auto *widget = window->findChild<Widget *>(QLatin1StringView(name));
    if (!widget)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return widget;
}

// The visible top-level window with this object name, or null.
QWidget *openWindow(const char *objectName);

// How many visible top-level windows carry this object name.
int openWindowCount(const char *objectName);

// Closes every top-level window the way a title bar's close button does and
// lets the deferred deletions run, so the next test starts from nothing.
void closeAllWindows();

} // namespace test

class QMainWindow;

namespace test {

// Opens a menu of the window's menu bar with a click on its title and
// clicks one of its items, as the user does.
void chooseMenuItem(QMainWindow *window, const char *menuName, const char *actionName);

} // namespace test

namespace test {

// Runs answer on the next modal window of this kind, from inside that
// window's own event loop, as a user at the keyboard would. Deleting the
// returned watch gives up waiting.
template <class Dialog>
QPointer<QTimer> whenShown(std::function<void(Dialog *)> answer)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, answer] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
    return poll;
}

} // namespace test
