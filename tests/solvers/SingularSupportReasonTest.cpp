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

// A plate 1.22 x 8.07 of jittered cells 0.2 wide and about 2 high, whose hole, two cells
// high, leaves a strip one cell wide along its left edge. Held along the bottom in y (and
// node 4 in x), pulled up along the top. Above the hole's upper left corner the hole hides
// from an integration point all but two of the nodes within reach.
Problem HoleBesideTheEdge() {
    Problem p;
    p.mesh.nodes = {{0, 0},       {0.19, 0},    {0.39, 0},    {0.61, 0},    {0.78, 0},    {1.04, 0},
                    {1.22, 0},    {0, 2.42},    {0.2, 2.02},  {0.4, 2.02},  {0.64, 1.69}, {0.83, 2.37},
                    {0.97, 1.92}, {1.22, 1.92}, {0, 3.71},    {0.2, 4.03},  {0.4, 4.03},  {0.61, 3.67},
                    {0.85, 4.46}, {1.06, 4.5},  {1.22, 4.01}, {0, 5.64},    {0.2, 6.05},  {0.4, 6.05},
                    {0.59, 6.2},  {0.77, 6.19}, {1.06, 6.5},  {1.22, 6.36}, {0, 8.07},    {0.25, 8.07},
                    {0.38, 8.07}, {0.62, 8.07}, {0.86, 8.07}, {1.02, 8.07}, {1.22, 8.07}};
    p.mesh.loops = {{0, 1, 2, 3, 4, 5, 6, 13, 20, 27, 34, 33, 32, 31, 30, 29, 28, 21, 14, 7}, {8, 15, 22, 23, 16, 9}};
    p.mesh.cells = {{0, 1, 8},    {0, 8, 7},    {1, 2, 9},    {1, 9, 8},    {2, 3, 9},    {3, 10, 9},
                    {3, 4, 11},   {3, 11, 10},  {4, 5, 12},   {4, 12, 11},  {5, 6, 12},   {6, 13, 12},
                    {7, 8, 15},   {7, 15, 14},  {9, 10, 17},  {9, 17, 16},  {10, 11, 18}, {10, 18, 17},
                    {11, 12, 18}, {12, 19, 18}, {12, 13, 19}, {13, 20, 19}, {14, 15, 21}, {15, 22, 21},
                    {16, 17, 24}, {16, 24, 23}, {17, 18, 24}, {18, 25, 24}, {18, 19, 26}, {18, 26, 25},
                    {19, 20, 27}, {19, 27, 26}, {21, 22, 29}, {21, 29, 28}, {22, 23, 30}, {22, 30, 29},
                    {23, 24, 31}, {23, 31, 30}, {24, 25, 31}, {25, 32, 31}, {25, 26, 33}, {25, 33, 32},
                    {26, 27, 33}, {27, 34, 33}};
    std::vector<LoadRow> top;
    for (int k = 34; k >= 28; --k) top.push_back({k, 0.0, 1.0});
    p.analysis.loadLines.push_back(top);
    p.analysis.fixedNodes.push_back({3, 1, 0.0, 0.0});
    AnalysisSpec::Line bottom{2, {}};
    for (int k = 0; k <= 6; ++k) bottom.rows.push_back({k, 2, 0.0, 0.0});
    p.analysis.fixedLines.push_back(bottom);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 1.0";
    return p;
}

}  // namespace

// The reason follows the inversion's own lines once, before the line that names what could not be
// done there, and the run ends with status 1. Held along the bottom, the corner node (0, 0) cannot
// take its prescribed displacement (the kernel's moving least squares; in the bucket program the
// parts of the loaded edge of the slender cells, formed first, meet such supports before it); held
// along the top of two thin rows and pushed up along the bottom, the first integration point cannot
// have its shape functions (the bucket program's own): slender cells left the nodes of those
// supports on one line. Beside a hole the shape functions of a point above its corner cannot be
// formed: the hole hides all but two nodes of its support, and the nodes it hides would have spread
// the support over the plane.
TEST(SingularSupportReason, TheReasonNamesTheCauseTheGeometryShows) {
    const std::string slender = "cells much longer than wide leave such supports: refine across them.\n";
    const std::string boundary = "the boundary hides the rest of the point's support: refine around the point.\n";
    struct Case {
        const char* program;
        Problem problem;
        std::string reason, place;
    };
    const Problem heldBelow = SlenderBlock({0.0, 1.8, 3.6}, 0, 2);
    const Problem heldAbove = SlenderBlock({0.0, 1.8, 2.05, 2.3}, 3, 0);
    const Case cases[] = {
        // The bucket program cuts the loaded edge of those slender cells into parts before it
        // imposes the held line, and a point of the parts meets such a support.
        {"QuarnAppEFGold", heldBelow,
         "Error: the support of the point (0.232642, 3.6) holds 6 nodes with a weight, and they lie on one line; " +
             slender,
         "Error: the distributed load at (0.232642, 3.6) cannot be spread over its support.\n"},
        {"QuarnAppEFGNew", heldBelow,
         "Error: the support of the point (0, 0) holds 6 nodes with a weight, and they lie on one line; " + slender,
         "Error: the prescribed displacement at (0, 0) cannot be imposed.\n"},
        {"QuarnAppEFGold", heldAbove,
         "Error: the support of the point (0.0833333, 0.3) holds 6 nodes with a weight, and they lie on one line; " +
             slender,
         "Error: the shape functions of integration point 1 at (0.0833333, 0.3) in cell 1 cannot be formed.\n"},
        {"QuarnAppEFGold", HoleBesideTheEdge(),
         "Error: the support of the point (0.0333333, 4.085) holds 2 nodes with a weight, fewer than the 3 terms of "
         "the basis; " + boundary,
         "Error: the shape functions of integration point 67 at (0.0333333, 4.085) in cell 23 cannot be formed.\n"},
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
