// The element-free Galerkin programs on the constant-strain patch of slender cells, refined
// adaptively by the suite's refiner: every step they write moves the nodes by the linear
// field to within a hundredth of the largest displacement, or the run stops with status 1
// and the reason slender cells give, its result file keeping the steps it solved.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

struct SlenderPatch {
    const char* program;
    double aspect, degrees, jitter;
    unsigned seed;
    double grade = 1.0;  // each row this many times as high as the one below
};

std::string Name(const SlenderPatch& c) {
    char text[128];
    std::snprintf(text, sizeof text, "%s, cells %g:1 turned %g degrees, jitter %g (seed %u), rows graded by %g",
                  c.program, c.aspect, c.degrees, c.jitter, c.seed, c.grade);
    return text;
}

// The largest distance of a stored node from where the linear field puts it, over the
// largest displacement of that field.
double NodalError(const Step& s) {
    double worst = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < s.xy.size(); ++i) {
        double ux = 0.0, uy = 0.0;
        ConstantStrainDisplacement(s.xy[i][0], s.xy[i][1], ux, uy);
        worst = std::max(worst, std::hypot(s.nodeResults[i][0] - ux, s.nodeResults[i][1] - uy));
        largest = std::max(largest, std::hypot(ux, uy));
    }
    return worst / largest;
}

class EfgSlenderPatch : public ::testing::TestWithParam<SlenderPatch> {};

}  // namespace

TEST_P(EfgSlenderPatch, EveryStepHoldsTheFieldOrTheRunStopsWithTheReason) {
    const SlenderPatch& c = GetParam();
    SCOPED_TRACE(Name(c));
    ScopedTempDir dir;
    ASSERT_TRUE(WriteProblem(ConstantStrainBar(c.aspect, c.degrees, c.jitter, c.seed, c.grade), "bar"));
    const AdaptiveRunResult run = RunAdaptive(c.program, "bar.in", "stand-in", 600);
    const int passes = StepLines(run.console);
    ASSERT_GE(passes, 1) << run.console;
    // A pass that is refused is not kept; one refused at the first step leaves no file.
    const int kept = run.result.exitCode == 0 ? passes : passes - 1;
    if (run.result.exitCode != 0) {
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_NE(run.console.find("; cells much longer than wide leave such supports: refine across them.\n"),
                  std::string::npos)
            << run.console;
    }
    if (kept == 0) {
        EXPECT_FALSE(FileExists("bar.out")) << run.console;
        return;
    }
    const AdaptiveResults r = ReadAdaptiveResults("bar.out");
    ASSERT_TRUE(r.valid) << r.fault << "\n" << run.console;
    ASSERT_EQ(r.count, kept) << run.console;
    for (int k = 0; k < r.count; ++k)
        EXPECT_LT(NodalError(r.steps[static_cast<std::size_t>(k)]), 1e-2) << "step " << k << "\n" << run.console;
}

// The patches of 7:1 and of 30:1 jittered, the first turned, one of 4:1 turned and jittered,
// and one of 7:1 jittered whose second step meets supports the program refuses. The
// bucket-search program kept a step of each off by 69 %, 590 %, 83 %, 19 % and 171 %.
// Then cells of 10:1 to 50:1 turned, jittered by 0.2 or their rows graded by 1.8, whose
// finer points stopped at a length, not at the agreement they sought: it kept steps of them
// off by 3.5 %, 1.1 %, 2.5 %, 2.2 % and 106 % with status 0, or with the refusal of a later
// step.
INSTANTIATE_TEST_SUITE_P(BucketSearch, EfgSlenderPatch,
                         ::testing::Values(SlenderPatch{"QuarnAppEFGold", 7.0, 0.0, 0.0, 1},
                                           SlenderPatch{"QuarnAppEFGold", 30.0, 0.0, 0.3, 1},
                                           SlenderPatch{"QuarnAppEFGold", 7.0, 30.0, 0.0, 1},
                                           SlenderPatch{"QuarnAppEFGold", 4.0, 73.0, 0.3, 1},
                                           SlenderPatch{"QuarnAppEFGold", 7.0, 0.0, 0.3, 2},
                                           SlenderPatch{"QuarnAppEFGold", 10.0, 37.0, 0.2, 11},
                                           SlenderPatch{"QuarnAppEFGold", 10.0, 37.0, 0.2, 12},
                                           SlenderPatch{"QuarnAppEFGold", 20.0, 37.0, 0.2, 1},
                                           SlenderPatch{"QuarnAppEFGold", 10.0, 90.0, 0.0, 1, 1.8},
                                           SlenderPatch{"QuarnAppEFGold", 50.0, 90.0, 0.0, 1, 1.8}));

// The patches of 7:1 and of 30:1 jittered in the candidate-list program.
INSTANTIATE_TEST_SUITE_P(CandidateLists, EfgSlenderPatch,
                         ::testing::Values(SlenderPatch{"QuarnAppEFGNew", 7.0, 0.0, 0.0, 1},
                                           SlenderPatch{"QuarnAppEFGNew", 30.0, 0.0, 0.3, 1}));

// The finer points of slender cells add their stiffness as they are formed, none of their
// shape functions held for long, so that a mesh whose every cell is integrated finely takes
// no more memory than the same mesh of squares. Holding every finer point's shape functions
// at once took 330 MiB against the squares' 50 MiB on these 40 x 40 cells (in the sanitizer
// build; 2.7 GiB against 340 MiB on 128 x 128 in the release build).
TEST(EfgSlenderCost, FinerPointsTakeNoMoreMemoryThanSquares) {
    // Freed memory is used again at once, as in a build without the sanitizer.
    const char* options = std::getenv("ASAN_OPTIONS");
    ScopedEnv asan("ASAN_OPTIONS", std::string(options ? options : "") + ":quarantine_size_mb=0");
    long peak[2] = {0, 0};
    const double aspects[2] = {1.0, 4.0};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(aspects[k]);
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(ConstantStrainBar(aspects[k], 0.0, 0.2, 1, 1.0, 40, 40), "patch"));
        const AdaptiveRunResult run = RunAdaptive("QuarnAppEFGold", "patch.in", "none");
        ASSERT_TRUE(run.result.exitCode == 0 || run.result.exitCode == 1) << run.console;
        const AdaptiveResults r = ReadAdaptiveResults("patch.out");
        ASSERT_TRUE(r.valid && r.count == 1) << r.fault << "\n" << run.console;
        EXPECT_LT(NodalError(r.steps[0]), 1e-2);
        peak[k] = run.result.peakKiB;
    }
    EXPECT_LT(static_cast<double>(peak[1]), 1.5 * static_cast<double>(peak[0]))
        << peak[0] << " KiB and " << peak[1] << " KiB";
}
