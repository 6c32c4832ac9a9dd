#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/SkylineMatrix.h"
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

// The plain column-by-column LDL^T with the right-hand side reduced in the same pass, as
// a textbook writes it: what the blocked, threaded factorisation must reproduce.
int ReferenceSolve(std::vector<double>& k, std::vector<double>& b, const std::vector<long>& a) {
    const int n = static_cast<int>(a.size());
    auto first = [&](int j) { return skyline::FirstRow(a.data(), j); };
    auto at = [&](int j, int r) -> double& { return k[static_cast<std::size_t>(skyline::ColumnBase(a.data(), j) + r)]; };
    for (int j = 0; j < n; ++j) {
        for (int r = first(j) + 1; r < j; ++r) {
            double s = 0.0;
            for (int l = std::max(first(r), first(j)); l < r; ++l) s += at(r, l) * at(j, l);
            at(j, r) -= s;
        }
        double sumD = 0.0, sumB = 0.0;
        for (int r = first(j); r < j; ++r) {
            const double t = at(j, r);
            const double u = t / at(r, r);
            at(j, r) = u;
            sumD += t * u;
            sumB += t * b[static_cast<std::size_t>(r)];
        }
        const double d = at(j, j) - sumD;
        if (!std::isfinite(d) || d == 0.0) return 0;
        at(j, j) = d;
        b[static_cast<std::size_t>(j)] = (b[static_cast<std::size_t>(j)] - sumB) / d;
    }
    for (int j = n - 1; j >= 1; --j)
        for (int r = first(j); r < j; ++r) b[static_cast<std::size_t>(r)] -= b[static_cast<std::size_t>(j)] * at(j, r);
    return 1;
}

// A random symmetric, diagonally dominant matrix on the profile with the given first rows
// (first[j] <= j), and a right-hand side.
struct RandomSystem {
    std::vector<long> a;
    std::vector<double> k, b;
    RandomSystem(const std::vector<int>& first, unsigned seed) {
        const int n = static_cast<int>(first.size());
        a.resize(first.size());
        long sum = 0;
        for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(j)] = sum += j - first[static_cast<std::size_t>(j)] + 1;
        k.assign(static_cast<std::size_t>(sum), 0.0);
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        std::vector<double> rowSum(static_cast<std::size_t>(n), 0.0);
        for (int j = 0; j < n; ++j)
            for (int r = first[static_cast<std::size_t>(j)]; r < j; ++r) {
                // Some couplings are exactly zero, as in a stiffness profile.
                const double v = gen() % 5 == 0 ? 0.0 : u(gen);
                k[static_cast<std::size_t>(skyline::ColumnBase(a.data(), j) + r)] = v;
                rowSum[static_cast<std::size_t>(j)] += std::fabs(v);
                rowSum[static_cast<std::size_t>(r)] += std::fabs(v);
            }
        for (int j = 0; j < n; ++j)
            k[static_cast<std::size_t>(a[static_cast<std::size_t>(j)] - 1)] = rowSum[static_cast<std::size_t>(j)] + 0.5 + u(gen) * 0.25;
        for (int j = 0; j < n; ++j) b.push_back(u(gen));
    }
    int N() const { return static_cast<int>(a.size()); }
};

// First rows of a two-equations-per-node profile: node k coupled down to p(k).
std::vector<int> NodeFirstRows(const std::vector<int>& p) {
    std::vector<int> first;
    for (std::size_t k = 0; k < p.size(); ++k) first.insert(first.end(), 2, 2 * p[k]);
    return first;
}

struct Solved {
    int result;
    int failed;
    std::vector<double> k, b;
    std::vector<SmallPivot> small;
};

Solved SolveWith(const RandomSystem& s, int threads, bool factorizeThenResolve = false) {
    Solved out{0, -1, s.k, s.b, {}};
    SkylineSolver solver(out.k.data(), out.b.data(), s.a.data(), static_cast<long>(out.k.size()), s.N());
    solver.SetThreadCount(threads);
    if (factorizeThenResolve) {
        out.result = solver.Factorize();
        if (out.result) solver.Resolve();
    } else {
        out.result = solver.Solve();
    }
    out.failed = solver.FailedEquation();
    out.small = solver.SmallPivots();
    return out;
}

bool SameBits(const std::vector<double>& x, const std::vector<double>& y) {
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

// Sets K(r, j) = K(j, r) (r <= j, inside the profile).
void SetEntry(RandomSystem& s, int r, int j, double v) {
    s.k[static_cast<std::size_t>(skyline::ColumnBase(s.a.data(), j) + r)] = v;
}

// Makes equations e and e + 1 couple only to each other as [[1, 1], [1, 1 + 1e-14]], whose
// second pivot is 1e-14 of its diagonal to round-off.
void NearlySingularPair(RandomSystem& s, const std::vector<int>& first, int e) {
    for (int j = 0; j < s.N(); ++j)
        for (int r = first[static_cast<std::size_t>(j)]; r < j; ++r)
            if (r == e || r == e + 1 || j == e || j == e + 1) SetEntry(s, r, j, 0.0);
    SetEntry(s, e, e, 1.0);
    SetEntry(s, e, e + 1, 1.0);
    SetEntry(s, e + 1, e + 1, 1.0 + 1e-14);
}

}  // namespace

TEST(SkylineSolver, ColumnHeightsOfAnUncoupledNode) {
    SkylineSolver s;
    const int p[] = {0, 1, 0};
    s.SetColumnHeights(3, p);
    // Heights 1, 2 | 1, 2 (node 1 coupled only to itself) | 5, 6.
    const long expected[] = {1, 3, 4, 6, 11, 17};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(s.GetDiagonalAddresses()[j], expected[j]);
    EXPECT_EQ(s.GetProfileLength(), 17);
    // The matrix type lays out the same profile and addresses its entries by it.
    SkylineMatrix m;
    m.Allocate(3, p);
    EXPECT_EQ(m.EquationCount(), 6);
    EXPECT_EQ(m.ProfileLength(), 17);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(m.DiagonalAddresses()[j], expected[j]);
    EXPECT_EQ(m.FirstRow(3), 2);
    EXPECT_EQ(m.FirstRow(5), 0);
    m.Entry(5, 1) = 7.0;  // row 1 of column 5: position 17 - 1 - (5 - 1)
    EXPECT_EQ(m.Values()[12], 7.0);
    EXPECT_EQ(m.Entry(1, 5), 7.0);
    // A copy has its own values; the solve frees the values and keeps the profile, and a
    // new stiffness starts from a zeroed store on the same profile.
    SkylineMatrix copy = m;
    copy.Entry(5, 1) = 1.0;
    EXPECT_EQ(m.Entry(5, 1), 7.0);
    m.ReleaseValues();
    EXPECT_FALSE(m.HasValues());
    EXPECT_EQ(m.ProfileLength(), 17);
    m.ClearValues();
    for (long q = 0; q < m.ProfileLength(); ++q) EXPECT_EQ(m.Values()[q], 0.0);
    const SkylineMatrix moved = std::move(copy);
    EXPECT_EQ(moved.Entry(1, 5), 1.0);
    EXPECT_EQ(copy.EquationCount(), 0);  // a matrix moved from is left empty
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

    // Factorize, then Resolve: the same factors and the same solution, to the bit.
    std::vector<double> values2 = sys.values, rhs2 = b;
    SkylineSolver f(values2.data(), rhs2.data(), sys.diag.data(), static_cast<long>(values2.size()), sys.n);
    ASSERT_EQ(f.Factorize(), 1);
    f.Resolve();
    EXPECT_TRUE(SameBits(values2, values));
    EXPECT_TRUE(SameBits(rhs2, rhs));
    // The same factors serve a second right-hand side.
    std::vector<double> b3 = sys.Times(std::vector<double>(static_cast<std::size_t>(sys.n), 1.0));
    f.SetRightHandSide(b3.data());
    f.Resolve();
    for (double v : b3) EXPECT_NEAR(v, 1.0, 1e-13);
    // Several right-hand sides at once: each the solution Resolve gives it, to the bit.
    std::vector<double> many[2] = {b, sys.Times(std::vector<double>(static_cast<std::size_t>(sys.n), 1.0))};
    double* columns[2] = {many[0].data(), many[1].data()};
    f.Resolve(columns, 2);
    EXPECT_TRUE(SameBits(many[0], rhs));
    EXPECT_TRUE(SameBits(many[1], b3));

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

    // A not-a-number on the diagonal fails there too.
    double k5[] = {2.0, 1.0, std::numeric_limits<double>::quiet_NaN()}, b5[] = {1.0, 1.0};
    SkylineSolver nan(k5, b5, diag2, 3, 2);
    EXPECT_EQ(nan.Factorize(), 0);
    EXPECT_EQ(nan.FailedEquation(), 1);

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

// Sizes around the groups of rows reduced together and the lanes of the inner products,
// profiles with ragged first rows, nodes coupled only to themselves and full columns.
TEST(SkylineSolver, MatchesThePlainFactorisationOnRaggedProfiles) {
    std::mt19937 gen(7);
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 33, 64, 67, 130}) {
        std::vector<std::vector<int>> profiles;
        std::vector<int> ragged, dense(static_cast<std::size_t>(n), 0);
        for (int j = 0; j < n; ++j) ragged.push_back(j - static_cast<int>(gen() % static_cast<unsigned>(std::min(j, 40) + 1)));
        profiles.push_back(ragged);
        profiles.push_back(dense);
        if (n % 2 == 0) {
            std::vector<int> p;
            for (int k = 0; k < n / 2; ++k) p.push_back(k % 5 == 3 ? k : std::max(0, k - static_cast<int>(gen() % 9)));
            profiles.push_back(NodeFirstRows(p));
        }
        for (std::size_t v = 0; v < profiles.size(); ++v) {
            const RandomSystem s(profiles[v], 100u * static_cast<unsigned>(n) + static_cast<unsigned>(v));
            std::vector<double> k = s.k, b = s.b;
            ASSERT_EQ(ReferenceSolve(k, b, s.a), 1);
            for (int threads : {1, 3}) {
                const Solved got = SolveWith(s, threads);
                ASSERT_EQ(got.result, 1) << "n " << n << " profile " << v;
                for (std::size_t q = 0; q < k.size(); ++q)
                    ASSERT_NEAR(got.k[q], k[q], 1e-12 * (1.0 + std::fabs(k[q]))) << "n " << n << " profile " << v << " at " << q;
                for (std::size_t e = 0; e < b.size(); ++e)
                    ASSERT_NEAR(got.b[e], b[e], 1e-12 * (1.0 + std::fabs(b[e]))) << "n " << n << " profile " << v;
                EXPECT_TRUE(got.small.empty());
            }
        }
    }
}

TEST(SkylineSolver, SameBitsWhateverTheNumberOfThreads) {
    std::mt19937 gen(11);
    std::vector<int> p;
    for (int k = 0; k < 300; ++k) p.push_back(k % 17 == 5 ? k : std::max(0, k - 20 - static_cast<int>(gen() % 12)));
    const RandomSystem s(NodeFirstRows(p), 3);
    const Solved one = SolveWith(s, 1);
    ASSERT_EQ(one.result, 1);
    for (int threads : {2, 3, 4, 8}) {
        const Solved many = SolveWith(s, threads);
        ASSERT_EQ(many.result, 1);
        EXPECT_TRUE(SameBits(many.k, one.k)) << threads;
        EXPECT_TRUE(SameBits(many.b, one.b)) << threads;
        const Solved resolved = SolveWith(s, threads, true);
        EXPECT_TRUE(SameBits(resolved.k, one.k)) << threads;
        EXPECT_TRUE(SameBits(resolved.b, one.b)) << threads;
    }
}

// Two equations left without stiffness: whatever the threads, the first one is named.
// Equations 300 on form a system of their own, which threads may well finish; a small
// pivot there lies past the failure and is not reported.
TEST(SkylineSolver, TheFirstZeroPivotIsNamed) {
    std::vector<int> first;
    for (int j = 0; j < 400; ++j) first.push_back(std::max(j < 300 ? 0 : 300, j - 30));
    first[201] = 201;
    first[233] = 233;
    RandomSystem s(first, 5);
    SetEntry(s, 201, 201, 0.0);
    SetEntry(s, 233, 233, 0.0);
    NearlySingularPair(s, first, 350);
    for (int threads : {1, 2, 5}) {
        const Solved got = SolveWith(s, threads);
        EXPECT_EQ(got.result, 0);
        EXPECT_EQ(got.failed, 201) << threads;
        EXPECT_TRUE(got.small.empty()) << threads;
    }
}

TEST(SkylineSolver, SmallPivotsAreReportedAndTheSolveGoesOn) {
    std::vector<int> first;
    for (int j = 0; j < 120; ++j) first.push_back(std::max(0, j - 10));
    RandomSystem s(first, 9);
    NearlySingularPair(s, first, 60);
    std::vector<double> k = s.k, b = s.b;
    ASSERT_EQ(ReferenceSolve(k, b, s.a), 1);
    for (int threads : {1, 4}) {
        const Solved got = SolveWith(s, threads);
        ASSERT_EQ(got.result, 1);
        ASSERT_EQ(got.small.size(), 1u);
        EXPECT_EQ(got.small[0].equation, 61);
        EXPECT_NEAR(got.small[0].ratio, 1e-14, 1e-15);
        for (std::size_t e = 0; e < b.size(); ++e) EXPECT_NEAR(got.b[e], b[e], 1e-6 * (1.0 + std::fabs(b[e])));
    }
}

// The non-zero entries of a profile reproduce its product with a vector.
TEST(SkylineSolver, SparseCopyMultipliesAsTheProfile) {
    std::vector<int> first;
    for (int j = 0; j < 50; ++j) first.push_back(std::max(0, j - 7 - j % 3));
    RandomSystem s(first, 21);
    s.k[static_cast<std::size_t>(s.a[10] - 1)] = 0.0;  // a zero diagonal is left out as well
    SkylineMatrix m;
    m.Allocate(s.a);
    std::copy(s.k.begin(), s.k.end(), m.Values());
    const SparseSymmetricMatrix sparse = m.NonZeros();
    long nonZero = 0;
    for (double v : s.k) nonZero += v != 0.0;
    EXPECT_EQ(static_cast<long>(sparse.values.size()), nonZero);
    std::vector<double> viaProfile(50), viaSparse(50);
    SkylineSolver solver(m.Values(), nullptr, m.DiagonalAddresses(), m.ProfileLength(), m.EquationCount());
    solver.Multiply(s.b.data(), viaProfile.data());
    sparse.Multiply(s.b.data(), viaSparse.data());
    for (int e = 0; e < 50; ++e) EXPECT_NEAR(viaSparse[static_cast<std::size_t>(e)], viaProfile[static_cast<std::size_t>(e)], 1e-13);
}
