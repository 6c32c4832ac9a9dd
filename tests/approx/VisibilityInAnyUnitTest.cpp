// The visibility geometry gives the same answers for the same figure drawn in any unit of
// length: the material sector of a corner and the distance round a corner are decided
// relative to the figure's own lengths (segment crossings: Segments.IntersectionCodes).
#include <cmath>

#include <gtest/gtest.h>

#include "kernel/BlockAnalysis.h"
#include "kernel/BoundaryNode.h"
#include "kernel/Node.h"
#include "approximation/RelayCurve.h"
#include "approximation/RelayPoint.h"

using namespace quarn;
using namespace quarn::approx;

namespace {

constexpr double kUnits[] = {1.0, 1e-9, 1e-6, 1e6, 1e9};

}  // namespace

// The re-entrant corner of a body that fills the plane but for the notch x < 0, y < 0: the
// loop comes along the x axis from the left and leaves down the y axis. Directions within a
// sine of 1e-12 of an edge belong to the material sector, edges included; one of 1e-6 does not.
TEST(VisibilityInAnyUnit, MaterialSectorOfACornerIsTheSame) {
    for (const double s : kUnits) {
        Node k, previous, next;
        previous.x = -0.5 * s;
        next.y = -0.5 * s;
        BoundaryNode b;
        b.node = &k;
        b.previous = &previous;
        b.next = &next;
        b.CornerGeometry();
        ASSERT_TRUE(b.IsReentrantCorner()) << s;
        const struct {
            double x, y;
            int material;
        } points[] = {
            {1.0, 1.0, 1},      // into the body across the corner
            {-1.0, -1.0, 0},    // into the notch
            {-1.0, -1e-12, 1},  // along the edge towards the previous node
            {-1e-12, -1.0, 1},  // along the edge towards the next node
            {-1.0, -1e-6, 0},   // just inside the notch
            {-1e-6, -1.0, 0},
        };
        for (const auto& p : points)
            EXPECT_EQ(b.InMaterialSector(p.x * s, p.y * s), p.material)
                << "(" << p.x << ", " << p.y << "), lengths times " << s;
    }
}

// A corner at the origin whose notch is the quarter x > 0, y > 0, seen from the source
// (1, -0.5) with support radius 3: points close behind the corner, a tenth and a thousandth
// of a unit from it, lie in its shadow and are reached round it at the same distance in every
// unit.
TEST(VisibilityInAnyUnit, DistanceRoundACornerIsTheSame) {
    RelayCurve curve(2, 200, 3.141592653589793 / 2.0);
    double atUnit[2] = {0.0, 0.0};
    for (const double s : kUnits) {
        Node k, previous, next;
        previous.x = 0.5 * s;
        next.y = 0.5 * s;
        BoundaryNode b;
        b.node = &k;
        b.previous = &previous;
        b.next = &next;
        b.CornerGeometry();
        RelayPoint p(&b);
        p.SetCurve(&curve);
        p.InitFromPoint(1.0 * s, -0.5 * s, 3.0 * s);
        const double behind[2] = {0.1, 1e-3};
        for (int i = 0; i < 2; ++i) {
            const double x = -0.3 * behind[i] * s, y = 0.8 * behind[i] * s;
            EXPECT_EQ(p.InShadowOfPoint(x, y), 1) << behind[i] << ", lengths times " << s;
            double r = 0.0, drdx = 0.0, drdy = 0.0;
            ASSERT_EQ(p.DistanceToPoint(x, y, r, drdx, drdy), 1) << behind[i] << ", lengths times " << s;
            if (s == 1.0) atUnit[i] = r;
            EXPECT_NEAR(r / s, atUnit[i], 1e-12 * atUnit[i]) << behind[i] << ", lengths times " << s;
        }
    }
}
