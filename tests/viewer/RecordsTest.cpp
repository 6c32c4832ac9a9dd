// The viewer's records: the values derived from a node, and the cell's area, point test and
// interpolation.
#include <cmath>

#include <gtest/gtest.h>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/Quantities.h"

using namespace quarn::post;

// The files store the engineering shear strain: pure shear gxy = 2e-3 has principal strains
// of +-1e-3 and an equivalent strain of 2e-3 / sqrt(3).
TEST(ViewerNode, PureShearStrainTakesHalfTheStoredShear) {
    Node n;
    n.exy = 2e-3;
    EXPECT_NEAR(n.PrincipalStrain1(), 1e-3, 1e-18);
    EXPECT_NEAR(n.PrincipalStrain2(), -1e-3, 1e-18);
    EXPECT_NEAR(n.EquivalentStrain(), 2e-3 / std::sqrt(3.0), 1e-18);
    EXPECT_EQ(QuantityValue(n, QuantityCodes::kShearStrain), 2e-3);
}

struct StrainCase {
    const char* name;
    double exx, eyy, exy;
    double e1, e2, equivalent;
};

TEST(ViewerNode, PrincipalAndEquivalentStrains) {
    const StrainCase cases[] = {
        {"uniaxial", 1e-3, 0.0, 0.0, 1e-3, 0.0, 2e-3 / 3.0},
        {"equibiaxial", 1e-3, 1e-3, 0.0, 1e-3, 1e-3, 2e-3 / 3.0},
    };
    for (const StrainCase& c : cases) {
        Node n;
        n.exx = c.exx;
        n.eyy = c.eyy;
        n.exy = c.exy;
        EXPECT_NEAR(n.PrincipalStrain1(), c.e1, 1e-18) << c.name;
        EXPECT_NEAR(n.PrincipalStrain2(), c.e2, 1e-18) << c.name;
        EXPECT_NEAR(n.EquivalentStrain(), c.equivalent, 1e-18) << c.name;
    }
}

struct StressCase {
    const char* name;
    double sxx, syy, sxy;
    double s1, s2, mises;
};

TEST(ViewerNode, PrincipalAndMisesStresses) {
    const StressCase cases[] = {
        {"uniaxial", 100.0, 0.0, 0.0, 100.0, 0.0, 100.0},
        {"pure shear", 0.0, 0.0, 100.0, 100.0, -100.0, 100.0 * std::sqrt(3.0)},
        {"equibiaxial", 50.0, 50.0, 0.0, 50.0, 50.0, 50.0},
    };
    for (const StressCase& c : cases) {
        Node n;
        n.sxx = c.sxx;
        n.syy = c.syy;
        n.sxy = c.sxy;
        EXPECT_NEAR(n.PrincipalStress1(), c.s1, 1e-12) << c.name;
        EXPECT_NEAR(n.PrincipalStress2(), c.s2, 1e-12) << c.name;
        EXPECT_NEAR(n.MisesStress(), c.mises, 1e-12) << c.name;
    }
}

namespace {

// The triangle (0, 0), (1, 0), (0, 1), counter-clockwise unless its vertices are given in
// another order; every nodal field differs from vertex to vertex.
class ViewerCell : public ::testing::Test {
protected:
    void SetUp() override {
        const double at[3][2] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
        for (int k = 0; k < 3; ++k) {
            Node& v = nodes[k];
            v.number = k;
            v.x = at[k][0];
            v.y = at[k][1];
            int i = 0;
            for (double Node::*f : kFields) v.*f = (k + 1) * 10.0 + ++i * 0.37;
        }
        Order(0, 1, 2);
        cell.block = 3;
        cell.phase = 4;
        cell.material = 5;
    }
    void Order(int a, int b, int c) {
        cell.vertices[0] = &nodes[a];
        cell.vertices[1] = &nodes[b];
        cell.vertices[2] = &nodes[c];
        cell.ComputeArea();
    }

    static constexpr double Node::*kFields[] = {&Node::fx,  &Node::fy,  &Node::ax,  &Node::ay,  &Node::vx,
                                                &Node::vy,  &Node::ux,  &Node::uy,  &Node::exx, &Node::eyy,
                                                &Node::exy, &Node::sxx, &Node::syy, &Node::sxy};
    Node nodes[3];
    Cell cell;
};

TEST_F(ViewerCell, SignedArea) {
    EXPECT_EQ(cell.area, 0.5);
    Order(0, 2, 1);
    EXPECT_EQ(cell.area, -0.5);
}

TEST_F(ViewerCell, ContainsItsVerticesAndEdgesAndNothingJustOutside) {
    const struct {
        double x, y;
        bool inside;
    } points[] = {
        {0.0, 0.0, true},  {1.0, 0.0, true},          {0.0, 1.0, true},          // vertices
        {0.5, 0.0, true},  {0.5, 0.5, true},          {0.0, 0.5, true},          // edges
        {0.25, 0.25, true},                                                      // inside
        {0.5, -1e-12, false}, {0.5 + 1e-12, 0.5, false}, {-1e-12, 0.5, false},  // just outside
        {1.0 + 1e-12, 0.0, false},
    };
    for (const auto& p : points) EXPECT_EQ(cell.Contains(p.x, p.y), p.inside) << p.x << ", " << p.y;
    // A clockwise cell holds no point, not even its centroid.
    Order(0, 2, 1);
    EXPECT_FALSE(cell.Contains(1.0 / 3.0, 1.0 / 3.0));
}

TEST_F(ViewerCell, InterpolatesVertexValuesExactlyAndTheMeanAtTheCentroid) {
    for (int k = 0; k < 3; ++k) {
        Node out;
        ASSERT_TRUE(cell.Interpolate(nodes[k].x, nodes[k].y, out)) << k;
        for (double Node::*f : kFields) EXPECT_EQ(out.*f, nodes[k].*f) << k;
        EXPECT_EQ(out.x, nodes[k].x);
        EXPECT_EQ(out.y, nodes[k].y);
        EXPECT_EQ(out.block, 3);
        EXPECT_EQ(out.phase, 4);
        EXPECT_EQ(out.material, 5);
        EXPECT_EQ(out.number, -1);  // not the cell's to set
    }
    Node out;
    ASSERT_TRUE(cell.Interpolate(1.0 / 3.0, 1.0 / 3.0, out));
    for (double Node::*f : kFields) {
        const double mean = (nodes[0].*f + nodes[1].*f + nodes[2].*f) / 3.0;
        EXPECT_NEAR(out.*f, mean, 1e-14 * mean);
    }
}

// Outside, and in a cell of zero area (three points on a line, or one point three times),
// nothing is contained and the interpolation leaves its target as it was: no division by 0.
TEST_F(ViewerCell, OutsideOrDegenerateLeavesTheTargetUntouched) {
    Node out;
    out.ux = 7.0;
    EXPECT_FALSE(cell.Interpolate(0.6, 0.6, out));
    EXPECT_EQ(out.ux, 7.0);
    nodes[2].x = 2.0;
    nodes[2].y = 0.0;
    Order(0, 1, 2);
    EXPECT_EQ(cell.area, 0.0);
    for (double x : {0.0, 0.5, 1.0, 2.0}) {
        EXPECT_FALSE(cell.Contains(x, 0.0)) << x;
        EXPECT_FALSE(cell.Interpolate(x, 0.0, out)) << x;
    }
    Order(0, 0, 0);
    EXPECT_FALSE(cell.Contains(0.0, 0.0));
    EXPECT_FALSE(cell.Interpolate(0.0, 0.0, out));
    EXPECT_EQ(out.ux, 7.0);
    EXPECT_EQ(out.x, 0.0);
}

}  // namespace
