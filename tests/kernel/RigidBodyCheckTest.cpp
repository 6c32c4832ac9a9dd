// Mechanisms found from the prescribed directions, and well-posed models with tiny pivots
// that must solve.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BlockAnalysis.h"
#include "kernel/SolverEntry.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

std::size_t At(long i) { return static_cast<std::size_t>(i); }

// Held directions of a prepared block by 1-based model node number.
std::vector<int> Held(const BlockAnalysis& block, const std::vector<std::pair<int, int>>& byNode) {
    std::vector<int> held(static_cast<std::size_t>(block.NodeCount), 0);
    for (const auto& h : byNode) held[At(block.EquationOrder[At(h.first - 1)])] |= h.second;
    return held;
}

// Solves the symmetric positive definite profile system by a banded Cholesky factorisation
// in extended precision: an independent reference for the skyline solver.
std::vector<long double> BandSolve(const std::vector<long>& diag, const std::vector<double>& values,
                                   const std::vector<double>& rhs) {
    const int n = static_cast<int>(rhs.size());
    auto first = [&](int j) { return j - (diag[At(j)] - (j > 0 ? diag[At(j - 1)] : 0)) + 1; };
    int band = 0;
    for (int j = 0; j < n; ++j) band = std::max(band, static_cast<int>(j - first(j)));
    // The upper factor U (A = U^T U) by columns: entry (r, j) for j - band <= r <= j.
    const std::size_t w = At(band) + 1;
    std::vector<long double> u(At(n) * w, 0.0L);
    auto at = [&](int r, int j) -> long double& { return u[At(j) * w + At(band + r - j)]; };
    for (int j = 0; j < n; ++j)
        for (long r = first(j); r <= j; ++r) at(static_cast<int>(r), j) = values[At(diag[At(j)] - 1 - (j - r))];
    for (int j = 0; j < n; ++j)
        for (int r = std::max(0, j - band); r <= j; ++r) {
            long double s = at(r, j);
            for (int l = std::max(0, j - band); l < r; ++l)
                if (r - l <= band) s -= at(l, r) * at(l, j);
            at(r, j) = r < j ? s / at(r, r) : std::sqrt(s);
        }
    std::vector<long double> x(rhs.begin(), rhs.end());
    for (int j = 0; j < n; ++j) {
        for (int r = std::max(0, j - band); r < j; ++r) x[At(j)] -= at(r, j) * x[At(r)];
        x[At(j)] /= at(j, j);
    }
    for (int j = n - 1; j >= 0; --j) {
        x[At(j)] /= at(j, j);
        for (int r = std::max(0, j - band); r < j; ++r) x[At(r)] -= at(r, j) * x[At(j)];
    }
    return x;
}

struct Agreement {
    double forward = 1.0;   // largest difference from the reference / largest displacement
    double backward = 1.0;  // largest residual / (largest row sum of |K| x largest displacement)
    double relative = 1.0;  // ||K u - f|| / ||f||, which the programs judge the solve by
};

// Prepares the model, checks that it is held, solves it and compares the displacements
// with the reference solution of the same assembled system.
Agreement SolveAgainstReference(const std::string& mesh, const std::string& analysis) {
    PreparedBlock p;
    if (!p.Load(mesh, analysis, true)) return {};
    BlockAnalysis& b = p.block;
    EXPECT_EQ(b.FindRigidBodyMotion(), "");
    const SkylineMatrix& k = b.Skyline;
    const std::vector<long> diag(k.DiagonalAddresses(), k.DiagonalAddresses() + k.EquationCount());
    const std::vector<double> stiffness(k.Values(), k.Values() + k.ProfileLength()), force = b.Force;
    const std::vector<long double> reference = BandSolve(diag, stiffness, force);
    if (!b.Solve()) {
        ADD_FAILURE() << "singular at equation " << b.FailedEquation();
        return {};
    }
    const int n = static_cast<int>(diag.size());
    std::vector<double> u(At(n));
    for (int k = 0; k < b.NodeCount; ++k) {
        const Node* node = b.GetNode(k);
        const std::size_t e = At(b.EquationOf(node));
        u[e] = node->ux;
        u[e + 1] = node->uy;
    }
    // Residual F - K u of the assembled system, and the row sums of |K|.
    std::vector<long double> residual(force.begin(), force.end()), rowSum(At(n), 0.0L);
    for (int j = 0; j < n; ++j) {
        const long a = diag[At(j)];
        for (long r = j - (a - (j > 0 ? diag[At(j - 1)] : 0)) + 1; r <= j; ++r) {
            const long double v = stiffness[At(a - 1 - (j - r))];
            residual[At(j)] -= v * u[At(r)];
            rowSum[At(j)] += std::fabs(v);
            if (r == j) continue;
            residual[At(r)] -= v * u[At(j)];
            rowSum[At(r)] += std::fabs(v);
        }
    }
    long double largest = 0.0L, difference = 0.0L, worstResidual = 0.0L, norm = 0.0L;
    for (std::size_t e = 0; e < u.size(); ++e) {
        largest = std::max(largest, std::fabs(reference[e]));
        difference = std::max(difference, std::fabs(u[e] - reference[e]));
        worstResidual = std::max(worstResidual, std::fabs(residual[e]));
        norm = std::max(norm, rowSum[e]);
    }
    return {static_cast<double>(difference / largest), static_cast<double>(worstResidual / (norm * largest)),
            b.LastSolve().relativeResidual};
}

}  // namespace

TEST(RigidBodyCheck, HeldDirectionsAgainstTranslationsAndRotation) {
    ScopedTempDir dir;
    PreparedBlock p;
    // Nodes 1..9 at (i, j), i, j = 0, 1, 2, numbered row by row.
    ASSERT_TRUE(p.Load(GridMesh(2, 2), ElasticAnalysis(), true));
    const int x = Node::kConstrainX, y = Node::kConstrainY;
    const struct {
        std::vector<std::pair<int, int>> held;
        const char* motion;  // after "the part holding node 1"; empty when held
    } cases[] = {
        {{}, " is free to translate in x and y and to rotate"},
        {{{1, x}, {3, x}}, " is free to translate in y"},
        {{{9, y}}, " is free to translate in x"},
        {{{5, x | y}}, " is free to rotate about (1, 1)"},
        // x held only along y = 0, y only along x = 2: the part turns about (2, 0).
        {{{1, x}, {3, x}, {9, y}}, " is free to rotate about (2, 0)"},
        {{{2, x}, {8, y}}, " is free to rotate about (1, 0)"},
        {{{1, x | y}, {3, y}}, ""},
        {{{1, x | y}, {7, x}}, ""},
        {{{2, x}, {4, y}, {6, y}}, ""},
    };
    for (const auto& c : cases) {
        const std::string expected = *c.motion ? std::string("the part holding node 1") + c.motion : "";
        EXPECT_EQ(p.block.FindRigidBodyMotion(Held(p.block, c.held)), expected) << c.motion;
    }
}

TEST(RigidBodyCheck, EveryPartOfTheMeshMustBeHeld) {
    ScopedTempDir dir;
    // Two unit squares apart: nodes 1-4 at x 0..1, nodes 5-8 at x 3..4, one loop each.
    const std::string mesh =
        "8 2 4\n"
        "1 0 0\n2 1 0\n3 1 1\n4 0 1\n5 3 0\n6 4 0\n7 4 1\n8 3 1\n"
        "1 4\n1 1\n2 2\n3 3\n4 4\n"
        "2 4\n1 5\n2 6\n3 7\n4 8\n"
        "1 1 2 3\n2 1 3 4\n3 5 6 7\n4 5 7 8\n1\n";
    PreparedBlock p;
    ASSERT_TRUE(p.Load(mesh, ElasticAnalysis(), true));
    const int xy = Node::kConstrainX | Node::kConstrainY;
    EXPECT_EQ(p.block.FindRigidBodyMotion(Held(p.block, {{1, xy}, {2, xy}})),
              "the part holding node 5 is free to translate in x and y and to rotate");
    EXPECT_EQ(p.block.FindRigidBodyMotion(Held(p.block, {{1, xy}, {2, xy}, {6, xy}})),
              "the part holding node 5 is free to rotate about (4, 0)");
    EXPECT_EQ(p.block.FindRigidBodyMotion(Held(p.block, {{1, xy}, {2, xy}, {6, xy}, {8, Node::kConstrainX}})), "");
}

// Parts join through the edges of their cells. A part that meets a held part at a single
// node is pinned there and still turns about it, unless its own supports hold it.
TEST(RigidBodyCheck, APartHangingOnOneNodeTurnsAboutIt) {
    ScopedTempDir dir;
    // Nodes 1 (0, 0), 2 (1, 0), 3 (0, 1) and the hinge 4 (1, 1) of the first square; 5 (2, 1),
    // 6 (1, 2), 7 (2, 2) of the second.
    const quarn_gen::PlaneMesh mesh = quarn_gen::HingedSquares(1);
    PreparedBlock p;
    ASSERT_TRUE(p.Load(mesh.TemText(), ElasticAnalysis(), true));
    const int x = Node::kConstrainX, y = Node::kConstrainY, xy = x | y;
    const struct {
        std::vector<std::pair<int, int>> held;
        const char* motion;  // empty when held
    } cases[] = {
        {{{1, xy}, {3, xy}}, "the part holding node 5 is free to rotate about (1, 1)"},
        {{{1, xy}, {3, xy}, {6, y}}, "the part holding node 5 is free to rotate about (1, 1)"},
        {{{1, xy}, {3, xy}, {6, x}}, ""},
        {{{1, xy}, {3, xy}, {7, y}}, ""},
        {{{6, xy}, {7, xy}}, "the part holding node 1 is free to rotate about (1, 1)"},
        {{{6, xy}, {7, xy}, {1, x}}, ""},
        {{{1, xy}}, "the part holding node 1 is free to rotate about (0, 0)"},
        // Pins at (0, 0) and (2, 2) in line with the hinge let it snap through; at (1, 0) and
        // (2, 2) they make a three-hinged arch.
        {{{1, xy}, {7, xy}}, "the part holding node 1 is free to rotate about (0, 0)"},
        {{{2, xy}, {7, xy}}, ""},
        {{}, "the part holding node 1 is free to translate in x and y and to rotate"},
    };
    for (const auto& c : cases) EXPECT_EQ(p.block.FindRigidBodyMotion(Held(p.block, c.held)), c.motion) << c.motion;
}

// Three bars, one triangle each, meet pairwise at the corners of a triangular frame: held by
// a pin and a roller as a whole, though each bar alone hangs on single nodes.
TEST(RigidBodyCheck, PartsJoinedAtSingleNodesCanHoldEachOther) {
    ScopedTempDir dir;
    // Corners 1 (0, 0), 2 (4, 0), 3 (2, 3); each bar's third node 4, 5 or 6 outside the frame.
    const std::string mesh =
        "6 3 3\n"
        "1 0 0\n2 4 0\n3 2 3\n4 2 -1\n5 4 3\n6 0 3\n"
        "1 3\n1 1\n2 4\n3 2\n"
        "2 3\n1 2\n2 5\n3 3\n"
        "3 3\n1 3\n2 6\n3 1\n"
        "1 1 4 2\n2 2 5 3\n3 3 6 1\n1\n";
    PreparedBlock p;
    ASSERT_TRUE(p.Load(mesh, ElasticAnalysis(), true));
    const int xy = Node::kConstrainX | Node::kConstrainY;
    EXPECT_EQ(p.block.FindRigidBodyMotion(Held(p.block, {{1, xy}, {2, Node::kConstrainY}})), "");
    EXPECT_EQ(p.block.FindRigidBodyMotion(Held(p.block, {{1, xy}})),
              "the part holding node 4 is free to rotate about (0, 0)");
}

TEST(RigidBodyCheck, SlenderAndHighContrastModelsSolve) {
    ScopedTempDir dir;
    using namespace quarn_gen;
    {
        // A cantilever two elements deep and 400 times as long, clamped at x = 0, under a
        // shear at its free end: its smallest pivots are about 1e-8 of their diagonals.
        const int nx = 800, ny = 2;
        Problem beam;
        beam.mesh = RectangleMesh(400.0, 1.0, nx, ny);
        std::vector<LoadRow> end;
        for (int j = 0; j <= ny; ++j) end.push_back({GridIndex(nx, nx, j), 0.0, -1.0});
        beam.analysis.loadLines.push_back(end);
        for (int j = 0; j <= ny; ++j) beam.analysis.fixedNodes.push_back({GridIndex(nx, 0, j), 3, 0.0, 0.0});
        const Agreement a = SolveAgainstReference(beam.mesh.TemText(), beam.analysis.InText());
        EXPECT_LT(a.backward, 1e-14);
        EXPECT_LT(a.forward, 1e-5);
        EXPECT_LT(a.relative, SolverRun::kResidualFailure);
    }
    {
        // A soft square with a square inclusion 1e9 times as stiff, fixed along its bottom
        // edge and sheared along its top.
        const int n = 12;
        Problem block;
        block.mesh = RectangleMesh(1.0, 1.0, n, n);
        std::vector<int> soft, stiff;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                for (int t = 0; t < 2; ++t)
                    (i >= 4 && i < 8 && j >= 4 && j < 8 ? stiff : soft).push_back(2 * (i + n * j) + t + 1);
        std::string mesh = block.mesh.TemText();
        // Phase group i holds material i.
        auto group = [](int phase, const std::vector<int>& cells) {
            const std::string p = std::to_string(phase);
            std::string s = p + " " + std::to_string(cells.size()) + " " + p + "\n";
            for (int c : cells) s += std::to_string(c) + "\n";
            return s;
        };
        mesh += "2\n" + group(1, soft) + group(2, stiff);
        std::vector<LoadRow> top;
        for (int i = n; i >= 0; --i) top.push_back({GridIndex(n, i, n), 1.0, 0.5});
        block.analysis.loadLines.push_back(top);
        for (int i = 0; i <= n; ++i) block.analysis.fixedNodes.push_back({GridIndex(n, i, 0), 3, 0.0, 0.0});
        block.analysis.material = "Soft Elastic 1.0 0.3 1.0\nStiff Elastic 1.0e9 0.3 1.0";
        std::string analysis = block.analysis.InText();
        analysis.replace(analysis.find(" 0\n1\n"), 5, " 0\n2\n");
        const Agreement a = SolveAgainstReference(mesh, analysis);
        EXPECT_LT(a.backward, 1e-14);
        EXPECT_LT(a.forward, 1e-5);
        EXPECT_LT(a.relative, SolverRun::kResidualFailure);
    }
}
