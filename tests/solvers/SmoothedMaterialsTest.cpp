// Cells of more than one material under the finite elements and both smoothed methods: a
// domain takes the elastic matrix of the cells it holds, so a material that no cell uses
// changes nothing, and a bar of two materials in series converges to its exact stretch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

constexpr Method kMethods[] = {Method::kFiniteElements, Method::kEdgeSmoothing, Method::kNodeSmoothing};

// A bar of 4 x 1 pulled by a uniform traction of 1 at both ends and held only against rigid
// motion at x = 0 (both directions at the lower corner, x at the upper one). nu = 0, so the
// stress is 1 throughout and each half stretches by its length over its modulus: the left
// half (cells left of x = 2) of E 1000, the right one of 4000, an end displacement of
// 2/1000 + 2/4000.
constexpr double kSoftModulus = 1000.0, kStiffModulus = 4000.0;
constexpr double kSeriesStretch = 2.0 / kSoftModulus + 2.0 / kStiffModulus;

quarn_gen::Problem SeriesBar(int ny) {
    quarn_gen::Problem p = quarn_gen::PulledRectangle(4.0, 1.0, 4 * ny, ny, 1.0);
    for (std::size_t c = 0; c < p.mesh.cells.size(); ++c) {
        double x = 0.0;
        for (int v : p.mesh.cells[c]) x += p.mesh.nodes[static_cast<std::size_t>(v)][0];
        p.mesh.cellMaterials.push_back(x < 6.0 ? 0 : 1);
    }
    p.analysis.materials = {"Soft Elastic 1000.0 0.0 1.0", "Stiff Elastic 4000.0 0.0 1.0"};
    return p;
}

// The largest difference of two runs' nodal results, column by column over the column's
// largest magnitude.
double LargestRelativeDifference(const ResultFile& a, const ResultFile& b) {
    const auto& ra = a.nodeResults.at(0);
    const auto& rb = b.nodeResults.at(0);
    EXPECT_EQ(ra.size(), rb.size());
    double worst = 0.0;
    for (std::size_t k = 0; k < 8; ++k) {
        double scale = 0.0, difference = 0.0;
        for (std::size_t n = 0; n < std::min(ra.size(), rb.size()); ++n) {
            scale = std::max(scale, std::fabs(ra[n][k]));
            difference = std::max(difference, std::fabs(ra[n][k] - rb[n][k]));
        }
        if (scale > 0.0) worst = std::max(worst, difference / scale);
    }
    return worst;
}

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
        for (int ny : {2, 4, 8}) {
            const quarn_gen::Problem bar = SeriesBar(ny);
            const MethodRun run = RunMethod(m, bar, std::string(MethodName(m)) + "_" + std::to_string(ny));
            ASSERT_EQ(run.status, 0) << run.transcript;
            double worst = 0.0;  // over the loaded end
            for (int j = 0; j <= ny; ++j) {
                const auto n = static_cast<std::size_t>(quarn_gen::GridIndex(4 * ny, 4 * ny, j));
                worst = std::max(worst, std::fabs(run.result.nodeResults.at(0).at(n)[0] - kSeriesStretch));
            }
            std::printf("[ series bar ] %s ny %d: end error %.3e (%.3f %%)\n", MethodName(m), ny, worst,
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
