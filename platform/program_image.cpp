// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_image.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

// The size bytes of file at offset, or fewer where the file ends.
QByteArray readAt(QFile &file, qint64 offset, qint64 size)
{
    // A negative offset or a failed seek gives an empty array, so callers must check the size they
    // got.
    return offset >= 0 && file.seek(offset) ? file.read(size) : QByteArray();
}

template <class Value>
std::optional<Value> valueAt(QFile &file, qint64 offset)
{
    const QByteArray bytes = readAt(file, offset, sizeof(Value));
    if (bytes.size() != qsizetype(sizeof(Value)))
        return std::nullopt;
    return qFromLittleEndian<Value>(bytes.constData());
}

} // namespace

bool isWindowsExecutable(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "MZ";
}

bool isWindows32BitProgram(const QString &file)
{
    constexpr qint64 peOffsetField = 0x3c;
    constexpr quint16 i386Machine = 0x014c;
    constexpr quint16 pe32Magic = 0x010b;
    // 96 bytes of fixed fields, then 14 directory entries of 8 bytes each come before this one:
    // offset 208.
    constexpr qint64 clrDirectory = 96 + 14 * 8; // in a PE32 optional header
    constexpr quint32 ilOnly = 0x1, requires32Bit = 0x2, prefers32Bit = 0x20000;

    QFile image(file);
    if (!image.open(QIODevice::ReadOnly) || image.read(2) != "MZ")
        return false;
    const std::optional<quint32> peOffset = valueAt<quint32>(image, peOffsetField);
    if (!peOffset)
        return false;
    const qint64 pe = *peOffset;
    // An empty optional compares unequal to the machine number, so a file cut off here also ends
    // in false.
    if (readAt(image, pe, 4) != QByteArrayView("PE\0\0", 4) || valueAt<quint16>(image, pe + 4) != i386Machine)
        return false;
    // The 4-byte signature and the 20-byte file header come first.
    const qint64 optional = pe + 24;
    const quint16 sections = valueAt<quint16>(image, pe + 6).value_or(0);
    const quint16 optionalSize = valueAt<quint16>(image, pe + 20).value_or(0);
    // The entry is read only if the optional header reaches past it (216 bytes), is PE32 and
    // counts more than 14 directories; otherwise 0 stands for no CLR header.
    const quint32 clrHeader = optionalSize >= clrDirectory + 8 && valueAt<quint16>(image, optional) == pe32Magic
            && valueAt<quint32>(image, optional + 92).value_or(0) > 14
        ? valueAt<quint32>(image, optional + clrDirectory).value_or(0)
        : 0;
    if (clrHeader == 0)
        return true; // native code for i386
    for (quint16 section = 0; section < sections; ++section) {
        const qint64 header = optional + optionalSize + 40 * qint64(section);
        const quint32 size = std::max(valueAt<quint32>(image, header + 8).value_or(0),
                                      valueAt<quint32>(image, header + 16).value_or(0));
        const quint32 address = valueAt<quint32>(image, header + 12).value_or(0);
        // Testing the lower bound first keeps the unsigned subtraction from wrapping.
        if (clrHeader < address || clrHeader - address >= size)
            continue;
        // Turns the memory address into a file offset: with clrHeader 0x2008, section address
        // 0x2000 and raw data at 0x200, the flags lie at 0x208 + 16 = 0x218.
        const std::optional<quint32> flags = valueAt<quint32>(
            image, valueAt<quint32>(image, header + 20).value_or(0) + qint64(clrHeader - address) + 16);
        // Flags 0x1 give false, 0x3 true, 0x20003 false and 0x0 true; unreadable flags give false.
        return flags && (!(*flags & ilOnly) || ((*flags & requires32Bit) && !(*flags & prefers32Bit)));
    }
    return false;
}

QString notAProgram()
{
    return ProgramStart::tr("The file is not a program, or may not be run.");
}

} // namespace platform
