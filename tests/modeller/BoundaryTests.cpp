// Boundary loops: chaining, orientation, areas, default spacing, node sharing and collection,
// crossing tests and the project-file section.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "modeller/model/ArcSegment.h"
#include "modeller/model/BackgroundCell.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/CircleSegment.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingRenderer.h"

using namespace brisel::model;

namespace {

// Each segment's last node is the next one's first, round the loop.
void ExpectSharedEnds(const CBoundary& loop) {
    // The modulo pairs the last segment with the first, so the check closes the loop. With no
    // segments nothing is checked. A failing ASSERT_GE returns from this helper only, not from the
    // calling test.
    const int n = loop.GetSegmentCount();
    for (int i = 0; i < n; ++i) {
        const auto& here = loop.GetSegment(i)->GetNodes();
        const auto& next = loop.GetSegment((i + 1) % n)->GetNodes();
        ASSERT_GE(here.size(), 2u);
        EXPECT_EQ(here.back(), next.front()) << "segment " << i;
    }
}

}  // namespace

TEST(Boundary, OnlyLinesArcsAndCirclesJoin) {
    Model model;
    CEntity* line = model.Line(0, 0, 1, 0);
    // An entity whose kind is neither line, arc nor circle; AddSegment must refuse it as it
    // refuses a null pointer.
    model.entities.push_back(std::make_unique<CEntity>("SQUARE", 0, 0, 1, 1, 0, 255, "", 0));
    CBoundary* loop = model.Loop({});
    // AddSegment gives 0 for a refusal and 1 for the accepted line below.
    EXPECT_EQ(loop->AddSegment(model.entities.back().get(), 0), 0);
    EXPECT_EQ(loop->AddSegment(nullptr, 0), 0);
    EXPECT_EQ(loop->GetSegmentCount(), 0);
    // A refused entity is left unlinked: no segment points back to it.
    EXPECT_EQ(model.entities.back()->GetSegment(), nullptr);
    EXPECT_EQ(loop->AddSegment(line, 1), 1);
    // Acceptance links both ways: the entity to its new segment, and the segment to this loop.
    EXPECT_EQ(line->GetSegment(), loop->GetSegment(0));
    EXPECT_EQ(loop->GetSegment(0)->GetBoundary(), loop);
    // Indices past either end give null rather than failing.
    EXPECT_EQ(loop->GetSegment(1), nullptr);
    EXPECT_EQ(loop->GetEntity(0), line);
    EXPECT_EQ(loop->GetEntity(-1), nullptr);
}

TEST(Boundary, SignedAreas) {
    struct Case {
        const char* what;
        double area;
    };
    Model model;
    // The triangle with legs 2 and 3 has area 3; listing its corners the other way round flips the
    // sign.
    CBoundary* ccw = model.Loop(model.Polygon({{0, 0}, {2, 0}, {0, 3}}));
    CBoundary* cw = model.Loop(model.Polygon({{0, 0}, {0, 3}, {2, 0}}));
    CBoundary* circle = model.Loop({model.Circle(5, 5, 2)});
    // Orientation 1 runs the circle backwards, so its area comes out negative.
    CBoundary* hole = model.Loop({model.Circle(5, 5, 2)}, {1});
    // The upper half disc as a line and the 20-chord polygon of its arc.
    CBoundary* half = model.Loop({model.Line(-1, 0, 1, 0), model.Arc(0, 0, 1, 0.0, kPi)});
    // The same with the arc first and both run backwards: the polygon turns clockwise.
    CBoundary* halfBack = model.Loop({model.Arc(0, 0, 1, 0.0, kPi), model.Line(-1, 0, 1, 0)}, {1, 1});
    // Each of the 20 chords of the half circle spans pi/20 and adds a triangle of 0.5 sin(pi/20),
    // giving 10 sin(pi/20), about 1.5643.
    const std::pair<CBoundary*, Case> cases[] = {
        {ccw, {"triangle counter-clockwise", 3.0}},
        {cw, {"triangle clockwise", -3.0}},
        {circle, {"circle of radius 2", 4 * 3.1415926536}},
        {hole, {"circle of radius 2 run backwards", -4 * 3.1415926536}},
        {half, {"line and arc", 10 * std::sin(kPi / 20)}},
        {halfBack, {"arc and line backwards", -10 * std::sin(kPi / 20)}},
    };
    for (const auto& [loop, c] : cases) EXPECT_NEAR(loop->GetSignedArea(), c.area, 1e-9) << c.what;
    // The circle's area must equal the exact product of 4 and the ten-decimal pi, so it is not a
    // chord sum.
    EXPECT_EQ(circle->GetSignedArea(), 4 * 3.1415926536);
}

TEST(Boundary, ReversingKeepsTheFirstSegmentAndFlipsTheRest) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {2, 0}, {0, 3}});
    CBoundary* loop = model.Loop(sides);
    loop->LinkSegments();
    const std::size_t nodes = loop->NodeCount();
    EXPECT_NEAR(loop->GetSignedArea(), 3.0, 1e-12);
    // Reversal keeps segment 0 in place, runs the other entities in the opposite order (0, 2, 1)
    // and sets every orientation to 1.
    loop->ReverseBoundary();
    EXPECT_NEAR(loop->GetSignedArea(), -3.0, 1e-12);
    EXPECT_EQ(loop->GetEntity(0), sides[0]);
    EXPECT_EQ(loop->GetEntity(1), sides[2]);
    EXPECT_EQ(loop->GetEntity(2), sides[1]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loop->GetSegment(i)->GetOrientation(), 1);
    ExpectSharedEnds(*loop);
    // Rediscretizing the reversed loop must give the same node count and still shared ends. The
    // length 2 + 3 + sqrt(13) does not depend on direction.
    loop->DiscretizeBoundary();
    EXPECT_EQ(static_cast<std::size_t>(loop->NodeCount()), nodes);
    ExpectSharedEnds(*loop);
    EXPECT_NEAR(loop->GetLength(), 5.0 + std::sqrt(13.0), 1e-12);
}

TEST(Boundary, DefaultSpacing) {
    Model model;
    CBoundary* square = model.UnitSquare();
    // Each side of the unit square gets the same default spacing, 0.08.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(square->GetSegment(i)->DefaultSpacing(), 0.08);
    // A 40-degree arc has 6 whole 6-degree steps, so a sixth of its length; 45 degrees gives
    // 7 steps. The constant 0.10471975512 lies a hair above pi/30, so exactly 60 degrees
    // counts 9 steps, not 10.
    const struct {
        double degrees;
        double spacing;
    } arcs[] = {{40, 0.1163552835}, {45, 0.1121997376}, {60, 0.1163552835}};
    for (const auto& arc : arcs) {
        // The angle uses kTruePi, so 60 degrees lands exactly on the step count the comment above
        // describes.
        CBoundary* loop = model.Loop({model.Arc(0, 0, 1, 0.0, arc.degrees * kTruePi / 180)});
        EXPECT_NEAR(loop->GetSegment(0)->DefaultSpacing(), arc.spacing, 5e-11) << arc.degrees;
    }
    CBoundary* lone = model.Loop({model.Circle(0, 0, 1)});
    // A lone circle of radius 1 gets 0.02 of its circumference, 2 pi.
    EXPECT_DOUBLE_EQ(lone->GetSegment(0)->DefaultSpacing(), 0.02 * kTwoPi);
}

TEST(Boundary, LinkingSharesEndNodesOwnedOnce) {
    Model model;
    CBoundary* square = model.UnitSquare();
    ExpectSharedEnds(*square);
    // Each shared corner has exactly one owner. Segment 0 owns both its ends, segments 1 and 2 own
    // only their last, and segment 3 owns neither, so the loop owns 4 corners in all.
    const bool owns[4][2] = {{true, true}, {false, true}, {false, true}, {false, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(square->GetSegment(i)->OwnsFirstNode(), owns[i][0]) << i;
        EXPECT_EQ(square->GetSegment(i)->OwnsLastNode(), owns[i][1]) << i;
    }
    std::vector<CNode*> nodes;
    // 52 distinct nodes: the 4 corners counted once plus 48 interior nodes, collected from segment
    // 0's first node on.
    EXPECT_EQ(square->CollectNodes(nodes), 52);
    EXPECT_EQ(square->NodeCount(), 52);
    EXPECT_EQ(std::set<CNode*>(nodes.begin(), nodes.end()).size(), 52u);
    EXPECT_EQ(nodes.front(), square->GetSegment(0)->GetNodes().front());

    // Each chord once, directed along the loop and registered with its two nodes.
    std::vector<std::unique_ptr<CBackgroundCell>> edges;
    // A closed loop has as many chords as nodes. Each chord's end is the next chord's start, and
    // vertex 2 stays empty, so a background cell serves as a two-node edge.
    EXPECT_EQ(square->CollectEdges(edges), 52);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(edges[i]->GetVertex(1), edges[(i + 1) % edges.size()]->GetVertex(0));
        EXPECT_EQ(edges[i]->GetVertex(2), nullptr);
    }
    // Node 0 is registered with two cells, the chord arriving there and the chord leaving it.
    EXPECT_EQ(nodes[0]->GetCells().size(), 2u);
    edges.clear();
    // Destroying the edges unregisters them from their nodes.
    EXPECT_TRUE(nodes[0]->GetCells().empty());

    RecordingRenderer renderer;
    square->DrawNodes(renderer, 1.0, 0);
    // Drawing emits one point per node, shared corners included once.
    EXPECT_EQ(renderer.Count(RenderCall::Point), 52);
}

TEST(Boundary, LoneCircleHasTwoEndNodesAtOnePoint) {
    Model model;
    CBoundary* loop = model.Loop({model.Circle(0, 0, 1)});
    loop->LinkSegments();
    const CBoundarySegment& circle = *loop->GetSegment(0);
    const auto& nodes = circle.GetNodes();
    // 50 chords need 51 list entries. The first and last are distinct objects at the same point,
    // with parameters 0 and 1.
    ASSERT_EQ(nodes.size(), 51u);  // 50 chords of 0.02 of the circumference
    EXPECT_NE(nodes.front(), nodes.back());
    EXPECT_EQ(NodeDistance(nodes.front(), nodes.back()), 0.0);
    EXPECT_EQ(nodes.front()->GetParameter(), 0.0);
    EXPECT_EQ(nodes.back()->GetParameter(), 1.0);
    // NodeCount counts the seam once, so it gives 50.
    EXPECT_EQ(circle.NodeCount(), 50);
    // Each chord spans 2 pi / 50 of the unit circle, so its length is 2 sin(2 pi / 100).
    for (std::size_t i = 1; i < nodes.size(); ++i)
        EXPECT_NEAR(NodeDistance(nodes[i - 1], nodes[i]), 2 * std::sin(kTwoPi / 100), 1e-9);

    std::vector<CNode*> collected;
    EXPECT_EQ(loop->CollectNodes(collected), 50);
    std::vector<std::unique_ptr<CBackgroundCell>> edges;
    EXPECT_EQ(loop->CollectEdges(edges), 50);
    // CollectEdges closes the circle on the first node rather than on the duplicate last node.
    EXPECT_EQ(edges.back()->GetVertex(1), nodes.front());  // the last chord closes on node 0
    RecordingRenderer renderer;
    loop->DrawNodes(renderer, 1.0, 0);
    EXPECT_EQ(renderer.Count(RenderCall::Point), 50);
}

TEST(Boundary, CrossingTests) {
    Model model;
    CBoundary* square = model.UnitSquare();
    const CBoundaryNode* corner = square->GetSegment(0)->GetNodes().front();
    CNode below(0.5, -1), above(0.5, 1), onEdge(0.5, 0), inside(0.5, 0.5), inside2(0.6, 0.6),
        outside(2, 2), outside2(3, 2);
    struct Case {
        const char* what;
        const CNode* p;
        const CNode* q;
        bool crosses;
    } cases[] = {
        {"through the bottom edge", &below, &above, true},
        {"touching an edge at P", &onEdge, &above, false},
        {"inside", &inside, &inside2, false},
        {"outside", &outside, &outside2, false},
        {"from a boundary node inwards", corner, &inside, false},
        {"from inside to outside", &inside, &outside, true},
    };
    for (const Case& c : cases) EXPECT_EQ(square->Crosses(c.p, c.q), c.crosses) << c.what;

    CBoundary* circle = model.Loop({model.Circle(10, 0, 1)});
    circle->LinkSegments();
    CNode left(8, 0), centre(10, 0), right(12, 0.01);
    EXPECT_TRUE(circle->Crosses(&left, &centre));
    // The seam of the circle centred at (10, 0) is at (11, 0). The segment passes it at y of about
    // 0.005, so the chords meeting at the seam must still detect the crossing.
    EXPECT_TRUE(circle->Crosses(&centre, &right));  // through the chords at the seam
    // This segment runs from (8, 0) away towards (2, 2) and never reaches the circle.
    EXPECT_FALSE(circle->Crosses(&left, &outside));
}

TEST(Boundary, ProjectSectionAndConditionCounts) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}});
    for (int i = 0; i < 3; ++i) sides[i]->SetIndex(i + 4);
    CBoundary* loop = model.Loop(sides, {0, 1, 0});
    std::string out;
    loop->WriteBoundarySection(out);
    // After the header, each row holds an entity's index (set to 4, 5 and 6 above) and its
    // orientation from {0, 1, 0}.
    EXPECT_EQ(out, "Boundary 6\n   4 0\n   5 1\n   6 0\n");

    sides[0]->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), 0.5);
    sides[0]->CommitCondition();
    sides[1]->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), 0.5);
    sides[1]->CommitCondition();
    sides[1]->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kDistributedLoading), 0.5);
    sides[1]->CommitCondition();
    // CountConditions adds committed conditions of one kind over all the loop's entities: two
    // sides carry intensive loading, one carries distributed loading.
    EXPECT_EQ(loop->CountConditions(ConditionKinds::kIntensiveLoading), 2);
    EXPECT_EQ(loop->CountConditions(ConditionKinds::kDistributedLoading), 1);
    EXPECT_EQ(loop->CountConditions(ConditionKinds::kDistributedDisplacement), 0);
}

TEST(Boundary, DefaultWeightsLiveOnTheEndNodesInTravelOrder) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CBoundary* loop = model.Loop(sides, {0, 0, 0, 0});
    loop->LinkSegments();
    sides[1]->SetDefaultWeights(0.05, 0.04);
    // Default weights go on the segment's end nodes as own weights, first to the start node and
    // then to the end node.
    EXPECT_EQ(loop->GetSegment(1)->GetNodes().front()->GetOwnWeight(), 0.05);
    EXPECT_EQ(loop->GetSegment(1)->GetNodes().back()->GetOwnWeight(), 0.04);
    double start, end;
    sides[1]->GetDefaultWeights(start, end);
    EXPECT_EQ(start, 0.05);
    EXPECT_EQ(end, 0.04);
    // Without an own weight the computed weight of the end node is reported.
    sides[2]->GetDefaultWeights(start, end);
    // Side 2 starts at the node that side 1 ends on, so its start weight is side 1's 0.04.
    EXPECT_EQ(start, 0.04);
    EXPECT_NEAR(end, 1.0 / 13, 1e-12);

    // Linking again starts from fresh end nodes but keeps the user's weights.
    loop->LinkSegments();
    ExpectSharedEnds(*loop);
    EXPECT_EQ(loop->GetSegment(1)->GetNodes().front()->GetOwnWeight(), 0.05);
    // Every segment contributes one end node, since the ends are shared. Adding the interior
    // nodes, all but the two ends of each segment, gives the loop's node count.
    EXPECT_EQ(loop->NodeCount(), loop->GetSegmentCount() + [&] {
        int interior = 0;
        for (int i = 0; i < 4; ++i) interior += static_cast<int>(loop->GetSegment(i)->GetNodes().size()) - 2;
        return interior;
    }());
}

TEST(Boundary, EntityLinksSurviveTheOldBoundary) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}});
    CBoundary* first = model.Loop(sides);
    first->LinkSegments();
    // Detaching clears each entity's link to its segment; attaching restores it.
    first->DetachEntities();  // as undo of "create boundary" does
    for (CEntity* side : sides) EXPECT_EQ(side->GetSegment(), nullptr);
    first->AttachEntities();
    EXPECT_EQ(sides[0]->GetSegment(), first->GetSegment(0));
    first->DetachEntities();

    CBoundary* second = model.Loop(sides);
    second->LinkSegments();
    // Destroying the detached first loop must leave the links set by the second loop in place.
    model.boundaries.front().reset();  // the undone boundary goes with its action
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sides[i]->GetSegment(), second->GetSegment(i));
}

TEST(Boundary, EntityDestroyedBeforeItsBoundary) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}});
    CBoundary* loop = model.Loop(sides);
    loop->LinkSegments();
    // The first side is destroyed while its loop still holds a segment for it.
    model.entities.front().reset();
    EXPECT_EQ(loop->GetEntity(0), nullptr);
    // A segment that has lost its entity reports length 0.
    EXPECT_EQ(loop->GetSegment(0)->GetLength(), 0.0);
    loop->DiscretizeBoundary();  // the entity-less segment keeps its ends
    EXPECT_EQ(loop->GetSegment(0)->GetNodes().size(), 2u);
}

TEST(Boundary, SegmentEndsAndTravelDirections) {
    Model model;
    CEntity* line = model.Line(0, 0, -2, 0);
    CEntity* arc = model.Arc(0, 0, 1, 0.0, kTruePi / 2);
    CEntity* circle = model.Circle(3, 0, 1);
    struct Case {
        const char* what;
        CEntity* entity;
        int orientation;
        double start[2], end[2];
        double startDirection[2], endDirection[2];  // unit travel vectors
    } cases[] = {
        {"line", line, 0, {0, 0}, {-2, 0}, {-1, 0}, {-1, 0}},
        {"line backwards", line, 1, {-2, 0}, {0, 0}, {1, 0}, {1, 0}},
        {"arc", arc, 0, {1, 0}, {0, 1}, {0, 1}, {-1, 0}},
        {"arc backwards", arc, 1, {0, 1}, {1, 0}, {1, 0}, {0, -1}},
        {"circle", circle, 0, {4, 0}, {4, 0}, {0, 1}, {0, 1}},
        {"circle backwards", circle, 1, {4, 0}, {4, 0}, {0, -1}, {0, -1}},
    };
    for (const Case& c : cases) {
        CBoundary* loop = model.Loop({c.entity}, {c.orientation});
        const CBoundarySegment& segment = *loop->GetSegment(0);
        double x, y;
        ASSERT_TRUE(segment.GetStartPoint(x, y));
        EXPECT_NEAR(x, c.start[0], 1e-9) << c.what;
        EXPECT_NEAR(y, c.start[1], 1e-9) << c.what;
        ASSERT_TRUE(segment.GetEndPoint(x, y));
        EXPECT_NEAR(x, c.end[0], 1e-9) << c.what;
        EXPECT_NEAR(y, c.end[1], 1e-9) << c.what;
        // Tangent angles are reported within 0 to 2 pi, so they are compared through cosine and
        // sine.
        for (double angle : {segment.GetStartAngle(), segment.GetEndAngle()}) {
            EXPECT_GE(angle, 0.0) << c.what;
            EXPECT_LE(angle, kTwoPi) << c.what;
        }
        EXPECT_NEAR(std::cos(segment.GetStartAngle()), c.startDirection[0], 1e-9) << c.what;
        EXPECT_NEAR(std::sin(segment.GetStartAngle()), c.startDirection[1], 1e-9) << c.what;
        EXPECT_NEAR(std::cos(segment.GetEndAngle()), c.endDirection[0], 1e-9) << c.what;
        EXPECT_NEAR(std::sin(segment.GetEndAngle()), c.endDirection[1], 1e-9) << c.what;
        // Each case's loop is dropped before the next case chains the same entity again.
        model.boundaries.pop_back();
    }
}

TEST(Boundary, EntityDeletedWhileAnUndoneBoundaryStillRefersToIt) {
    // Chain a loop, take it back, chain the same entities again, then delete an entity with
    // its current loop before the taken-back loop is thrown away.
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}});
    CBoundary* undone = model.Loop(sides);
    undone->LinkSegments();
    undone->DetachEntities();
    model.Loop(sides)->LinkSegments();
    // The second loop is destroyed first, so only the detached, undone loop still names the
    // entities.
    model.boundaries.back().reset();
    model.entities.front().reset();
    // Deleting an entity clears the reference held by the detached loop while leaving its other
    // entities named.
    EXPECT_EQ(undone->GetEntity(0), nullptr);
    EXPECT_EQ(undone->GetEntity(1), sides[1]);
    model.boundaries.front().reset();
    // Destroying the undone loop leaves the remaining side unlinked rather than pointing at a
    // freed segment.
    EXPECT_EQ(sides[1]->GetSegment(), nullptr);
}
