// When a support holds nodes that cannot carry the basis of the moving least squares, the
// element-free Galerkin programs say why after the bare report of the failed inversion: which
// point, how many nodes with a weight, that they lie on one line, and what to do: refine
// across slender cells, or around a point whose support the boundary hides.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// A block 1.25 wide of 5 cells across, each 0.25 wide, whose first row of cells is 1.8 high:
// the supports near its bottom left corner reach along the bottom edge but not up to the next
// row, so that their six nodes with a weight lie on the line y = 0 and the moment matrix of
// the linear basis cannot be inverted. Held node by node along the row `held`, with a load
// line of unit traction along the row `loaded`.
Problem SlenderBlock(const std::vector<double>& rows, int held, int loaded) {
    constexpr int nx = 5;
    const int ny = static_cast<int>(rows.size()) - 1;
    Problem p;
    p.mesh = RectangleMesh(1.25, rows.back(), nx, ny);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            p.mesh.nodes[static_cast<std::size_t>(GridIndex(nx, i, j))][1] = rows[static_cast<std::size_t>(j)];
    for (int i = 0; i <= nx; ++i) p.analysis.fixedNodes.push_back({GridIndex(nx, i, held), 3, 0.0, 0.0});
    // In loop order: left to right along the bottom, right to left along the top.
    std::vector<LoadRow> line;
    for (int k = 0; k <= nx; ++k) {
        const int i = loaded == 0 ? k : nx - k;
        line.push_back({GridIndex(nx, i, loaded), 0.0, loaded == 0 ? 1.0 : -1.0});
    }
    p.analysis.loadLines.push_back(line);
    return p;
}

// A plate of 4 x 4 unit squares with an edge crack along y = 1 from its mouth (0, 1) to its
// tip (2, 1): the nodes (0, 1) and (1, 1) doubled, the copies above the crack numbered 26 and
// 27, one loop round the plate and both faces. Held node by node along the top, pulled down
// along the bottom.
Problem EdgeCrackedPlate() {
    constexpr int n = 4;
    Problem p;
    p.mesh = RectangleMesh(4.0, 4.0, n, n);
    const int mouth = GridIndex(n, 0, 1), inner = GridIndex(n, 1, 1), tip = GridIndex(n, 2, 1);
    const int mouthAbove = static_cast<int>(p.mesh.nodes.size()), innerAbove = mouthAbove + 1;
    p.mesh.nodes.push_back({0.0, 1.0});
    p.mesh.nodes.push_back({1.0, 1.0});
    // The cells of the second row of squares take the copies above the crack.
    for (std::size_t c = 2 * n; c < 4 * n; ++c)
        for (int& v : p.mesh.cells[c]) v = v == mouth ? mouthAbove : v == inner ? innerAbove : v;
    std::vector<int> loop;
    for (int i = 0; i <= n; ++i) loop.push_back(GridIndex(n, i, 0));
    for (int j = 1; j <= n; ++j) loop.push_back(GridIndex(n, n, j));
    for (int i = n - 1; i >= 0; --i) loop.push_back(GridIndex(n, i, n));
    for (int j = n - 1; j >= 2; --j) loop.push_back(GridIndex(n, 0, j));
    for (int k : {mouthAbove, innerAbove, tip, inner, mouth}) loop.push_back(k);
    p.mesh.loops = {loop};
    for (int i = 0; i <= n; ++i) p.analysis.fixedNodes.push_back({GridIndex(n, i, n), 3, 0.0, 0.0});
    std::vector<LoadRow> bottom;
    for (int i = 0; i <= n; ++i) bottom.push_back({GridIndex(n, i, 0), 0.0, -1.0});
    p.analysis.loadLines.push_back(bottom);
    return p;
}

}  // namespace

// The reason follows the inversion's own lines once, before the line that names what could
// not be done there, and the run ends with status 1. Held along the bottom, the corner node
// (0, 0) cannot take its prescribed displacement (the kernel's moving least squares, in both
// programs); held along the top of two thin rows and pushed up along the bottom, the first
// integration point cannot have its shape functions (the bucket program's own): slender cells
// left the nodes of those supports on one line. At the mouth of an edge crack in square cells
// the strains of the node above the crack cannot be recovered: the crack hides all but two
// nodes of the support there, and slender cells are not to blame.
TEST(SingularSupportReason, TheReasonNamesTheCauseTheGeometryShows) {
    const std::string slender = "cells much longer than wide leave such supports: refine across them.\n";
    const std::string boundary =
        "the boundary hides the rest of the point's support, as at the mouth of a crack or at a node two loops share: "
        "refine around the point.\n";
    struct Case {
        const char* program;
        Problem problem;
        std::string reason, place;
    };
    const Problem heldBelow = SlenderBlock({0.0, 1.8, 3.6}, 0, 2);
    const Problem heldAbove = SlenderBlock({0.0, 1.8, 2.05, 2.3}, 3, 0);
    const std::string corner =
        "Error: the support of the point (0, 0) holds 6 nodes with a weight, and they lie on one line; " + slender;
    const std::string prescribed = "Error: the prescribed displacement at (0, 0) cannot be imposed.\n";
    const Case cases[] = {
        {"QuarnAppEFGold", heldBelow, corner, prescribed},
        {"QuarnAppEFGNew", heldBelow, corner, prescribed},
        {"QuarnAppEFGold", heldAbove,
         "Error: the support of the point (0.0833333, 0.3) holds 6 nodes with a weight, and they lie on one line; " +
             slender,
         "Error: the shape functions of integration point 1 at (0.0833333, 0.3) in cell 1 cannot be formed.\n"},
        {"QuarnAppEFGold", EdgeCrackedPlate(),
         "Error: the support of the point (0, 1) holds 2 nodes with a weight, fewer than the 3 terms of the basis; " +
             boundary,
         "Error: the strains at node 26 at (0, 1) cannot be recovered.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ", " + c.place);
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(c.problem, "block"));
        const AdaptiveRunResult run = RunAdaptive(c.program, "block.in", "none");
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_EQ(Occurrences(run.console, "Error: not invertible\n"), 1u) << run.console;
        EXPECT_EQ(Occurrences(run.console, c.reason), 1u) << run.console;
        const std::size_t failed = run.console.find("Error: not invertible\n");
        const std::size_t said = run.console.find(c.reason);
        const std::size_t place = run.console.find(c.place);
        ASSERT_NE(place, std::string::npos) << run.console;
        EXPECT_LT(failed, said);
        EXPECT_LT(said, place);
    }
}
