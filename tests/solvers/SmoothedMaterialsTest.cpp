// Cells of more than one material under the finite elements and the smoothed methods: a
// domain takes the elastic matrix of the cells it holds, weighted by their areas, so a
// uniform strain across two materials has its exact energy, a material that no cell uses
// changes nothing, and a bar of two materials in series converges to its exact stretch.
#include <array>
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

// One triangle split into cells of areas 1 (x < 0, soft) and 3 (x > 0, stiff) that share the
// edge x = 0, every node held at a linear displacement field. The strain is that field's in
// every domain, so the energy is exact only when a domain over both cells weighs each cell's
// elastic matrix by the area it holds of it: the edge domain on x = 0 and the node domains of
// its two ends hold a third of each cell, and the plain mean of the two matrices gives them
// (3 D1 + 3 D2) / 6 where the cells hold (D1 + 3 D2) / 4 of the area.
TEST(SmoothedMaterials, UniformStrainAcrossTwoCellsOfDifferentAreasHasItsExactEnergy) {
    ScopedTempDir dir;
    quarn_gen::Problem p;
    p.mesh.nodes = {{-1.0, 0.0}, {0.0, 0.0}, {3.0, 0.0}, {0.0, 2.0}};
    p.mesh.loops = {{0, 1, 2, 3}};
    p.mesh.cells = {{0, 1, 3}, {1, 2, 3}};
    p.mesh.cellMaterials = {0, 1};
    p.analysis.materials = {"Soft Elastic 1000.0 0.2 1.0", "Stiff Elastic 7000.0 0.35 1.0"};
    // u = (a x + b y, c x + d y): strain (a, d, b + c).
    const double a = 1e-3, b = 4e-4, c = -1e-4, d = -5e-4;
    for (int n = 0; n < 4; ++n) {
        const auto& xy = p.mesh.nodes[static_cast<std::size_t>(n)];
        p.analysis.fixedNodes.push_back({n, 3, a * xy[0] + b * xy[1], c * xy[0] + d * xy[1]});
    }
    // Plane stress: 1/2 e.D.e of each material times its cell's area.
    auto density = [&](double e, double nu) {
        const double f = e / (1.0 - nu * nu), g = b + c;
        return 0.5 * f * (a * a + 2.0 * nu * a * d + d * d + 0.5 * (1.0 - nu) * g * g);
    };
    const double exact = 1.0 * density(1000.0, 0.2) + 3.0 * density(7000.0, 0.35);
    for (Method m : kMethods) {
        const MethodRun run = RunMethod(m, p, std::string("wedge_") + MethodName(m));
        ASSERT_EQ(run.status, 0) << MethodName(m) << "\n" << run.transcript;
        EXPECT_NEAR(run.energy, exact, 1e-12 * exact) << MethodName(m);
    }
}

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
