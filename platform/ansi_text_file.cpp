// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ansi_text_file.h"

#include "platform/ansi_text_file_system.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Why the file at path is refused before its text is converted: anything but
// a regular file, and a read-only file. Root may write any file, but one that
// no one may write is read-only for root too.
std::optional<QString> refusedFile(const QString &path)
{
    const QFileInfo existing(path);
    if (!existing.exists())
        return std::nullopt;
    if (!existing.isFile())
        return AnsiTextFile::tr("It is a folder, a device or a pipe, not a file.");
    if (!(existing.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        return AnsiTextFile::tr("The file is read-only.");
    return std::nullopt;
}

} // namespace

BoundedRead readFileBytes(const QString &path)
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
    // Read straight into the text: an ASCII plugin is its own UTF-8. The size
    // a file claims is no bound (a /proc file says 0), so reading stops one
    // byte past the largest file.
    const auto claimed = std::size_t(std::clamp<qint64>(file.size(), 0, largestAnsiTextFile));
    std::string bytes;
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
    // What follows is read in pieces, no more than one byte past the largest
    // file, and joined once it is known to fit: a string that grew as it
    // was read would hold its old and new copies at once, up to twice that.
    constexpr std::size_t pieceSize = std::size_t(1) << 20;
    const std::size_t bound = std::size_t(largestAnsiTextFile) + 1;
    std::vector<std::unique_ptr<char[]>> pieces;
    std::size_t inLastPiece = pieceSize;
    std::size_t total = done;
    while (total < bound) {
        if (inLastPiece == pieceSize) {
            pieces.push_back(std::make_unique_for_overwrite<char[]>(pieceSize));
            inLastPiece = 0;
        }
        const qint64 read = file.read(pieces.back().get() + inLastPiece,
                                      qint64(std::min(pieceSize - inLastPiece, bound - total)));
        if (read < 0)
            return {{}, file.errorString()};
        if (read == 0)
            break;
        inLastPiece += std::size_t(read);
        total += std::size_t(read);
    }
    if (total > std::size_t(largestAnsiTextFile))
        return {{}, AnsiTextFile::tr("It is larger than 1 GiB.")};
    if (total > done) {
        bytes.reserve(total);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            bytes.append(pieces[i].get(), i + 1 < pieces.size() ? pieceSize : inLastPiece);
            pieces[i].reset();
        }
    }
    return {std::move(bytes), std::nullopt};
}

std::optional<AnsiTextRead> readAnsiTextFile(const QString &path)
{
    BoundedRead read = readFileBytes(path);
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
