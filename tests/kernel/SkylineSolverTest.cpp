#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/SkylineSolver.h"

using namespace quarn;

namespace {

// A symmetric positive definite matrix with a two-equations-per-node profile, held both
// dense and in profile form.
struct ProfileSystem {
    int n;
    std::vector<double> dense;   // n x n
    std::vector<long> diag;
    std::vector<double> values;
    std::vector<int> p;

    explicit ProfileSystem(const std::vector<int>& minNode) : n(2 * static_cast<int>(minNode.size())), p(minNode) {
        SkylineSolver s;
        s.SetColumnHeights(static_cast<int>(p.size()), p.data());
        diag.assign(s.GetDiagonalAddresses(), s.GetDiagonalAddresses() + n);
        values.assign(static_cast<std::size_t>(s.GetProfileLength()), 0.0);
        dense.assign(static_cast<std::size_t>(n * n), 0.0);
        for (int j = 0; j < n; ++j)
            for (int r = 2 * p[static_cast<std::size_t>(j / 2)]; r <= j; ++r) {
                double v = r == j ? 10.0 + j : std::sin(1.0 + r + 3.0 * j);
                Set(r, j, v);
            }
    }
    void Set(int r, int j, double v) {
        dense[static_cast<std::size_t>(r * n + j)] = dense[static_cast<std::size_t>(j * n + r)] = v;
        values[static_cast<std::size_t>(diag[static_cast<std::size_t>(j)] - 1 - (j - r))] = v;
    }
    std::vector<double> Times(const std::vector<double>& x) const {
        std::vector<double> y(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) y[static_cast<std::size_t>(i)] += dense[static_cast<std::size_t>(i * n + j)] * x[static_cast<std::size_t>(j)];
        return y;
    }
};

}  // namespace

TEST(SkylineSolver, ColumnHeightsOfAnUncoupledNode) {
    SkylineSolver s;
    const int p[] = {0, 1, 0};
    s.SetColumnHeights(3, p);
    // Heights 1, 2 | 1, 2 (node 1 coupled only to itself) | 5, 6.
    const long expected[] = {1, 3, 4, 6, 11, 17};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(s.GetDiagonalAddresses()[j], expected[j]);
    EXPECT_EQ(s.GetProfileLength(), 17);
}

TEST(SkylineSolver, SolvesFactorisesAndResolvesAProfileSystem) {
    ProfileSystem sys({0, 0, 1, 1, 3, 2});
    std::vector<double> x(static_cast<std::size_t>(sys.n));
    for (int i = 0; i < sys.n; ++i) x[static_cast<std::size_t>(i)] = std::cos(0.7 * i) + 0.1 * i;
    const std::vector<double> b = sys.Times(x);

    std::vector<double> values = sys.values, rhs = b;
    SkylineSolver s(values.data(), rhs.data(), sys.diag.data(), static_cast<long>(values.size()), sys.n);
    ASSERT_EQ(s.Solve(), 1);
    for (int i = 0; i < sys.n; ++i) EXPECT_NEAR(rhs[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-13);

    std::vector<double> values2 = sys.values, rhs2 = b;
    SkylineSolver f(values2.data(), rhs2.data(), sys.diag.data(), static_cast<long>(values2.size()), sys.n);
    ASSERT_EQ(f.Factorize(), 1);
    f.Resolve();
    for (int i = 0; i < sys.n; ++i) EXPECT_NEAR(rhs2[static_cast<std::size_t>(i)], rhs[static_cast<std::size_t>(i)], 1e-14);
    // The same factors serve a second right-hand side.
    std::vector<double> b3 = sys.Times(std::vector<double>(static_cast<std::size_t>(sys.n), 1.0));
    f.SetRightHandSide(b3.data());
    f.Resolve();
    for (double v : b3) EXPECT_NEAR(v, 1.0, 1e-13);

    std::vector<double> values4 = sys.values, rhs4 = b;
    SkylineSolver cg(values4.data(), rhs4.data(), sys.diag.data(), static_cast<long>(values4.size()), sys.n);
    EXPECT_GT(cg.SolveCG(200, 1e-24), 0);
    for (int i = 0; i < sys.n; ++i) EXPECT_NEAR(rhs4[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-10);

    std::vector<double> start(static_cast<std::size_t>(sys.n), 0.0), rhs5 = b;
    cg.SetRightHandSide(rhs5.data());
    EXPECT_GT(cg.SolveCGFromStart(start.data(), 200, 1e-24), 0);
    EXPECT_EQ(rhs5, b);
    for (int i = 0; i < sys.n; ++i) EXPECT_NEAR(start[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-10);
}

TEST(SkylineSolver, SmallCasesAndSingularPivots) {
    long diag1[] = {1};
    double k[] = {4.0}, b[] = {2.0};
    SkylineSolver s(k, b, diag1, 1, 1);
    ASSERT_EQ(s.Solve(), 1);
    EXPECT_EQ(b[0], 0.5);

    // A zero first pivot: the result is 0 and the right-hand side is untouched.
    long diag2[] = {1, 3};
    double k2[] = {0.0, 1.0, 2.0}, b2[] = {1.0, 2.0};
    SkylineSolver z(k2, b2, diag2, 3, 2);
    EXPECT_EQ(z.Solve(), 0);
    EXPECT_EQ(z.FailedEquation(), 0);
    EXPECT_EQ(b2[0], 1.0);
    EXPECT_EQ(b2[1], 2.0);

    // [[1, 1], [1, 1]] is singular: the second pivot vanishes.
    double k3[] = {1.0, 1.0, 1.0}, b3[] = {1.0, 1.0};
    SkylineSolver singular(k3, b3, diag2, 3, 2);
    EXPECT_EQ(singular.Solve(), 0);
    EXPECT_EQ(singular.FailedEquation(), 1);

    // Conjugate gradients on b = 0 stop at once with x = 0.
    double k4[] = {2.0, 0.5, 3.0}, b4[] = {0.0, 0.0};
    SkylineSolver cg(k4, b4, diag2, 3, 2);
    EXPECT_EQ(cg.SolveCG(10, 1e-20), 0);
    EXPECT_EQ(b4[0], 0.0);
    EXPECT_EQ(b4[1], 0.0);

    SkylineSolver own;
    const int p[] = {0, 0};
    own.Allocate(2, p);
    EXPECT_EQ(own.GetEquationCount(), 4);
    EXPECT_EQ(own.GetProfileLength(), 1 + 2 + 3 + 4);
    own.Free();
    EXPECT_EQ(own.GetValues(), nullptr);
}
