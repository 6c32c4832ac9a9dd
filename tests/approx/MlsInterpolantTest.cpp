// The stand-alone linear MLS interpolant over its owner block's nodes.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MlsInterpolant.h"
#include "kernel/Reporter.h"
#include "tests/approx/ShapeTestFixtures.h"

using namespace quarn;
using namespace quarn::approx;
using namespace quarn_test;

// Checks that the interpolant, once given an owner block, finds the same covering nodes as the
// cloud and gives the same linear MLS shape functions and derivatives as the block's own routines,
// first at a free point and then at a node.
TEST(MlsInterpolant, AgreesWithTheBlocksLinearMls) {
    NodeCloud cloud;
    cloud.BuildGrid(6, 6, 0.3, 0.42);
    MlsInterpolant mls(3, 200);
    mls.SetOwner(&cloud.block);
    const double x = 0.47, y = 0.36;
    ASSERT_EQ(mls.DefinitionDomain(x, y), 1);
    const std::vector<int> covering = cloud.Covering(x, y);
    // Only the first Count entries of Nodes are in use, and they must come in the same order as
    // Covering for the shape values to line up index by index.
    ASSERT_EQ(std::vector<int>(mls.Nodes().begin(), mls.Nodes().begin() + mls.Count()), covering);

    const int n = mls.Count();
    std::vector<double> phi(covering.size()), phix(phi), phiy(phi), values(phi);
    ASSERT_EQ(mls.MlsShape(x, y), 1);
    ASSERT_EQ(cloud.block.MlsLinearShapeAtPoint(x, y, covering.data(), n, phi.data(), phix.data(), phiy.data()), 1);
    // MlsValues writes into the caller's buffer instead of Phi, so it is checked against the
    // block's shape values.
    ASSERT_EQ(mls.MlsValues(x, y, values.data()), 1);
    for (std::size_t j = 0; j < covering.size(); ++j) {
        EXPECT_NEAR(mls.Phi()[j], phi[j], 1e-12);
        EXPECT_NEAR(mls.PhiX()[j], phix[j], 1e-10);
        EXPECT_NEAR(mls.PhiY()[j], phiy[j], 1e-10);
        EXPECT_NEAR(values[j], phi[j], 1e-12);
    }

    // At a node, with the weights measured from the node.
    const Node& node = cloud.At(quarn_gen::GridIndex(6, 3, 2));
    ASSERT_EQ(mls.DefinitionDomain(node.x, node.y), 1);
    const std::vector<int> around = cloud.Covering(node.x, node.y);
    phi.resize(around.size());
    phix.resize(around.size());
    phiy.resize(around.size());
    // The node form is compared with the block's node form, both using the Count just set by
    // DefinitionDomain at that node.
    ASSERT_EQ(mls.MlsShapeAtNode(node), 1);
    ASSERT_EQ(cloud.block.MlsLinearShapeAtNode(node, around.data(), mls.Count(), phi.data(), phix.data(), phiy.data()), 1);
    for (std::size_t j = 0; j < around.size(); ++j) {
        EXPECT_NEAR(mls.Phi()[j], phi[j], 1e-12);
        EXPECT_NEAR(mls.PhiX()[j], phix[j], 1e-10);
    }
}

TEST(MlsInterpolant, DefinitionDomainLimits) {
    // Nodes along x at 0, 1, ..., 5, radius 2.5: the point (0.4, 0) is covered by 0, 1, 2.
    NodeCloud cloud;
    cloud.Build({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 2.5);

    MlsInterpolant exact(3, 10);
    exact.SetOwner(&cloud.block);
    EXPECT_EQ(exact.DefinitionDomain(0.4, 0.0), 1);
    EXPECT_EQ(exact.Count(), 3);

    // One node short: the message names the number found; the stored count stays.
    MlsInterpolant strict(4, 10);
    strict.SetOwner(&cloud.block);
    // At (2.5, 0) the distances are 2.5, 1.5, 0.5, 0.5, 1.5 and 2.5, so a node exactly at the
    // radius does not count and nodes 1 to 4 remain. At (0.4, 0) only nodes 0, 1 and 2 remain, at
    // 0.4, 0.6 and 1.6.
    ASSERT_EQ(strict.DefinitionDomain(2.5, 0.0), 1);
    EXPECT_EQ(strict.Count(), 4);
    ReportCapture report;
    // On failure the call returns 0, and Count keeps the 4 from the earlier success.
    EXPECT_EQ(strict.DefinitionDomain(0.4, 0.0), 0);
    EXPECT_EQ(report.Text(),
              "Err: Point (    4.00000E-01,    0.00000E+00) - Nodes in the definition domain (3) is insufficient.\n");
    EXPECT_EQ(strict.Count(), 4);

    // More covering nodes than room: the first ones in node order.
    MlsInterpolant small(1, 2);
    small.SetOwner(&cloud.block);
    // Of the four covering nodes, only the first two in node order fit into the room of 2.
    EXPECT_EQ(small.DefinitionDomain(2.5, 0.0), 1);
    EXPECT_EQ(small.Count(), 2);
    EXPECT_EQ(small.Nodes(), (std::vector<int>{1, 2}));

    // The profile: every covered node coupled down to the smallest of them.
    std::vector<int> profile = {-1, -1, 0, 3, -1, -1};
    MlsInterpolant four(1, 10);
    four.SetOwner(&cloud.block);
    ASSERT_EQ(four.DefinitionDomain(2.5, 0.0), 1);  // nodes 1 to 4
    // Each covered node's entry becomes the smallest covered node, 1, unless it already holds a
    // smaller one. Node 2 keeps 0, node 3 drops from 3, and nodes 1 and 4 go from -1 to 1.
    EXPECT_EQ(four.UpdateProfile(profile), 1);
    EXPECT_EQ(profile, (std::vector<int>{-1, 1, 0, 1, 1, -1}));
    MlsInterpolant none;
    EXPECT_EQ(none.UpdateProfile(profile), -1);

    // One radius for all: a node at half of it weighs 1/6.
    double w, wx, wy;
    const int node = 1;
    // Node 1 lies at distance 1 with radius 2, so s is 0.5, the weight is 1/6 and dW/ds is -1.
    // Since ds/dx is -1/2, wx comes to 0.5.
    exact.ComputeWeightsWithRadius(0.0, 0.0, &node, 2.0, &w, &wx, &wy, 1);
    EXPECT_DOUBLE_EQ(w, 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(wx, 0.5);
}

TEST(MlsInterpolant, SingularMomentMatrixFailsWithoutWaiting) {
    NodeCloud cloud;
    cloud.Build({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2.5);
    MlsInterpolant mls(2, 10);
    mls.SetOwner(&cloud.block);
    // Radius 2.5 around 1.2 covers all four collinear nodes, so the moment matrix cannot be
    // inverted. The failure returns 0, reports the reason and leaves Phi and PhiX at zero.
    ASSERT_EQ(mls.DefinitionDomain(1.2, 0.0), 1);
    ReportCapture report;
    EXPECT_EQ(mls.MlsShape(1.2, 0.0), 0);
    EXPECT_EQ(report.Text(),
              "Error: not invertible\nError: the support of the point (1.2, 0) holds 4 nodes with a weight, and they "
              "lie on one line; cells much longer than wide leave such supports: refine across them.\n");
    for (int j = 0; j < mls.Count(); ++j) {
        EXPECT_EQ(mls.Phi()[static_cast<std::size_t>(j)], 0.0);
        EXPECT_EQ(mls.PhiX()[static_cast<std::size_t>(j)], 0.0);
    }
}
