// How many helper threads of a pipelined computation work beside the calling thread.
//
// In a pipeline every piece of work waits for the pieces just before it. On a machine with
// processors to spare the threads keep pace and hardly wait; when the machine is busy, the
// system puts a thread aside for a while now and then, and every thread that needs its
// piece waits until it runs again. The calling thread, which works to the end, measures how
// much of its time it spends waiting, over windows of time. A window mostly spent waiting
// sends one helper aside; a window with little waiting lets one more helper (back) in, at
// first soon, then, after each try that waited too much again, twice as late as before, up
// to a bound. So the helpers that the machine can carry keep working, and a helper sent
// aside rejoins as soon as the machine has room again.
#pragma once

#include <algorithm>
#include <chrono>

namespace quarn {

class WorkerPace {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = Clock::duration;

    static constexpr Duration kWindow = std::chrono::milliseconds(20);
    // Waits above this share of a window send a helper aside; below the lower one, a helper
    // may come (back) in.
    static constexpr double kTooMuchWaiting = 0.25;
    static constexpr double kLittleWaiting = 0.10;
    static constexpr Duration kFirstTry = std::chrono::milliseconds(20);
    static constexpr Duration kLatestTry = std::chrono::milliseconds(640);

    // Every one of `helpers` helpers works at first.
    WorkerPace(int helpers, Clock::time_point now) : helpers_(helpers), allowed_(helpers), windowStart_(now) {}

    // Time the calling thread spent waiting for the work of the helpers.
    void Waited(Duration d) { waited_ += d; }

    // After a piece of the calling thread's work: the helpers that may work from now on.
    int AfterWork(Clock::time_point now) {
        const Duration elapsed = now - windowStart_;
        if (elapsed < kWindow) return allowed_;
        const double waiting = static_cast<double>(waited_.count()) / static_cast<double>(elapsed.count());
        if (waiting > kTooMuchWaiting) {
            if (allowed_ > 0) --allowed_;
            // A helper let in a window ago that made the waits too long again: the next try
            // comes twice as late.
            if (trying_) delay_ = std::min(delay_ * 2, kLatestTry);
            trying_ = false;
            nextTry_ = now + delay_;
        } else {
            // The helper let in a window ago keeps pace: the next may follow soon.
            if (trying_) delay_ = kFirstTry;
            trying_ = false;
            if (waiting < kLittleWaiting && allowed_ < helpers_ && now >= nextTry_) {
                ++allowed_;
                trying_ = true;
            }
        }
        windowStart_ = now;
        waited_ = Duration::zero();
        return allowed_;
    }

    int Allowed() const { return allowed_; }

private:
    int helpers_;
    int allowed_;
    Clock::time_point windowStart_;
    Duration waited_{0};
    bool trying_ = false;  // a helper was let in at the end of the last window
    Duration delay_ = kFirstTry;
    Clock::time_point nextTry_ = windowStart_;
};

}  // namespace quarn
