// Radial point interpolation: the multiquadric moment matrix and supports that leave the
// basis without a shape parameter or the matrix singular.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/Reporter.h"
#include "tests/approx/ShapeTestFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// Solves a x = b by Gaussian elimination with partial pivoting (small dense systems).
std::vector<double> Solve(std::vector<std::vector<double>> a, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t p = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
        std::swap(a[k], a[p]);
        std::swap(b[k], b[p]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const double t = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) a[i][j] -= t * a[k][j];
            b[i] -= t * b[k];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return x;
}

}  // namespace

TEST(RadialPointInterpolation, UnitSquareMomentMatrix) {
    // Corners of the unit square: spacing 1 / (sqrt(4) - 1) = 1, so c = 1 and with q = 1.03
    // the matrix holds 1 on the diagonal, 2^1.03 between neighbours, 3^1.03 across.
    NodeCloud cloud;
    cloud.Build({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2.0);
    EXPECT_EQ(cloud.block.Multiquadric(0.0, 1.0), 1.0);
    EXPECT_EQ(cloud.block.Multiquadric(1.0, 1.0), std::pow(2.0, 1.03));
    const double q = 1.03, x = 0.3, y = 0.6;
    std::vector<std::vector<double>> G(4, std::vector<double>(4));
    std::vector<double> R(4);
    for (int i = 0; i < 4; ++i) {
        const Node& a = cloud.At(i);
        R[static_cast<std::size_t>(i)] = std::pow((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y) + 1.0, q);
        for (int j = 0; j < 4; ++j) {
            const Node& b = cloud.At(j);
            const double r2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
            G[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = r2 == 0 ? 1.0 : r2 == 1 ? std::pow(2.0, q) : std::pow(3.0, q);
        }
    }
    const std::vector<double> expected = Solve(G, R);  // G symmetric: phi = G^-1 R

    // The bounding box, and so the shape parameter, does not depend on the list order.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {2, 0, 3, 1}};
    for (const auto& order : orders) {
        double phi[4], phix[4], phiy[4];
        ASSERT_EQ(cloud.block.RpimShape(x, y, order.data(), 4, phi, phix, phiy), 1);
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(phi[j], expected[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])], 1e-13);
    }
}

TEST(RadialPointInterpolation, DegenerateSupportsFailWithoutNaN) {
    NodeCloud cloud;
    cloud.Build({{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 1}, {0, 1}}, 5.0);
    struct Case { const char* name; std::vector<int> nodes; std::string message; };
    const Case cases[] = {
        {"one node", {0}, "Err: Interpolation domain of point (0.5,0.5) with 1 nodes spans no area for the radial basis.\n"},
        {"a line along x", {0, 1, 2}, "Err: Interpolation domain of point (0.5,0.5) with 3 nodes spans no area for the radial basis.\n"},
        {"two nodes on one place", {0, 1, 3, 4, 5}, "Error: not invertible\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.nodes.size());
        std::vector<double> phi(c.nodes.size(), 9.0), phix(phi), phiy(phi);
        ReportCapture report;
        EXPECT_EQ(cloud.block.RpimShape(0.5, 0.5, c.nodes.data(), n, phi.data(), phix.data(), phiy.data()), 0);
        EXPECT_EQ(report.Take(), c.message);
        for (std::size_t j = 0; j < phi.size(); ++j) EXPECT_TRUE(phi[j] == 0.0 && phix[j] == 0.0 && phiy[j] == 0.0);
        EXPECT_EQ(cloud.block.RpimValuesAtNode(cloud.At(3), c.nodes.data(), n, phi.data()), 0);
    }
}
