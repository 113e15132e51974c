// SPDX-License-Identifier: GPL-3.0-or-later
// The calculators of the free desktops: GNOME, KDE, MATE, and the desktop-
// independent ones.
#include "platform/desktop_calculators.h"

#include <array>

namespace platform {

std::span<const char *const> desktopCalculators()
{
    static constexpr std::array<const char *, 6> calculators = {
        "gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"};
    return calculators;
}

} // namespace platform
