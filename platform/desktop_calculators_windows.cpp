// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has its own calculator alone.
#include "platform/desktop_calculators.h"

namespace platform {

std::span<const char *const> desktopCalculators()
{
    return {};
}

} // namespace platform
