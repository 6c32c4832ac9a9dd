// One estimate-and-refine round trip of the cantilever through the shipped refiner, found
// beside the running program: the call's lines and result, and a new mesh that the kernel
// reads, sets up and solves without a word, with every old node where it was.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "kernel/BlockAnalysis.h"
#include "tests/approx/DomainFixtures.h"
#include "tests/generators/MeshGenerator.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// The refiner is looked for beside the test program while this lives.
class NoRefinerOverride {
public:
    NoRefinerOverride() {
        if (const char* v = std::getenv("QUARN_REFINE")) old_ = v, had_ = true;
        unsetenv("QUARN_REFINE");
    }
    ~NoRefinerOverride() {
        if (had_) setenv("QUARN_REFINE", old_.c_str(), 1);
    }

private:
    std::string old_;
    bool had_ = false;
};

// Reads the mesh of `step` with the analysis file and sets it up as the adaptive program
// does, then solves it; what was reported.
std::string ReadStep(AnalysisModel& m, BlockAnalysis& b, int step, bool& ok) {
    return Reported([&] {
        approx::MeshfreeSettings().ApplyTo(m);
        m.SetBaseName("beam.in");
        m.RefinementStep = step;
        m.MakeStepFileNames();
        ok = m.ReadInput() == 1 && m.BuildCandidateLists() == 1 && m.SetUp();
        if (!ok) return;
        b.SetModel(&m);
        ok = b.PrepareMeshfree() && b.Solve();
    });
}

double Area(const Cell& c) {
    const Node *a = c.vertices[0], *b = c.vertices[1], *d = c.vertices[2];
    return 0.5 * ((b->x - a->x) * (d->y - a->y) - (b->y - a->y) * (d->x - a->x));
}

// What a successful call prints for the mesh it left.
std::string RefinedLines(const AnalysisModel& m) {
    char text[128];
    std::snprintf(text, sizeof text, "Mesh refining...... completed.\nNew mesh has %d nodes and %d cells.\n",
                  m.NodeCount, m.CellCount);
    return text;
}

std::string Refined(BlockAnalysis& b, int& result) {
    return Reported([&] { result = b.RefineMesh(); });
}

TEST(RefineRoundTrip, CantileverFirstPassThroughTheShippedRefiner) {
    ScopedTempDir dir;
    NoRefinerOverride beside;
    ASSERT_TRUE(quarn_gen::WriteProblem(quarn_gen::Cantilever(4), "beam"));

    AnalysisModel first;
    BlockAnalysis block;
    bool ok = false;
    std::string text = ReadStep(first, block, 0, ok);
    ASSERT_TRUE(ok) << text;
    ASSERT_EQ(block.GetNodeCount(), 85);
    // The first pass: the estimate lists the nodes, the block mesh goes to the refiner.
    double ratio = 0.0;
    int estimate = 0;
    text = Reported([&] {
        estimate = block.ErrorEstimate(ratio);
        ok = block.WriteMeshBinary();
    });
    ASSERT_NE(estimate, BlockAnalysis::kEstimateFailed) << text;
    ASSERT_TRUE(ok) << text;
    const std::string mshBefore = ReadFile("Block1.msh");

    // Step 1: the target of the first step (3 x 85) holds the new mesh.
    first.RefinementStep = 1;
    first.MakeStepFileNames();
    ASSERT_EQ(block.TargetNodeCount, 255);
    int result = -2;
    text = Refined(block, result);
    EXPECT_EQ(result, 1) << text;

    AnalysisModel second;
    BlockAnalysis secondBlock;
    const std::string setUp = ReadStep(second, secondBlock, 1, ok);
    ASSERT_TRUE(ok) << setUp;
    EXPECT_EQ(setUp, "");
    EXPECT_EQ(text, RefinedLines(second));
    EXPECT_GT(second.NodeCount, first.NodeCount);
    for (int i = 0; i < first.NodeCount; ++i) {
        const Node &a = first.Nodes[static_cast<std::size_t>(i)], &b = second.Nodes[static_cast<std::size_t>(i)];
        EXPECT_TRUE(a.x == b.x && a.y == b.y) << "node " << i + 1 << " moved";
    }
    double area = 0.0;
    for (const Cell& c : second.Cells) {
        EXPECT_GT(Area(c), 0.0) << "cell " << c.number + 1;
        area += Area(c);
    }
    EXPECT_NEAR(area, 48.0 * 12.0, 48.0 * 12.0 * 1e-12);

    // The same input gives the same bytes.
    const std::string tem = ReadFile("beam_1.tem"), msh = ReadFile("Block1.msh");
    WriteFile("Block1.msh", mshBefore);
    text = Refined(block, result);
    EXPECT_EQ(result, 1) << text;
    EXPECT_EQ(ReadFile("beam_1.tem"), tem);
    EXPECT_EQ(ReadFile("Block1.msh"), msh);

    // Step 2 from the refiner's own block mesh, with a target the grown mesh exceeds.
    text = Reported([&] { estimate = secondBlock.ErrorEstimate(ratio); });
    ASSERT_NE(estimate, BlockAnalysis::kEstimateFailed) << text;
    second.RefinementStep = 2;
    second.MakeStepFileNames();
    secondBlock.TargetNodeCount = second.NodeCount;
    text = Refined(secondBlock, result);
    EXPECT_EQ(result, 0) << text;
    AnalysisModel third;
    BlockAnalysis thirdBlock;
    const std::string setUpThird = ReadStep(third, thirdBlock, 2, ok);
    ASSERT_TRUE(ok) << setUpThird;
    EXPECT_EQ(setUpThird, "");
    EXPECT_EQ(text, RefinedLines(third));
    EXPECT_GT(third.NodeCount, second.NodeCount);
    std::printf("[    refine] cantilever nodes %d -> %d -> %d, cells %d -> %d -> %d\n", first.NodeCount,
                second.NodeCount, third.NodeCount, first.CellCount, second.CellCount, third.CellCount);
}

}  // namespace
