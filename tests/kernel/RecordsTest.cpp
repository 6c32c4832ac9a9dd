#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "kernel/BlockMaterial.h"
#include "kernel/BoundaryNode.h"
#include "kernel/Cell.h"
#include "kernel/DistributedDisplacement.h"
#include "kernel/DistributedLoad.h"
#include "kernel/GaussPoint.h"
#include "kernel/Node.h"
#include "tests/kernel/ModelFixtures.h"
#include "tests/support/TestSupport.h"

using namespace quarn;
using namespace quarn_test;


TEST(Records, PrincipalStressAngleFollowsTheSignedShearTest) {
    struct Case { double sxx, syy, sxy, s1, s2, angle; };
    const double r = std::sqrt(4.0 * 25.0 + 4.0);  // sxx - syy = 2, |sxy| = 5
    const Case cases[] = {
        {3.0, 1.0, -5.0, (4.0 + r) / 2, 4.0 - (4.0 + r) / 2, 0.0},  // negative shear: angle 0
        {2.0, 2.0, 0.0, 2.0, 2.0, 0.0},                             // equal stresses
        {3.0, 1.0, 1e-11, 3.0, 1.0, 0.0},                           // below the threshold
    };
    for (const Case& c : cases) {
        Node n;
        n.sxx = c.sxx;
        n.syy = c.syy;
        n.sxy = c.sxy;
        double s1, s2, a;
        n.PrincipalStress(s1, s2, a);
        EXPECT_NEAR(s1, c.s1, 1e-12);
        EXPECT_NEAR(s2, c.s2, 1e-12);
        EXPECT_EQ(a, c.angle);
    }
    Node n;
    n.sxx = 3.0;
    n.syy = 1.0;
    n.sxy = 1e-10;
    double s1, s2, a;
    n.PrincipalStress(s1, s2, a);
    EXPECT_EQ(a, std::atan((s1 - 3.0) / 1e-10));

    // A pure shear state has the principal directions at 45 degrees and equivalent sqrt(3) tau.
    GaussPoint g;
    g.sxy = 2.0;
    g.PrincipalStress(s1, s2, a);
    EXPECT_DOUBLE_EQ(s1, 2.0);
    EXPECT_DOUBLE_EQ(s2, -2.0);
    EXPECT_NEAR(a, std::atan(1.0), 1e-15);
    EXPECT_NEAR(g.EquivalentStress(), 2.0 * std::sqrt(3.0), 1e-14);
    // Uniaxial strain e: equivalent (2/sqrt3) sqrt(e^2/3).
    g.exx = 0.003;
    EXPECT_NEAR(g.EquivalentStrain(), 2.0 / std::sqrt(3.0) * std::sqrt(0.003 * 0.003 / 3.0), 1e-18);
}

TEST(Records, CellAreaIsSignedByOrientation) {
    Node a = NodeAt(0, 0), b = NodeAt(2, 0), c = NodeAt(0, 1);
    Cell cell;
    cell.vertices[0] = &a;
    cell.vertices[1] = &b;
    cell.vertices[2] = &c;
    EXPECT_DOUBLE_EQ(cell.ComputeArea(), 1.0);
    std::swap(cell.vertices[1], cell.vertices[2]);
    EXPECT_DOUBLE_EQ(cell.ComputeArea(), -1.0);
    EXPECT_DOUBLE_EQ(cell.area, -1.0);
}

TEST(Records, SegmentGaussRulesIntegratePolynomialsExactly) {
    Node s = NodeAt(1, 1), e = NodeAt(4, 5);  // length 5
    Segment seg(&s, &e);
    double x[8], y[8], w[8];
    EXPECT_EQ(seg.GaussPoints(0, x, y, w), 0);
    EXPECT_EQ(seg.GaussPoints(7, x, y, w), 4);
    EXPECT_EQ(seg.GaussPoints(-1, x, y, w), 4);
    // An n-point rule integrates t^(2n-1) along the segment exactly: the integral over
    // the length L of (distance from start)^p is L^(p+1) / (p+1).
    for (int n = 1; n <= 6; ++n) {
        ASSERT_EQ(seg.GaussPoints(n, x, y, w), n);
        const int p = 2 * n - 1;
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += w[i] * std::pow(std::hypot(x[i] - 1, y[i] - 1), p);
        EXPECT_NEAR(sum, std::pow(5.0, p + 1) / (p + 1), 1e-11 * std::pow(5.0, p + 1)) << n << " points";
    }
    seg.GaussPoints(2, x, y, w);
    EXPECT_DOUBLE_EQ(w[0], 2.5);
    EXPECT_NEAR(x[0], 2.5 - 1.5 * 0.577350269189626, 1e-15);
}

TEST(Records, SegmentGaussRulesOnPartsIntegrateWhatChangesAtTheirEnds) {
    Node s = NodeAt(1, 1), e = NodeAt(4, 5);  // length 5
    Segment seg(&s, &e);
    std::vector<double> x, y, w;
    // One part is the segment's own rule, to the bit.
    double x1[4], y1[4], w1[4];
    seg.GaussPoints(4, x1, y1, w1);
    ASSERT_EQ(seg.GaussPoints(4, 1, x, y, w), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(x[static_cast<std::size_t>(i)], x1[i]);
        EXPECT_EQ(y[static_cast<std::size_t>(i)], y1[i]);
        EXPECT_EQ(w[static_cast<std::size_t>(i)], w1[i]);
    }
    // A field that is zero up to a third of the way and then grows as the cube of the
    // distance beyond: three parts, whose ends hold its kink, integrate it exactly (L^4 /
    // 4 of the remaining two thirds); the segment's own rule does not.
    const double length = 5.0, kink = length / 3.0;
    auto integral = [&](int pieces) {
        const int n = seg.GaussPoints(4, pieces, x, y, w);
        EXPECT_EQ(n, 4 * pieces);
        double sum = 0.0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
            sum += w[i] * std::pow(std::max(0.0, std::hypot(x[i] - 1, y[i] - 1) - kink), 3);
        return sum;
    };
    const double exact = std::pow(length - kink, 4) / 4.0;
    EXPECT_NEAR(integral(3), exact, 1e-12 * exact);
    EXPECT_NEAR(integral(6), exact, 1e-12 * exact);
    EXPECT_GT(std::fabs(integral(1) - exact), 1e-4 * exact);
}

TEST(Records, LinearInterpolationStaysInsideTheSegmentBox) {
    Node s = NodeAt(0, 2), e = NodeAt(4, 2);  // horizontal
    DistributedLoad load(&s, &e);
    load.SetEndValues(1.0, -2.0, 5.0, 2.0);
    double vx = 99.0, vy = 99.0;
    EXPECT_EQ(load.InterpolateLinear(0, 2, vx, vy), 1);
    EXPECT_EQ(vx, 1.0);
    EXPECT_EQ(vy, -2.0);
    EXPECT_EQ(load.InterpolateLinear(4, 2, vx, vy), 1);
    EXPECT_EQ(vx, 5.0);
    EXPECT_EQ(vy, 2.0);
    EXPECT_EQ(load.InterpolateLinear(1, 2, vx, vy), 1);
    EXPECT_DOUBLE_EQ(vx, 2.0);
    // Beyond the end along the line: no extrapolation, outputs untouched.
    vx = vy = 99.0;
    EXPECT_EQ(load.InterpolateLinear(6, 2, vx, vy), 0);
    EXPECT_EQ(vx, 99.0);
    // A horizontal segment accepts only points exactly on its height.
    EXPECT_EQ(load.InterpolateLinear(1, 2.0000001, vx, vy), 0);

    DistributedDisplacement disp(&s, &e);
    disp.SetEndValues(1.0, 0.0, 3.0, 0.0);
    EXPECT_EQ(disp.InterpolateLinear(6, 2, vx, vy), 0);
    EXPECT_EQ(vx, 0.0);
    EXPECT_EQ(vy, 0.0);
    disp.InterpolateNearest(2, 7, vx, vy);  // off the chord: its nearest chord point
    EXPECT_DOUBLE_EQ(vx, 2.0);
}

TEST(Records, ResultRecordsHaveTheirByteLayout) {
    ScopedTempDir dir;
    Node n;
    n.ux = 1.5;
    n.uy = -2.0;
    n.exx = 3e-4;
    n.eyy = 4e-4;
    n.gxy = 5e-4;
    n.sxx = 6.0;
    n.syy = 7.0;
    n.sxy = 8.0;
    GaussPoint g;
    g.state = 1;
    g.ux = 0.25;
    g.sxy = -3.0;
    g.bxx = 0.5;
    g.plasticStrain = 0.01;
    g.yieldRadius = 123.0;
    std::FILE* f = std::fopen("r.bin", "w+b");
    ASSERT_TRUE(n.WriteResult(f));
    ASSERT_TRUE(g.WriteResult(f));
    std::fclose(f);
    const std::string bytes = ReadFile("r.bin");
    ASSERT_EQ(bytes.size(), 64u + 108u);
    auto u = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(GetDouble(u), 1.5);
    EXPECT_EQ(GetDouble(u + 56), 8.0);
    EXPECT_EQ(GetInt32(u + 64), 1);
    EXPECT_EQ(GetDouble(u + 68), 0.25);
    EXPECT_EQ(GetDouble(u + 68 + 7 * 8), -3.0);
    EXPECT_EQ(GetDouble(u + 68 + 8 * 8), 0.5);
    EXPECT_EQ(GetDouble(u + 68 + 12 * 8), 123.0);

    f = std::fopen("r.bin", "rb");
    Node n2;
    GaussPoint g2;
    ASSERT_TRUE(n2.ReadResult(f));
    ASSERT_TRUE(g2.ReadResult(f));
    std::fclose(f);
    EXPECT_EQ(n2.sxy, 8.0);
    EXPECT_EQ(n2.gxy, 5e-4);
    EXPECT_EQ(g2.state, 1);
    EXPECT_EQ(g2.plasticStrain, 0.01);
    EXPECT_EQ(g2.yieldRadius, 123.0);
}

TEST(Records, CornerAnglesOfSquareLShapeAndStraightRun) {
    const double pi = 3.141592653589793;
    struct Case { double px, py, nx, ny, angle; int flag; };
    // Corner at the origin; previous and next loop nodes around it, material on the left.
    const Case cases[] = {
        {0, 1, 1, 0, 3 * pi / 2, 0},   // convex corner of a counter-clockwise square
        {1, 0, 0, 1, pi / 2, 1},       // inner corner of an L-shape
        {-1, 0, 1, 0, pi, 0},          // straight run
    };
    for (const Case& c : cases) {
        Node k = NodeAt(0, 0), p = NodeAt(c.px, c.py), n = NodeAt(c.nx, c.ny);
        BoundaryNode b;
        b.node = &k;
        b.previous = &p;
        b.next = &n;
        b.CornerGeometry();
        EXPECT_NEAR(b.angle, c.angle, 1e-14);
        EXPECT_EQ(b.corner, c.flag);
        EXPECT_EQ(b.IsReentrantCorner(), c.flag == 1);
        EXPECT_NEAR(std::hypot(b.epx, b.epy), 1.0, 1e-15);
    }
}

TEST(Records, ElasticMatricesForPlaneStressAndPlaneStrain) {
    BlockMaterial m;
    m.SetYoungsModulus(3.0e7);
    m.SetPoissonRatio(0.3);
    m.SetAnalysisType(1);
    m.ComputeElasticity();
    const Matrix& d = m.GetElasticMatrix();
    EXPECT_DOUBLE_EQ(m.GetShearModulus(), 3.0e7 / 2.6);
    EXPECT_DOUBLE_EQ(d[0][0], 3.0e7 / 0.91);
    EXPECT_DOUBLE_EQ(d[0][1], 0.3 * d[0][0]);
    EXPECT_DOUBLE_EQ(d[1][1], d[0][0]);
    EXPECT_DOUBLE_EQ(d[2][2], 0.35 * d[0][0]);
    EXPECT_DOUBLE_EQ(d[2][2], m.GetShearModulus());
    EXPECT_EQ(d[0][2], 0.0);

    m.SetAnalysisType(2);
    m.ComputeElasticity();
    const Matrix& e = m.GetElasticMatrix();
    const double c = 3.0e7 * 0.7 / (1.3 * 0.4);
    EXPECT_NEAR(e[0][0], c, 1e-8 * c);
    EXPECT_NEAR(e[0][1], c * 0.3 / 0.7, 1e-8 * c);
    EXPECT_NEAR(e[2][2], 3.0e7 / 2.6, 1e-8 * c);

    // A type outside 0..2 leaves D as it was.
    m.SetAnalysisType(5);
    m.ComputeElasticity();
    EXPECT_NEAR(m.GetElasticMatrix()[0][0], c, 1e-8 * c);
    m.SetName("steel");
    m.SetModelName("Elastic");
    EXPECT_EQ(m.GetName(), "STEEL");
    EXPECT_EQ(m.GetModelName(), "ELASTIC");
}
