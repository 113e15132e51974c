// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_up.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Covers the run up to the first window: option answers, then Qt's messages while the display is
// opened. The DisplayOpening constructor makes holdOrEnd Qt's message handler, which queues
// messages in one shared list. A fatal message makes it choose a cause from that list, print it
// and end the process. Otherwise opened() puts the earlier handler back and replays the queue in
// order, so the object must exist before the QApplication is made.
class StartUp {
    Q_DECLARE_TR_FUNCTIONS(StartUp)
};

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

// Why no display could be opened, from what Qt said while it tried.
QString cause()
{
    for (const HeldMessage &message : heldMessages()) {
        if (message.category != "qt.qpa.xcb" || !message.text.startsWith(QLatin1String("could not connect")))
            continue;
        const QString display = qEnvironmentVariable("DISPLAY");
        return display.isEmpty() ? StartUp::tr("DISPLAY is not set")
                                 : StartUp::tr("no X server answers at DISPLAY=%1").arg(display);
    }
    // Without a failed X connection, the first message in any qt.qpa category wins, even over
    // earlier messages from elsewhere.
    for (const HeldMessage &message : heldMessages())
        if (message.category.startsWith("qt.qpa"))
            return message.text;
    return heldMessages().isEmpty() ? StartUp::tr("no platform plugin could be loaded")
                                    : heldMessages().constFirst().text;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The fatal text itself is not queued, so cause() sees only what came before it.
    if (type == QtFatalMsg) {
        const QByteArray line = QStringLiteral("tagwright: %1: %2\n")
                                    .arg(StartUp::tr("cannot open a display"), cause())
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
        // Returning would let Qt abort. _Exit runs no destructors and need not flush stdio, hence
        // the fflush before it.
        std::_Exit(1);
    }
    // The category may be null, and its bytes are copied because the context need not outlive this
    // call.
    heldMessages().append({type, QByteArray(context.category ? context.category : ""), text});
}

} // namespace

std::optional<int> answerOption(int argc, char *argv[])
{
    // The first known option decides: "x --help --version" prints only the help.
    for (int at = 1; at < argc; ++at) {
        QString answer;
        if (std::strcmp(argv[at], "--version") == 0)
            answer = QStringLiteral("tagwright %1\n").arg(QStringLiteral(TAGWRIGHT_VERSION));
        else if (std::strcmp(argv[at], "--help") == 0)
            answer = StartUp::tr("Usage: tagwright\n"
                                 "Writes XML plugin files for the map editing tools ORX and ZEV, one button "
                                 "press at a time.\n"
                                 "It reads no arguments and ignores any given, besides these two:\n"
                                 "  --help     show this text and end\n"
                                 "  --version  show the version and end\n"
                                 "See the manual page, tagwright(1).\n");
        else
            continue;
        const QByteArray bytes = answer.toLocal8Bit();
        const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
        // A short write or a failed flush, as on a full disk, gives 1.
        return std::fflush(stdout) == 0 && written ? 0 : 1;
    }
    return std::nullopt;
}

DisplayOpening::DisplayOpening() : previous(qInstallMessageHandler(holdOrEnd)) {}

DisplayOpening::~DisplayOpening() { opened(); }

void DisplayOpening::opened()
{
    // Installing returns the handler replaced, so the destructor's call after an explicit one
    // stops here.
    if (qInstallMessageHandler(previous) != holdOrEnd)
        return; // already done
    // Emptied before the replay, which then walks a list no handler can change.
    const QList<HeldMessage> messages = std::exchange(heldMessages(), {});
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previous)
            previous(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
}
