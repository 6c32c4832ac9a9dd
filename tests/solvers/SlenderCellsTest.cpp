// The quadratic point-interpolation programs on cells far longer than high: a uniform tension
// is a constant-stress patch, which their six-node supports reproduce whatever the cells'
// proportions and whichever way the bar lies.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

TEST(SlenderCells, QuadraticPointInterpolationPassesTheTensionPatch) {
    ScopedTempDir dir;
    // The generator's material, plane stress: the bar stretches by sigma L / E.
    constexpr double kE = 3.0e7, kSigma = 50.0, kLength = 20.0;
    // 5 x 3 nodes: cells 5 long and 0.1 or 0.025 high (50:1 and 200:1).
    for (const double height : {0.2, 0.05})
        for (const bool standing : {false, true})
            for (const Method m : {Method::kQuadraticPim, Method::kNodeQuadraticPim}) {
                char bar[64];
                std::snprintf(bar, sizeof bar, ", bar 20 x %g, %s", height, standing ? "standing" : "lying");
                const std::string what = MethodName(m) + std::string(bar);
                const Problem lying = PulledRectangle(kLength, height, 4, 2, kSigma);
                const Problem p = standing ? Rotated(lying) : lying;
                const MethodRun run = RunMethod(m, p, "bar");
                ASSERT_EQ(run.status, 0) << what << "\n" << run.transcript;
                const double stretch = kSigma * kLength / kE;
                // Along the bar every node moves by sigma x / E; turned, x is the node's y.
                double worst = 0.0;
                for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
                    const auto& r = run.result.nodeResults.at(0).at(i);
                    const double along = standing ? r[1] : r[0];
                    const double x = standing ? p.mesh.nodes[i][1] : p.mesh.nodes[i][0];
                    worst = std::max(worst, std::fabs(along - kSigma * x / kE));
                }
                EXPECT_LT(worst, 1e-9 * stretch) << what;
                // sigma^2 L H / (2 E).
                const double energy = kSigma * kSigma * kLength * height / (2.0 * kE);
                EXPECT_NEAR(run.energy, energy, 1e-9 * energy) << what;
            }
}
