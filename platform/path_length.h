// SPDX-License-Identifier: GPL-3.0-or-later
// The names and paths that the file system takes, and that the program can
// name.
#pragma once

#include <QString>

namespace platform {

// Why the file system would refuse the path for the length of its name or
// of the whole, in words for the user, with the limit; empty when it would
// take it. Where the system's own dialog checks this itself (Windows), always
// empty.
QString pathLengthRefusal(const QString &path);

// Why the path cannot be used as the program names it: a folder or file on
// its way has a name on the disk that is not UTF-8, which the program reads
// with U+FFFD for each byte it cannot decode, so that the name it has leads
// elsewhere or nowhere. In words for the user; empty when every part of the
// path names what it says. Always empty on Windows, whose names are UTF-16.
QString pathNameRefusal(const QString &path);

} // namespace platform
