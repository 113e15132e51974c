// SPDX-License-Identifier: GPL-3.0-or-later
// Systems whose large pages a program cannot simply ask for: on Windows they
// take a privilege that users are not given.
#include "platform/large_pages.h"

namespace platform {

void preferLargePages(std::string &) {}

} // namespace platform
