// Geometry of drawn entities: points, parameters, lengths, distances, hit tests, symbol counts.
#include <gtest/gtest.h>

#include <cmath>

#include "modeller/model/Entity.h"
#include "tests/modeller/ModelFixtures.h"

using namespace brisel::model;

namespace {

// Every type goes through the one constructor, which has colour 255, an empty label and 0 last; a
// line passes two end points, an arc its centre, start and end angles then radius, and a circle
// zero angles.
CEntity Line(double x1, double y1, double x2, double y2) {
    return CEntity("LINE", x1, y1, x2, y2, 0.0, 255, "", 0);
}
CEntity Arc(double cx, double cy, double r, double start, double end) {
    return CEntity("ARC", cx, cy, start, end, r, 255, "", 0);
}
CEntity Circle(double cx, double cy, double r) { return CEntity("CIRCLE", cx, cy, 0, 0, r, 255, "", 0); }
CEntity Square(double x1, double y1, double x2, double y2) {
    return CEntity("SQUARE", x1, y1, x2, y2, 0.0, 255, "", 0);
}

// Converts with kTruePi, the same constant the expected angles use.
double Deg(double degrees) { return degrees * kTruePi / 180.0; }

}  // namespace

TEST(EntityGeometry, PointAtWalksEachShapeFromStartToEnd) {
    double x, y, angle;
    const CEntity line = Line(0, 0, 2, 2);
    // Parameter 0.25 on the line from (0,0) to (2,2) is (0.5,0.5); the angle is the direction pi/4
    // turned by a half pi.
    ASSERT_TRUE(line.PointAt(0.25, x, y, &angle));
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_NEAR(angle, kTruePi / 4 + kHalfPi, 1e-15);  // the left normal

    // Stored end below the start: still counter-clockwise, through angle 0 rather than pi.
    const CEntity backwards = Arc(1, 1, 2, 3 * kTruePi / 2, kTruePi / 2);
    // Going counter-clockwise from 3pi/2 to pi/2 spans pi, so t 0.5 lands at 2pi: (1+2, 1) is
    // (3,1), and the angle is given as 2pi, not 0.
    ASSERT_TRUE(backwards.PointAt(0.5, x, y, &angle));
    EXPECT_NEAR(x, 3.0, 1e-9);
    EXPECT_NEAR(y, 1.0, 1e-9);
    EXPECT_NEAR(angle, 2 * kTruePi, 1e-9);

    const CEntity circle = Circle(1, 2, 3);
    // A quarter turn from angle 0 at radius 3 about (1,2) is (1,5); the angle is 2pi times the
    // parameter.
    ASSERT_TRUE(circle.PointAt(0.25, x, y, &angle));
    EXPECT_NEAR(x, 1.0, 1e-9);
    EXPECT_NEAR(y, 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(angle, kTwoPi * 0.25);

    // x and y are preset so the check shows a failed PointAt on a square leaves them unwritten.
    x = y = 7.0;
    EXPECT_FALSE(Square(0, 0, 1, 1).PointAt(0.5, x, y));
    EXPECT_EQ(x, 7.0);
}

TEST(EntityGeometry, CircleParametersAcrossTheSeam) {
    const CEntity circle = Circle(0, 0, 1);
    // 0.9 + 0.5 (1.1 - 0.9) rounds to exactly 1.0 in double, which the rule ("subtract 1
    // above 1") keeps: the parameter is 1.0, the same point as 0.
    EXPECT_EQ(circle.InterpolateParameter(0.9, 0.1, 0.5), 1.0);
    double x1, y1, x0, y0;
    circle.PointAt(1.0, x1, y1);
    circle.PointAt(0.0, x0, y0);
    EXPECT_NEAR(x1, x0, 1e-9);
    EXPECT_NEAR(y1, y0, 1e-9);

    // From 0.8 to 0.2 goes through the seam: the span is 0.4, and three quarters of it past 0.8 is
    // 1.1, wrapped to 0.1.
    EXPECT_NEAR(circle.InterpolateParameter(0.8, 0.2, 0.75), 0.1, 1e-15);
    // Without the seam it is plain interpolation: 0.2 + 0.5 x 0.4 = 0.4.
    EXPECT_NEAR(circle.InterpolateParameter(0.2, 0.6, 0.5), 0.4, 1e-15);
    // A line never wraps: halfway from 0.9 to 0.1 is 0.5.
    EXPECT_NEAR(Line(0, 0, 1, 0).InterpolateParameter(0.9, 0.1, 0.5), 0.5, 1e-15);

    // Inverse of InterpolateParameter: 0.9 to 0.1 on the circle spans 0.2, so 0.0 is 0.1 in (half)
    // and 0.95 is 0.05 in (a quarter).
    EXPECT_NEAR(circle.FractionBetween(0.9, 0.1, 0.0), 0.5, 1e-12);
    EXPECT_NEAR(circle.FractionBetween(0.9, 0.1, 0.95), 0.25, 1e-12);
    // (0.5 - 0.2) / 0.4 = 0.75.
    EXPECT_NEAR(circle.FractionBetween(0.2, 0.6, 0.5), 0.75, 1e-12);
    // A line running from 0.6 down to 0.2 does not wrap: 0.5 is 0.1 along a span of 0.4.
    EXPECT_NEAR(Line(0, 0, 1, 0).FractionBetween(0.6, 0.2, 0.5), 0.25, 1e-12);
    // A span of zero length has no inside to divide: it counts as its start.
    EXPECT_EQ(Line(0, 0, 1, 0).FractionBetween(0.3, 0.3, 0.3), 0.0);
    // A square has no parameter and gives -1.
    EXPECT_EQ(Square(0, 0, 1, 1).FractionBetween(0.2, 0.6, 0.5), -1.0);
}

TEST(EntityGeometry, ConvertParameter) {
    const CEntity horizontal = Line(0, 0, 10, 0);
    const CEntity vertical = Line(0, 0, 0, 10);
    const CEntity circle = Circle(0, 0, 1);
    const CEntity wrapped = Arc(0, 0, 1, Deg(350), Deg(370));  // 20 degrees through angle 0
    // From the cases, mode 1 turns a parameter into a length along the entity (half of 10 is 5; a
    // quarter of the unit circle is pi/2), modes 3 and 4 turn an x or y coordinate into a
    // parameter (7.5 of 10 is 0.75), and values outside the entity fail.
    struct Case {
        const CEntity* entity;
        int mode;
        double value;
        int ok;
        double result;
    } cases[] = {
        {&horizontal, 1, 0.5, 1, 5.0},   {&horizontal, 2, 0.5, 1, 0.0},
        {&horizontal, 1, 1.5, 0, 0.0},   {&horizontal, 3, 7.5, 1, 0.75},
        {&horizontal, 3, 11.0, 0, 0.0},  {&horizontal, 4, 0.0, 0, 0.0},  // no extent in y
        {&vertical, 3, 0.0, 0, 0.0},     {&vertical, 4, 2.5, 1, 0.25},
        {&circle, 1, 0.25, 1, kTwoPi / 4}, {&circle, 2, 90 * kDegToRad, 1, 0.25},
        {&circle, 2, 7.0, 0, 0.0},       {&wrapped, 1, 0.5, 1, Deg(10)},
        {&wrapped, 2, Deg(10), 1, 0.5},  {&wrapped, 2, Deg(30), 0, 0.0},
        {&circle, 5, 0.5, 0, 0.0},
    };
    // The result is checked only on success, so the preset -99 may stay when a case fails.
    for (const Case& c : cases) {
        double result = -99.0;
        EXPECT_EQ(c.entity->ConvertParameter(c.mode, c.value, result), c.ok)
            << c.entity->GetType() << " mode " << c.mode << " value " << c.value;
        if (c.ok) {
            EXPECT_NEAR(result, c.result, 1e-9) << c.entity->GetType() << " mode " << c.mode;
        }
    }
}

TEST(EntityGeometry, Lengths) {
    // A 3-4-5 triangle.
    EXPECT_DOUBLE_EQ(Line(1, 1, 4, 5).Length(), 5.0);
    // Radius 2 through a quarter turn: 2 x pi/2 = pi.
    EXPECT_DOUBLE_EQ(Arc(0, 0, 2, 0.0, kTruePi / 2).Length(), kTruePi);
    EXPECT_DOUBLE_EQ(Circle(0, 0, 1).Length(), kTwoPi);
    // A square has no length and gives 0.
    EXPECT_EQ(Square(0, 0, 1, 1).Length(), 0.0);
}

TEST(EntityGeometry, DistanceAndProjection) {
    const CEntity line = Line(0, 0, 10, 0);
    const CEntity quarter = Arc(0, 0, 1, 0.0, kTruePi / 2);
    const CEntity wrapped = Arc(0, 0, 1, Deg(350), Deg(10));
    const CEntity circle = Circle(0, 0, 1);
    const CEntity degenerate = Line(2, 2, 2, 2);
    // Worked values: (4,3) meets the line at x 4, 0.4 of 10, at distance 3; (2,2) meets the
    // quarter arc at 45 degrees, halfway, sqrt(8) from the centre minus radius 1; (0,-3) meets the
    // unit circle at 3pi/2, parameter 0.75, distance 2.
    struct Case {
        const CEntity* entity;
        double x, y;
        double distance;
        double t;
    } cases[] = {
        {&line, -3, 4, 5.0, 0.0},          // before the start
        {&line, 13, 4, 5.0, 1.0},          // beyond the end
        {&line, 4, 3, 3.0, 0.4},           // beside it
        {&quarter, 2, 2, std::sqrt(8.0) - 1.0, 0.5},
        {&quarter, -1, -1, std::sqrt(5.0), 0.0},   // both ends equally far: the start
        {&quarter, -2, 0.1, std::hypot(2.0, 0.9), 1.0},  // off the arc, nearer its end
        {&wrapped, 2, 0, 1.0, 0.5},        // on an arc through angle 0
        {&circle, 0, -3, 2.0, 0.75},
        {&degenerate, 5, 6, 5.0, 0.0},     // a zero-length line is its point
    };
    for (const Case& c : cases) {
        double t = -1.0;
        EXPECT_NEAR(c.entity->ProjectPoint(c.x, c.y, t), c.distance, 1e-9)
            << c.entity->GetType() << " at " << c.x << "," << c.y;
        EXPECT_NEAR(t, c.t, 1e-9) << c.entity->GetType() << " at " << c.x << "," << c.y;
        // ProjectPoint and DistanceTo must agree on every case.
        EXPECT_NEAR(c.entity->DistanceTo(c.x, c.y), c.distance, 1e-9);
    }
    // A square is not projected: the distance is 1e12 and t keeps its preset 42.
    double t = 42.0;
    EXPECT_EQ(Square(0, 0, 1, 1).ProjectPoint(0, 0, t), 1e12);
    EXPECT_EQ(t, 42.0);
    EXPECT_EQ(Square(0, 0, 1, 1).DistanceTo(0, 0), 1e12);
}

TEST(EntityGeometry, HitTestOfAllFourTypes) {
    const CEntity line = Line(0, 0, 10, 0);
    const CEntity vertical = Line(0, 0, 0, 10);
    const CEntity diagonal = Line(0, 0, 10, 10);
    const CEntity upperHalf = Arc(0, 0, 1, 0.0, kPi);  // spans pi in the typed constant
    const CEntity leftHalf = Arc(0, 0, 1, kHalfPi, kThreeHalfPi);
    const CEntity circle = Circle(0, 0, 1);
    const CEntity square = Square(0, 0, 1, 1);
    // With tolerance 0.1: (5,5.1) is 0.1 / sqrt 2, about 0.071, from the diagonal and hits, while
    // (5,5.2) is about 0.141 and misses; points past a line's ends miss even on its extension.
    struct Case {
        const CEntity* entity;
        double x, y;
        bool hit;
    } cases[] = {
        {&line, 5, 0.05, true},      {&line, 5, 0.2, false},     {&line, -0.05, 0, false},
        {&line, 10.05, 0, false},    {&vertical, 0.05, 5, true}, {&vertical, 0.05, 10.5, false},
        {&diagonal, 5, 5.1, true},   {&diagonal, 5, 5.2, false},
        {&upperHalf, -1, 0, true},   // exactly left of the centre: polar angle pi
        {&upperHalf, 1, 0, true},    {&upperHalf, 0, -1, false}, {&upperHalf, 0, 1.2, false},
        {&leftHalf, -1, 0, true},    {&leftHalf, 0, -1, true},   {&leftHalf, 1, 0, false},
        {&circle, 0, 1.05, true},    {&circle, 0, 1.2, false},
        {&square, 0, 0.5, false},    {&square, 0.5, 0, false},  // never hit
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.entity->HitTest(c.x, c.y, 0.1), c.hit)
            << c.entity->GetType() << " at " << c.x << "," << c.y;
}

TEST(EntityGeometry, ArrowCountNeverBelowThree) {
    const CEntity shortLine = Line(0, 0, 1, 0);
    const CEntity longLine = Line(0, 0, 300, 0);
    const CEntity circle10 = Circle(0, 0, 10);
    const CEntity circle1000 = Circle(0, 0, 1000);
    const CEntity arc = Arc(0, 0, 100, 0.0, 1.0);
    // The square still gives three, although it has no length.
    const CEntity square = Square(0, 0, 1, 1);
    struct Case {
        const CEntity* entity;
        double t0, t1, scale;
        int count;
    } cases[] = {
        {&shortLine, 0.0, 1.0, 1.0, 3},   // 1 / 30 is 0
        {&longLine, 0.0, 0.5, 1.0, 5},    // 150 / 30
        {&longLine, 1.0, 0.0, 2.0, 12},   // 2 x 300 x 0.02
        {&circle10, 0.0, 0.5, 1.0, 4},    // chords of pi x 4/pi
        {&circle1000, 0.9, 0.1, 1.0, 41}, // 0.2 of the circle through the seam
        {&arc, 0.0, 1.0, 3.0, 6},         // 3 x 1 x 100 x 0.02
        {&square, 0.0, 1.0, 1.0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.entity->ArrowCount(c.t0, c.t1, c.scale), c.count)
            << c.entity->GetType() << " " << c.t0 << ".." << c.t1 << " at scale " << c.scale;
}

TEST(EntityGeometry, SettersKeepTypeAndSegmentAndEmptyTheLabel) {
    CEntity entity("ARC", 1, 2, 0.5, 1.5, 3, 0x123456, "label", 1);
    // SetLine on an arc keeps the ARC type and empties the label while taking the new colour 7.
    entity.SetLine(0, 0, 1, 1, 7, 0);
    EXPECT_EQ(entity.GetType(), "ARC");
    EXPECT_EQ(entity.GetLabel(), "");
    double x1, y1, x2, y2;
    ColorRef color;
    entity.GetLine(x1, y1, x2, y2, color);
    EXPECT_EQ(color, 7u);
    // SetCircle writes zero start and end angles and keeps the radius.
    entity.SetCircle(5, 6, 2, 9, 0);
    double cx, cy, r, a1, a2;
    entity.GetArc(cx, cy, r, a1, a2, color);
    EXPECT_EQ(a1, 0.0);
    EXPECT_EQ(a2, 0.0);
    EXPECT_EQ(r, 2.0);
    // Clear empties the type and zeroes every coordinate and the colour.
    entity.Clear();
    EXPECT_EQ(entity.GetType(), "");
    entity.GetArc(cx, cy, r, a1, a2, color);
    EXPECT_EQ(cx + cy + r + a1 + a2, 0.0);
    EXPECT_EQ(color, 0u);
}

TEST(EntityGeometry, ProjectSectionsOfEachType) {
    std::string out;
    // Each type writes its name, then one line of 24-wide fields with twelve decimals: four values
    // for a line, five for an arc, three for a circle.
    Line(0, 0.5, 1.25, -2).WriteText(out);
    Arc(1, 2, 3, 0.5, 1.5).WriteText(out);
    Circle(-1, 0, 2.5).WriteText(out);
    Square(0, 0, 1, 1).WriteText(out);  // a square is never written
    EXPECT_EQ(out,
              "LINE\n"
              "          0.000000000000           0.500000000000           1.250000000000"
              "          -2.000000000000\n"
              "ARC\n"
              "          1.000000000000           2.000000000000           3.000000000000"
              "           0.500000000000           1.500000000000\n"
              "CIRCLE\n"
              "         -1.000000000000           0.000000000000           2.500000000000\n");
}
