#include <cmath>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

TEST(MeshReader, GridBuildsNodesLoopsCellsListsAndTheImplicitBlock) {
    ScopedTempDir dir;
    AnalysisModel m;
    ASSERT_EQ(LoadModel(m, GridMesh(2, 2), ElasticAnalysis()), 1);
    ASSERT_EQ(m.NodeCount, 9);
    ASSERT_EQ(m.CellCount, 8);
    EXPECT_EQ(m.Nodes[4].number, 4);
    EXPECT_EQ(m.Nodes[4].x, 1.0);
    EXPECT_EQ(m.Nodes[4].y, 1.0);
    EXPECT_EQ(m.Nodes[4].loop, -1);  // the centre is interior
    EXPECT_EQ(m.Nodes[2].loop, 0);

    // One loop of 8 members in file order, each linked to its node.
    ASSERT_EQ(m.Loops.size(), 1u);
    const int order[] = {1, 2, 3, 6, 9, 8, 7, 4};
    ASSERT_EQ(m.Loops[0].Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m.Loops[0].ValueAt(i).node->number, order[i] - 1);
        EXPECT_EQ(m.Loops[0].ValueAt(i).loop, 0);
    }

    // Cell 4 (1-based) is (2, 6, 5); the centre node belongs to six cells in file order.
    EXPECT_EQ(m.Cells[3].vertices[0]->number, 1);
    EXPECT_EQ(m.Cells[3].vertices[1]->number, 5);
    EXPECT_EQ(m.Cells[3].vertices[2]->number, 4);
    const std::vector<int> centreCells{0, 1, 3, 4, 6, 7};
    EXPECT_EQ(std::vector<int>(m.NodeCells[4].begin(), m.NodeCells[4].end()), centreCells);

    // No block, phase or interface section: one block "Block1", phase 0, material 0.
    ASSERT_EQ(m.GetBlockCount(), 1);
    EXPECT_EQ(m.BlockTable[0].name, "Block1");
    EXPECT_EQ(m.BlockTable[0].nodeCount, 9);
    EXPECT_EQ(m.BlockTable[0].cellCount, 8);
    EXPECT_EQ(m.BlockTable[0].phaseCount, 1);
    EXPECT_EQ(m.PhaseGroupCount, 1);
    EXPECT_EQ(m.PhaseInterfaceCount, 0);
    for (const Cell& c : m.Cells) {
        EXPECT_EQ(c.phase, 0);
        EXPECT_EQ(c.material, 0);
        EXPECT_EQ(c.block, 0);
    }
    EXPECT_EQ(m.Materials.size(), 1u);
}

TEST(MeshReader, NodeOrderVertexListsAndLoopMembership) {
    ScopedTempDir dir;
    // Nodes given out of order; two cells that touch at node 5, each with a loop round it:
    // node 5 belongs to both loops and keeps the later one.
    const std::string mesh =
        "9 2 2\n"
        "3 2.0 0.0\n1 0.0 0.0\n2 1.0 0.0\n4 0.0 1.0\n5 1.0 1.0\n6 2.0 1.0\n7 0.0 2.0\n8 1.0 2.0\n9 2.0 2.0\n"
        "1 3  1 1  2 2  3 5\n"
        "2 3  1 5  2 4  3 9\n"
        "2 4 9 5\n"
        "1 1 2 5\n"
        "1\n";
    AnalysisModel m;
    std::string out;
    ASSERT_EQ(LoadModel(m, mesh, ElasticAnalysis(), &out), 1) << out;
    EXPECT_EQ(m.Nodes[2].x, 2.0);  // "3 2.0 0.0" filled node 2
    EXPECT_EQ(m.Nodes[4].loop, 1);
    EXPECT_EQ(m.Loops[1].ValueAt(0).loop, 1);
    EXPECT_EQ(m.Nodes[1].loop, 0);
    // Cell 2 with vertices 4 9 5 went to the lists of nodes 3, 8 and 4 (0-based).
    EXPECT_EQ(m.NodeCells[3].ValueAt(0), 1);
    EXPECT_EQ(m.NodeCells[8].ValueAt(0), 1);
    EXPECT_EQ(m.NodeCells[4].Count(), 2);
    EXPECT_EQ(m.NodeCells[4].ValueAt(0), 1);
    EXPECT_EQ(m.NodeCells[4].ValueAt(1), 0);
}

TEST(MeshReader, BlocksPhaseGroupsAndInterfaces) {
    ScopedTempDir dir;
    // Two blocks; two phase groups with their materials; one interface at the centre node.
    const std::string tail =
        "2\n"
        "Left 6 4 1 0\n1 2 4 5 7 8\n1 2 5 6\n"
        "Right 3 4 1 0\n3 6 9\n3 4 7 8\n"
        "2\n"
        "1 4 2\n1 2 3 4\n"
        "2 4 1\n5 6 7 8\n"
        "1\n1 1 1 2\n5\n";
    const std::string analysis = "1 0\n2\nA Elastic 2.0e5 0.3 1.0\nB Elastic 2.0e5 0.25 1.0\n0\n0\n0\n0\n0\n";
    AnalysisModel m;
    std::string out;
    ASSERT_EQ(LoadModel(m, GridMesh(2, 2, tail), analysis, &out), 1) << out;
    ASSERT_EQ(m.GetBlockCount(), 2);
    EXPECT_EQ(m.BlockTable[0].name, "Left");
    EXPECT_EQ(m.BlockTable[0].nodeCount, 6);
    EXPECT_EQ(m.BlockTable[0].cellCount, 4);
    EXPECT_EQ(m.BlockTable[0].phaseCount, 1);
    EXPECT_EQ(m.BlockTable[1].index, 1);
    EXPECT_EQ(m.Nodes[2].block, 1);
    EXPECT_EQ(m.Nodes[4].block, 0);
    EXPECT_EQ(m.Cells[6].block, 1);
    EXPECT_EQ(m.Cells[0].phase, 0);
    EXPECT_EQ(m.Cells[0].material, 1);
    EXPECT_EQ(m.Cells[7].phase, 1);
    EXPECT_EQ(m.Cells[7].material, 0);
    ASSERT_EQ(m.PhaseInterfaces.size(), 1u);
    EXPECT_EQ(m.PhaseInterfaces[0].phaseA, 0);
    EXPECT_EQ(m.PhaseInterfaces[0].phaseB, 1);
    EXPECT_EQ(m.PhaseInterfaces[0].GetNodeCount(), 1);
    EXPECT_EQ(m.PhaseInterfaces[0].block, 0);
}

TEST(MeshReader, FileMayEndAfterAnyOfTheTrailingCounts) {
    ScopedTempDir dir;
    // A count whose records do not follow (one block, one phase group, no interfaces) may be
    // the last thing in the file.
    for (const char* tail : {"", "1\n", "1\n1\n", "1\n1\n0\n", "1 1 0"}) {
        AnalysisModel m;
        std::string out;
        ASSERT_EQ(LoadModel(m, GridMesh(2, 2, tail), ElasticAnalysis(), &out), 1) << "tail \"" << tail << "\": " << out;
        EXPECT_EQ(m.GetBlockCount(), 1);
        EXPECT_EQ(m.BlockTable[0].cellCount, 8);
        EXPECT_LE(m.PhaseGroupCount, 1);
        EXPECT_EQ(m.PhaseInterfaceCount, 0);
        for (const Cell& c : m.Cells) EXPECT_EQ(c.material, 0);
    }
}
