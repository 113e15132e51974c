// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' own file dialog tells the user of a name or path too long itself,
// and every name there is UTF-16, which the program names as it is.
#include "platform/path_length.h"

namespace platform {

QString pathLengthRefusal(const QString &)
{
    return {};
}

QString pathNameRefusal(const QString &)
{
    return {};
}

} // namespace platform
