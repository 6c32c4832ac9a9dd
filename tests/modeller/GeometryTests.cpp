// Plane-geometry helpers, node weights and background cells.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/Geometry.h"
#include "modeller/model/Node.h"
#include "tests/modeller/RecordingRenderer.h"

using namespace brisel::model;

// SolveLinePair takes two lines as a·x + b·y + c = 0. Here x + 2y = 0 and 2x + 4y + 1 = 0 are
// parallel, so it finds no point.
TEST(Geometry, IntersectionsAndLinePairs) {
    double x = 0, y = 0;
    ASSERT_TRUE(LineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, x, y));
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_FALSE(LineIntersection({0, 0}, {1, 0}, {0, 1}, {5, 1}, x, y));  // parallel
    ASSERT_TRUE(SolveLinePair(1, 1, -3, 1, -1, -1, x, y));                  // x + y = 3, x - y = 1
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_FALSE(SolveLinePair(1, 2, 0, 2, 4, 1, x, y));

    EXPECT_TRUE(OnBothSegments({0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}));
    // The point (1.5, 0.5) lies on the segment from (0, 2) to (2, 0), and on the line through (0,
    // 0) and (1, 1), but beyond that segment's end.
    EXPECT_FALSE(OnBothSegments({0, 0}, {1, 1}, {0, 2}, {2, 0}, {1.5, 0.5}));
}

// Circumcircle returns the squared radius: for (0, 0), (1, 0), (0, 1) the centre is (0.5, 0.5) and
// r2 is 0.5. Collinear points have no circle.
TEST(Geometry, CirclesBisectorsAndAngles) {
    double cx, cy, r2;
    ASSERT_TRUE(Circumcircle({0, 0}, {1, 0}, {0, 1}, cx, cy, r2));
    EXPECT_DOUBLE_EQ(cx, 0.5);
    EXPECT_DOUBLE_EQ(cy, 0.5);
    EXPECT_DOUBLE_EQ(r2, 0.5);
    ASSERT_TRUE(Circumcircle({1, 1}, {4, 2}, {2, 5}, cx, cy, r2));
    for (GeoPoint p : {GeoPoint{1, 1}, GeoPoint{4, 2}, GeoPoint{2, 5}})
        EXPECT_NEAR((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy), r2, 1e-12);
    EXPECT_FALSE(Circumcircle({0, 0}, {1, 1}, {2, 2}, cx, cy, r2));

    // The bisector comes out as a·x + b·y + c = 0: for (0, 0) and (2, 0) that is x − 1 = 0, and
    // for (0, 0) and (0, 4) it is y − 2 = 0.
    double a, b, c;
    PerpendicularBisector({0, 0}, {2, 0}, a, b, c);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, -1.0);
    PerpendicularBisector({0, 0}, {0, 4}, a, b, c);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(c, -2.0);
    PerpendicularBisector({0, 0}, {2, 2}, a, b, c);
    EXPECT_NEAR(a * 1 + b * 1 + c, 0.0, 1e-15);  // through the midpoint
    EXPECT_NEAR(a * 2 + b * 0 + c, 0.0, 1e-15);  // and along the other diagonal

    // AngleCosine measures the angle at the first point, between the directions to the other two:
    // a right angle gives 0 and opposite directions give −1.
    EXPECT_NEAR(AngleCosine({0, 0}, {1, 0}, {0, 3}), 0.0, 1e-15);
    EXPECT_NEAR(AngleCosine({0, 0}, {1, 0}, {-2, 0}), -1.0, 1e-15);
}

// IsLeft is strict. IsLeftOrOn also accepts points a little below the line: 1e-7 below passes and
// 1e-5 below fails.
TEST(Geometry, SidesProjectionAndDistance) {
    EXPECT_TRUE(IsLeft({0, 0}, {1, 0}, {0.5, 1}));
    EXPECT_FALSE(IsLeft({0, 0}, {1, 0}, {0.5, 0}));
    EXPECT_TRUE(IsLeftOrOn({0, 0}, {1, 0}, {0.5, 0}));
    EXPECT_TRUE(IsLeftOrOn({0, 0}, {1, 0}, {0.5, -1e-7}));
    EXPECT_FALSE(IsLeftOrOn({0, 0}, {1, 0}, {0.5, -1e-5}));

    GeoPoint q{3, 4};
    ProjectOntoLine({0, 0}, {0, 10}, q);  // vertical: only x moves
    EXPECT_EQ(q.x, 0.0);
    EXPECT_EQ(q.y, 4.0);
    q = {3, 4};
    ProjectOntoLine({0, 1}, {10, 1}, q);  // horizontal: only y moves
    EXPECT_EQ(q.x, 3.0);
    EXPECT_EQ(q.y, 1.0);
    q = {0, 2};
    // The point moves to the foot of the perpendicular: (0, 2) projected onto y = x gives (1, 1).
    ProjectOntoLine({0, 0}, {2, 2}, q);
    EXPECT_DOUBLE_EQ(q.x, 1.0);
    EXPECT_DOUBLE_EQ(q.y, 1.0);

    // The distance is taken to the infinite line and not the segment: (7, −3) lies past the end at
    // x = 4 but is still 3 away.
    EXPECT_DOUBLE_EQ(PointLineDistance({0, 0}, {4, 0}, {7, -3}), 3.0);
    EXPECT_DOUBLE_EQ(PointLineDistance({0, 0}, {2, 2}, {0, 2}), std::sqrt(2.0));
}

// An unforced offer replaces the weight only when it is smaller and positive, or when the current
// weight is negative, where even 0 is taken. A current weight of 0 is kept. A forced offer sets
// any value, negative ones included.
TEST(Node, UnforcedWeightsKeepTheSmallestPositiveOffer) {
    struct Case {
        double start, offer;
        bool force;
        double result;
    } cases[] = {
        {0.2, 0.5, false, 0.2}, {-1.0, 0.5, false, 0.5}, {-1.0, -3.0, false, -1.0},
        {0.2, 0.0, false, 0.2}, {0.2, 0.1, false, 0.1}, {-1.0, 0.0, false, 0.0},
        {0.0, 0.3, false, 0.0}, {0.2, -3.0, true, -3.0}, {0.2, 0.5, true, 0.5},
    };
    for (const Case& c : cases) {
        CNode node(0, 0);
        node.SetWeight(c.start, true);
        node.SetWeight(c.offer, c.force);
        EXPECT_EQ(node.GetWeight(), c.result) << c.start << " offered " << c.offer;
    }
    CBoundaryNode boundary(0, 0, 0.5);
    boundary.SetWeight(0.3, true);
    EXPECT_EQ(boundary.GetWeight(), 0.3);
    // A user's own weight hides the computed one while set. Setting it to −1 brings back the
    // computed 0.3.
    boundary.SetOwnWeight(0.7);  // the user's weight wins while set
    EXPECT_EQ(boundary.GetWeight(), 0.7);
    boundary.SetOwnWeight(-1.0);
    EXPECT_EQ(boundary.GetWeight(), 0.3);
}

// At scale 10, (1, 2) draws at x = 10 and (3, 4) at y = 40. The number is drawn only when the last
// argument is 8 and not 0, and the boundary node's number has a leading space.
TEST(Node, DrawsAPointAndItsNumber) {
    CNode node(1, 2);
    node.SetNumber(7);
    CBoundaryNode boundary(3, 4, 0.0);
    boundary.SetNumber(5);
    RecordingRenderer renderer;
    node.Draw(renderer, 10.0, 8);
    boundary.Draw(renderer, 10.0, 0);
    boundary.Draw(renderer, 10.0, 8);
    const auto points = renderer.Of(RenderCall::Point);
    const auto texts = renderer.Of(RenderCall::Text);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].vertices[0].x, 10.0);
    EXPECT_EQ(points[1].vertices[0].y, 40.0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "7");
    EXPECT_EQ(texts[1].text, " 5");
    EXPECT_EQ(renderer.calls[0].b, 1.0);  // 0xff0000 is blue
    EXPECT_EQ(renderer.calls[4].r, 1.0);  // boundary nodes are red
}

// A cell with a null third vertex is an edge. It registers with both of its vertices, has no
// circle (r2 is −1), contains no point and accepts no vertex index 3.
TEST(BackgroundCell, EdgesTrianglesAndRegistration) {
    CNode a(0, 0), b(1, 0), c(0, 1), d(1, 1);
    auto edge = std::make_unique<CBackgroundCell>(&a, &b, nullptr);
    EXPECT_EQ(a.GetCells().size(), 1u);
    double cx, cy, r2;
    edge->GetCircumcircle(cx, cy, r2);
    EXPECT_EQ(r2, -1.0);
    EXPECT_FALSE(edge->Contains(0.1, 0.1));
    EXPECT_FALSE(edge->SetVertex(3, &c));

    ASSERT_TRUE(edge->SetVertex(2, &c));  // the edge becomes a triangle
    EXPECT_EQ(c.GetCells().size(), 1u);
    edge->GetCircumcircle(cx, cy, r2);
    EXPECT_DOUBLE_EQ(r2, 0.5);
    EXPECT_TRUE(edge->Contains(0.2, 0.2));
    // Contains counts points on the sides as inside, while InCircumcircle does not: (1, 1) is
    // exactly √0.5 from (0.5, 0.5).
    EXPECT_TRUE(edge->Contains(0.5, 0.0));  // on an edge
    EXPECT_FALSE(edge->Contains(0.6, 0.6));
    EXPECT_TRUE(edge->InCircumcircle(0.9, 0.9));
    EXPECT_FALSE(edge->InCircumcircle(1.0, 1.0));  // on the circle: not inside

    CBackgroundCell neighbour(&b, &d, &c);
    CBackgroundCell corner(&a, &d, nullptr);
    EXPECT_TRUE(edge->SharesEdge(neighbour));
    // The corner edge shares only vertex a with the triangle, which is not enough for SharesEdge.
    EXPECT_FALSE(edge->SharesEdge(corner));

    edge->Unlink();
    EXPECT_EQ(b.GetCells().size(), 1u);  // only the neighbour
    // A second Unlink changes nothing, and Link registers the cell with its vertices again.
    edge->Unlink();
    edge->Link();
    EXPECT_EQ(b.GetCells().size(), 2u);

    CNode inside(0.2, 0.2);
    edge->AddInteriorNode(&inside);
    EXPECT_EQ(inside.GetOwnerCell(), edge.get());
    // Destroying the cell clears its interior node's owner and removes the cell from its vertices.
    // That leaves a with the corner edge and c with the neighbour.
    edge.reset();
    EXPECT_EQ(inside.GetOwnerCell(), nullptr);
    EXPECT_EQ(a.GetCells().size(), 1u);  // the corner edge
    EXPECT_EQ(c.GetCells().size(), 1u);
}

// When a vertex node is destroyed first, the cell's pointer to it becomes null. Drawing and export
// then skip every side that uses it.
TEST(BackgroundCell, NodeDestroyedFirstLeavesNoDanglingVertex) {
    auto node = std::make_unique<CNode>(0, 0);
    CNode b(1, 0), c(0, 1);
    CBackgroundCell cell(node.get(), &b, &c);
    node.reset();
    EXPECT_EQ(cell.GetVertex(0), nullptr);
    EXPECT_FALSE(cell.Contains(0.1, 0.1));
    RecordingRenderer renderer;
    cell.Draw(renderer, 1.0);
    EXPECT_EQ(renderer.Count(RenderCall::Line), 1);  // only b-c remains
    std::string fig;
    cell.ExportFig(fig, 20.0);
    // At scale 20, b (1, 0) maps to (20, 0), and c (0, 1) maps to trunc(−20 + 0.5) = −19 once y is
    // turned over.
    EXPECT_EQ(fig, "2 1 0 1 1 0 100 1 -1 6.40 0 0 12 0 0 2\n        20 0 0 -19\n");
}

TEST(Node, FigureCircles) {
    CBoundaryNode node(0.5, 0.25, 0.0);
    std::string fig;
    node.ExportFig(fig, 20.0);
    // The centre of (0.5, 0.25) at scale 20 is x = 10 and y = trunc(−5 + 0.5) = −4.
    EXPECT_EQ(fig, "1 1 0 1 1 1 100 1 20 1.00 1 0.0 10 -4 32 32 -21 -36 42 27\n");
    CNode plain(1, 1);
    fig.clear();
    plain.ExportFig(fig, 20.0);
    // A plain node writes nothing to the figure.
    EXPECT_EQ(fig, "");
    // Coordinates are cut toward zero after adding one half: -0.1 becomes -1, not -2.
    CBoundaryNode left(-0.1, 0.0, 0.0);
    left.ExportFig(fig, 20.0);
    EXPECT_EQ(fig.substr(32, 5), "-1 0 ");
}
