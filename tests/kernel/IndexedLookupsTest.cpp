// What the set-up finds through indexes instead of walks: a node's place in its boundary
// loop, and the later nodes that the elimination of a prescribed node reaches. Each must
// give exactly what the plain walk gives.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// The first member of the loop at the node numbered `number`, by walking the loop.
int WalkedPosition(const BoundaryLoop& loop, int number) {
    for (int j = 0; j < loop.Count(); ++j)
        if (loop.ValueAt(j).node->number == number) return j;
    return -1;
}

// A model of free nodes with the loops given as lists of node numbers; each node's loop
// number names the last loop that lists it, as the mesh reader leaves it.
void SetLoops(AnalysisModel& m, int nodes, const std::vector<std::vector<int>>& loops) {
    m.Nodes.assign(static_cast<std::size_t>(nodes), Node());
    for (int i = 0; i < nodes; ++i) {
        m.Nodes[static_cast<std::size_t>(i)] = NodeAt(i, 0.0, i);
        m.Nodes[static_cast<std::size_t>(i)].loop = -1;
    }
    m.NodeCount = nodes;
    m.Loops.assign(loops.size(), BoundaryLoop());
    for (std::size_t l = 0; l < loops.size(); ++l)
        for (int v : loops[l]) {
            BoundaryNode b;
            b.node = &m.Nodes[static_cast<std::size_t>(v)];
            b.loop = static_cast<int>(l);
            b.node->loop = static_cast<int>(l);
            m.Loops[l].Append(b);
        }
}

// Every node asked of every loop, and FindBoundaryNode of every node, against the walk.
void ExpectLookupsAsWalked(AnalysisModel& m) {
    for (BoundaryLoop& loop : m.Loops)
        for (const Node& n : m.Nodes) ASSERT_EQ(m.LoopPosition(loop, n.number), WalkedPosition(loop, n.number)) << n.number;
    for (const Node& n : m.Nodes) {
        BoundaryLoop* loop = m.GetBoundaryLoop(n.loop);
        const int at = WalkedPosition(*loop, n.number);
        ASSERT_EQ(m.FindBoundaryNode(&n), at < 0 ? nullptr : &loop->ValueAt(at)) << n.number;
    }
}

}  // namespace

TEST(LoopPositions, AsTheWalkFindsThemAlsoAfterTheLoopsChange) {
    AnalysisModel m;
    // An outer loop, a hole, and node 3 listed by both (its loop number names the hole);
    // nodes 10 and 11 lie on no loop and are looked up in the first loop.
    SetLoops(m, 12, {{0, 1, 2, 3, 4, 5}, {9, 8, 3, 7, 6}});
    ExpectLookupsAsWalked(m);
    EXPECT_EQ(m.LoopPosition(m.Loops[0], 3), 3);
    EXPECT_EQ(m.LoopPosition(m.Loops[1], 3), 2);
    EXPECT_EQ(m.FindBoundaryNode(&m.Nodes[3]), &m.Loops[1].ValueAt(2));
    EXPECT_EQ(m.FindBoundaryNode(&m.Nodes[10]), nullptr);

    // Members inserted and removed after the first look-ups: the places moved.
    BoundaryNode extra = m.Loops[0].ValueAt(0);
    extra.node = &m.Nodes[10];
    m.Nodes[10].loop = 0;
    m.Loops[0].PushFront(extra);
    m.Loops[1].RemoveAt(0);
    ExpectLookupsAsWalked(m);
    EXPECT_EQ(m.LoopPosition(m.Loops[0], 5), 6);

    // The set-up indexes the loops again, and a released model answers nothing.
    m.SetUpBoundaryCorners();
    ExpectLookupsAsWalked(m);
    m.Release();
    EXPECT_EQ(m.GetBoundaryLoop(0), nullptr);
}

// The elimination of the prescribed nodes, as the plain algorithm does it: for every later
// node it looks whether that node's profile reaches the prescribed one.
void PlainElimination(const BlockAnalysis& b, SkylineMatrix& k, std::vector<double>& f) {
    for (const IntensiveDisplacement& rec : b.EliminatedConstraints) {
        const int node = b.EquationOrder[static_cast<std::size_t>(rec.node->number)];
        const int fx = 2 * node, fy = fx + 1;
        auto eliminate = [&](int column, double value, int row) {
            double& kv = k.Entry(row, column);
            f[static_cast<std::size_t>(row)] -= value * kv;
            kv = 0.0;
        };
        auto couplings = [&](int other) {
            for (int r : {2 * other, 2 * other + 1}) {
                if (rec.PrescribesX()) eliminate(fx, rec.ux, r);
            }
            for (int r : {2 * other, 2 * other + 1}) {
                if (rec.PrescribesY()) eliminate(fy, rec.uy, r);
            }
        };
        for (int m = b.ProfileMinNode[static_cast<std::size_t>(node)]; m < node; ++m) couplings(m);
        for (int g = node + 1; g < b.NodeCount; ++g)
            if (b.ProfileMinNode[static_cast<std::size_t>(g)] <= node) couplings(g);
        double& kxy = k.Entry(fx, fy);
        if (rec.PrescribesX() && !rec.PrescribesY()) f[static_cast<std::size_t>(fy)] -= rec.ux * kxy;
        if (rec.PrescribesY() && !rec.PrescribesX()) f[static_cast<std::size_t>(fx)] -= rec.uy * kxy;
        if (rec.PrescribesX()) {
            k.Entry(fx, fx) = 1.0;
            f[static_cast<std::size_t>(fx)] = rec.ux;
        }
        if (rec.PrescribesY()) {
            k.Entry(fy, fy) = 1.0;
            f[static_cast<std::size_t>(fy)] = rec.uy;
        }
        kxy = 0.0;
    }
}

TEST(Elimination, VisitsTheCoupledLaterNodesAsThePlainScanDoes) {
    ScopedTempDir dir;
    // Nodes of all three types scattered over a grid, with loads, and one node listed twice:
    // the renumbering puts prescribed nodes before and after the nodes they couple to.
    const int nx = 9, ny = 5;
    std::mt19937 gen(3);
    std::string prescribed;
    int count = 0;
    for (int id = 1; id <= (nx + 1) * (ny + 1); ++id) {
        if (gen() % 3 != 0) continue;
        const int type = 1 + static_cast<int>(gen() % 3);
        const std::string values = type == 3 ? "0.01 -0.02" : type == 1 ? "0.015" : "-0.005";
        prescribed += std::to_string(id) + " 0.0 0.0 " + std::to_string(type) + " " + values + "\n";
        ++count;
    }
    prescribed += "1 0.0 0.0 3 0.0 0.0\n1 0.0 0.0 1 0.0\n";
    count += 2;
    const std::string conditions = "1\n" + std::to_string(nx + 1) + " 0.0 0.0 3.0 -7.0\n0\n" +
                                   std::to_string(count) + "\n" + prescribed + "0\n";
    PreparedBlock p;
    ASSERT_TRUE(p.Load(GridMesh(nx, ny), ElasticAnalysis(conditions)));
    BlockAnalysis& b = p.block;
    b.ExtractBlock();
    b.NodeBoundingBox();
    b.RenumberNodes();
    b.BuildGlobalToLocal();
    b.ComputeProfile();
    b.AllocateSkyline();
    b.AssembleLoads();
    b.AssembleStiffness();
    SkylineMatrix k = b.Skyline;
    std::vector<double> f = b.Force;
    PlainElimination(b, k, f);
    b.ApplyDisplacementConditions();
    ASSERT_EQ(f.size(), b.Force.size());
    EXPECT_EQ(std::memcmp(f.data(), b.Force.data(), f.size() * sizeof(double)), 0);
    ASSERT_EQ(k.ProfileLength(), b.Skyline.ProfileLength());
    EXPECT_EQ(std::memcmp(k.Values(), b.Skyline.Values(), static_cast<std::size_t>(k.ProfileLength()) * sizeof(double)), 0);
    // Not a vacuous comparison: some prescribed node has later nodes reaching it.
    bool laterCoupling = false;
    for (const IntensiveDisplacement& rec : b.EliminatedConstraints) {
        const int node = b.EquationOrder[static_cast<std::size_t>(rec.node->number)];
        for (int g = node + 1; g < b.NodeCount; ++g)
            laterCoupling = laterCoupling || b.ProfileMinNode[static_cast<std::size_t>(g)] <= node;
    }
    EXPECT_TRUE(laterCoupling);
}
