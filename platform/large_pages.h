// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for a large text in the system's large pages, where it has them.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Asks that the string's spare memory, not yet used, be given in large
// pages: a text of many megabytes then costs a fraction of the page faults
// to fill and of the time to give back when it goes. Call it after reserving
// and before filling. A hint only; where the system has no such pages it does
// nothing.
void preferLargePages(std::string &text);

} // namespace platform
