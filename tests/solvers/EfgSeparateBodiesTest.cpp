// Two bodies in one model, each of its own loop and cells, pass nothing to each other in the
// element-free Galerkin programs, whether they lie apart or touch along coincident nodes of
// their own: one clamped and pulled, the other clamped and unloaded. The unloaded body stays
// where it is and the loaded one moves as it does alone, as the finite elements have it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// A unit square of 3 x 3 nodes with its lower-left corner at (x0, 0), its nodes numbered
// from `first`, one loop counter-clockwise from that corner, every diagonal the same way.
void AddSquare(PlaneMesh& m, double x0, int first) {
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) m.nodes.push_back({x0 + 0.5 * i, 0.5 * j});
    auto at = [first](int i, int j) { return first + i + 3 * j; };
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            m.cells.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            m.cells.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    m.loops.push_back({at(0, 0), at(1, 0), at(2, 0), at(2, 1), at(2, 2), at(1, 2), at(0, 2), at(0, 1)});
}

// Body A (nodes 0 to 8) clamped along x = 0 and pulled by a traction of 10 along x = 1;
// without `gap`, A alone. With it, body B (nodes 9 to 17) from x = 1 + gap, clamped along its
// right edge and unloaded.
Problem Squares(bool withB, double gap) {
    Problem p;
    AddSquare(p.mesh, 0.0, 0);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 7.8";
    p.analysis.loadLines.push_back({{2, 10.0, 0.0}, {5, 10.0, 0.0}, {8, 10.0, 0.0}});
    p.analysis.fixedLines.push_back({3, {{6, 3, 0.0, 0.0}, {3, 3, 0.0, 0.0}, {0, 3, 0.0, 0.0}}});
    if (withB) {
        AddSquare(p.mesh, 1.0 + gap, 9);
        p.analysis.fixedLines.push_back({3, {{11, 3, 0.0, 0.0}, {14, 3, 0.0, 0.0}, {17, 3, 0.0, 0.0}}});
    }
    return p;
}

}  // namespace

TEST(EfgSeparateBodies, AClampedBodyBesideALoadedOneStaysWhereItIs) {
    const struct {
        const char* name;
        double gap;
    } cases[] = {{"touching along coincident nodes", 0.0}, {"a gap of 1e-6", 1.0e-6}};
    for (const char* program : {"QuarnAppEFGold", "QuarnAppEFGNew"}) {
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(Squares(false, 0.0), "alone"));
        // The refiner leaves no mesh: each run ends after its first pass, which stays stored.
        const AdaptiveRunResult alone = RunAdaptive(program, "alone.in", "none");
        ASSERT_EQ(alone.result.exitCode, 1) << alone.console;
        const AdaptiveResults aloneResults = ReadAdaptiveResults("alone.out");
        ASSERT_TRUE(aloneResults.valid) << aloneResults.fault;
        const auto& a = aloneResults.steps.at(0).nodeResults;
        double largest = 0.0;
        for (const auto& u : a) largest = std::max({largest, std::fabs(u[0]), std::fabs(u[1])});
        ASSERT_GT(largest, 1e-5);

        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(program) + ", " + c.name);
            ASSERT_TRUE(WriteProblem(Squares(true, c.gap), "pair"));
            const RunResult fem = RunProgram(BinaryPath("QuarnAppFEM"), {"pair.in"}, 120);
            ASSERT_EQ(fem.exitCode, 0) << fem.output;
            const AdaptiveRunResult run = RunAdaptive(program, "pair.in", "none");
            ASSERT_EQ(run.result.exitCode, 1) << run.console;
            const AdaptiveResults r = ReadAdaptiveResults("pair.out");
            ASSERT_TRUE(r.valid) << r.fault;
            const auto& u = r.steps.at(0).nodeResults;
            ASSERT_EQ(u.size(), 18u);
            for (std::size_t i = 0; i < 9; ++i) {
                EXPECT_NEAR(u[i][0], a[i][0], 1e-9 * largest) << "node " << i + 1;
                EXPECT_NEAR(u[i][1], a[i][1], 1e-9 * largest) << "node " << i + 1;
            }
            for (std::size_t i = 9; i < 18; ++i) {
                EXPECT_NEAR(u[i][0], 0.0, 1e-12 * largest) << "node " << i + 1;
                EXPECT_NEAR(u[i][1], 0.0, 1e-12 * largest) << "node " << i + 1;
            }
            // The finite elements give the loaded body's energy alone (2.42912518e-04).
            const double femEnergy = FirstFigure(fem.output, " Block energy: ");
            const double energy = FirstFigure(run.console, "Block energy: ");
            EXPECT_NEAR(energy, femEnergy, 0.03 * femEnergy) << run.console;
        }
    }
}
