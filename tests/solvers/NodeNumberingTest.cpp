// The point-interpolation programs on one model numbered in different ways: the nodes that a
// cell's support takes, and with them the answer, follow the geometry alone.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

TEST(NodeNumbering, PointInterpolationAnswerFollowsTheGeometry) {
    ScopedTempDir dir;
    // A jittered 4 x 2 plate of 6 x 3 cells, its left edge held node by node and its right
    // edge under a shear and tension. The radial program completes the six nodes of every
    // cell along the boundary from the cells around it.
    Problem p;
    p.mesh = RectangleMesh(4.0, 2.0, 6, 3, 0.3, 5);
    for (int j = 0; j <= 3; ++j) p.analysis.fixedNodes.push_back({GridIndex(6, 0, j), 3, 0.0, 0.0});
    std::vector<LoadRow> right;
    for (int j = 0; j <= 3; ++j) right.push_back({GridIndex(6, 6, j), 20.0, -50.0});
    p.analysis.loadLines.push_back(right);
    for (const Method m : {Method::kQuadraticPim, Method::kRadialPim}) {
        const MethodRun given = RunMethod(m, p, "plate");
        ASSERT_EQ(given.status, 0) << MethodName(m) << "\n" << given.transcript;
        for (const unsigned seed : {1u, 2u, 3u}) {
            const std::string what = std::string(MethodName(m)) + ", renumbering " + std::to_string(seed);
            const RenumberedProblem r = Renumbered(p, seed);
            const MethodRun again = RunMethod(m, r.problem, "plate");
            ASSERT_EQ(again.status, 0) << what << "\n" << again.transcript;
            EXPECT_NEAR(again.energy, given.energy, 1e-7 * given.energy) << what;
            // Node by node, carried to its new number.
            double largest = 0.0, worst = 0.0;
            for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
                const auto& a = given.result.nodeResults.at(0).at(i);
                const auto& b = again.result.nodeResults.at(0).at(static_cast<std::size_t>(r.to[i]));
                for (std::size_t c = 0; c < 2; ++c) {
                    largest = std::max(largest, std::fabs(a[c]));
                    worst = std::max(worst, std::fabs(a[c] - b[c]));
                }
            }
            EXPECT_LT(worst, 1e-7 * largest) << what;
        }
    }
}
