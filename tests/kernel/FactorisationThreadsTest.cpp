// How many threads the factorisation runs on: the processors the process may use, and the
// helpers that the calling thread's waits let work, send aside and let back in.
#include <sched.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/ParallelSlices.h"
#include "kernel/SkylineSolver.h"
#include "kernel/WorkerPace.h"

using namespace quarn;

namespace {

// Puts the calling thread on the first `count` processors of its mask for the test's span.
class ProcessorMask {
public:
    ProcessorMask() { sched_getaffinity(0, sizeof saved_, &saved_); }
    ~ProcessorMask() { sched_setaffinity(0, sizeof saved_, &saved_); }
    int Available() const { return CPU_COUNT(&saved_); }
    bool Keep(int count) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < count; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &set);
                ++kept;
            }
        return sched_setaffinity(0, sizeof set, &set) == 0;
    }

private:
    cpu_set_t saved_;
};

// A well-conditioned banded system of n equations, each column `height` values tall.
struct BandSystem {
    std::vector<long> a;
    std::vector<double> k, b;
    BandSystem(int n, int height) {
        std::mt19937 gen(5);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        long at = 0;
        for (int j = 0; j < n; ++j) {
            const int first = std::max(0, j - height + 1);
            for (int r = first; r < j; ++r) k.push_back(u(gen) / height);
            k.push_back(2.0 + u(gen) * 0.5);
            at += j - first + 1;
            a.push_back(at);
        }
        for (int j = 0; j < n; ++j) b.push_back(u(gen));
    }
};

}  // namespace

TEST(FactorisationThreads, CountFollowsTheProcessorsTheProcessMayUse) {
    ProcessorMask mask;
    if (mask.Available() < 2) GTEST_SKIP() << "one processor only";
    ASSERT_TRUE(mask.Keep(1));
    EXPECT_EQ(HardwareThreads(), 1);
    // Large enough for several threads where there are processors for them.
    const BandSystem s(3000, 200);
    std::vector<double> k = s.k, b = s.b;
    SkylineSolver one(k.data(), b.data(), s.a.data(), static_cast<long>(k.size()), 3000);
    ASSERT_EQ(one.Factorize(), 1);
    EXPECT_EQ(one.ThreadShares().size(), 1u);
    ASSERT_TRUE(mask.Keep(2));
    EXPECT_EQ(HardwareThreads(), 2);
    k = s.k;
    SkylineSolver two(k.data(), b.data(), s.a.data(), static_cast<long>(k.size()), 3000);
    ASSERT_EQ(two.Factorize(), 1);
    EXPECT_EQ(two.ThreadShares().size(), 2u);
}

TEST(FactorisationThreads, ProgramsChoiceGivesTheSameBitsAsOneThread) {
    const BandSystem s(3000, 200);
    std::vector<double> k1 = s.k, b1 = s.b, k = s.k, b = s.b;
    SkylineSolver one(k1.data(), b1.data(), s.a.data(), static_cast<long>(k1.size()), 3000);
    one.SetThreadCount(1);
    ASSERT_EQ(one.Solve(), 1);
    SkylineSolver chosen(k.data(), b.data(), s.a.data(), static_cast<long>(k.size()), 3000);
    ASSERT_EQ(chosen.Solve(), 1);
    EXPECT_EQ(std::memcmp(k.data(), k1.data(), k.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(b.data(), b1.data(), b.size() * sizeof(double)), 0);
    int groups = 0;
    for (int g : chosen.ThreadShares()) groups += g;
    EXPECT_EQ(groups, 3000 / 4);
}

// The calling thread's waits steer the helpers: windows mostly spent waiting send one aside
// each; windows without waiting let one back in, the tries after failed ones coming twice
// as late each time up to a bound, and soon again once a try keeps pace.
TEST(FactorisationThreads, HelpersSentAsideAreLetBackIn) {
    using std::chrono::milliseconds;
    using Clock = WorkerPace::Clock;
    Clock::time_point now{};
    WorkerPace pace(3, now);
    // One window of `waiting` share; the helpers allowed after it.
    auto window = [&](double waiting) {
        const WorkerPace::Duration length = WorkerPace::kWindow;
        pace.Waited(std::chrono::duration_cast<WorkerPace::Duration>(length * waiting));
        now += length;
        return pace.AfterWork(now);
    };
    EXPECT_EQ(pace.Allowed(), 3);
    // Within a window nothing is decided.
    pace.Waited(WorkerPace::kWindow);
    EXPECT_EQ(pace.AfterWork(now + milliseconds(1)), 3);
    now += WorkerPace::kWindow;
    EXPECT_EQ(pace.AfterWork(now), 2);
    EXPECT_EQ(window(0.9), 1);
    EXPECT_EQ(window(0.5), 0);
    EXPECT_EQ(window(0.5), 0);  // never below none

    // A try that waits too much again sends its helper aside; the next try comes twice as
    // late each time, up to the latest.
    WorkerPace::Duration delay = WorkerPace::kFirstTry;
    for (int attempt = 0; attempt < 8; ++attempt) {
        int windows = 0;
        while (window(0.0) == 0) ++windows;
        EXPECT_GE(windows * WorkerPace::kWindow, delay - WorkerPace::kWindow) << attempt;
        EXPECT_LE(windows * WorkerPace::kWindow, delay + WorkerPace::kWindow) << attempt;
        EXPECT_EQ(window(0.6), 0);
        delay = std::min(delay * 2, WorkerPace::kLatestTry);
    }
    // A try that keeps pace stays, and the others follow soon; never more than there are.
    while (window(0.0) == 0) {
    }
    EXPECT_EQ(window(0.2), 1);  // between the bounds: kept, but no other let in
    EXPECT_EQ(window(0.05), 2);
    int windows = 0;
    while (window(0.0) < 3) ++windows;
    EXPECT_LE(windows * WorkerPace::kWindow, WorkerPace::kFirstTry + WorkerPace::kWindow);
    EXPECT_EQ(window(0.0), 3);
}
