// SPDX-License-Identifier: GPL-3.0-or-later
// The lengths of names and paths that the file system takes.
#pragma once

#include <QString>

namespace platform {

// Why the file system would refuse the path for the length of its name or
// of the whole, in words for the user, with the limit; empty when it would
// take it. Where the system's own dialog checks this itself (Windows), always
// empty.
QString pathLengthRefusal(const QString &path);

} // namespace platform
