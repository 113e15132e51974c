// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for Load and Save As: a shown QsciScintilla of the text
// area's size and font that does the same work as the program with none of its
// code, for commands read from its standard input, one a line:
//   load PATH   reads the file, decodes its bytes (Windows-1252 read as
//               Latin-1) to UTF-8 and fills the editor, which then paints
//   save PATH   encodes the editor's text back and writes it with fsync
//   clear       empties the editor, untimed, so that a load fills an empty one
// It answers each with a line "done". The bench times each command from
// its line to the last repaint, as it times the program's own commands.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Runs of ASCII are copied whole; each other byte takes two.
std::string decode(const QByteArray &bytes)
{
    std::string text;
    text.reserve(std::size_t(bytes.size()));
    for (auto at = bytes.begin(); at != bytes.end();) {
        const auto run = std::find_if_not(at, bytes.end(), isAscii);
        text.append(at, run);
        if (run != bytes.end()) {
            const auto byte = static_cast<unsigned char>(*run);
            text += char(0xc0 | byte >> 6);
            text += char(0x80 | (byte & 0x3f));
        }
        at = run == bytes.end() ? run : run + 1;
    }
    return text;
}

QByteArray encode(const char *text, std::size_t length)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(length));
    for (const char *at = text, *end = text + length; at != end;) {
        const char *run = std::find_if_not(at, end, isAscii);
        bytes.append(at, run - at);
        if (run + 1 < end)
            bytes += char((*run & 0x03) << 6 | (run[1] & 0x3f));
        at = run + 1 < end ? run + 2 : end;
    }
    return bytes;
}

void load(QsciScintilla &editor, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::string text = decode(file.readAll());
    editor.SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, false);
    editor.SendScintilla(QsciScintilla::SCI_ALLOCATE, static_cast<unsigned long>(text.size()));
    editor.SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    editor.SendScintilla(QsciScintilla::SCI_GOTOPOS, 0ul);
    editor.SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, true);
}

void save(QsciScintilla &editor, const QString &path)
{
    const auto length = static_cast<std::size_t>(editor.SendScintilla(QsciScintilla::SCI_GETLENGTH));
    const QByteArray bytes = encode(
        static_cast<const char *>(editor.SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER)), length);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        ::fsync(file.handle());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QsciScintilla editor;
    editor.setWindowTitle(QStringLiteral("files floor"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    editor.setFont(font);
    editor.resize(505, 249);
    editor.show();

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
        const QByteArray line = input.readLine().trimmed();
        if (line.isEmpty()) {
            app.quit();
            return;
        }
        const QString path = QString::fromLocal8Bit(line.mid(5));
        if (line.startsWith("load "))
            load(editor, path);
        else if (line.startsWith("save "))
            save(editor, path);
        else if (line == "clear")
            editor.clear();
        std::fputs("done\n", stdout);
        std::fflush(stdout);
    });
    return app.exec();
}
