// Polynomial point interpolation: the supports whose dependent nodes and monomials decide
// what is kept, and the limits of the monomial table.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/Reporter.h"
#include "tests/approx/ShapeTestFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

struct PimCase {
    const char* name;
    std::vector<std::array<double, 2>> points;
    double x, y;
    int kept;
    // Expected value and slopes per kept point, by its coordinates; empty: reproduction only.
    std::vector<std::array<double, 5>> expected;  // x, y, phi, phi_x, phi_y
};

}  // namespace

TEST(PointInterpolation, WorkedSupports) {
    const PimCase cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 0.2, 0.3, 3,
         {{0, 0, 0.5, -1, -1}, {1, 0, 0.2, 1, 0}, {0, 1, 0.3, 0, 1}}},
        {"square around its centre", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.5, 0.5, 4,
         {{0, 0, 0.25, -0.5, -0.5}, {1, 0, 0.25, 0.5, -0.5}, {1, 1, 0.25, 0.5, 0.5}, {0, 1, 0.25, -0.5, 0.5}}},
        {"four nodes on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.5, 0.0, 2,
         {{0, 0, 0.5, -1, 0}, {1, 0, 0.5, 1, 0}}},
        {"3 x 3 grid", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 0.8, 1.3, 8, {}},
        {"single node", {{2, 1}}, 0.3, 0.4, 1, {{2, 1, 1, 0, 0}}},
        {"single node on the point", {{0.3, 0.4}}, 0.3, 0.4, 1, {{0.3, 0.4, 1, 0, 0}}},
        {"two nodes on the point", {{0.3, 0.4}, {0.3, 0.4}}, 0.3, 0.4, 1, {{0.3, 0.4, 1, 0, 0}}},
    };
    for (const PimCase& c : cases) {
        SCOPED_TRACE(c.name);
        NodeCloud cloud;
        cloud.Build(c.points, 10.0);
        const int n = static_cast<int>(c.points.size());
        std::vector<int> nodes(c.points.size());
        for (int i = 0; i < n; ++i) nodes[static_cast<std::size_t>(i)] = n - 1 - i;  // any order goes in
        std::vector<double> phi(nodes.size(), 9.0), phix(phi), phiy(phi);
        int count = n;
        ReportCapture report;
        ASSERT_EQ(cloud.block.PimShape(c.x, c.y, nodes.data(), count, phi.data(), phix.data(), phiy.data()), 1);
        EXPECT_EQ(report.Text(), "");
        ASSERT_EQ(count, c.kept);

        double sum = 0.0, sx = 0.0, sy = 0.0, dx = 0.0, dxx = 0.0;
        for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (i >= count) {
                // Behind the count: cleared node numbers and zero values.
                EXPECT_EQ(nodes[k], 0);
                EXPECT_EQ(phi[k], 0.0);
                EXPECT_EQ(phix[k], 0.0);
                continue;
            }
            const Node& node = cloud.At(nodes[k]);
            if (i > 0) {
                const Node& before = cloud.At(nodes[k - 1]);
                EXPECT_LE(std::hypot(before.x - c.x, before.y - c.y), std::hypot(node.x - c.x, node.y - c.y));
            }
            EXPECT_TRUE(std::isfinite(phi[k]) && std::isfinite(phix[k]) && std::isfinite(phiy[k]));
            sum += phi[k];
            sx += phi[k] * node.x;
            sy += phi[k] * node.y;
            dx += phix[k];
            dxx += phix[k] * node.x;
            for (const auto& e : c.expected)
                if (e[0] == node.x && e[1] == node.y) {
                    EXPECT_NEAR(phi[k], e[2], 1e-13) << "node at " << node.x << ", " << node.y;
                    EXPECT_NEAR(phix[k], e[3], 1e-13) << "node at " << node.x << ", " << node.y;
                    EXPECT_NEAR(phiy[k], e[4], 1e-13) << "node at " << node.x << ", " << node.y;
                }
        }
        EXPECT_NEAR(sum, 1.0, 1e-13);
        if (c.kept > 1) {
            EXPECT_NEAR(sx, c.x, 1e-13);
        }
        if (c.kept > 2) {
            EXPECT_NEAR(sy, c.y, 1e-13);
            EXPECT_NEAR(dx, 0.0, 1e-12);
            EXPECT_NEAR(dxx, 1.0, 1e-12);
        }
    }
}

namespace {

// Values and slopes by the node's place in the list given, and the count kept.
struct PimResult {
    int count = 0;
    std::map<int, std::array<double, 3>> byNode;
};

PimResult PimOf(const std::vector<std::array<double, 2>>& points, double x, double y, bool reversed) {
    NodeCloud cloud;
    cloud.Build(points, 10.0);
    const int n = static_cast<int>(points.size());
    std::vector<int> nodes(points.size());
    for (int i = 0; i < n; ++i) nodes[static_cast<std::size_t>(i)] = reversed ? n - 1 - i : i;
    std::vector<double> phi(nodes.size()), phix(phi), phiy(phi);
    PimResult r;
    r.count = n;
    ReportCapture report;
    EXPECT_EQ(cloud.block.PimShape(x, y, nodes.data(), r.count, phi.data(), phix.data(), phiy.data()), 1);
    EXPECT_EQ(report.Text(), "");
    for (int i = 0; i < r.count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        r.byNode[nodes[k]] = {phi[k], phix[k], phiy[k]};
    }
    return r;
}

}  // namespace

TEST(PointInterpolation, DroppedNodesFollowTheSupportsGeometry) {
    // Six nodes on a slender ellipse at an angle: a conic through them makes the quadratic
    // monomials dependent, so one monomial and one node are dropped. What is dropped, and the
    // values, follow the support alone. Turned by 180 degrees or mirrored, an axis of the
    // support's own frame points the other way, which changes no bit; turned by 30 degrees or
    // listed backwards the nodes give the same values to round-off.
    std::vector<std::array<double, 2>> points;
    const double tilt = 25.0 * std::acos(-1.0) / 180.0;
    for (const double t : {0.3, 1.2, 2.0, 2.9, 4.1, 5.3}) {
        const double u = std::cos(t), v = 0.25 * std::sin(t);
        points.push_back({0.3 + u * std::cos(tilt) - v * std::sin(tilt), 0.2 + u * std::sin(tilt) + v * std::cos(tilt)});
    }
    const double x = 0.42, y = 0.27;
    const PimResult drawn = PimOf(points, x, y, false);
    ASSERT_EQ(drawn.count, 5);

    auto moved = [&](double xx, double xy, double yx, double yy) {
        std::vector<std::array<double, 2>> out;
        for (const auto& p : points) out.push_back({xx * p[0] + xy * p[1], yx * p[0] + yy * p[1]});
        return out;
    };
    // Exactly: the slopes turned with the nodes.
    const struct {
        const char* name;
        double sx, sy;
    } exact[] = {{"turned by 180 degrees", -1.0, -1.0}, {"mirrored", -1.0, 1.0}};
    for (const auto& e : exact) {
        SCOPED_TRACE(e.name);
        const PimResult r = PimOf(moved(e.sx, 0.0, 0.0, e.sy), e.sx * x, e.sy * y, false);
        ASSERT_EQ(r.count, drawn.count);
        for (const auto& [node, v] : drawn.byNode) {
            ASSERT_EQ(r.byNode.count(node), 1u) << "node " << node;
            const auto& g = r.byNode.at(node);
            EXPECT_EQ(g[0], v[0]) << "node " << node;
            EXPECT_EQ(g[1], e.sx * v[1]) << "node " << node;
            EXPECT_EQ(g[2], e.sy * v[2]) << "node " << node;
        }
    }
    // To round-off.
    const double c = std::cos(std::acos(-1.0) / 6.0), s = 0.5;
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned by 30 degrees" : "listed backwards");
        const PimResult r = turned ? PimOf(moved(c, -s, s, c), c * x - s * y, s * x + c * y, false)
                                   : PimOf(points, x, y, true);
        ASSERT_EQ(r.count, drawn.count);
        for (const auto& [node, v] : drawn.byNode) {
            ASSERT_EQ(r.byNode.count(node), 1u) << "node " << node;
            const auto& g = r.byNode.at(node);
            const double gx = turned ? c * g[1] + s * g[2] : g[1], gy = turned ? -s * g[1] + c * g[2] : g[2];
            EXPECT_NEAR(g[0], v[0], 1e-12) << "node " << node;
            EXPECT_NEAR(gx, v[1], 1e-11 * (1.0 + std::fabs(v[1]))) << "node " << node;
            EXPECT_NEAR(gy, v[2], 1e-11 * (1.0 + std::fabs(v[2]))) << "node " << node;
        }
    }
}

TEST(PointInterpolation, InvertMatrixLeavesTheMomentMatrixAlone) {
    // Nodes on a line: the solver reduces the system but reads W only.
    NodeCloud cloud;
    cloud.Build({{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}}, 10.0);
    std::vector<double> W(25);
    for (int i = 0; i < 5; ++i) BlockAnalysis::PolynomialBasis(cloud.At(i).x / 2, 0.0, 5, W.data() + 5 * i);
    const std::vector<double> before = W;
    int nodes[] = {0, 1, 2, 3, 4};
    double phi[5], phix[5], phiy[5];
    int count = 0;
    cloud.block.InvertMatrix(W.data(), nodes, 5, phi, phix, phiy, count);
    EXPECT_EQ(W, before);
    // The first pass seeks pivots below the diagonal only, so x^2 goes unseen and the line
    // keeps the two nodes of 1 and x, the nearest ones.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(nodes[1], 1);
    EXPECT_NEAR(phi[0], 1.0, 1e-14);  // the point is node 0 itself
    EXPECT_NEAR(phi[1], 0.0, 1e-14);
}

TEST(PointInterpolation, BackSubstituteSolvesTheTransposedPackedFactor) {
    // L = [[2, 0, 0], [1, 3, 0], [4, 5, 6]] packed column by column from the diagonal down.
    const double packed[] = {2, 1, 4, 3, 5, 6};
    const double rhs[] = {1, 2, 3};
    const int rowOrder[] = {2, 0, 1};
    double out[3];
    NodeCloud cloud;
    cloud.block.BackSubstitute(packed, rhs, rowOrder, 6, 3, out);
    // L^T z = rhs: z2 = 1/2, z1 = (2 - 5/2) / 3 = -1/6, z0 = (1 + 1/6 - 2) / 2 = -5/12.
    EXPECT_DOUBLE_EQ(out[2], -5.0 / 12.0);
    EXPECT_DOUBLE_EQ(out[0], -1.0 / 6.0);
    EXPECT_DOUBLE_EQ(out[1], 0.5);
}

TEST(PointInterpolation, SupportBeyondTheMonomialTableIsRefused) {
    NodeCloud cloud;
    cloud.BuildGrid(7, 7, 0.1, 10.0);  // 64 nodes
    std::vector<int> nodes(51);
    for (int i = 0; i < 51; ++i) nodes[static_cast<std::size_t>(i)] = i;
    const std::vector<int> given = nodes;
    std::vector<double> phi(51, 9.0), phix(phi), phiy(phi);
    int count = 51;
    ReportCapture report;
    EXPECT_EQ(cloud.block.PimShape(0.5, 0.5, nodes.data(), count, phi.data(), phix.data(), phiy.data()), 0);
    EXPECT_EQ(report.Take(),
              "Err: Interpolation domain of point (0.5,0.5) has too many nodes (51) for the polynomial basis of 50 "
              "terms.\n");
    EXPECT_EQ(count, 51);
    EXPECT_EQ(nodes, given);
    for (std::size_t j = 0; j < phi.size(); ++j) EXPECT_TRUE(phi[j] == 0.0 && phix[j] == 0.0 && phiy[j] == 0.0);

    // Fifty is the largest support the table holds.
    count = 50;
    EXPECT_EQ(cloud.block.PimValues(0.5, 0.5, nodes.data(), count, phi.data()), 1);
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += phi[static_cast<std::size_t>(i)];
    EXPECT_NEAR(sum, 1.0, 1e-9);
}
