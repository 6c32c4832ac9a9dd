// How the penalty terms of QuarnAppEFGold and QuarnAppEFGNew hold prescribed displacements:
// a prescribed line holds as firmly in any unit of length, a node to which two records give
// different values in one direction takes the value the console says is kept, and a force on
// a held node goes into the support.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

const char* const kPrograms[] = {"QuarnAppEFGold", "QuarnAppEFGNew"};

// The first pass of a program on the problem: the refiner leaves no mesh, so the run ends
// after it with status 1 and the pass stays stored.
Step FirstPass(const char* program, const Problem& p, std::string& console) {
    EXPECT_TRUE(WriteProblem(p, "model"));
    return RunFirstPass(program, "model.in", &console);
}

}  // namespace

// The cantilever of 9 x 3 nodes under its end shear, clamped along x = 0 by a prescribed
// line (both directions, zero) rather than node by node, with every coordinate multiplied
// by s. The traction stays, so the physics is the same at every s: displacements grow as s
// and the energy as s^2. The penalty along the line must weigh against the stiffness alike
// in every unit, as that of a prescribed node does.
TEST(EfgPenaltyConstraints, LineClampHoldsAlikeInEveryUnitOfLength) {
    constexpr int ny = 2, nx = 4 * ny;
    const std::size_t tip = static_cast<std::size_t>(GridIndex(nx, nx, ny / 2));
    const double scales[] = {1.0, 1e-3, 1e3};
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        std::vector<double> tips, energies;
        for (double s : scales) {
            Problem p = Cantilever(ny);
            for (auto& xy : p.mesh.nodes) xy = {xy[0] * s, xy[1] * s};
            p.analysis.fixedNodes.clear();
            AnalysisSpec::Line clamp{3, {}};
            for (int j = ny; j >= 0; --j) clamp.rows.push_back({GridIndex(nx, 0, j), 3, 0.0, 0.0});
            p.analysis.fixedLines.push_back(clamp);
            ScopedTempDir dir;
            std::string console;
            const Step pass = FirstPass(program, p, console);
            ASSERT_EQ(pass.nodeResults.size(), pass.xy.size()) << console;
            tips.push_back(pass.nodeResults.at(tip)[1] / s);
            energies.push_back(StrainEnergy(pass) / (s * s));
            std::printf("[ unit      ] %s, s = %g: tip uy / s %.8g, energy / s^2 %.8g\n", program, s, tips.back(),
                        energies.back());
        }
        for (std::size_t k = 1; k < tips.size(); ++k) {
            EXPECT_NEAR(tips[k], tips[0], 1e-6 * std::fabs(tips[0])) << "s = " << scales[k];
            EXPECT_NEAR(energies[k], energies[0], 1e-6 * energies[0]) << "s = " << scales[k];
        }
    }
}

// A square of 3 x 3 nodes without load, its bottom edge held in y at 0 by a roller line and
// its left edge clamped at ux = 0, uy = 1e-4 by a second line. The corner node 1 is held in
// y by both, at 0 by the first: the console says that value is kept, and the node stays
// there instead of settling between the two.
TEST(EfgPenaltyConstraints, CornerGivenTwoValuesTakesTheKeptOne) {
    constexpr int n = 2;
    Problem p;
    p.mesh = RectangleMesh(1.0, 1.0, n, n);
    AnalysisSpec::Line bottom{2, {}}, left{3, {}};
    for (int i = 0; i <= n; ++i) bottom.rows.push_back({GridIndex(n, i, 0), 2, 0.0, 0.0});
    for (int j = n; j >= 0; --j) left.rows.push_back({GridIndex(n, 0, j), 3, 0.0, 1e-4});
    p.analysis.fixedLines = {bottom, left};
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        ScopedTempDir dir;
        std::string console;
        const Step pass = FirstPass(program, p, console);
        EXPECT_NE(console.find("Warning: node 1 is prescribed uy = 0 by prescribed line 1 and uy = 0.0001 by "
                               "prescribed line 2; uy = 0 of prescribed line 1, the first in the analysis file, is "
                               "kept.\n"),
                  std::string::npos)
            << console;
        ASSERT_EQ(pass.nodeResults.size(), pass.xy.size()) << console;
        const double corner = pass.nodeResults.at(static_cast<std::size_t>(GridIndex(n, 0, 0)))[1];
        std::printf("[ corner    ] %s: node 1 uy %.5g\n", program, corner);
        EXPECT_LT(std::fabs(corner), 1e-6);
    }
}

// A grid of 4 x 4 unit squares (E 1000) held node by node along x = 0, a force (1, 1) at one
// node. On the held corner (0, 4) the support takes the force and the body stays at rest:
// the force acts on the field at the node, which the penalty there holds. At the free corner
// (4, 4) the same force strains the body (QuarnAppFEM 3.2e-3 on this grid), so a force that
// went nowhere would not pass. Every pass of the adaptive loop with the suite's refiner.
TEST(EfgPenaltyConstraints, ForceOnAHeldNodeGoesIntoTheSupport) {
    constexpr int n = 4;
    auto grid = [](int loaded) {
        Problem p;
        p.mesh = RectangleMesh(4.0, 4.0, n, n);
        p.analysis.material = "Soft Elastic 1000 0.3 1.0";
        for (int j = 0; j <= n; ++j) p.analysis.fixedNodes.push_back({GridIndex(n, 0, j), 3, 0.0, 0.0});
        p.analysis.pointLoads.push_back({loaded, 1.0, 1.0});
        return p;
    };
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        for (const int loaded : {GridIndex(n, 0, n), GridIndex(n, n, n)}) {
            const bool held = loaded == GridIndex(n, 0, n);
            SCOPED_TRACE(held ? "held corner" : "free corner");
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(grid(loaded), "grid"));
            const AdaptiveRunResult run = RunAdaptive(program, "grid.in", "stand-in");
            EXPECT_EQ(run.result.exitCode, 0) << run.console;
            const AdaptiveResults r = ReadAdaptiveResults("grid.out");
            ASSERT_TRUE(r.valid) << r.fault;
            ASSERT_GE(r.count, 4) << run.console;
            for (int k = 0; k < r.count; ++k) {
                const Step& step = r.steps[static_cast<std::size_t>(k)];
                const double energy = StrainEnergy(step);
                std::printf("[ held node ] %s, force at the %s, step %d (%d nodes): energy %.4g\n", program,
                            held ? "held corner" : "free corner", k, step.nodes, energy);
                if (held)
                    EXPECT_LT(energy, 1e-10) << "step " << k;
                else
                    EXPECT_GT(energy, 1e-3) << "step " << k;
            }
        }
    }
}
