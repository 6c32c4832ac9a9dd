// Irregular nodes: which nodes of a block the boundary affects, and the relay records they get.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/approx/DomainFixtures.h"
#include "approximation/RelayPoints.h"

using namespace quarn;
using namespace quarn::approx;
using namespace quarn_test;

namespace {

// Every record of the block, dumped in record order.
std::string DumpAll(const BlockAnalysis& b) {
    std::FILE* f = std::tmpfile();
    for (const auto& r : b.RelayRecords) r->Dump(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

}  // namespace

TEST(IrregularNodes, OnlyNearTheReentrantCornerOfAnLShape) {
    for (int searchMode : {SearchModes::kBucketRadius, SearchModes::kCandidateLists}) {
        Settings s;
        s.searchMode = searchMode;
        MeshBlock m(LShapeMesh(4), s);
        if (searchMode == SearchModes::kCandidateLists) {
            ASSERT_EQ(m.model.BuildNodeRings(), 1);
        }
        ASSERT_EQ(m.Examine(), 1);
        const Node* corner = m.NodeAt(1.0, 1.0);
        int irregular = 0;
        for (int k = 0; k < m.block.GetNodeCount(); ++k) {
            const Node* n = m.block.GetNode(k);
            RelayPoints* r = m.block.FindRelayPoints(n);
            EXPECT_EQ(r != nullptr, n->IsIrregular());
            if (!r) continue;
            ++irregular;
            EXPECT_EQ(r->source, n);
            EXPECT_LT(std::hypot(n->x - 1.0, n->y - 1.0), 1.0) << n->x << ", " << n->y;
            // Nodes that see the corner head-on need no relay point.
            EXPECT_FALSE(n->x <= 1.0 && n->y <= 1.0) << n->x << ", " << n->y;
            for (const auto& p : r->relays) {
                EXPECT_EQ(p->GetNode(), corner);
                EXPECT_EQ(p->level, 1);
            }
        }
        EXPECT_GT(irregular, 4) << "search mode " << searchMode;
        EXPECT_EQ(static_cast<int>(m.block.RelayRecords.size()), irregular);

        // Beside the corner: one level-1 relay point, and a hidden point is further away
        // along the bent path than in a straight line.
        const Node* beside = m.NodeAt(1.25, 0.75);
        RelayPoints* r = m.block.FindRelayPoints(beside);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->relays.size(), 1u);
        double d, gx, gy;
        ASSERT_EQ(r->RelayDistanceToPoint(0.9, 1.3, d, gx, gy), 1);
        EXPECT_GT(d, std::hypot(1.25 - 0.9, 0.75 - 1.3));
        EXPECT_EQ(m.block.FindRelayPoints(m.NodeAt(0.75, 0.75)), nullptr);
    }
}

TEST(IrregularNodes, NoneInAConvexDomain) {
    MeshBlock m(SquareMesh(6));
    ASSERT_EQ(m.Examine(), 1);
    EXPECT_TRUE(m.block.RelayRecords.empty());
    for (const Node& n : m.model.Nodes) EXPECT_FALSE(n.IsIrregular());
    ASSERT_NE(m.block.Curve, nullptr);
    m.block.Release();
    EXPECT_EQ(m.block.Curve, nullptr);
    m.block.Release();
}

TEST(IrregularNodes, RecordsDependOnlyOnTheBlock) {
    MeshBlock a(LShapeMesh(5));
    ASSERT_EQ(a.Examine(), 1);
    const std::string first = DumpAll(a.block);
    ASSERT_FALSE(first.empty());
    {
        MeshBlock b(LShapeMesh(5));
        ASSERT_EQ(b.Examine(), 1);
        EXPECT_EQ(DumpAll(b.block), first);
    }
    // A second pass over the same block after a release gives the same records.
    a.block.Release();
    a.block.ExtractBlock();
    a.block.NodeBoundingBox();
    a.block.RenumberNodes();
    a.block.BuildGlobalToLocal();
    ASSERT_EQ(a.Examine(), 1);
    EXPECT_EQ(DumpAll(a.block), first);
}

TEST(IrregularNodes, TwoLevelsRoundTheBottomOfASlot) {
    // From high in the left prong, with a support over the whole domain, the slot's left
    // bottom corner is seen directly and its right bottom corner round it.
    MeshBlock m(SlotMesh(4));
    m.block.CollectCornerNodes();
    ASSERT_EQ(m.block.CornerNodes.size(), 2u);
    Node* source = m.NodeAt(0.5, 2.5);
    source->radius = 8.0;
    const std::vector<int> all = m.Within(0.0, 0.0, 100.0);
    m.block.Curve.reset();
    m.block.SetUpIrregularNode(source, static_cast<int>(all.size()), all.data());
    RelayPoints* r = m.block.FindRelayPoints(source);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->relays.size(), 2u);
    const RelayPoint& first = *r->relays[0];
    const RelayPoint& second = *r->relays[1];
    EXPECT_EQ(first.GetNode(), m.NodeAt(1.0, 0.5));
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(second.GetNode(), m.NodeAt(2.0, 0.5));
    EXPECT_EQ(second.level, 2);
    EXPECT_EQ(second.upper, &first);
    // Up the far side of the slot the distance goes round both corners.
    double d, gx, gy;
    ASSERT_EQ(r->RelayDistanceToPoint(2.5, 1.5, d, gx, gy), 1);
    double viaSecond;
    ASSERT_EQ(second.DistanceToPoint(2.5, 1.5, viaSecond, gx, gy), 1);
    EXPECT_EQ(d, viaSecond);
    EXPECT_GT(d, std::hypot(0.5, 2.0) + 1.0);

    // Seen head-on a corner makes no relay point: nothing to build.
    MeshBlock l(LShapeMesh(4));
    std::vector<BoundaryNode*> candidates{l.BoundaryAt(1.0, 1.0)};
    std::vector<std::unique_ptr<RelayPoint>> relays;
    EXPECT_EQ(l.block.BuildRelayPointsAtPoint(0.75, 0.75, 1.0, candidates, FragmentList(), relays), 0);
    EXPECT_TRUE(relays.empty());
}

TEST(IrregularNodes, CornersAtTheEndsOfAFragmentAreNoCandidates) {
    MeshBlock l(LShapeMesh(4));
    l.block.CollectCornerNodes();
    // The wall beside the corner but not the corner: the corner ends the fragment.
    std::vector<int> support{l.Local(l.NodeAt(1.25, 1.0)), l.Local(l.NodeAt(1.5, 1.0)), l.Local(l.NodeAt(1.25, 0.75))};
    FragmentList fragments;
    std::vector<BoundaryNode*> corners;
    l.block.PrepareVisibility(l.NodeAt(1.25, 0.75), 3, support.data(), fragments, corners);
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0].back(), l.BoundaryAt(1.0, 1.0));
    EXPECT_TRUE(corners.empty());
}
