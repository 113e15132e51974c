// SPDX-License-Identifier: GPL-3.0-or-later
// The calculators of the system's desktops.
#pragma once

#include <span>

namespace platform {

// The programs that may stand in for the Windows calculator where its path
// holds nothing, as on a desktop with no Windows calculator, in the order
// they are looked for on PATH. Windows itself has none of them, so there a
// missing calculator is only reported.
std::span<const char *const> desktopCalculators();

} // namespace platform
