// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: transparent huge pages, which the kernel gives a range that asks
// for them (the setting "madvise") or any range ("always").
#include "platform/large_pages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

// madvise takes whole pages, so the range is cut to them.
void preferLargePages(std::string &text)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto begin = std::uintptr_t(text.data() + text.size());
    const auto end = std::uintptr_t(text.data() + text.capacity()) & ~(page - 1);
    const std::uintptr_t start = (begin + page - 1) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

} // namespace platform
