// Weights and MLS shape functions of nodes whose support bends round the re-entrant corner
// of an L-shape: distances along the relay path, and derivatives that stay exact there.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/approx/DomainFixtures.h"
#include "approximation/RelayPoints.h"
#include "approximation/ShapeFunctions.h"

using namespace quarn;
using namespace quarn::approx;
using namespace quarn_test;

TEST(IrregularWeights, MeasuredAlongTheRelayPath) {
    Settings settings;
    settings.minNodes = 12;
    MeshBlock l(LShapeMesh(4), settings);
    BlockAnalysis& b = l.block;
    ASSERT_EQ(l.Examine(), 1);

    // A point in the upper arm, behind the corner (1, 1) for the nodes of the right arm.
    const double x = 0.8, y = 1.3;
    std::vector<int> nodes(static_cast<std::size_t>(b.MaxNodes));
    int n = 0;
    ASSERT_EQ(b.FindSupportNodesOfPoint(x, y, nodes.data(), n), 1);
    nodes.resize(static_cast<std::size_t>(n));
    std::vector<double> w(nodes.size()), wx(w), wy(w);
    b.ComputeWeights(x, y, nodes.data(), n, w.data(), wx.data(), wy.data());
    int bent = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const Node& node = *b.GetNode(nodes[k]);
        const RelayPoints* relay = b.FindRelayPoints(&node);
        if (!relay) continue;
        double d, gx, gy, expected = 0.0, slope = 0.0;
        if (relay->RelayDistanceToPoint(x, y, d, gx, gy)) CubicSplineWeight(d / node.radius, expected, slope);
        EXPECT_DOUBLE_EQ(w[k], expected) << "node at " << node.x << ", " << node.y;
        EXPECT_DOUBLE_EQ(wx[k], slope * gx / node.radius);
        bent += std::fabs(d - std::hypot(x - node.x, y - node.y)) > 1e-9;
    }
    ASSERT_GT(bent, 0) << "no support node measures round the corner";

    // At a node of the wall above the corner, through the distance between the two nodes.
    const Node& wall = *l.NodeAt(1.0, 1.5);
    b.ComputeWeightsAtNode(wall, nodes.data(), n, w.data(), wx.data(), wy.data());
    int irregular = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Node& node = *b.GetNode(nodes[k]);
        const RelayPoints* relay = b.FindRelayPoints(&node);
        if (!relay) continue;
        ++irregular;
        double d, gx, gy, expected = 0.0, slope = 0.0;
        if (relay->RelayDistance(wall, d, gx, gy)) CubicSplineWeight(d / node.radius, expected, slope);
        EXPECT_DOUBLE_EQ(w[k], expected) << "node at " << node.x << ", " << node.y;
        EXPECT_DOUBLE_EQ(wy[k], slope * gy / node.radius);
    }
    EXPECT_GT(irregular, 0);

    // MLS over the bent supports still holds linear fields, and its slopes are the
    // derivatives of its values.
    std::vector<double> phi(nodes.size()), phix(phi), phiy(phi), plus(phi), minus(phi), dummy(phi);
    ASSERT_EQ(b.MlsShapeAtPoint(x, y, nodes.data(), n, phi.data(), phix.data(), phiy.data(), 3), 1);
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (int i = 0; i < n; ++i) {
        const Node& node = *b.GetNode(nodes[static_cast<std::size_t>(i)]);
        sum += phi[static_cast<std::size_t>(i)];
        sx += phi[static_cast<std::size_t>(i)] * node.x;
        sy += phi[static_cast<std::size_t>(i)] * node.y;
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(sx, x, 1e-12);
    EXPECT_NEAR(sy, y, 1e-12);
    const double h = 1e-6;
    b.MlsShapeAtPoint(x + h, y, nodes.data(), n, plus.data(), dummy.data(), dummy.data(), 3);
    b.MlsShapeAtPoint(x - h, y, nodes.data(), n, minus.data(), dummy.data(), dummy.data(), 3);
    for (std::size_t k = 0; k < nodes.size(); ++k) EXPECT_NEAR(phix[k], (plus[k] - minus[k]) / (2 * h), 1e-6);
    b.MlsShapeAtPoint(x, y + h, nodes.data(), n, plus.data(), dummy.data(), dummy.data(), 3);
    b.MlsShapeAtPoint(x, y - h, nodes.data(), n, minus.data(), dummy.data(), dummy.data(), 3);
    for (std::size_t k = 0; k < nodes.size(); ++k) EXPECT_NEAR(phiy[k], (plus[k] - minus[k]) / (2 * h), 1e-6);
}
