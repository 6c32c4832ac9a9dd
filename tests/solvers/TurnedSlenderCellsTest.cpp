// The quadratic point-interpolation programs on slender cells that lie at an angle: each
// support is measured along its own axes, so a bar of cells far longer than high passes the
// constant-strain patch whichever way it lies, and a model turned by any angle gives the
// energy it gives as drawn.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

std::string BarName(Method m, double aspect, double degrees) {
    char text[80];
    std::snprintf(text, sizeof text, "%s, cells %g:1 turned %g degrees", MethodName(m), aspect, degrees);
    return text;
}

}  // namespace

TEST(TurnedSlenderCells, QuadraticPointInterpolationPassesThePatchAtAnyAngle) {
    ScopedTempDir dir;
    const double angles[] = {0.0, 10.0, 30.0, 45.0};
    for (const double aspect : {14.0, 20.0, 50.0})
        for (const double degrees : angles)
            for (const Method m : {Method::kQuadraticPim, Method::kNodeQuadraticPim}) {
                const std::string what = BarName(m, aspect, degrees);
                const Problem p = ConstantStrainBar(aspect, degrees);
                const MethodRun run = RunMethod(m, p, "bar");
                ASSERT_EQ(run.status, 0) << what << "\n" << run.transcript;
                EXPECT_LT(ConstantStrainError(p, run), 1e-9) << what;
            }
    // At 200:1 the round-off of the cells' proportions reaches the finite elements as well:
    // the bar keeps within ten times their error on the same mesh.
    for (const double degrees : angles) {
        const Problem p = ConstantStrainBar(200.0, degrees);
        const MethodRun fem = RunMethod(Method::kFiniteElements, p, "bar");
        ASSERT_EQ(fem.status, 0) << BarName(Method::kFiniteElements, 200.0, degrees) << "\n" << fem.transcript;
        const double bound = 10.0 * ConstantStrainError(p, fem);
        for (const Method m : {Method::kQuadraticPim, Method::kNodeQuadraticPim}) {
            const std::string what = BarName(m, 200.0, degrees);
            const MethodRun run = RunMethod(m, p, "bar");
            ASSERT_EQ(run.status, 0) << what << "\n" << run.transcript;
            EXPECT_LT(ConstantStrainError(p, run), bound) << what;
        }
    }
}

TEST(TurnedSlenderCells, JitteredModelGivesItsEnergyTurnedByAnyAngle) {
    ScopedTempDir dir;
    // A jittered plate of cells eight times longer than high: its left edge held node by
    // node, its right edge under a shear and a tension.
    constexpr int nx = 6, ny = 4;
    Problem p;
    p.mesh = RectangleMesh(12.0, 1.0, nx, ny, 0.3, 7);
    for (int j = 0; j <= ny; ++j) p.analysis.fixedNodes.push_back({GridIndex(nx, 0, j), 3, 0.0, 0.0});
    std::vector<LoadRow> right;
    for (int j = 0; j <= ny; ++j) right.push_back({GridIndex(nx, nx, j), 20.0, -50.0});
    p.analysis.loadLines.push_back(right);
    for (const Method m : {Method::kQuadraticPim, Method::kNodeQuadraticPim}) {
        const MethodRun drawn = RunMethod(m, p, "plate");
        ASSERT_EQ(drawn.status, 0) << MethodName(m) << "\n" << drawn.transcript;
        for (const double degrees : {30.0, -75.0}) {
            char what[48];
            std::snprintf(what, sizeof what, "%s, turned %g degrees", MethodName(m), degrees);
            const MethodRun turned = RunMethod(m, Rotated(p, degrees), "plate");
            ASSERT_EQ(turned.status, 0) << what << "\n" << turned.transcript;
            EXPECT_NEAR(turned.energy, drawn.energy, 1e-9 * drawn.energy) << what;
        }
    }
}
