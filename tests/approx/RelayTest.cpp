// Relay points: the curve that bends a support round a corner, the equivalent distance
// through one or two corners and its gradient, and what a relay record can reach.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/approx/DomainFixtures.h"
#include "approximation/RelayCurve.h"
#include "approximation/RelayPoints.h"

using namespace quarn;
using namespace quarn::approx;
using namespace quarn_test;

namespace {

constexpr double kPi = 3.141592653589793;

// A corner of its own at (x, y) with the unit directions towards its previous and next
// nodes, and the block's curve.
struct FreeCorner {
    Node node, previous, next;
    BoundaryNode b;
    FreeCorner(double x, double y, double epx, double epy, double enx, double eny, int number) {
        node.x = x;
        node.y = y;
        node.number = number;
        node.loop = 0;
        previous.x = x + epx;
        previous.y = y + epy;
        next.x = x + enx;
        next.y = y + eny;
        b.node = &node;
        b.previous = &previous;
        b.next = &next;
        b.CornerGeometry();
    }
};

// Central differences of a distance routine in x and y.
template <class F>
void CentralDifference(F distance, double x, double y, double& gx, double& gy) {
    const double h = 1e-6;
    double rp, rm, dx, dy;
    ASSERT_EQ(distance(x + h, y, rp, dx, dy), 1);
    ASSERT_EQ(distance(x - h, y, rm, dx, dy), 1);
    gx = (rp - rm) / (2 * h);
    ASSERT_EQ(distance(x, y + h, rp, dx, dy), 1);
    ASSERT_EQ(distance(x, y - h, rm, dx, dy), 1);
    gy = (rp - rm) / (2 * h);
}

// Two corners of a wall that turns twice: the second lies in the shadow of the first as
// seen from the source S = (1, -0.5) with support radius 3.
struct TwoCorners {
    RelayCurve curve{2, 200, kPi / 2};
    FreeCorner k1{0.0, 0.0, 1, 0, 0, 1, 10};
    FreeCorner k2{-0.5, 1.0, 1, 0, 0, 1, 11};
    Node source;
    RelayPoints record;
    RelayPoint* u = nullptr;
    RelayPoint* v = nullptr;
    TwoCorners() {
        source.x = 1.0;
        source.y = -0.5;
        source.radius = 3.0;
        source.number = 3;
        record.source = &source;
        record.relays.push_back(std::make_unique<RelayPoint>(&k1.b));
        u = record.relays.back().get();
        u->SetCurve(&curve);
        u->InitFromPoint(source.x, source.y, source.radius);
        record.relays.push_back(std::make_unique<RelayPoint>(&k2.b));
        v = record.relays.back().get();
        v->SetCurve(&curve);
        v->SetUpper(u);
        v->InitNextLevel();
    }
};

}  // namespace

TEST(RelayCurve, TableRangeScaleAndClamping) {
    RelayCurve c(2, 200, kPi / 2);
    ASSERT_EQ(c.count, 200);
    EXPECT_EQ(c.angles.front(), -kPi / 2);
    EXPECT_NEAR(c.angles.back(), kPi, 1e-12);
    for (int i = 1; i < c.count; ++i) EXPECT_GE(c.angles[i], c.angles[i - 1]);
    EXPECT_EQ(c.parameters.back(), 2 * kPi);
    EXPECT_EQ(RelayCurve(2, 10, kPi / 2).count, 100);

    // Scaled through r0 at pi, the curve gives r0 there; angles past the table's ends take
    // its end values instead of reading outside it.
    EXPECT_EQ(c.SetScale(0.8, kPi), 0);
    double r = 0, dr = 0;
    c.Evaluate(kPi, r, dr);
    EXPECT_NEAR(r, 0.8, 1e-15);
    EXPECT_EQ(c.ParameterAt(4.0), c.parameters.back());
    EXPECT_EQ(c.ParameterAt(-3.0), c.parameters.front());
    EXPECT_EQ(c.ParameterAt(std::nan("")), c.parameters.back());
    double r4 = 0, dr4 = 0;
    c.Evaluate(4.0, r4, dr4);
    EXPECT_EQ(r4, r);
    // Between table points the radius follows the curve's slope.
    double rp, rm, d;
    c.Evaluate(2.0 + 1e-6, rp, d);
    c.Evaluate(2.0 - 1e-6, rm, d);
    c.Evaluate(2.0, r, dr);
    EXPECT_NEAR((rp - rm) / 2e-6, dr, 2e-3 * std::fabs(dr));
}

TEST(RelayPoint, LevelOneBehindTheCornerOfAnLShape) {
    MeshBlock l(LShapeMesh(4));
    RelayCurve curve(2, 200, kPi / 2);
    Node* s = l.NodeAt(1.75, 0.75);
    s->radius = 1.5;
    BoundaryNode* k = l.BoundaryAt(1.0, 1.0);
    RelayPoints record(s);
    record.relays.push_back(std::make_unique<RelayPoint>(k));
    RelayPoint& p = *record.relays.back();
    p.SetCurve(&curve);
    p.InitFromPoint(s->x, s->y, s->radius);
    const double d = std::hypot(0.75, 0.25);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.status, 1);
    EXPECT_DOUBLE_EQ(p.equivalentDistance, d);
    EXPECT_DOUBLE_EQ(p.remainingRadius, 1.5 - d);
    EXPECT_EQ(p.sign, 1);  // the shadow runs up the wall towards the next node
    EXPECT_EQ(p.edgeX, 0.0);
    EXPECT_EQ(p.edgeY, 1.0);
    EXPECT_EQ(p.UpperNodeNumber(), -1);

    // Straight behind the corner at the remaining radius the bent support closes: R.
    double r, gx, gy;
    const double px = 1.0 + p.directionX * p.remainingRadius, py = 1.0 + p.directionY * p.remainingRadius;
    ASSERT_EQ(record.RelayDistanceToPoint(px, py, r, gx, gy), 1);
    EXPECT_NEAR(r, 1.5, 1e-12);
    // To the side of that line the path is longer than the straight one would be.
    ASSERT_EQ(p.DistanceToPoint(0.8, 1.3, r, gx, gy), 1);
    EXPECT_GT(r, d + std::hypot(0.2, 0.3));
    // Outside the shadow the relay point does not apply and the record measures straight.
    EXPECT_EQ(p.DistanceToPoint(1.5, 0.25, r, gx, gy), 0);
    ASSERT_EQ(record.RelayDistanceToPoint(1.5, 0.25, r, gx, gy), 1);
    EXPECT_DOUBLE_EQ(r, std::hypot(0.25, 0.5));
    EXPECT_DOUBLE_EQ(gx, -0.25 / r);

    // A status of 0 when the corner lies beyond the source's radius.
    RelayPoint far(k);
    far.SetCurve(&curve);
    far.InitFromPoint(s->x, s->y, 0.5);
    EXPECT_EQ(far.status, 0);
}

TEST(RelayPoint, LevelTwoIsPreferredToLevelOne) {
    TwoCorners t;
    EXPECT_EQ(t.v->level, 2);
    EXPECT_EQ(t.v->UpperNodeNumber(), 10);
    EXPECT_GT(t.v->equivalentDistance, t.u->equivalentDistance + std::hypot(0.5, 1.0) - 1e-12);
    const double px = -0.559, py = 1.294;  // behind both corners
    double ru, rv, r, gx, gy;
    ASSERT_EQ(t.u->DistanceToPoint(px, py, ru, gx, gy), 1);
    ASSERT_EQ(t.v->DistanceToPoint(px, py, rv, gx, gy), 1);
    ASSERT_NE(ru, rv);
    ASSERT_EQ(t.record.RelayDistanceToPoint(px, py, r, gx, gy), 1);
    EXPECT_EQ(r, rv);
}

// Which relay point counts does not follow the order of the list: the level-2 one with its
// upper listed last, and of two level-1 ones whose shadows overlap, the shorter path.
TEST(RelayPoints, TheGeometryChoosesTheRelayPointNotTheListOrder) {
    TwoCorners t;
    const double px = -0.559, py = 1.294;  // behind both corners
    double rv, r, gx, gy;
    ASSERT_EQ(t.v->DistanceToPoint(px, py, rv, gx, gy), 1);
    std::swap(t.record.relays[0], t.record.relays[1]);  // the upper now comes last
    ASSERT_EQ(t.record.RelayDistanceToPoint(px, py, r, gx, gy), 1);
    EXPECT_EQ(r, rv);

    // A second corner at level 1, whose shadow overlaps the first's: the shorter path counts,
    // listed before the other or after it.
    FreeCorner k3{0.2, 0.1, 1, 0, 0, 1, 12};
    auto w = std::make_unique<RelayPoint>(&k3.b);
    w->SetCurve(&t.curve);
    w->InitFromPoint(t.source.x, t.source.y, t.source.radius);
    const double qx = -0.2, qy = 0.6;
    double ru, rw;
    ASSERT_EQ(t.u->DistanceToPoint(qx, qy, ru, gx, gy), 1);
    ASSERT_EQ(w->DistanceToPoint(qx, qy, rw, gx, gy), 1);
    ASSERT_NE(ru, rw);
    RelayPoints pair;
    pair.source = &t.source;
    pair.relays.push_back(std::make_unique<RelayPoint>(*t.u));
    pair.relays.back()->SetCurve(&t.curve);
    pair.relays.push_back(std::move(w));
    for (int order = 0; order < 2; ++order) {
        ASSERT_EQ(pair.RelayDistanceToPoint(qx, qy, r, gx, gy), 1);
        EXPECT_EQ(r, std::min(ru, rw)) << "order " << order;
        std::swap(pair.relays[0], pair.relays[1]);
    }
}

TEST(RelayPoint, GradientsMatchCentralDifferences) {
    TwoCorners t;
    struct Probe {
        const RelayPoint* p;
        double x, y;
    } probes[] = {
        {t.u, -0.3, 0.5}, {t.u, -0.05, 1.2}, {t.u, -1.0, 0.6}, {t.v, -0.559, 1.294}, {t.v, -0.52, 1.8},
    };
    for (const Probe& pr : probes) {
        double r, gx, gy, nx, ny;
        ASSERT_EQ(pr.p->DistanceToPoint(pr.x, pr.y, r, gx, gy), 1);
        CentralDifference([&](double x, double y, double& rr, double& a,
                              double& b) { return pr.p->DistanceToPoint(x, y, rr, a, b); },
                          pr.x, pr.y, nx, ny);
        EXPECT_NEAR(gx, nx, 5e-4) << "level " << pr.p->level << " at " << pr.x << ", " << pr.y;
        EXPECT_NEAR(gy, ny, 5e-4) << "level " << pr.p->level << " at " << pr.x << ", " << pr.y;
    }
    // The gradient kept at the level-2 corner is that of its equivalent distance.
    const double h = 1e-6, x0 = t.k2.node.x, y0 = t.k2.node.y;
    const double gx = t.v->gradientX, gy = t.v->gradientY;
    auto distanceWithCornerAt = [&](double x, double y) {
        t.k2.node.x = x;
        t.k2.node.y = y;
        t.v->InitNextLevel();
        return t.v->equivalentDistance;
    };
    const double nx = (distanceWithCornerAt(x0 + h, y0) - distanceWithCornerAt(x0 - h, y0)) / (2 * h);
    const double ny = (distanceWithCornerAt(x0, y0 + h) - distanceWithCornerAt(x0, y0 - h)) / (2 * h);
    EXPECT_NEAR(gx, nx, 5e-4);
    EXPECT_NEAR(gy, ny, 5e-4);
}

TEST(RelayPoints, WhatARecordCannotReach) {
    MeshBlock m(SlotMesh(4));
    m.block.CollectCornerNodes();
    Node* source = m.NodeAt(0.75, 2.5);
    const std::vector<int> support = m.Within(source->x, source->y, 1.4);
    RelayPoints record(source);
    std::vector<BoundaryNode*> corners;
    m.block.PrepareVisibility(source, static_cast<int>(support.size()), support.data(), record.fragments, corners);
    ASSERT_TRUE(source->NeedsVisibilityTest());
    double r, gx, gy;
    // Across the slot, on the void side of the near wall: out of reach.
    EXPECT_EQ(record.RelayDistanceToPoint(2.25, 2.5, r, gx, gy), 0);
    EXPECT_EQ(record.RelayDistance(*m.NodeAt(2.25, 2.5), r, gx, gy), 0);
    // On the source's side: the straight distance.
    ASSERT_EQ(record.RelayDistance(*m.NodeAt(0.5, 2.0), r, gx, gy), 1);
    EXPECT_DOUBLE_EQ(r, std::hypot(0.25, 0.5));
    // Boundary nodes count only as members of the fragments, without the side test.
    EXPECT_EQ(record.RelayDistance(*m.NodeAt(2.0, 2.5), r, gx, gy), 0);
    EXPECT_EQ(record.FragmentsContain(*m.BoundaryAt(2.0, 2.5)), 0);
    ASSERT_EQ(record.FragmentsContain(*m.BoundaryAt(1.0, 2.5)), 1);
    ASSERT_EQ(record.RelayDistance(*m.NodeAt(1.0, 2.5), r, gx, gy), 1);
    EXPECT_DOUBLE_EQ(r, 0.25);
    EXPECT_DOUBLE_EQ(gx, 1.0);
}

TEST(RelayPoints, DumpListsRelayPointsAndFragments) {
    TwoCorners t;
    Fragment f;
    std::vector<std::unique_ptr<FreeCorner>> members;
    for (int i = 0; i < 11; ++i) {
        members.push_back(std::make_unique<FreeCorner>(i, 0.0, -1, 0, 1, 0, 20 + i));
        f.push_back(&members.back()->b);
    }
    t.record.fragments.push_back(f);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    t.record.Dump(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    char level1[200], level2[200];
    std::snprintf(level1, sizeof level1, "    Node=11    , Level= 1, Sign= 1, Upper=0     , Status=1, EqDist=%G\n",
                  t.u->equivalentDistance);
    std::snprintf(level2, sizeof level2, "    Node=12    , Level= 2, Sign= 1, Upper=11    , Status=1, EqDist=%G\n",
                  t.v->equivalentDistance);
    EXPECT_EQ(text, std::string("Irregular source node: 4, Radius: 3\nNumber of relay points: 2\n") + level1 + level2 +
                        "Number of local boundary fragments: 1\n    Fragment: 1\n"
                        "    21    22    23    24    25    26    27    28    29    30\n    31\n");
}
