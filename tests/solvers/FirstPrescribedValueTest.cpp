// Where two prescribed records give a node's direction different values, the one first in
// the analysis file is kept, and a node a prescribed line meets between two of its rows is
// held in that line's place, as a row listed there would be.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

const char* const kPrograms[] = {"QuarnAppFEM",    "QuarnAppESPIM",  "QuarnAppNSPIM",  "QuarnAppESRPIM",
                                 "QuarnAppESFEM",  "QuarnAppNSFEM",  "QuarnAppEFGold", "QuarnAppEFGNew"};

// A 4 x 4 plate of unit squares (E 1000) pulled by tx = 1 along x = 4. Line 1 clamps the
// edge x = 0 from its top to its bottom, through the rows (0, 4) and (0, 0) alone, or
// through every node of the edge; line 2, after it, moves the nodes from (0, 2) down to
// (0, 0) in x, from 0.001 to 0. Line 1 holds nodes 11 and 6 at ux = 0 first either way.
Problem ClampedTwice(bool listEveryNode) {
    constexpr int n = 4;
    Problem p;
    p.mesh = RectangleMesh(4.0, 4.0, n, n);
    p.analysis.material = "Soft Elastic 1000 0.3 1.0";
    std::vector<LoadRow> pull;
    for (int j = 0; j <= n; ++j) pull.push_back({GridIndex(n, n, j), 1.0, 0.0});
    p.analysis.loadLines.push_back(pull);
    AnalysisSpec::Line clamp{3, {}};
    for (int j = n; j >= 0; --j)
        if (listEveryNode || j == n || j == 0) clamp.rows.push_back({GridIndex(n, 0, j), 3, 0.0, 0.0});
    AnalysisSpec::Line moved{1, {{GridIndex(n, 0, 2), 1, 0.001, 0.0}, {GridIndex(n, 0, 0), 1, 0.0, 0.0}}};
    p.analysis.fixedLines = {clamp, moved};
    return p;
}

}  // namespace

// The two files are one model: every program gives them the same energy, with line 1's
// zero kept at the nodes line 2 moves, and says so naming the value kept and its line.
TEST(FirstPrescribedValue, ANodeALineMeetsBetweenItsRowsIsHeldInTheLinesPlace) {
    const std::string warnings[] = {
        "Warning: node 11 is prescribed ux = 0 by prescribed line 1 and ux = 0.001 by prescribed line 2; ux = 0 of "
        "prescribed line 1, the first in the analysis file, is kept.\n",
        "Warning: node 6 is prescribed ux = 0 by prescribed line 1 and ux = 0.0005 by prescribed line 2; ux = 0 of "
        "prescribed line 1, the first in the analysis file, is kept.\n"};
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        double energies[2] = {0.0, 0.0};
        for (const bool everyNode : {false, true}) {
            SCOPED_TRACE(everyNode ? "every node of the edge listed" : "the edge's ends listed");
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(ClampedTwice(everyNode), "m"));
            // The adaptive programs stop after their first pass.
            const AdaptiveRunResult run = RunAdaptive(program, "m.in", "none");
            for (const std::string& w : warnings) EXPECT_NE(run.console.find(w), std::string::npos) << run.console;
            const std::vector<double> printed = PrintedBlockEnergies(run.console);
            ASSERT_FALSE(printed.empty()) << run.console;
            energies[everyNode] = printed[0];
        }
        EXPECT_GT(energies[0], 0.0);
        EXPECT_NEAR(energies[0], energies[1], 1e-9 * energies[1]);
    }
}
