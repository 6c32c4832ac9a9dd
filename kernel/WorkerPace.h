// How a helper thread of a pipelined computation keeps pace with the others.
//
// A helper that spends most of its time waiting finds the work it depends on finished too
// late: the other threads, or a busy machine, cannot keep up with one more thread. Such a
// helper steps aside for a while and then rejoins, since the machine may well have room again
// by then. Waits are judged over windows of time, so that the pipeline filling up, or one
// busy spell, does not count for long; each rest in a row lasts twice the one before, up to
// a bound, and a window of useful work brings the rest back to its shortest.
#pragma once

#include <algorithm>
#include <chrono>

namespace quarn {

class WorkerPace {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = Clock::duration;

    static constexpr Duration kWindow = std::chrono::milliseconds(20);
    static constexpr Duration kShortestRest = std::chrono::milliseconds(10);
    static constexpr Duration kLongestRest = std::chrono::milliseconds(320);

    explicit WorkerPace(Clock::time_point now) : windowStart_(now) {}

    // Time spent waiting for the work of others.
    void Waited(Duration d) { waited_ += d; }

    // After a finished piece of work: the rest to take now, or zero to go on working.
    Duration AfterWork(Clock::time_point now) {
        const Duration elapsed = now - windowStart_;
        if (elapsed < kWindow) return Duration::zero();
        if (waited_ * 3 > elapsed * 2) {
            const Duration rest = rest_;
            rest_ = std::min(rest_ * 2, kLongestRest);
            return rest;
        }
        rest_ = kShortestRest;
        StartWindow(now);
        return Duration::zero();
    }

    // Back after a rest: the next window starts now.
    void Rejoined(Clock::time_point now) { StartWindow(now); }

private:
    void StartWindow(Clock::time_point now) {
        windowStart_ = now;
        waited_ = Duration::zero();
    }

    Clock::time_point windowStart_;
    Duration waited_{0};
    Duration rest_ = kShortestRest;
};

}  // namespace quarn
