// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdio>

// Prints "drawn" and the monotonic clock in nanoseconds on standard output:
// the harness, which reads the same clock before starting the program, gets
// the time from start to the counted paint, apart from the process's exit.
inline void printDrawnStamp()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "drawn %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
}
