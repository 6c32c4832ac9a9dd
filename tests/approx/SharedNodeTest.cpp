// A node that two loops share. The material there lies in the sectors between the loops'
// edges, each from one loop's edge towards its next node counter-clockwise to the nearest
// edge towards a previous node; the node is a relay corner only where such a sector is
// re-entrant, and what it hides follows every loop, whichever the file lists first.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/approx/DomainFixtures.h"
#include "tests/generators/MeshGenerator.h"
#include "approximation/RelayPoints.h"

using namespace quarn;
using namespace quarn::approx;
using namespace quarn_test;

namespace {

constexpr double kPi = 3.141592653589793;

// The members that loops have at one node at the origin, each given by the directions (in
// degrees) of its edges towards its previous and next nodes.
struct SharedCorner {
    Node node;
    std::vector<Node> ends;
    std::vector<BoundaryNode> members;
    explicit SharedCorner(const std::vector<std::pair<double, double>>& edges) {
        node.x = node.y = 0.0;
        node.number = 0;
        ends.resize(2 * edges.size());
        members.resize(edges.size());
        for (std::size_t k = 0; k < edges.size(); ++k) {
            for (int e = 0; e < 2; ++e) {
                const double a = (e == 0 ? edges[k].first : edges[k].second) * kPi / 180.0;
                ends[2 * k + e].x = std::cos(a);
                ends[2 * k + e].y = std::sin(a);
                ends[2 * k + e].number = static_cast<int>(2 * k + e + 1);
            }
            members[k].node = &node;
            members[k].previous = &ends[2 * k];
            members[k].next = &ends[2 * k + 1];
            members[k].CornerGeometry();
        }
        std::vector<BoundaryNode*> all;
        for (BoundaryNode& m : members) all.push_back(&m);
        JoinLoopsAtNode(all);
    }
    // The width of each sector of material in degrees, ascending.
    std::vector<double> Widths() const {
        std::vector<double> w;
        for (const CornerSector& s : members[0].sectors) w.push_back(360.0 - s.angle * 180.0 / kPi);
        std::sort(w.begin(), w.end());
        return w;
    }
};

// Every relay record of a block, as its dump, by source node.
std::map<int, std::string> Records(MeshBlock& m) {
    std::map<int, std::string> out;
    for (int k = 0; k < m.block.GetNodeCount(); ++k) {
        const Node* n = m.block.GetNode(k);
        const RelayPoints* r = m.block.FindRelayPoints(n);
        if (!r) continue;
        std::FILE* f = std::tmpfile();
        r->Dump(f);
        std::rewind(f);
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
        std::fclose(f);
        out[n->number] = text;
    }
    return out;
}

}  // namespace

// The sectors between the loops, from the edges alone: a hole touching a straight edge leaves
// two convex sectors; one touching an L-shape's re-entrant corner close to one of its edges
// leaves a thin sector and a re-entrant one, and only a source in the re-entrant one sees the
// node hide anything.
TEST(SharedNode, SectorsBetweenTheLoops) {
    // The straight edge x = 0 runs down (previous above, next below); the hole's edges run
    // towards 0 and 45 degrees.
    const SharedCorner touching({{90.0, 270.0}, {0.0, 45.0}});
    ASSERT_EQ(touching.members[0].sectors.size(), 2u);
    EXPECT_NEAR(touching.Widths()[0], 45.0, 1e-9);
    EXPECT_NEAR(touching.Widths()[1], 90.0, 1e-9);
    for (const BoundaryNode& m : touching.members) {
        EXPECT_TRUE(m.IsShared());
        EXPECT_FALSE(m.IsReentrantCorner());
        EXPECT_EQ(m.InMaterialSector(1.0, -1.0), 1);  // below the hole
        EXPECT_EQ(m.InMaterialSector(0.3, 0.6), 1);   // in the wedge above it
        EXPECT_EQ(m.InMaterialSector(0.6, 0.3), 0);   // in the hole
        EXPECT_EQ(m.InMaterialSector(-1.0, 0.2), 0);  // outside the plate
        EXPECT_EQ(m.InMaterialSector(1.0, 1.0), 1);   // on the hole's edge
        EXPECT_EQ(m.CastsShadowFromPoint(1.0, -1.0), 0);
        EXPECT_EQ(m.CastsShadowFromPoint(0.2, 0.9), 0);
        // Loop neighbours of either loop.
        for (const Node& end : touching.ends) EXPECT_TRUE(m.IsLoopNeighbour(&end));
    }

    // An L-shape's corner, material from 90 degrees round to 360, and a hole between 100 and
    // 120 degrees: sectors of 10 and 240 degrees.
    const SharedCorner corner({{0.0, 90.0}, {100.0, 120.0}});
    EXPECT_NEAR(corner.Widths()[0], 10.0, 1e-9);
    EXPECT_NEAR(corner.Widths()[1], 240.0, 1e-9);
    for (const BoundaryNode& m : corner.members) {
        EXPECT_TRUE(m.IsReentrantCorner());
        // From below the corner's edge along 0 degrees the corner hides what lies above 0 degrees
        // in the wide sector... 
        EXPECT_EQ(m.CastsShadowFromPoint(1.0, -0.5), 1);
        // ...and nothing from the thin sector, which is convex.
        EXPECT_EQ(m.CastsShadowFromPoint(std::cos(95.0 * kPi / 180.0), std::sin(95.0 * kPi / 180.0)), 0);
        // Head-on from the sector opposite the void between 0 and 90 degrees.
        EXPECT_EQ(m.CastsShadowFromPoint(-1.0, -1.0), 0);
    }
}

// The plate whose hole touches its edge x = 0 at (0, 1): the node is no relay corner of any
// support, the node itself sees both sides, and every relay record is the same whichever
// loop the file lists first.
TEST(SharedNode, TheTouchingHoleGivesTheSameRecordsInEitherLoopOrder) {
    std::map<int, std::string> records[2];
    for (bool holeFirst : {false, true}) {
        MeshBlock m(quarn_gen::TouchingHolePlate(holeFirst).mesh.TemText());
        m.block.BuildBuckets();
        m.block.CollectCornerNodes();
        ASSERT_EQ(m.block.FindIrregularNodes(), 1);
        const Node* k = m.NodeAt(0.0, 1.0);
        for (int l : m.model.LoopsHolding(k->number)) {
            const BoundaryNode& b = m.model.Loops[static_cast<std::size_t>(l)].ValueAt(
                m.model.LoopPosition(m.model.Loops[static_cast<std::size_t>(l)], k->number));
            EXPECT_EQ(b.sectors.size(), 2u);
            EXPECT_FALSE(b.IsReentrantCorner());
        }
        for (const auto& record : m.block.RelayRecords)
            for (const auto& p : record->relays) EXPECT_NE(p->GetNode(), k) << "source " << record->source->number + 1;
        // The shared node reaches a point on either side of itself.
        const RelayPoints* own = m.block.FindRelayPoints(k);
        ASSERT_NE(own, nullptr);
        double r, gx, gy;
        ASSERT_EQ(own->RelayDistanceToPoint(0.3, 1.6, r, gx, gy), 1);
        EXPECT_NEAR(r, std::hypot(0.3, 0.6), 1e-12);
        ASSERT_EQ(own->RelayDistanceToPoint(0.5, 0.5, r, gx, gy), 1);
        EXPECT_NEAR(r, std::hypot(0.5, 0.5), 1e-12);
        records[holeFirst ? 1 : 0] = Records(m);
    }
    EXPECT_FALSE(records[0].empty());
    EXPECT_EQ(records[0], records[1]);
}

// The square hole [2, 3]^2 touches the L-shaped plate's re-entrant corner (3, 3). From that
// node, the hole's far corner (2, 2) lies as far round either side of the hole: it gets no
// relay point, whose shadow would bend the distance to points the node sees past the hole,
// on whichever side the orientation put it. What the node sees in both quadrants of its
// material is straight; what the hole hides is reached round (3, 2) or (2, 3), and where the
// two ways meet, on the diagonal, the distance is as symmetric as the plate.
TEST(SharedNode, TheFarCornerOfATouchingHoleBendsNoStraightDistance) {
    MeshBlock m(quarn_gen::LPlateWithTouchingHole().mesh.TemText());
    m.block.BuildBuckets();
    m.block.CollectCornerNodes();
    ASSERT_EQ(m.block.FindIrregularNodes(), 1);
    const Node* k = m.NodeAt(3.0, 3.0);
    const RelayPoints* own = m.block.FindRelayPoints(k);
    ASSERT_NE(own, nullptr);
    for (const auto& p : own->relays) EXPECT_NE(p->GetNode(), m.NodeAt(2.0, 2.0));
    double r, gx, gy;
    for (const auto& xy : {std::array<double, 2>{1.0, 4.5}, {4.5, 1.0}, {0.5, 3.2}, {3.2, 0.5}}) {
        SCOPED_TRACE(std::to_string(xy[0]) + ", " + std::to_string(xy[1]));
        ASSERT_EQ(own->RelayDistanceToPoint(xy[0], xy[1], r, gx, gy), 1);
        EXPECT_NEAR(r, std::hypot(xy[0] - 3.0, xy[1] - 3.0), 1e-12);
    }
    double r2, gx2, gy2;
    ASSERT_EQ(own->RelayDistanceToPoint(1.2, 1.7, r, gx, gy), 1);
    ASSERT_EQ(own->RelayDistanceToPoint(1.7, 1.2, r2, gx2, gy2), 1);
    EXPECT_GT(r, std::hypot(1.8, 1.3));  // round the hole
    EXPECT_NEAR(r2, r, 1e-12);
    EXPECT_NEAR(gx2, gy, 1e-12);
    EXPECT_NEAR(gy2, gx, 1e-12);
    ASSERT_EQ(own->RelayDistanceToPoint(1.4, 1.4, r, gx, gy), 1);
    EXPECT_NEAR(gx, gy, 1e-12);
}
