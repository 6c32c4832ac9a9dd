// Weight functions, the monomial basis and the moving-least-squares routines of the block.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/ShapeFunctions.h"
#include "kernel/DenseInverse.h"
#include "kernel/Reporter.h"
#include "tests/approx/ShapeTestFixtures.h"

using namespace quarn;
using namespace quarn::approx;
using namespace quarn_test;

namespace {

double Spline(double s) {
    double w, dw;
    CubicSplineWeight(s, w, dw);
    return w;
}

}  // namespace

TEST(CubicSplineWeight, ValuesAndSlopesAtTheBreakpoints) {
    struct Case { double s, w, dw; };
    const Case cases[] = {
        {0.0, 2.0 / 3.0, 0.0}, {0.5, 1.0 / 6.0, -1.0}, {1.0, 0.0, 0.0}, {1.5, 0.0, 0.0}, {0.25, 23.0 / 48.0, -1.25},
    };
    for (const Case& c : cases) {
        double w, dw;
        CubicSplineWeight(c.s, w, dw);
        EXPECT_NEAR(w, c.w, 1e-15) << "s = " << c.s;
        EXPECT_NEAR(dw, c.dw, 1e-15) << "s = " << c.s;
    }
    // Both pieces meet at 1/2 with the same value and slope, and the second closes at 1.
    double w, dw;
    CubicSplineWeight(0.5 + 1e-9, w, dw);
    EXPECT_NEAR(w, 1.0 / 6.0, 1e-8);
    EXPECT_NEAR(dw, -1.0, 1e-8);
    CubicSplineWeight(1.0 - 1e-9, w, dw);
    EXPECT_NEAR(w, 0.0, 1e-12);
    EXPECT_NEAR(dw, 0.0, 1e-8);
}

TEST(PolynomialBasis, FiftyTermsByDegreeThenBalance) {
    // At (2, 3) every monomial has a value of its own (2^a 3^b), so the values name the
    // order: by degree, the balanced term first, then pairs outwards with x first.
    std::vector<std::pair<int, int>> order;
    for (int d = 0; order.size() < 50; ++d) {
        if (d % 2 == 0) order.push_back({d / 2, d / 2});
        for (int a = d / 2 + 1; a <= d; ++a) {
            order.push_back({a, d - a});
            order.push_back({d - a, a});
        }
    }
    order.resize(50);
    double v[52], vx[52], vy[52];
    BlockAnalysis::PolynomialBasis(2.0, 3.0, 52, v);
    BlockAnalysis::PolynomialBasisDx(2.0, 3.0, 52, vx);
    BlockAnalysis::PolynomialBasisDy(2.0, 3.0, 52, vy);
    for (int k = 0; k < 50; ++k) {
        const int a = order[static_cast<std::size_t>(k)].first, b = order[static_cast<std::size_t>(k)].second;
        EXPECT_EQ(v[k], std::pow(2.0, a) * std::pow(3.0, b)) << "term " << k;
        EXPECT_EQ(vx[k], a * std::pow(2.0, a - 1) * std::pow(3.0, b)) << "term " << k;
        EXPECT_EQ(vy[k], b * std::pow(2.0, a) * std::pow(3.0, b - 1)) << "term " << k;
    }
    // Past the table: zeros, never a read beyond it.
    EXPECT_EQ(v[50], 0.0);
    EXPECT_EQ(v[51], 0.0);

    double six[7] = {0, 0, 0, 0, 0, 0, -7.0};
    BlockAnalysis::PolynomialBasis(2.0, 3.0, 6, six);
    EXPECT_EQ(std::vector<double>(six, six + 7), (std::vector<double>{1, 2, 3, 6, 4, 9, -7.0}));
    BlockAnalysis::PolynomialBasisDx(2.0, 3.0, 6, six);
    EXPECT_EQ(std::vector<double>(six, six + 6), (std::vector<double>{0, 1, 0, 3, 4, 0}));
}

TEST(InvertSymmetric, InvertsAndReportsAVanishingPivot) {
    double a[9] = {4, 2, 1, 2, 5, 3, 1, 3, 6};
    const double original[9] = {4, 2, 1, 2, 5, 3, 1, 3, 6};
    double h[3];
    ASSERT_EQ(InvertSymmetric(a, 3, h), 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += original[i * 3 + k] * a[k * 3 + j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-14);
        }
    double singular[4] = {1, 1, 1, 1};
    EXPECT_EQ(InvertSymmetric(singular, 2, h), 0);
}

TEST(Weights, NodeOnThePointAndNodesBeyondTheirRadius) {
    // Radius 1 for every node; the node at distance 1.5 lies beyond its own radius.
    NodeCloud c;
    c.Build({{0.0, 0.0}, {0.5, 0.0}, {0.0, 1.5}}, 1.0, SearchModes::kCandidateLists, 1.5);
    const int nodes[] = {0, 1, 2};
    double w[3], wx[3], wy[3];
    c.block.ComputeWeights(0.0, 0.0, nodes, 3, w, wx, wy);
    EXPECT_DOUBLE_EQ(w[0], 2.0 / 3.0);
    EXPECT_EQ(wx[0], 0.0);
    EXPECT_EQ(wy[0], 0.0);
    EXPECT_DOUBLE_EQ(w[1], 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(wx[1], 1.0);  // dW/ds = -1, ds/dx = -1/R
    EXPECT_EQ(wy[1], 0.0);
    EXPECT_EQ(w[2], 0.0);

    // The scaled form reaches it through RadiusScale x the farthest distance.
    c.block.ComputeScaledWeights(0.0, 0.0, nodes, 3, w, wx, wy);
    EXPECT_DOUBLE_EQ(w[1], 1.0 / 6.0);
    EXPECT_DOUBLE_EQ(w[2], Spline(1.5 / (1.5 * 1.5)));
    EXPECT_GT(w[2], 0.0);
    c.block.ComputeScaledWeightsAtNode(c.At(0), nodes, 3, w, wx, wy);
    EXPECT_DOUBLE_EQ(w[0], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(w[2], Spline(1.5 / (1.5 * 1.5)));
}

TEST(MovingLeastSquares, SearchModeZeroGivesShapeToCandidatesBeyondTheirRadius) {
    NodeCloud plain, scaled;
    plain.BuildGrid(4, 4, 0.2, 0.3);
    scaled.Build(quarn_gen::RectangleMesh(1.0, 1.0, 4, 4, 0.2, 7).nodes, 0.3, SearchModes::kCandidateLists,
                 1.2);
    const double x = 0.45, y = 0.52;
    const std::vector<int> support = plain.Nearest(x, y, 12);  // some lie beyond their radius
    std::vector<double> a(support.size()), b(support.size());
    ASSERT_EQ(plain.block.MlsValuesAtPoint(x, y, support.data(), 12, a.data(), 3), 1);
    ASSERT_EQ(scaled.block.MlsValuesAtPoint(x, y, support.data(), 12, b.data(), 3), 1);
    double sum = 0.0, sx = 0.0, sy = 0.0;
    int reached = 0;
    for (std::size_t j = 0; j < support.size(); ++j) {
        const Node& n = scaled.At(support[j]);
        if (std::hypot(n.x - x, n.y - y) >= n.radius) {
            EXPECT_EQ(a[j], 0.0);
            reached += b[j] != 0.0;
        }
        sum += b[j];
        sx += b[j] * n.x;
        sy += b[j] * n.y;
    }
    EXPECT_GT(reached, 0);
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(sx, x, 1e-12);
    EXPECT_NEAR(sy, y, 1e-12);
}

TEST(MovingLeastSquares, TranslatedCloudGivesTheSameShapeFunctions) {
    // The basis is centred on the evaluation point, so far-off coordinates lose nothing.
    NodeCloud near, far;
    const auto points = quarn_gen::RectangleMesh(1.0, 1.0, 6, 6, 0.25, 3).nodes;
    auto shifted = points;
    for (auto& p : shifted) {
        p[0] += 1.0e5;
        p[1] -= 2.0e5;
    }
    near.Build(points, 0.45);
    far.Build(shifted, 0.45);
    const std::vector<int> support = near.Covering(0.4, 0.6);
    const int n = static_cast<int>(support.size());
    std::vector<double> p(support.size()), px(p), py(p), q(p), qx(p), qy(p);
    ASSERT_EQ(near.block.MlsShapeAtPoint(0.4, 0.6, support.data(), n, p.data(), px.data(), py.data(), 6), 1);
    ASSERT_EQ(far.block.MlsShapeAtPoint(0.4 + 1.0e5, 0.6 - 2.0e5, support.data(), n, q.data(), qx.data(), qy.data(), 6),
              1);
    for (std::size_t j = 0; j < support.size(); ++j) {
        EXPECT_NEAR(p[j], q[j], 1e-9);
        EXPECT_NEAR(px[j], qx[j], 1e-7);
        EXPECT_NEAR(py[j], qy[j], 1e-7);
    }
}

TEST(MovingLeastSquares, SingularMomentMatrixListsTheWeightsAndFails) {
    // Too few nodes for the basis, and nodes on one line: the moment matrix is singular.
    NodeCloud c;
    c.Build({{0.0, 0.0}, {0.25, 0.0}, {0.5, 0.0}, {0.75, 0.0}, {0.3, 0.4}}, 1.0);
    // The weights are followed by the reason, said of the support.
    struct Case { std::vector<int> nodes; int m; const char* reason; };
    const Case cases[] = {{{0, 1}, 3, "holds 2 nodes with a weight, fewer than the 3 terms of the basis"},
                          {{0, 1, 2, 3}, 3, "holds 4 nodes with a weight, and they lie on one line"},
                          {{0, 1, 2, 3, 4}, 6, "holds 5 nodes with a weight, fewer than the 6 terms of the basis"}};
    for (const Case& k : cases) {
        const int n = static_cast<int>(k.nodes.size());
        std::vector<double> w(k.nodes.size()), wx(w), wy(w);
        c.block.ComputeWeights(0.3, 0.0, k.nodes.data(), n, w.data(), wx.data(), wy.data());
        std::string expected = "Error: not invertible\n";
        for (double v : w) {
            char line[64];
            std::snprintf(line, sizeof line, "%lg\n", v);
            expected += line;
        }
        expected += std::string("Error: the support of the point (0.3, 0) ") + k.reason +
                    "; cells much longer than wide leave such supports: refine across them.\n";
        std::vector<double> phi(k.nodes.size(), 9.0), phix(phi), phiy(phi);
        ReportCapture report;
        const int status =
            c.block.MlsShapeAtPoint(0.3, 0.0, k.nodes.data(), n, phi.data(), phix.data(), phiy.data(), k.m);
        EXPECT_EQ(report.Take(), expected);
        EXPECT_EQ(status, 0);
        for (std::size_t j = 0; j < phi.size(); ++j) {
            EXPECT_EQ(phi[j], 0.0);
            EXPECT_EQ(phix[j], 0.0);
            EXPECT_EQ(phiy[j], 0.0);
        }
        std::fill(phi.begin(), phi.end(), 9.0);
        EXPECT_EQ(c.block.MlsValuesAtNode(c.At(1), k.nodes.data(), n, phi.data(), k.m), 0);
        EXPECT_EQ(report.Take().rfind("Error: not invertible\n", 0), 0u);
        for (double v : phi) EXPECT_EQ(v, 0.0);
    }
}

// The candidate-list program's MLS at a point takes the weights of its search mode, as its
// other forms do: under the candidate lists the scaled weights, which give the candidates
// beyond their own radius a share. The kernel's own form keeps the plain weights there.
TEST(MovingLeastSquares, CandidateProgramsShapeAtPointTakesTheWeightsOfItsSearchMode) {
    NodeCloud c;
    c.Build(quarn_gen::RectangleMesh(1.0, 1.0, 4, 4, 0.2, 7).nodes, 0.3, SearchModes::kCandidateLists, 1.2);
    const double x = 0.45, y = 0.52;
    const std::vector<int> support = c.Nearest(x, y, 12);
    const int n = static_cast<int>(support.size());
    std::vector<int> beyond;
    for (int j = 0; j < n; ++j) {
        const Node& node = c.At(support[static_cast<std::size_t>(j)]);
        if (std::hypot(node.x - x, node.y - y) >= node.radius) beyond.push_back(j);
    }
    ASSERT_FALSE(beyond.empty());
    std::vector<double> phi(support.size()), phix(phi), phiy(phi), values(phi);
    ASSERT_EQ(c.block.MlsValuesAtPoint(x, y, support.data(), n, values.data(), 3), 1);

    ASSERT_EQ(c.block.MlsShapeAtPoint(x, y, support.data(), n, phi.data(), phix.data(), phiy.data(), 3), 1);
    for (int j : beyond) EXPECT_EQ(phi[static_cast<std::size_t>(j)], 0.0) << "kernel form, support node " << j;

    c.model.CandidateEfgShapes = true;
    ASSERT_EQ(c.block.MlsShapeAtPoint(x, y, support.data(), n, phi.data(), phix.data(), phiy.data(), 3), 1);
    for (int j : beyond) EXPECT_NE(phi[static_cast<std::size_t>(j)], 0.0) << "support node " << j;
    // The same values as the value form by the search mode, and derivatives that reproduce
    // the linear fields (the derivative of the scaled weights holds the farthest distance).
    double sx = 0.0, sy = 0.0, dxx = 0.0, dxy = 0.0, dyx = 0.0, dyy = 0.0, dx1 = 0.0, dy1 = 0.0;
    for (int j = 0; j < n; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        const Node& node = c.At(support[k]);
        EXPECT_NEAR(phi[k], values[k], 1e-15) << "support node " << j;
        sx += phi[k] * node.x;
        sy += phi[k] * node.y;
        dx1 += phix[k];
        dy1 += phiy[k];
        dxx += phix[k] * node.x;
        dxy += phix[k] * node.y;
        dyx += phiy[k] * node.x;
        dyy += phiy[k] * node.y;
    }
    EXPECT_NEAR(sx, x, 1e-13);
    EXPECT_NEAR(sy, y, 1e-13);
    EXPECT_NEAR(dx1, 0.0, 1e-12);
    EXPECT_NEAR(dy1, 0.0, 1e-12);
    EXPECT_NEAR(dxx, 1.0, 1e-12);
    EXPECT_NEAR(dxy, 0.0, 1e-12);
    EXPECT_NEAR(dyx, 0.0, 1e-12);
    EXPECT_NEAR(dyy, 1.0, 1e-12);
}

// The candidate-list program reports a singular moment matrix in a line of its own and
// lists no weights; the built-in linear form at a point words it with a capital.
TEST(MovingLeastSquares, CandidateProgramsSingularMomentMatrixSaysSoInALine) {
    NodeCloud c;
    c.Build({{0.0, 0.0}, {0.25, 0.0}, {0.5, 0.0}, {0.75, 0.0}}, 1.0, SearchModes::kCandidateLists, 2.5);
    c.model.CandidateEfgShapes = true;
    const int nodes[] = {0, 1, 2, 3};
    std::vector<double> phi(4, 9.0), phix(phi), phiy(phi);
    // Then the reason, said of the support at the point.
    auto reason = [](const char* point) {
        return std::string("Error: the support of the point ") + point +
               " holds 4 nodes with a weight, and they lie on one line; cells much longer than wide leave such "
               "supports: refine across them.\n";
    };
    ReportCapture report;
    EXPECT_EQ(c.block.MlsShapeAtPoint(0.3, 0.0, nodes, 4, phi.data(), phix.data(), phiy.data(), 3), 0);
    EXPECT_EQ(report.Take(), "Error: not invertible\nmatrix not invertible\n" + reason("(0.3, 0)"));
    for (double v : phi) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(c.block.MlsValuesAtNode(c.At(1), nodes, 4, phi.data(), 3), 0);
    EXPECT_EQ(report.Take(), "Error: not invertible\nmatrix not invertible\n" + reason("(0.25, 0)"));
    EXPECT_EQ(c.block.MlsLinearShapeAtPoint(0.3, 0.0, nodes, 4, phi.data(), phix.data(), phiy.data()), 0);
    EXPECT_EQ(report.Take(), "Error: not invertible\nMatrix not invertible\n" + reason("(0.3, 0)"));
    EXPECT_EQ(c.block.MlsLinearValuesAtPoint(0.3, 0.0, nodes, 4, phi.data()), 0);
    EXPECT_EQ(report.Take(), "Error: not invertible\nmatrix not invertible\n" + reason("(0.3, 0)"));
}
