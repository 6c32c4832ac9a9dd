// A body with a hole, whose corners hide parts of the supports near them from each other: the
// element-free Galerkin programs decide what a corner hides and how far a support reaches
// round it by the same geometry in any unit of length, so the answer does not change with it.
#include <cstddef>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// A grid of nx x ny cells of dx x dy with the cells of columns i0 to i1 - 1 and rows j0 to
// j1 - 1 left out (CutPlate): a rectangular hole whose loop runs clockwise, the body on its
// left. Interior nodes off the hole are moved by a fixed pattern so that the distances are
// not all equal. Held node by node along x = 0, pulled along x by a load line on x = nx dx.
Problem PlateWithRectangularHole(int nx, int ny, double dx, double dy, int i0, int j0, int i1, int j1) {
    PlateCuts cuts;
    cuts.nx = nx;
    cuts.ny = ny;
    cuts.dx = dx;
    cuts.dy = dy;
    cuts.alternate = true;
    cuts.jitter = {0.13, 0.11};
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) cuts.removed.push_back({i, j});
    Problem p;
    p.mesh = CutPlate(cuts);
    // The nodes are numbered row by row: both sides from the bottom up.
    std::vector<LoadRow> pull;
    for (std::size_t k = 0; k < p.mesh.nodes.size(); ++k) {
        const int n = static_cast<int>(k);
        if (p.mesh.nodes[k][0] == 0.0) p.analysis.fixedNodes.push_back({n, 3, 0.0, 0.0});
        if (p.mesh.nodes[k][0] == nx * dx) pull.push_back({n, 10.0, 0.0});
    }
    p.analysis.loadLines.push_back(pull);
    return p;
}

}  // namespace

// A plate 6 x 2 of 6 x 5 cells, each 1 x 0.4, with a hole of 2 x 1 cells in its middle: the
// hole's four corners are re-entrant for the body, and the supports of the nodes round it
// reach past them. Every length times s, the traction as it was: the energy grows as s^2.
TEST(HoleCornersUnit, ElementFreeGalerkinEnergyIsTheSameInEveryUnit) {
    const Problem plate = PlateWithRectangularHole(6, 5, 1.0, 0.4, 2, 2, 4, 3);
    const double scales[] = {1.0, 1e-9, 1e-6, 1e6, 1e9};
    for (const char* program : {"QuarnAppEFGold", "QuarnAppEFGNew"}) {
        SCOPED_TRACE(program);
        std::vector<double> energies;
        for (const double s : scales) {
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(Scaled(plate, s), "plate"));
            // The refiner fails: the run ends after the first pass, which stays stored.
            const AdaptiveRunResult run = RunAdaptive(program, "plate.in", "fail");
            const AdaptiveResults r = ReadAdaptiveResults("plate.out");
            ASSERT_TRUE(r.valid && r.count == 1) << "s = " << s << "\n" << r.fault << "\n" << run.console;
            energies.push_back(StrainEnergy(r.steps[0]) / (s * s));
            std::printf("[ unit      ] %s, s = %g: energy / s^2 %.12g\n", program, s, energies.back());
        }
        for (std::size_t k = 1; k < energies.size(); ++k)
            EXPECT_NEAR(energies[k], energies[0], 1e-7 * energies[0]) << "s = " << scales[k];
    }
}
