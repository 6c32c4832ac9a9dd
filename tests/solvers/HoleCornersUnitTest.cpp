// A body with a hole, whose corners hide parts of the supports near them from each other: the
// element-free Galerkin programs decide what a corner hides and how far a support reaches
// round it by the same geometry in any unit of length, so the answer does not change with it.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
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
// j1 - 1 left out: a rectangular hole whose loop runs clockwise, the body on its left. Interior
// nodes off the hole are moved by a fixed pattern so that the distances are not all equal.
// Held node by node along x = 0, pulled along x by a load line on x = nx dx.
Problem PlateWithRectangularHole(int nx, int ny, double dx, double dy, int i0, int j0, int i1, int j1) {
    auto inHole = [&](int i, int j) { return i0 < i && i < i1 && j0 < j && j < j1; };
    auto onHole = [&](int i, int j) { return i0 <= i && i <= i1 && j0 <= j && j <= j1 && !inHole(i, j); };
    std::map<std::pair<int, int>, int> number;
    Problem p;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            if (inHole(i, j)) continue;
            double x = i * dx, y = j * dy;
            if (0 < i && i < nx && 0 < j && j < ny && !onHole(i, j)) {
                x += 0.13 * dx * std::sin(1.7 * i + 2.3 * j);
                y += 0.11 * dy * std::cos(2.9 * i + 1.1 * j);
            }
            number[{i, j}] = static_cast<int>(p.mesh.nodes.size());
            p.mesh.nodes.push_back({x, y});
        }
    auto at = [&](int i, int j) { return number.at({i, j}); };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (i0 <= i && i < i1 && j0 <= j && j < j1) continue;
            const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if ((i + j) % 2 == 0) {
                p.mesh.cells.push_back({a, b, c});
                p.mesh.cells.push_back({a, c, d});
            } else {
                p.mesh.cells.push_back({a, b, d});
                p.mesh.cells.push_back({b, c, d});
            }
        }
    std::vector<int> outer, hole, right;
    for (int i = 0; i < nx; ++i) outer.push_back(at(i, 0));
    for (int j = 0; j < ny; ++j) outer.push_back(at(nx, j));
    for (int i = nx; i > 0; --i) outer.push_back(at(i, ny));
    for (int j = ny; j > 0; --j) outer.push_back(at(0, j));
    for (int j = j0; j < j1; ++j) hole.push_back(at(i0, j));
    for (int i = i0; i < i1; ++i) hole.push_back(at(i, j1));
    for (int j = j1; j > j0; --j) hole.push_back(at(i1, j));
    for (int i = i1; i > i0; --i) hole.push_back(at(i, j0));
    p.mesh.loops = {outer, hole};
    for (int j = 0; j <= ny; ++j) p.analysis.fixedNodes.push_back({at(0, j), 3, 0.0, 0.0});
    std::vector<LoadRow> pull;
    for (int j = 0; j <= ny; ++j) pull.push_back({at(nx, j), 10.0, 0.0});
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
