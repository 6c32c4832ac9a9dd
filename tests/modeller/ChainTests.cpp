// The first chain of the suite: models built with the modeller's library, meshed, written
// and solved by the finite-element program, against analytical values.
#include <gtest/gtest.h>

#include <cmath>

#include "modeller/model/BriselDoc.h"
#include "tests/generators/ModelExamples.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"
#include "modeller/model/WriteReport.h"

using namespace brisel::model;

using namespace quarn_test;

namespace {

// Writes the document's solver files as base and solves them; the result file.
ResultFile Solve(CBriselDoc& doc, const std::string& base) {
    WriteReport report;
    EXPECT_EQ(doc.WriteSolverFiles(base, report), 1) << report.error;
    EXPECT_TRUE(report.warnings.empty()) << report.WarningText();
    const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {base + ".in"}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadResultFile(base + "FEM.out");
}

// Position of the node at (x, y) in the result file; fails the test when there is none.
std::size_t NodeAt(const ResultFile& result, double x, double y) {
    for (std::size_t i = 0; i < result.nodeMesh.size(); ++i)
        if (std::fabs(result.nodeMesh[i].x - x) < 1e-9 && std::fabs(result.nodeMesh[i].y - y) < 1e-9) return i;
    ADD_FAILURE() << "no node at (" << x << ", " << y << ")";
    return 0;
}

}  // namespace

TEST(Chain, CantileverTipDeflection) {
    ScopedTempDir folder;
    CBriselDoc doc;
    ASSERT_TRUE(quarn_gen::BuildCantilever(doc, quarn_gen::kExampleCantileverSpacing)) << doc.GetDomain().GetMessage();
    const ResultFile result = Solve(doc, "beam");
    ASSERT_EQ(result.nodeResults.size(), 1u);
    const auto& nodes = result.nodeResults[0];
    // Clamped end, and the tip's centre against the beam solution -0.0089.
    EXPECT_EQ(nodes[NodeAt(result, 0, 6)][0], 0.0);
    EXPECT_EQ(nodes[NodeAt(result, 0, 6)][1], 0.0);
    const double tip = nodes[NodeAt(result, 48, 6)][1];
    EXPECT_NEAR(tip, -0.0089, 0.03 * 0.0089);
}

TEST(Chain, PlateWithAHoleConcentratesTheStress) {
    ScopedTempDir folder;
    CBriselDoc doc;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(doc)) << doc.GetDomain().GetMessage();
    const ResultFile result = Solve(doc, "plate");
    ASSERT_EQ(result.nodeResults.size(), 1u);
    const auto& nodes = result.nodeResults[0];
    // Three times the far tension at the top of a small hole.
    EXPECT_NEAR(nodes[NodeAt(result, 0, 1)][5], 3.0, 0.15 * 3.0);
    // The unit tension where it is applied; no x movement along x = 0 and no y movement
    // along y = 0, the two symmetry lines.
    double far = 0.0;
    int farCount = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double x = result.nodeMesh[i].x, y = result.nodeMesh[i].y;
        if (x == 10.0) {
            far += nodes[i][5];
            ++farCount;
        }
        if (x == 0.0) {
            EXPECT_EQ(nodes[i][0], 0.0) << y;
        }
        if (y == 0.0) {
            EXPECT_EQ(nodes[i][1], 0.0) << x;
        }
    }
    ASSERT_GT(farCount, 5);
    EXPECT_NEAR(far / farCount, 1.0, 0.05);
}
