// The element-free Galerkin programs give the same answer whichever way a boundary loop is
// listed: an outer loop clockwise or counter-clockwise, a hole either way. The loop's
// direction is a matter of the file, not of the body.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// The same loop run the other way from the same first member.
std::vector<int> Reversed(std::vector<int> loop) {
    std::reverse(loop.begin() + 1, loop.end());
    return loop;
}

// Clamped along x = 0 and pulled along x = width, the rows of each line in the order of
// the loop as it is listed.
void HoldAndPull(Problem& p, std::vector<int> left, std::vector<int> right, bool clockwise) {
    if (clockwise) {
        std::reverse(left.begin(), left.end());
        std::reverse(right.begin(), right.end());
    }
    std::vector<LoadRow> pull;
    for (int n : right) pull.push_back({n, 10.0, 0.0});
    p.analysis.loadLines.push_back(pull);
    AnalysisSpec::Line clamp{3, {}};
    for (int n : left) clamp.rows.push_back({n, 3, 0.0, 0.0});
    p.analysis.fixedLines.push_back(clamp);
}

// The unit square of 3 x 3 nodes, its outer loop counter-clockwise or clockwise.
Problem Square(bool clockwise) {
    Problem p;
    p.mesh = RectangleMesh(1.0, 1.0, 2, 2);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 7.8";
    if (clockwise) p.mesh.loops[0] = Reversed(p.mesh.loops[0]);
    HoldAndPull(p, {6, 3, 0}, {2, 5, 8}, clockwise);
    return p;
}

// A 3 x 3 square of 4 x 4 nodes without its middle cell: the outer loop and the hole's, each
// listed with the body on its left (the hole clockwise) or the other way.
Problem SquareWithHole(bool outerClockwise, bool holeCounterClockwise) {
    Problem p;
    const PlaneMesh grid = RectangleMesh(3.0, 3.0, 3, 3);
    p.mesh.nodes = grid.nodes;
    for (std::size_t c = 0; c < grid.cells.size(); ++c)
        if (c / 2 != 4) p.mesh.cells.push_back(grid.cells[c]);
    p.mesh.loops = {outerClockwise ? Reversed(grid.loops[0]) : grid.loops[0]};
    const std::vector<int> hole = {5, 9, 10, 6};
    p.mesh.loops.push_back(holeCounterClockwise ? Reversed(hole) : hole);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 7.8";
    HoldAndPull(p, {12, 8, 4, 0}, {3, 7, 11, 15}, outerClockwise);
    return p;
}

// The first pass's nodal displacements: the refiner leaves no mesh, so the run ends there.
std::vector<std::array<double, 8>> FirstPass(const char* program, const Problem& p) {
    if (!WriteProblem(p, "model")) {
        ADD_FAILURE() << "cannot write the model";
        return {};
    }
    std::string console;
    const Step pass = RunFirstPass(program, "model.in", &console);
    EXPECT_EQ(console.find("Error: not invertible"), std::string::npos) << console;
    return pass.nodeResults;
}

}  // namespace

TEST(EfgLoopDirection, ALoopListedEitherWayGivesTheSameAnswer) {
    const struct {
        const char* name;
        Problem reference, other;
    } cases[] = {
        {"outer loop clockwise", Square(false), Square(true)},
        {"outer loop clockwise round a hole", SquareWithHole(false, false), SquareWithHole(true, false)},
        {"hole counter-clockwise", SquareWithHole(false, false), SquareWithHole(false, true)},
    };
    for (const char* program : {"QuarnAppEFGold", "QuarnAppEFGNew"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(program) + ", " + c.name);
            ScopedTempDir dir;
            const auto reference = FirstPass(program, c.reference);
            const auto other = FirstPass(program, c.other);
            ASSERT_FALSE(reference.empty());
            ASSERT_EQ(other.size(), reference.size());
            // Displacements, strains and stresses, each to round-off of its largest value.
            const std::size_t group[8] = {0, 0, 1, 1, 1, 2, 2, 2};
            double largest[3] = {0.0, 0.0, 0.0};
            for (const auto& u : reference)
                for (std::size_t k = 0; k < 8; ++k) largest[group[k]] = std::max(largest[group[k]], std::fabs(u[k]));
            ASSERT_GT(largest[0], 1e-5);
            for (std::size_t i = 0; i < reference.size(); ++i)
                for (std::size_t k = 0; k < 8; ++k)
                    EXPECT_NEAR(other[i][k], reference[i][k], 1e-9 * largest[group[k]])
                        << "node " << i + 1 << ", value " << k;
        }
    }
}
