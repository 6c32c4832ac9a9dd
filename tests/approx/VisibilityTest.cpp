// Visibility near concave boundaries: corner geometry, shadows, fragments and their sides,
// pruning, segment crossings and the hidden tests.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/approx/DomainFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

constexpr double kPi = 3.141592653589793;

// Block-local numbers of the nodes within r of (x, y): a support given by hand.
struct Support {
    std::vector<int> nodes;
    Support(const MeshBlock& m, double x, double y, double r) : nodes(m.Within(x, y, r)) {}
    int Count() const { return static_cast<int>(nodes.size()); }
    const int* Data() const { return nodes.data(); }
};

std::vector<std::pair<double, double>> Positions(const Fragment& f) {
    std::vector<std::pair<double, double>> p;
    for (const BoundaryNode* b : f) p.emplace_back(b->node->x, b->node->y);
    return p;
}

}  // namespace

TEST(Corners, SquareLShapeAndStraightRuns) {
    MeshBlock square(SquareMesh(2));
    for (const BoundaryNode& b : square.model.Loops[0]) {
        const bool isCorner = (b.node->x == 0.0 || b.node->x == 1.0) && (b.node->y == 0.0 || b.node->y == 1.0);
        EXPECT_NEAR(b.angle, isCorner ? 1.5 * kPi : kPi, 1e-12);
        EXPECT_FALSE(b.IsReentrantCorner());
    }
    MeshBlock l(LShapeMesh(2));
    const BoundaryNode* inner = l.BoundaryAt(1.0, 1.0);
    EXPECT_NEAR(inner->angle, 0.5 * kPi, 1e-12);
    EXPECT_TRUE(inner->IsReentrantCorner());
    EXPECT_EQ(l.BoundaryAt(1.5, 1.0)->angle, kPi);
    EXPECT_EQ(l.block.CollectCornerNodes(), 1);
    ASSERT_EQ(l.block.CornerNodes.size(), 1u);
    EXPECT_EQ(l.block.CornerNodes[0], inner);
    EXPECT_EQ(square.block.CollectCornerNodes(), 1);
    EXPECT_TRUE(square.block.CornerNodes.empty());
}

// The tip of a crack, whose two faces are doubled nodes at one position: its edges run the
// same way, and it is a re-entrant corner of no outside angle in whatever direction the crack
// runs, also where the product of the two unit edges rounds a little above 1.
TEST(Corners, TheTipOfACrackInAnyDirection) {
    for (int degrees = 0; degrees < 360; degrees += 7) {
        const double a = degrees * kPi / 180.0;
        Node tip, face, other;
        tip.x = 0.3;
        tip.y = 0.7;
        face.x = other.x = tip.x + 1.7 * std::cos(a);
        face.y = other.y = tip.y + 1.7 * std::sin(a);
        BoundaryNode b;
        b.node = &tip;
        b.previous = &face;
        b.next = &other;
        b.CornerGeometry();
        EXPECT_EQ(b.angle, 0.0) << degrees << " degrees";
        EXPECT_TRUE(b.IsReentrantCorner()) << degrees << " degrees";
    }
}

TEST(Corners, ShadowAndMaterialSectorsOfTheInnerCorner) {
    MeshBlock l(LShapeMesh(2));
    const BoundaryNode& k = *l.BoundaryAt(1.0, 1.0);  // e_p = (1, 0), e_n = (0, 1)
    struct Case {
        double x, y;
        int shadow, material;
    } cases[] = {
        {0.5, 0.5, 0, 1},   // head-on, from the opposite sector
        {0.5, 1.0, 0, 1},   // on the sector's edge -e_p
        {1.0, 0.5, 0, 1},   // on its edge -e_n
        {1.5, 0.5, 1, 1},   // beside the corner: sees one edge only
        {0.5, 1.5, 1, 1},
        {1.5, 1.5, 1, 0},   // outside the material
        {1.5, 1.0, 1, 1},   // on the edge towards the previous node
        {1.0, 1.5, 1, 1},   // on the edge towards the next node
    };
    for (const Case& c : cases) {
        EXPECT_EQ(k.CastsShadowFromPoint(c.x, c.y), c.shadow) << c.x << ", " << c.y;
        EXPECT_EQ(k.InMaterialSector(c.x, c.y), c.material) << c.x << ", " << c.y;
    }
    // A straight boundary node: the material sector is the half plane on the loop's left.
    const BoundaryNode& s = *l.BoundaryAt(0.5, 0.0);
    EXPECT_EQ(s.InMaterialSector(0.7, 0.3), 1);
    EXPECT_EQ(s.InMaterialSector(0.7, 0.0), 1);
    EXPECT_EQ(s.InMaterialSector(0.7, -0.3), 0);
    // Along its own line only the side of the next node is shadowed.
    EXPECT_EQ(s.CastsShadowFromPoint(0.7, 0.0), 1);
    EXPECT_EQ(s.CastsShadowFromPoint(0.3, 0.0), 0);
}

TEST(Segments, IntersectionCodes) {
    struct Case {
        double p[8];
        int code;
        const char* what;
    } cases[] = {
        {{0, 0, 2, 2, 0, 2, 2, 0}, 3, "crossing"},
        {{1, 1, 3, 3, 0, 2, 2, 0}, 2, "the first segment starts on the second"},
        {{-1, -1, 1, 1, 0, 2, 2, 0}, 2, "the first segment ends on the second"},
        {{0, 0, 2, 2, 1, 1, 3, 0}, 3, "crossing at an end of the second segment"},
        {{0, 0, 2, 2, 4, 0, 3, 0.5}, 1, "the lines cross beyond the second segment"},
        {{0, 0, 1, 1, 4, 0, 2, 2}, 2, "the lines cross beyond the first segment"},
        {{0, 0, 2, 0, 0, 1, 2, 1}, -1, "parallel"},
        {{0, 0, 2, 0, 1, 0, 3, 0}, -1, "collinear overlap"},
        {{0, 0, 2, 2 + 1e-13, 0, 2, 2, 0}, 3, "snapped crossing"},
        {{0, 0, 0.2, 0.3, 0.1, 0.9, 0.3, 1.2}, -1, "parallel, not through the origin"},
        {{0, 0, 0.2, 0.3, 0.1, 0.9, 0.3, 1.2001}, 0, "nearly parallel, crossing far beyond both"},
        {{0, 0, 3, 0, 2, 1, 2.5, -1}, 3, "a short segment across a long one"},
    };
    // The same figure drawn in any unit of length: the tolerances follow the segments' lengths.
    for (const Case& c : cases)
        for (const double s : {1.0, 1e-9, 1e-6, 1e6, 1e9}) {
            double p[8];
            for (int k = 0; k < 8; ++k) p[k] = c.p[k] * s;
            EXPECT_EQ(BlockAnalysis::SegmentIntersection(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]), c.code)
                << c.what << ", lengths times " << s;
        }
}

TEST(Fragments, RunsOfTheSupportWithOneLoopNodeBeyondEachEnd) {
    MeshBlock l(LShapeMesh(4));
    // The boundary nodes within 0.3 of the corner: (1, 1) and the two next to it on each side.
    const Support s(l, 1.0, 1.0, 0.3);
    FragmentList fragments;
    l.block.BuildFragments(s.Count(), s.Data(), fragments);
    ASSERT_EQ(fragments.size(), 1u);
    const std::vector<std::pair<double, double>> expected{{1.5, 1.0}, {1.25, 1.0}, {1.0, 1.0}, {1.0, 1.25}, {1.0, 1.5}};
    EXPECT_EQ(Positions(fragments[0]), expected);

    // Two separate runs along the bottom give two fragments, in support order.
    std::vector<int> two{l.Local(l.NodeAt(0.25, 0.0)), l.Local(l.NodeAt(1.5, 0.0)), l.Local(l.NodeAt(1.75, 0.0))};
    FragmentList apart;
    l.block.BuildFragments(3, two.data(), apart);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(Positions(apart[0]), (std::vector<std::pair<double, double>>{{0.0, 0.0}, {0.25, 0.0}, {0.5, 0.0}}));
    EXPECT_EQ(Positions(apart[1]),
              (std::vector<std::pair<double, double>>{{1.25, 0.0}, {1.5, 0.0}, {1.75, 0.0}, {2.0, 0.0}}));

    // A support holding the whole loop gives one fragment of the loop's members that closes
    // on its first member, so that it keeps every segment of the loop.
    const Support all(l, 1.0, 1.0, 10.0);
    FragmentList whole;
    l.block.BuildFragments(all.Count(), all.Data(), whole);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].size(), static_cast<std::size_t>(l.model.Loops[0].Count()) + 1);
    EXPECT_EQ(whole[0].front(), whole[0].back());
}

TEST(Fragments, SidesOfPointsAndBoundaryNodes) {
    MeshBlock l(LShapeMesh(4));
    const Support s(l, 1.0, 1.0, 0.3);
    FragmentList fragments;
    l.block.BuildFragments(s.Count(), s.Data(), fragments);
    const Fragment& f = fragments[0];
    EXPECT_EQ(BlockAnalysis::FragmentSideOfPoint(0.8, 0.8, f), 1);
    EXPECT_EQ(BlockAnalysis::FragmentSideOfPoint(1.3, 0.9, f), 1);
    EXPECT_EQ(BlockAnalysis::FragmentSideOfPoint(1.2, 1.2, f), 0);
    EXPECT_EQ(BlockAnalysis::FragmentSideOfPoint(1.9, 1.9, f), 0);
    // Beyond the fragment's ends the corner there decides a point on the line.
    EXPECT_EQ(BlockAnalysis::FragmentSideOfPoint(1.0, 0.6, f), 1);
    // A point on a segment counts as material; the boundary-node form says 2 for a member
    // and void for the last member, which lies on the fragment.
    EXPECT_EQ(BlockAnalysis::FragmentSideOfPoint(1.1, 1.0, f), 1);
    EXPECT_EQ(BlockAnalysis::FragmentSideOfBoundaryNode(*l.BoundaryAt(1.25, 1.0), f), 2);
    EXPECT_EQ(BlockAnalysis::FragmentSideOfBoundaryNode(*l.BoundaryAt(1.0, 1.5), f), 0);
    EXPECT_EQ(BlockAnalysis::FragmentSideOfPoint(1.0, 1.5, f), 1);
    EXPECT_EQ(l.block.FragmentSideOfNode(l.NodeAt(0.75, 0.75), f), 1);
}

TEST(Fragments, PruningDropsTheFarWallOfASlot) {
    // From inside the left prong the near wall of the slot is seen from the material, the
    // far wall (x = 2) from the void: that fragment goes, and the source needs the test.
    MeshBlock m(SlotMesh(4));
    Node* source = m.NodeAt(0.75, 2.5);
    const Support s(m, source->x, source->y, 1.4);
    FragmentList fragments;
    std::vector<BoundaryNode*> corners;
    m.block.CollectCornerNodes();
    m.block.BuildFragments(s.Count(), s.Data(), fragments);
    ASSERT_EQ(fragments.size(), 2u);
    FragmentList kept = fragments;
    m.block.PruneFragments(source, kept);
    ASSERT_EQ(kept.size(), 1u);
    for (const BoundaryNode* b : kept[0]) EXPECT_LE(b->node->x, 1.0);

    fragments.clear();
    m.block.PrepareVisibility(source, s.Count(), s.Data(), fragments, corners);
    EXPECT_EQ(fragments.size(), 1u);
    EXPECT_TRUE(source->NeedsVisibilityTest());
    EXPECT_TRUE(corners.empty());  // the slot's corners at its bottom are out of reach

    // A point source does the same without a bit to set; the far wall's own node keeps both.
    FragmentList atPoint;
    m.block.PrepareVisibilityAtPoint(0.75, 2.5, s.Count(), s.Data(), atPoint, corners);
    EXPECT_EQ(atPoint.size(), 1u);
    Node* far = m.NodeAt(2.0, 2.5);
    FragmentList fromFar;
    const Support t(m, far->x, far->y, 1.4);
    m.block.PrepareVisibilityAtBoundaryNode(*m.model.FindBoundaryNode(far), t.Count(), t.Data(), fromFar, corners);
    EXPECT_EQ(fromFar.size(), 1u);
    EXPECT_TRUE(far->NeedsVisibilityTest());
}

TEST(Hidden, BehindTheCornerOfAnLShape) {
    MeshBlock l(LShapeMesh(4));
    l.block.CollectCornerNodes();
    const Support s(l, 1.0, 1.0, 0.8);
    FragmentList fragments;
    std::vector<BoundaryNode*> corners;
    Node* source = l.NodeAt(1.75, 0.75);
    l.block.PrepareVisibility(source, s.Count(), s.Data(), fragments, corners);
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_FALSE(source->NeedsVisibilityTest());
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(corners[0], l.BoundaryAt(1.0, 1.0));

    // The line to (0.5, 1.75) crosses both walls at the corner; (0.5, 0.5) lies in view.
    EXPECT_EQ(l.block.IsHidden(source, l.NodeAt(0.5, 1.75), fragments), 1);
    EXPECT_EQ(l.block.IsHidden(source, l.NodeAt(0.5, 0.5), fragments), 0);
    EXPECT_EQ(BlockAnalysis::IsHiddenFromPoint(1.7, 0.8, l.NodeAt(0.5, 1.75), fragments), 1);
    // A crossing exactly at a fragment node between source and target hides too.
    EXPECT_EQ(BlockAnalysis::IsHiddenFromPoint(1.5, 0.5, l.NodeAt(0.75, 1.75), fragments), 1);

    // From a boundary node: its loop neighbours are always in view, points outside its
    // material sector never, and the target's own segments do not hide it.
    const BoundaryNode& wall = *l.BoundaryAt(1.5, 1.0);
    EXPECT_EQ(BlockAnalysis::IsHiddenFromBoundaryNode(wall, l.NodeAt(1.25, 1.0), fragments), 0);
    EXPECT_EQ(BlockAnalysis::IsHiddenFromBoundaryNode(wall, l.NodeAt(1.0, 1.25), fragments), 1);
    EXPECT_EQ(BlockAnalysis::IsHiddenFromBoundaryNode(wall, l.NodeAt(1.0, 1.0), fragments), 0);
    EXPECT_EQ(BlockAnalysis::IsHiddenFromBoundaryNode(wall, l.NodeAt(1.5, 0.5), fragments), 0);
    const BoundaryNode& corner = *l.BoundaryAt(1.0, 1.0);
    EXPECT_EQ(BlockAnalysis::IsHiddenFromBoundaryNode(corner, l.NodeAt(1.5, 1.0), fragments), 0);
    EXPECT_EQ(BlockAnalysis::IsHiddenFromBoundaryNode(corner, l.NodeAt(0.5, 1.75), fragments), 0);
}
