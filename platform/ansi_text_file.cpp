// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text_file.h"

#include "platform/ansi_text_file_system.h"
#include "platform/large_pages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace platform {

BoundedRead readFileBytes(const QString &path, std::size_t (*spare)(std::size_t length))
{
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, AnsiTextFile::tr("No such file.")};
    if (info.isDir())
        return {{}, AnsiTextFile::tr("It is a folder.")};
    if (!info.isFile())
        return {{}, AnsiTextFile::tr("It is not a regular file, but a device or a pipe.")};
    if (info.size() > largestAnsiTextFile)
        return {{}, AnsiTextFile::tr("It is larger than 1 GiB.")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {{}, file.errorString()};
    // Read straight into the string that becomes the text: a plugin is
    // almost always ASCII, which is its own UTF-8 and comes back from a save
    // unchanged, so that one buffer is all a load holds. The size that a
    // file claims is no bound, though: a file of /proc says 0 and may never
    // end, and a file may grow while it is read. One byte past the largest
    // file is enough to refuse it.
    const auto claimed = std::size_t(std::clamp<qint64>(file.size(), 0, largestAnsiTextFile));
    std::string bytes;
    bytes.reserve(claimed + (spare ? spare(claimed) : 0));
    preferLargePages(bytes);
    bytes.resize(claimed);
    std::size_t done = 0;
    while (done < claimed) {
        const qint64 read = file.read(bytes.data() + done, qint64(claimed - done));
        if (read < 0)
            return {{}, file.errorString()};
        if (read == 0)
            break;
        done += std::size_t(read);
    }
    bytes.resize(done);
    char more[1 << 16];
    for (qint64 read; (read = file.read(more, sizeof more)) != 0;) {
        if (read < 0)
            return {{}, file.errorString()};
        bytes.append(more, std::size_t(read));
        if (bytes.size() > std::size_t(largestAnsiTextFile))
            return {{}, AnsiTextFile::tr("It is larger than 1 GiB.")};
    }
    return {std::move(bytes), std::nullopt};
}

std::optional<AnsiTextRead> readAnsiTextFile(const QString &path, std::size_t (*spare)(std::size_t length))
{
    BoundedRead read = readFileBytes(path, spare);
    if (read.failure)
        return std::nullopt;
    std::string &bytes = read.bytes;
    if (isAscii(bytes))
        return AnsiTextRead{std::move(bytes), std::nullopt};
    std::optional<std::string> text = ansiToUtf8(bytes);
    if (!text)
        return std::nullopt;
    return AnsiTextRead {std::move(*text), firstUnkeptByte(bytes)};
}

AnsiTextWrite writeAnsiTextFile(const QString &path, std::string_view text)
{
    if (std::optional<QString> refusal = refusedFile(path))
        return {refusal, {}};

    // Converted, with the characters it lacks, before any file is touched.
    // An ASCII text is written as it stands.
    const bool ascii = isAscii(text);
    std::optional<AnsiBytes> converted = ascii ? AnsiBytes{} : toAnsiBytes(text);
    if (!converted)
        return {AnsiTextFile::tr("The system could not convert the text to its code page (%1).")
                    .arg(ansiCodePage()),
                {}};
    const std::string_view bytes = ascii ? text : std::string_view(converted->bytes);
    if (std::optional<QString> failure = saveSystemFile(path, bytes))
        return {failure, {}};
    return {std::nullopt, std::move(converted->unstored)};
}

} // namespace platform
