// Shape functions of a support measured in another unit, or stretched along one axis: the
// polynomial and moving-least-squares spaces are the same after such a change of scale, so
// the values stay and the slopes change by the factor of their axis.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/Reporter.h"
#include "tests/approx/ShapeTestFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

std::string Times(double f) {
    char text[40];
    std::snprintf(text, sizeof text, " times %g", f);
    return text;
}

// Values and slopes by node (block-local number), as a routine returned them.
struct Shape {
    int status = 0;
    std::map<int, std::array<double, 3>> byNode;
};

Shape Pim(const std::vector<std::array<double, 2>>& points, double x, double y) {
    NodeCloud cloud;
    cloud.Build(points, 100.0);
    const int n = static_cast<int>(points.size());
    std::vector<int> nodes(points.size());
    for (int i = 0; i < n; ++i) nodes[static_cast<std::size_t>(i)] = i;
    std::vector<double> phi(points.size()), phix(phi), phiy(phi);
    int count = n;
    Shape s;
    s.status = cloud.block.PimShape(x, y, nodes.data(), count, phi.data(), phix.data(), phiy.data());
    for (int i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        s.byNode[nodes[k]] = {phi[k], phix[k], phiy[k]};
    }
    return s;
}

Shape Mls(const std::vector<std::array<double, 2>>& points, double radius, double x, double y, int m) {
    NodeCloud cloud;
    cloud.Build(points, radius);
    const std::vector<int> nodes = cloud.Covering(x, y);
    std::vector<double> phi(nodes.size()), phix(phi), phiy(phi);
    ReportCapture report;
    Shape s;
    s.status = cloud.block.MlsShapeAtPoint(x, y, nodes.data(), static_cast<int>(nodes.size()), phi.data(),
                                           phix.data(), phiy.data(), m);
    for (std::size_t k = 0; k < nodes.size(); ++k) s.byNode[nodes[k]] = {phi[k], phix[k], phiy[k]};
    return s;
}

// The same nodes, values equal and slopes times (fx, fy), each to `tolerance` of its column's
// largest magnitude.
void ExpectScaled(const Shape& want, const Shape& got, double fx, double fy, double tolerance,
                  const std::string& what) {
    ASSERT_EQ(got.status, 1) << what;
    ASSERT_EQ(got.byNode.size(), want.byNode.size()) << what;
    std::array<double, 3> scale = {0.0, 0.0, 0.0};
    for (const auto& [node, v] : want.byNode)
        for (std::size_t c = 0; c < 3; ++c) scale[c] = std::max(scale[c], std::fabs(v[c]));
    for (const auto& [node, v] : want.byNode) {
        ASSERT_EQ(got.byNode.count(node), 1u) << what << ": node " << node;
        const auto& g = got.byNode.at(node);
        EXPECT_NEAR(g[0], v[0], tolerance * scale[0]) << what << ": node " << node;
        EXPECT_NEAR(g[1] / fx, v[1], tolerance * scale[1]) << what << ": node " << node;
        EXPECT_NEAR(g[2] / fy, v[2], tolerance * scale[2]) << what << ": node " << node;
    }
}

// A cell's three vertices and the three nodes across its edges, as the quadratic
// point-interpolation programs take them, somewhat irregular.
const std::vector<std::array<double, 2>> kSixNodes = {{0.0, 0.0}, {1.0, 0.1}, {0.4, 0.9},
                                                      {0.7, -0.8}, {1.3, 1.1}, {-0.6, 0.6}};

}  // namespace

TEST(ShapeScaling, PointInterpolationFollowsEachAxisOnItsOwn) {
    const double x = 0.45, y = 0.35;
    const Shape square = Pim(kSixNodes, x, y);
    ASSERT_EQ(square.status, 1);
    ASSERT_EQ(square.byNode.size(), 6u);  // quadratic: nothing dropped
    // Down to cells 10^4 times longer than high, either way round: all six nodes stay.
    for (const double f : {0.3, 1e-2, 1e-3, 1e-4})
        for (const bool alongY : {true, false}) {
            const double fx = alongY ? 1.0 : f, fy = alongY ? f : 1.0;
            std::vector<std::array<double, 2>> stretched;
            for (const auto& p : kSixNodes) stretched.push_back({p[0] * fx, p[1] * fy});
            ExpectScaled(square, Pim(stretched, x * fx, y * fy), 1.0 / fx, 1.0 / fy, 1e-9,
                         std::string(alongY ? "y" : "x") + Times(f));
        }
}

TEST(ShapeScaling, PointInterpolationFollowsTheSupportsOwnAxes) {
    // The same six nodes stretched and then turned: measured along x and y, a slender support
    // at an angle would be tested as a round one and its quadratic monomials dropped.
    const double x = 0.45, y = 0.35;
    const Shape square = Pim(kSixNodes, x, y);
    for (const double f : {0.3, 1e-2, 1e-3, 1e-4})
        for (const double degrees : {10.0, 30.0, 45.0, 120.0}) {
            const double a = degrees * std::acos(-1.0) / 180.0, c = std::cos(a), n = std::sin(a);
            auto turned = [&](double px, double py) {
                return std::array<double, 2>{c * px - n * py * f, n * px + c * py * f};
            };
            std::vector<std::array<double, 2>> points;
            for (const auto& p : kSixNodes) points.push_back(turned(p[0], p[1]));
            const std::array<double, 2> at = turned(x, y);
            Shape got = Pim(points, at[0], at[1]);
            // The slopes turned back to the axes of the stretch.
            for (auto& [node, v] : got.byNode) {
                const double gx = v[1], gy = v[2];
                v[1] = c * gx + n * gy;
                v[2] = -n * gx + c * gy;
            }
            char what[64];
            std::snprintf(what, sizeof what, "y times %g, turned %g degrees", f, degrees);
            ExpectScaled(square, got, 1.0, 1.0 / f, 1e-9, what);
        }
}

TEST(ShapeScaling, MovingLeastSquaresInAnyUnitOfLength) {
    // A jittered 5 x 5 grid over the unit square; radius 0.6 covers a dozen nodes or more.
    const std::vector<std::array<double, 2>> grid = quarn_gen::RectangleMesh(1.0, 1.0, 4, 4, 0.3, 3).nodes;
    const double x = 0.37, y = 0.58, radius = 0.6;
    for (const int m : {3, 6}) {
        const Shape unit = Mls(grid, radius, x, y, m);
        ASSERT_EQ(unit.status, 1) << "m = " << m;
        for (const double s : {1e-9, 1e-5, 1e5, 1e9}) {
            std::vector<std::array<double, 2>> scaled;
            for (const auto& p : grid) scaled.push_back({p[0] * s, p[1] * s});
            ExpectScaled(unit, Mls(scaled, radius * s, x * s, y * s, m), 1.0 / s, 1.0 / s, 1e-10,
                         "m = " + std::to_string(m) + ", lengths" + Times(s));
        }
    }
}
