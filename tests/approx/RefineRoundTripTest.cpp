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
#include "kernel/RefineMeshFile.h"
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

// The block mesh of a single-block model as the first pass hands it to the refiner.
void WriteBlockMesh(const AnalysisModel& m, const std::string& path) {
    RefineMeshFile f;
    for (const Node& n : m.Nodes) f.nodes.push_back({n.number + 1, n.x, n.y, n.radius / m.SearchRadiusFactor});
    for (std::size_t l = 0; l < m.Loops.size(); ++l) {
        RefineMeshFile::LoopRecord r;
        r.number = static_cast<int>(l) + 1;
        for (int j = 0; j < m.Loops[l].Count(); ++j) r.members.push_back({j + 1, m.Loops[l].ValueAt(j).node->number + 1});
        f.loops.push_back(r);
    }
    for (const Cell& c : m.Cells)
        f.cells.push_back({c.number + 1, {c.vertices[0]->number + 1, c.vertices[1]->number + 1,
                                          c.vertices[2]->number + 1}});
    std::string error;
    ASSERT_TRUE(f.Write(path, error)) << error;
}

// A refinement list in the estimator's layout: the given nodes (1-based) at factor 0.5.
void WriteList(const std::string& path, const std::vector<int>& nodes) {
    std::string text;
    char line[64];
    std::snprintf(line, sizeof line, "%6d\n", static_cast<int>(nodes.size()));
    text += line;
    for (int n : nodes) {
        std::snprintf(line, sizeof line, "%6d%15.5E\n", n, 0.5);
        text += line;
    }
    text += "Global Energy in Block:     1.00000E+00\nGlobal Error in Block:     1.00000E-01\n"
            "Error Ratio in Block:     1.00000E-01\n";
    WriteFile(path, text);
}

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
    // The nodes of the clamped end, where the error of the cantilever is largest.
    std::vector<int> listed;
    for (const Node& n : first.Nodes)
        if (n.x == 0.0) listed.push_back(n.number + 1);
    ASSERT_EQ(listed.size(), 5u);
    WriteBlockMesh(first, "Block1.msh");
    WriteList("Block1.adp", listed);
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
    char expected[128];
    std::snprintf(expected, sizeof expected, "Mesh refining...... completed.\nNew mesh has %d nodes and %d cells.\n",
                  second.NodeCount, second.CellCount);
    EXPECT_EQ(text, expected);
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
    std::vector<int> again;
    for (const Node& n : second.Nodes)
        if (n.x < 3.0) again.push_back(n.number + 1);
    WriteList("Block1.adp", again);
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
    std::snprintf(expected, sizeof expected, "Mesh refining...... completed.\nNew mesh has %d nodes and %d cells.\n",
                  third.NodeCount, third.CellCount);
    EXPECT_EQ(text, expected);
    EXPECT_GT(third.NodeCount, second.NodeCount);
    std::printf("[    refine] cantilever nodes %d -> %d -> %d, cells %d -> %d -> %d\n", first.NodeCount,
                second.NodeCount, third.NodeCount, first.CellCount, second.CellCount, third.CellCount);
}

}  // namespace
