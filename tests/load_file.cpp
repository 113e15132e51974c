// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the file at PATH as Load does, in a process of its own, and prints
// whether it was taken, how many bytes were read for it and the most memory
// that the process held: for the tests that measure what a Load costs.
#include "platform/ansi_text_file.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// The bytes that this process has read so far, by the system's count;
// with own, also those that reading the count takes.
long long bytesRead(bool own)
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray counts = io.readAll();
    for (const QByteArray &line : counts.split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong() + (own ? counts.size() : 0);
    return -1;
}

// The most memory that this process has held, in bytes: its own, since it
// started this program (a count of rusage keeps what the process that
// spawned it held before).
long long peakMemory()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: load_file PATH\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long long before = bytesRead(true);
    const bool taken = platform::readAnsiTextFile(path).has_value();
    const long long after = bytesRead(false);
    std::printf("%s %lld %lld\n", taken ? "taken" : "refused", after - before, peakMemory());
    return 0;
}
