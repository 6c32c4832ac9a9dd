// The boundary loops of a mesh carry its loads and supports along the boundary: every
// program refuses loops that do not go once round the boundary the cells make, and a
// hole that touches the outer boundary, written as a loop of its own, is analysed alike
// whichever loop the file lists first; a line runs along its loop as the file lists the loop.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

const char* const kPrograms[] = {"QuarnAppFEM",    "QuarnAppESPIM",  "QuarnAppNSPIM",  "QuarnAppESRPIM",
                                 "QuarnAppESFEM",  "QuarnAppNSFEM",  "QuarnAppEFGold", "QuarnAppEFGNew"};

// Node numbers as the files write them (from 1) to 0-based ones.
std::vector<int> Loop(std::initializer_list<int> numbers) {
    std::vector<int> loop;
    for (int n : numbers) loop.push_back(n - 1);
    return loop;
}

// The 3 x 2 rectangle of 4 x 3 nodes (numbered row by row from the bottom) without its cell
// 3-7-6: a triangular hole whose corner 3 lies on the bottom edge. Clamped along the bottom
// by a line through `clampRows` (node numbers), pulled up by a traction of 10 along the top.
Problem NotchedRectangle(const std::vector<std::vector<int>>& loops, std::initializer_list<int> clampRows) {
    Problem p;
    p.mesh = RectangleMesh(3.0, 2.0, 3, 2);
    std::vector<std::array<int, 3>> cells;
    for (const auto& c : p.mesh.cells)
        if (!(c[0] == 2 && c[1] == 6 && c[2] == 5)) cells.push_back(c);
    EXPECT_EQ(cells.size() + 1, p.mesh.cells.size());
    p.mesh.cells = cells;
    p.mesh.loops = loops;
    p.analysis.material = "Steel Elastic 2.0e5 0.3 7.8";
    p.analysis.loadLines.push_back({{11, 0.0, 10.0}, {10, 0.0, 10.0}, {9, 0.0, 10.0}, {8, 0.0, 10.0}});
    AnalysisSpec::Line clamp{3, {}};
    for (int n : clampRows) clamp.rows.push_back({n - 1, 3, 0.0, 0.0});
    p.analysis.fixedLines.push_back(clamp);
    return p;
}

const std::vector<int> kOuter = Loop({1, 2, 3, 4, 8, 12, 11, 10, 9, 5});
const std::vector<int> kHole = Loop({3, 6, 7});

}  // namespace

// A loop that visits a node twice (the hole written into the outer loop), one that skips a
// boundary node and one that cuts through an interior node: each program refuses the mesh
// with the loop and the node, or an edge, named; loads and supports would follow such a
// loop where the body has no boundary.
TEST(BoundaryLoops, LoopsThatDoNotFollowTheBoundaryAreRefusedByEveryProgram) {
    struct Case {
        const char* name;
        Problem problem;
        const char* message;
    };
    Problem skipping = PulledRectangle(2.0, 2.0, 2, 2, 10.0);
    skipping.mesh.loops = {Loop({1, 2, 3, 9, 8, 7, 4})};
    Problem cutting = PulledRectangle(2.0, 2.0, 2, 2, 10.0);
    cutting.mesh.loops = {Loop({1, 2, 3, 6, 5, 9, 8, 7, 4})};
    const Case cases[] = {
        {"a node visited twice", NotchedRectangle({Loop({1, 2, 3, 6, 7, 3, 4, 8, 12, 11, 10, 9, 5})}, {1, 4}),
         "Error: file \"m.tem\": boundary loop 1 visits node 3 twice;"},
        {"a boundary node skipped", skipping,
         "Error: file \"m.tem\": the edge from node 3 to node 6 of cell 4 has no cell on its other side but is no "
         "segment of a boundary loop"},
        {"an interior node passed", cutting,
         "Error: file \"m.tem\": the edge from node 6 to node 9 of cell 7 has no cell on its other side but is no "
         "segment of a boundary loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* program : kPrograms) {
            SCOPED_TRACE(program);
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(c.problem, "m"));
            const AdaptiveRunResult run = RunAdaptive(program, "m.in", "identity");
            EXPECT_EQ(run.result.exitCode, 1) << run.console;
            EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
            EXPECT_FALSE(FileExists("m.msg")) << run.console;
        }
    }
}

// The hole of the notched rectangle as a loop of its own, sharing node 3 with the outer
// loop, listed after it or before it; the bottom clamp written as a line through the shared
// node or past it. The same support every time, so the same energy: each record runs along
// the loop that holds both of its nodes, whichever loop node 3 counts as its own.
TEST(BoundaryLoops, ALineThroughANodeTwoLoopsShareHoldsWhicheverLoopComesFirst) {
    const std::vector<std::vector<int>> orders[] = {{kOuter, kHole}, {kHole, kOuter}};
    for (const auto& loops : orders) {
        for (const std::initializer_list<int> clamp : {std::initializer_list<int>{1, 4}, {1, 3, 4}, {1, 2, 3, 4},
                                                       {4, 3, 1}}) {
            SCOPED_TRACE(::testing::Message() << "hole listed " << (loops[0] == kHole ? "first" : "second")
                                              << ", clamp through " << clamp.size() << " nodes from node "
                                              << *clamp.begin());
            ScopedTempDir dir;
            const MethodRun run = RunMethod(Method::kFiniteElements, NotchedRectangle(loops, clamp), "m");
            ASSERT_EQ(run.status, 0) << run.transcript;
            EXPECT_NEAR(run.energy, 1.62266111e-03, 1e-11) << run.transcript;
            // The hole's upper corners are not held: the body lifts them.
            ASSERT_EQ(run.result.nodeResults.size(), 1u);
            for (int n : {5, 6}) EXPECT_GT(run.result.nodeResults[0].at(static_cast<std::size_t>(n))[1], 1e-5);
        }
    }
}

namespace {

// The plate of 3 x 3 unit squares, nodes 1 to 16 row by row, its loop 1 2 3 4 8 12 16 15 14
// 13 9 5, or that loop listed clockwise from node 1. Held along x = 0, or along the bottom
// segment 2-1 for the clockwise loop; a load line of ty = -1 through `loadRows` (node
// numbers), in the order given.
Problem LoadedPlate(bool clockwise, std::initializer_list<int> loadRows) {
    Problem p;
    p.mesh = RectangleMesh(3.0, 3.0, 3, 3);
    p.analysis.material = "Steel Elastic 2.0e5 0.3 7.8";
    std::vector<LoadRow> load;
    for (int n : loadRows) load.push_back({n - 1, 0.0, -1.0});
    p.analysis.loadLines.push_back(load);
    AnalysisSpec::Line clamp{3, {}};
    if (clockwise) {
        std::reverse(p.mesh.loops[0].begin() + 1, p.mesh.loops[0].end());
        for (int n : {2, 1}) clamp.rows.push_back({n - 1, 3, 0.0, 0.0});
    } else {
        for (int n : {13, 9, 5, 1}) clamp.rows.push_back({n - 1, 3, 0.0, 0.0});
    }
    p.analysis.fixedLines.push_back(clamp);
    return p;
}

// The energies every pass of the program prints, the refiner refining every node once and
// then failing: the first pass, and in the adaptive programs the pass on the refined mesh.
std::vector<double> PassEnergies(const char* program, const Problem& p) {
    ScopedTempDir dir;
    if (!WriteProblem(p, "m")) {
        ADD_FAILURE() << "cannot write the model";
        return {};
    }
    const AdaptiveRunResult run = RunAdaptive(program, "m.in", "uniform,fail");
    const std::vector<double> energies = PrintedBlockEnergies(run.console);
    EXPECT_FALSE(energies.empty()) << run.console;
    return energies;
}

}  // namespace

// A line runs from each of its rows to the next in the direction in which the mesh file lists
// the loop, as the modeller writes its rows, whichever way round is shorter: rows 2 and 13
// load the stretch 2 3 4 8 12 16 15 14 13, as all nine rows listed do, not the four segments
// back through the held edge. A loop listed clockwise is walked as listed, also by the
// element-free Galerkin programs, which turn it inside: rows 4 and 13, half the loop apart,
// load the stretch 4 3 2 1 5 9 13 in every program. Two neighbouring rows listed against
// the loop load the segment between them. Each line keeps its stretch on the refined mesh,
// where nodes lie between its rows.
TEST(BoundaryLoops, ALineRunsFromRowToRowAsTheMeshFileListsTheLoop) {
    const struct {
        const char* name;
        Problem rows, listed;
    } cases[] = {
        {"rows 2 and 13", LoadedPlate(false, {2, 13}), LoadedPlate(false, {2, 3, 4, 8, 12, 16, 15, 14, 13})},
        {"rows 4 and 13 of a clockwise loop", LoadedPlate(true, {4, 13}), LoadedPlate(true, {4, 3, 2, 1, 5, 9, 13})},
        {"rows 3 and 2", LoadedPlate(false, {3, 2}), LoadedPlate(false, {2, 3})},
    };
    for (const auto& c : cases) {
        for (const char* program : kPrograms) {
            SCOPED_TRACE(std::string(program) + ", " + c.name);
            const std::vector<double> rows = PassEnergies(program, c.rows);
            const std::vector<double> listed = PassEnergies(program, c.listed);
            ASSERT_EQ(rows.size(), listed.size());
            for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_NEAR(rows[k], listed[k], 1e-9 * listed[k]) << "pass " << k;
        }
    }
}

// A line whose rows would run round the loop further than once, whichever way they are
// walked, is refused by every program with the line named.
TEST(BoundaryLoops, ALineCoveringASegmentTwiceIsRefusedByEveryProgram) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(LoadedPlate(false, {1, 3, 1, 3}), "m"));
        const AdaptiveRunResult run = RunAdaptive(program, "m.in", "identity");
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_NE(run.console.find("Error: file \"m.in\", line 6: load line 1 (4 rows, from node 1 to node 3) runs over "
                                   "the segment between nodes 2 and 3 of boundary loop 1 twice"),
                  std::string::npos)
            << run.console;
        EXPECT_FALSE(FileExists("m.msg")) << run.console;
    }
}
