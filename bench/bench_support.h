// SPDX-License-Identifier: GPL-3.0-or-later
// Timing helpers for the benchmarks: repeat, take the median.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

// before runs ahead of each repetition and outside the timed span, so set-up for work is not
// counted.
inline double medianMs(int repetitions, const std::function<void()> &work,
                       const std::function<void()> &before = {})
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        if (before)
            before();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // The middle sample for an odd count, index 10 of 21; the upper middle one for an even count.
    // repetitions must be at least 1.
    return times[times.size() / 2];
}

} // namespace bench
