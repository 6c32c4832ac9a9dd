// Cells of more than one material under the finite elements and the smoothed methods: a
// domain takes the elastic matrix of the cells it holds, so a material that no cell uses
// changes nothing, and a bar of two materials in series converges to its exact stretch.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/solvers/BeamAndBar.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

constexpr Method kMethods[] = {Method::kFiniteElements, Method::kEdgeSmoothing, Method::kNodeSmoothing,
                               Method::kQuadraticPim, Method::kRadialPim};

}  // namespace

// Every cell of material 1, with a different material 0 listed first: the results of the file
// that lists material 1 alone.
TEST(SmoothedMaterials, AnUnusedMaterialListedFirstChangesNothing) {
    ScopedTempDir dir;
    const quarn_gen::Problem single = quarn_gen::Cantilever(4, 0.3, quarn_gen::EndShear::kNodalForces);
    quarn_gen::Problem second = single;
    second.mesh.cellMaterials.assign(second.mesh.cells.size(), 1);
    second.analysis.materials = {"Rubber Elastic 1.0e3 0.45 1.0", single.analysis.material};
    for (Method m : kMethods) {
        const MethodRun one = RunMethod(m, single, std::string(MethodName(m)) + "_single");
        const MethodRun two = RunMethod(m, second, std::string(MethodName(m)) + "_second");
        ASSERT_EQ(one.status, 0) << one.transcript;
        ASSERT_EQ(two.status, 0) << two.transcript;
        EXPECT_LE(LargestRelativeDifference(one.result, two.result), 1e-12) << MethodName(m);
        EXPECT_NEAR(two.energy, one.energy, 1e-12 * one.energy) << MethodName(m);
    }
}

// The finite elements hold the piecewise-linear exact field; a smoothing domain across the
// interface takes the area-weighted mean of the two matrices, an error confined to a band one
// domain wide that halves with the spacing.
TEST(SmoothedMaterials, TwoMaterialsInSeriesConvergeToTheSeriesStretch) {
    ScopedTempDir dir;
    for (Method m : kMethods) {
        double previousError = 0.0;
        for (int ny : {2, 4, 8, 16}) {
            const quarn_gen::Problem bar = SeriesBar(ny);
            const MethodRun run = RunMethod(m, bar, std::string(MethodName(m)) + "_" + std::to_string(ny));
            ASSERT_EQ(run.status, 0) << run.transcript;
            const double worst = SeriesEndError(run, ny);
            std::printf("[ series bar ] %s ny %2d: end error %.3e (%.3f %%)\n", MethodName(m), ny, worst,
                        100.0 * worst / kSeriesStretch);
            if (m == Method::kFiniteElements) {
                EXPECT_LE(worst, 1e-10 * kSeriesStretch) << "ny " << ny;
                continue;
            }
            if (previousError > 0.0) {
                EXPECT_GE(previousError / worst, 1.8) << MethodName(m) << " ny " << ny;
            }
            previousError = worst;
        }
    }
}
