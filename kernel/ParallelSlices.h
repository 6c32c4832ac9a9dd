// Runs independent slices of a job on the machine's threads.
#pragma once

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace quarn {

// The processors this process may run on: its affinity mask, which `taskset` and container
// limits set, else every processor of the machine.
inline int HardwareThreads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Calls f(s) for every slice s in [0, count), each slice on its own thread (the calling
// thread takes slice 0, and any slice that finds no thread).
template <class F>
void RunSlices(int count, const F& f) {
    std::vector<std::thread> helpers;
    int s = 1;
    for (; s < count; ++s) {
        try {
            helpers.emplace_back(f, s);
        } catch (const std::system_error&) {
            break;
        }
    }
    for (int rest = s; rest < count; ++rest) f(rest);
    if (count > 0) f(0);
    for (std::thread& h : helpers) h.join();
}

}  // namespace quarn
