// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' own file dialog tells the user of a name or path too long itself.
#include "platform/path_length.h"

namespace platform {

QString pathLengthRefusal(const QString &)
{
    return {};
}

} // namespace platform
