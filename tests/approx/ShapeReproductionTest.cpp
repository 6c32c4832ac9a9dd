// Consistency of every shape-function family over perturbed node grids: what each must
// reproduce, its derivatives against the identities and central differences, and the
// interpolating families' Kronecker property.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/ShapeFunctions.h"
#include "tests/approx/DomainFixtures.h"
#include "tests/approx/ShapeTestFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

enum class Method { kMls3, kMls6, kPim, kRpim };

struct Evaluation {
    int status = 0;
    std::vector<int> nodes;  // as the routine returns them (PIM reorders and shortens)
    std::vector<double> phi, phix, phiy;
};

// Values and derivatives at (x, y), or at the node `at` through the node forms.
Evaluation Evaluate(BlockAnalysis& b, Method method, double x, double y, const Node* at, std::vector<int> nodes) {
    Evaluation e;
    int n = static_cast<int>(nodes.size());
    e.phi.assign(nodes.size(), -1.0);
    e.phix.assign(nodes.size(), -1.0);
    e.phiy.assign(nodes.size(), -1.0);
    double *phi = e.phi.data(), *phix = e.phix.data(), *phiy = e.phiy.data();
    switch (method) {
        case Method::kMls3:
        case Method::kMls6: {
            const int m = method == Method::kMls3 ? 3 : 6;
            e.status = at ? b.MlsShapeAtNode(*at, nodes.data(), n, phi, phix, phiy, m)
                          : b.MlsShapeAtPoint(x, y, nodes.data(), n, phi, phix, phiy, m);
            break;
        }
        case Method::kPim:
            e.status = at ? b.PimShapeAtNode(*at, nodes.data(), n, phi, phix, phiy)
                          : b.PimShape(x, y, nodes.data(), n, phi, phix, phiy);
            break;
        case Method::kRpim:
            e.status = at ? b.RpimShapeAtNode(*at, nodes.data(), n, phi, phix, phiy)
                          : b.RpimShape(x, y, nodes.data(), n, phi, phix, phiy);
            break;
    }
    e.nodes.assign(nodes.begin(), nodes.begin() + n);
    e.phi.resize(static_cast<std::size_t>(n));
    e.phix.resize(static_cast<std::size_t>(n));
    e.phiy.resize(static_cast<std::size_t>(n));
    return e;
}

// sum_j v_j f(x_j, y_j)
template <class F>
double Moment(const NodeCloud& c, const std::vector<int>& nodes, const std::vector<double>& v, F f) {
    double sum = 0.0;
    for (std::size_t j = 0; j < nodes.size(); ++j) sum += v[j] * f(c.At(nodes[j]).x, c.At(nodes[j]).y);
    return sum;
}

struct Case {
    const char* name;
    Method method;
    bool atNode;
};

class ShapeReproduction : public ::testing::TestWithParam<Case> {
protected:
    static constexpr int kDivisions = 8;  // spacing 1/8, nodes moved by up to 30 % of it
    NodeCloud cloud;

    void SetUp() override {
        const double h = 1.0 / kDivisions;
        const double radius = GetParam().method == Method::kMls6 ? 3.2 * h : 2.6 * h;
        cloud.BuildGrid(kDivisions, kDivisions, 0.3, radius);
    }

    std::vector<int> Support(double x, double y) const {
        switch (GetParam().method) {
            case Method::kPim: return cloud.Nearest(x, y, 6);
            case Method::kRpim: return cloud.Nearest(x, y, 12);
            default: return cloud.Covering(x, y);
        }
    }
};

TEST_P(ShapeReproduction, OverPerturbedGrid) {
    const Case& c = GetParam();
    const bool polynomial = c.method != Method::kRpim;
    const std::vector<std::array<double, 2>> points = {{0.43, 0.57}, {0.52, 0.38}, {0.61, 0.66}};
    const int gridNodes[][2] = {{4, 4}, {3, 5}, {5, 3}};
    for (int k = 0; k < 3; ++k) {
        const Node* at = c.atNode ? &cloud.At(quarn_gen::GridIndex(kDivisions, gridNodes[k][0], gridNodes[k][1])) : nullptr;
        const double x = at ? at->x : points[static_cast<std::size_t>(k)][0];
        const double y = at ? at->y : points[static_cast<std::size_t>(k)][1];
        SCOPED_TRACE("at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        const Evaluation e = Evaluate(cloud.block, c.method, x, y, at, Support(x, y));
        ASSERT_EQ(e.status, 1);
        // PIM may drop a nearly dependent node (it does at one of the jittered nodes), never
        // the linear terms of a support in general position.
        if (c.method == Method::kPim) {
            ASSERT_GE(e.nodes.size(), 3u);
        }
        const bool quadratic = c.method == Method::kMls6 || (c.method == Method::kPim && e.nodes.size() == 6);

        if (polynomial) {
            // Constant and linear fields to rounding, with their slopes.
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phi, [](double, double) { return 1.0; }), 1.0, 1e-12);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phi, [](double u, double) { return u; }), x, 1e-12);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phi, [](double, double v) { return v; }), y, 1e-12);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phix, [](double, double) { return 1.0; }), 0.0, 1e-10);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phix, [](double u, double) { return u; }), 1.0, 1e-10);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phix, [](double, double v) { return v; }), 0.0, 1e-10);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phiy, [](double, double) { return 1.0; }), 0.0, 1e-10);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phiy, [](double u, double) { return u; }), 0.0, 1e-10);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phiy, [](double, double v) { return v; }), 1.0, 1e-10);
        }
        if (quadratic) {
            // Six terms hold the quadratic field too, with its slopes.
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phi, [](double u, double) { return u * u; }), x * x, 1e-12);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phi, [](double u, double v) { return u * v; }), x * y, 1e-12);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phi, [](double, double v) { return v * v; }), y * y, 1e-12);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phix, [](double u, double v) { return u * v; }), y, 1e-10);
            EXPECT_NEAR(Moment(cloud, e.nodes, e.phiy, [](double, double v) { return v * v; }), 2 * y, 1e-10);
        }
        if (c.method == Method::kRpim && !at) {
            // The radial basis alone does not hold constants exactly: a guard against
            // polynomial terms slipping in.
            EXPECT_GT(std::fabs(Moment(cloud, e.nodes, e.phi, [](double, double) { return 1.0; }) - 1.0), 1e-6);
        }
        if ((c.method == Method::kPim || c.method == Method::kRpim) && at) {
            // Interpolation: one at the node itself, zero at the others.
            for (std::size_t j = 0; j < e.nodes.size(); ++j)
                EXPECT_NEAR(e.phi[j], &cloud.At(e.nodes[j]) == at ? 1.0 : 0.0, 1e-10) << "node " << e.nodes[j];
        }
        if (c.method != Method::kPim) {
            // The analytic slopes against central differences of the values, with the same
            // support (MLS here has the plain weights, whose slopes are exact).
            const double step = 1e-5;
            const std::vector<int> support = Support(x, y);
            auto values = [&](double px, double py) { return Evaluate(cloud.block, c.method, px, py, nullptr, support).phi; };
            const std::vector<double> xp = values(x + step, y), xm = values(x - step, y);
            const std::vector<double> yp = values(x, y + step), ym = values(x, y - step);
            for (std::size_t j = 0; j < e.nodes.size(); ++j) {
                EXPECT_NEAR(e.phix[j], (xp[j] - xm[j]) / (2 * step), 1e-6) << "node " << e.nodes[j];
                EXPECT_NEAR(e.phiy[j], (yp[j] - ym[j]) / (2 * step), 1e-6) << "node " << e.nodes[j];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, ShapeReproduction,
    ::testing::Values(Case{"Mls3AtPoint", Method::kMls3, false}, Case{"Mls3AtNode", Method::kMls3, true},
                      Case{"Mls6AtPoint", Method::kMls6, false}, Case{"Mls6AtNode", Method::kMls6, true},
                      Case{"PimAtPoint", Method::kPim, false}, Case{"PimAtNode", Method::kPim, true},
                      Case{"RpimAtPoint", Method::kRpim, false}, Case{"RpimAtNode", Method::kRpim, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

// A support of nodes on one line and one node beside it whose weight nearly vanishes: the
// moment matrix can be inverted, but its smallest eigenvalue is of the order of that weight,
// and the rounding of the larger ones leaves shape functions that miss the linear field.
// Past a millionth they are refused, the point named, with the advice of slender cells; a
// weight a little larger leaves them exact.
TEST(ShapeReproduction, ShapeFunctionsThatMissTheLinearFieldAreRefused) {
    const double c = std::cos(std::acos(-1.0) / 6.0), s = std::sin(std::acos(-1.0) / 6.0);
    std::vector<std::array<double, 2>> points;
    for (int k = -2; k <= 2; ++k) points.push_back({k * c, k * s});
    points.push_back({-s, c});  // at distance 1 from the origin, square to the line
    struct Case {
        double inside;  // how far within its radius the node beside the line lies
        bool refused;
    };
    for (const Case& k : {Case{1e-2, false}, Case{1e-4, true}}) {
        SCOPED_TRACE("within its radius by " + std::to_string(k.inside));
        NodeCloud cloud;
        cloud.Build(points, 10.0);
        cloud.model.Nodes.back().radius = 1.0 / (1.0 - k.inside);
        std::vector<int> nodes = {0, 1, 2, 3, 4, 5};
        std::vector<double> phi(6), phix(6), phiy(6);
        int ok = -1;
        const std::string text = Reported([&] {
            ok = cloud.block.MlsShapeAtPoint(0.0, 0.0, nodes.data(), 6, phi.data(), phix.data(), phiy.data(), 3);
        });
        if (!k.refused) {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(text.rfind("Error: the support of the point (0, 0) holds 6 nodes with a weight, whose shape functions "
                             "reproduce a linear field only to ",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("; cells much longer than wide leave such supports: refine across them.\n"),
                  std::string::npos)
            << text;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(phi[static_cast<std::size_t>(i)], 0.0);
    }
}
