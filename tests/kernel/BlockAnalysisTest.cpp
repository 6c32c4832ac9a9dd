#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "tests/kernel/ModelFixtures.h"

using namespace quarn;
using namespace quarn_test;

TEST(BlockAnalysis, ExtractionNumberingAndFileNames) {
    ScopedTempDir dir;
    PreparedBlock p;
    const std::string conditions = "1\n9 0.0 0.0 0.0 -1.0\n1\n1 2 0.0 0.0\n3 1.0 0.0\n6 1.0 0.0\n1\n1 0.0 0.0 3 0.0 0.0\n0\n";
    ASSERT_TRUE(p.Load(GridMesh(2, 2), ElasticAnalysis(conditions)));
    BlockAnalysis& b = p.block;
    b.ExtractBlock();
    EXPECT_EQ(b.Name, "Block1");
    EXPECT_EQ(b.NodeCount, 9);
    EXPECT_EQ(b.CellCount, 8);
    EXPECT_EQ(b.GaussPointCount, 0);
    EXPECT_TRUE(b.LocalGaussPointMap.empty());
    EXPECT_EQ(b.TargetNodeCount, 27);
    ASSERT_EQ(b.BlockLoops.size(), 1u);
    EXPECT_EQ(b.PointLoads.Count(), 1);
    EXPECT_EQ(b.DistributedLoads.Count(), 1);
    EXPECT_EQ(b.EliminatedConstraints.Count(), 1);
    EXPECT_EQ(b.PenaltyConstraints.Count(), 1);
    b.MakeBlockFileNames();
    EXPECT_EQ(b.BlockFileNames[BlockAnalysis::kShapeSupports], "Block1.dm");
    EXPECT_EQ(b.BlockFileNames[BlockAnalysis::kMesh], "Block1.msh");

    // A square box takes its reference point to the left: nodes are ordered by x first.
    b.NodeBoundingBox();
    EXPECT_EQ(b.xmax, 2.0);
    b.RenumberNodes();
    b.BuildGlobalToLocal();
    for (int k = 0; k + 1 < b.NodeCount; ++k) EXPECT_LE(b.GetNode(k)->x, b.GetNode(k + 1)->x);
    for (int k = 0; k < b.NodeCount; ++k) EXPECT_EQ(b.EquationOrder[static_cast<std::size_t>(b.LocalNodeMap[static_cast<std::size_t>(k)])], k);

    // A later refinement step keeps the target.
    p.model.RefinementStep = 1;
    b.TargetNodeCount = 5;
    b.ExtractBlock();
    EXPECT_EQ(b.TargetNodeCount, 5);
    b.Release();
    b.Release();
    EXPECT_TRUE(b.LocalNodeMap.empty());
}

TEST(BlockAnalysis, EqualDistancesKeepTheHeapSortOrder) {
    ScopedTempDir dir;
    PreparedBlock p;
    ASSERT_TRUE(p.Load(GridMesh(2, 2), ElasticAnalysis()));
    p.block.ExtractBlock();
    // Nodes 3, 5, 7 (0-based) are all at distance 1 from the centre node's position.
    int nodes[] = {3, 5, 7, 0};
    p.block.SortNodesByDistance(1.0, 1.0, nodes, 4);
    // The three ties come out as the sift rules leave them (not by number), the farther
    // node last.
    EXPECT_EQ(nodes[0], 3);
    EXPECT_EQ(nodes[1], 7);
    EXPECT_EQ(nodes[2], 5);
    EXPECT_EQ(nodes[3], 0);
    NodeList list;
    for (int v : {0, 3, 4}) list.Append(v);
    p.block.SortByDistance(1.0, 1.0, list, list.Count());
    EXPECT_EQ(list.ValueAt(0), 4);
    EXPECT_EQ(list.ValueAt(2), 0);
}

namespace {

// The integral of x^px y^py over a triangle in closed form: the monomial written in the area
// coordinates (x = x0 + L1 (x1 - x0) + L2 (x2 - x0), y likewise) and integrated term by term
// with the integral of L1^i L2^j over the triangle, 2 |A| i! j! / (i + j + 2)!.
double MonomialIntegral(const Cell& cell, int px, int py) {
    const Node &a = *cell.vertices[0], &b = *cell.vertices[1], &c = *cell.vertices[2];
    const int degree = px + py;
    // coefficient[i][j] of L1^i L2^j
    std::vector<std::vector<double>> coefficient(degree + 1, std::vector<double>(degree + 1, 0.0));
    coefficient[0][0] = 1.0;
    auto multiply = [&](double constant, double d1, double d2) {
        std::vector<std::vector<double>> next(degree + 1, std::vector<double>(degree + 1, 0.0));
        for (int i = 0; i <= degree; ++i)
            for (int j = 0; i + j <= degree; ++j) {
                const double v = coefficient[i][j];
                if (v == 0.0) continue;
                next[i][j] += constant * v;
                if (i + j < degree) {
                    next[i + 1][j] += d1 * v;
                    next[i][j + 1] += d2 * v;
                }
            }
        coefficient = next;
    };
    for (int k = 0; k < px; ++k) multiply(a.x, b.x - a.x, c.x - a.x);
    for (int k = 0; k < py; ++k) multiply(a.y, b.y - a.y, c.y - a.y);
    auto factorial = [](int n) {
        double f = 1.0;
        for (int k = 2; k <= n; ++k) f *= k;
        return f;
    };
    double sum = 0.0;
    for (int i = 0; i <= degree; ++i)
        for (int j = 0; i + j <= degree; ++j)
            sum += coefficient[i][j] * factorial(i) * factorial(j) / factorial(i + j + 2);
    return 2.0 * std::fabs(cell.area) * sum;
}

}  // namespace

TEST(BlockAnalysis, TriangleGaussRulesIntegrateToTheirDegree) {
    // Every coordinate difference positive, so that no term of the closed form cancels.
    Node a = NodeAt(1, 1), b = NodeAt(4, 2), c = NodeAt(2, 5);
    Cell cell;
    cell.vertices[0] = &a;
    cell.vertices[1] = &b;
    cell.vertices[2] = &c;
    cell.ComputeArea();
    cell.phase = 2;
    cell.material = 1;
    auto integrate = [&](int count, int px, int py) {
        GaussPoint pts[7];
        const int n = cell.GaussPoints(9, count, pts);
        EXPECT_EQ(n, count);
        double s = 0.0;
        for (int i = 0; i < n; ++i) s += pts[i].weight * std::pow(pts[i].x, px) * std::pow(pts[i].y, py);
        return s;
    };
    // Exact up to its degree, to the 15 digits the points and weights are given with; the
    // next degree is out of its reach.
    const struct { int count, degree; } rules[] = {{1, 1}, {3, 2}, {4, 3}, {6, 4}, {7, 5}};
    for (const auto& r : rules) {
        for (int px = 0; px <= r.degree; ++px)
            for (int py = 0; px + py <= r.degree; ++py) {
                const double exact = MonomialIntegral(cell, px, py);
                EXPECT_NEAR(integrate(r.count, px, py), exact, 1e-14 * exact)
                    << r.count << " points, x^" << px << " y^" << py;
            }
        double worst = 0.0;
        for (int px = 0; px <= r.degree + 1; ++px) {
            const int py = r.degree + 1 - px;
            const double exact = MonomialIntegral(cell, px, py);
            worst = std::max(worst, std::fabs(integrate(r.count, px, py) - exact) / exact);
        }
        EXPECT_GT(worst, 1e-6) << r.count << " points, degree " << r.degree + 1;
    }
    GaussPoint pts[3];
    for (int count : {0, 8, -1}) EXPECT_EQ(cell.GaussPoints(0, count, pts), 3);
    EXPECT_EQ(pts[0].phase, 2);
    EXPECT_EQ(pts[0].material, 1);

    GaussPoint two[2];
    ReportCapture report;
    EXPECT_EQ(cell.GaussPoints(4, 2, two), 2);
    EXPECT_EQ(report.Text(), "Error: 2 gauss points not available\n");
    EXPECT_EQ(two[1].x, 1.0);
    EXPECT_EQ(two[1].weight, 0.0);
    EXPECT_EQ(two[1].cell, 4);
}

TEST(BlockAnalysis, ElementStiffnessOfTheUnitRightTriangle) {
    Node a = NodeAt(0, 0, 0), b = NodeAt(1, 0, 1), c = NodeAt(0, 1, 2);
    Cell cell;
    cell.vertices[0] = &a;
    cell.vertices[1] = &b;
    cell.vertices[2] = &c;
    EXPECT_EQ(cell.ComputeArea(), 0.5);
    double nx[3], ny[3];
    cell.ShapeDerivatives(nx, ny);
    EXPECT_EQ(nx[0], -1.0);
    EXPECT_EQ(nx[1], 1.0);
    EXPECT_EQ(nx[2], 0.0);
    EXPECT_EQ(ny[0], -1.0);
    EXPECT_EQ(ny[1], 0.0);
    EXPECT_EQ(ny[2], 1.0);

    Matrix d(3, 3);
    d[0][0] = d[1][1] = d[2][2] = 1.0;
    Matrix ke;
    int numbers[3];
    cell.ElementStiffness(d, numbers, ke);
    EXPECT_EQ(numbers[2], 2);
    // A B^T B: symmetric, rigid motions in its null space.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) EXPECT_EQ(ke[i][j], ke[j][i]);
    EXPECT_EQ(ke[0][0], 0.5 * (1.0 + 1.0));
    const double rigid[3][6] = {{1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1}, {0, 0, 0, 1, -1, 0}};
    for (const auto& u : rigid)
        for (int i = 0; i < 6; ++i) {
            double s = 0.0;
            for (int j = 0; j < 6; ++j) s += ke[i][j] * u[j];
            EXPECT_NEAR(s, 0.0, 1e-15);
        }
    // A uniform stretch gives its strain and D times it.
    b.ux = 0.2;
    cell.CellStrainStress(d);
    EXPECT_EQ(cell.exx, 0.2);
    EXPECT_EQ(cell.eyy, 0.0);
    EXPECT_EQ(cell.gxy, 0.0);
    EXPECT_EQ(cell.sxx, 0.2);
    EXPECT_NEAR(cell.CellEnergy(), 0.02, 1e-17);
}

TEST(BlockAnalysis, ProfileEliminationAndNodalAverages) {
    ScopedTempDir dir;
    PreparedBlock p;
    // Node 5 (the centre) prescribed in x with 0.5; the corners fixed so the system solves.
    const std::string conditions =
        "0\n0\n4\n5 0.0 0.0 1 0.5\n1 0.0 0.0 3 0.0 0.0\n3 0.0 0.0 3 0.0 0.0\n7 0.0 0.0 3 0.0 0.0\n0\n";
    ASSERT_TRUE(p.Load(GridMesh(2, 2), ElasticAnalysis(conditions)));
    BlockAnalysis& b = p.block;
    b.ExtractBlock();
    b.NodeBoundingBox();
    b.RenumberNodes();
    b.BuildGlobalToLocal();
    b.ComputeProfile();
    // The first node in the numbering shares cells only with later nodes.
    EXPECT_EQ(b.ProfileMinNode[0], 0);
    for (int k = 0; k < b.NodeCount; ++k) EXPECT_LE(b.ProfileMinNode[static_cast<std::size_t>(k)], k);
    b.AllocateSkyline();
    b.AssembleLoads();
    b.AssembleStiffness();
    const Node* centre = &p.model.Nodes[4];
    const int f = b.EquationOf(centre);
    const double kxy = b.ProfileEntry(f, f + 1);
    ASSERT_NE(kxy, 0.0);  // the centre couples its own x and y
    b.ApplyDisplacementConditions();
    EXPECT_DOUBLE_EQ(b.Force[static_cast<std::size_t>(f + 1)], -0.5 * kxy);
    EXPECT_EQ(b.ProfileEntry(f, f), 1.0);
    EXPECT_EQ(b.ProfileEntry(f, f + 1), 0.0);
    EXPECT_EQ(b.Force[static_cast<std::size_t>(f)], 0.5);
    // A corner prescribed in both directions has both rows and columns cleared.
    const int g = b.EquationOf(&p.model.Nodes[0]);
    for (int e = 0; e < b.Skyline.EquationCount(); ++e)
        if (e != g && e != g + 1 && std::abs(e / 2 - g / 2) <= b.NodeCount) {
            const int lo = std::min(e, g) / 2, hi = std::max(e, g) / 2;
            if (b.ProfileMinNode[static_cast<std::size_t>(hi)] <= lo) {
                EXPECT_EQ(b.ProfileEntry(e, g), 0.0);
                EXPECT_EQ(b.ProfileEntry(e, g + 1), 0.0);
            }
        }
    ASSERT_TRUE(b.Solve());
    EXPECT_EQ(centre->ux, 0.5);
    // The residual is that of the system solved, measured on its entries as they were
    // before the factorisation overwrote them.
    const SolveReport& report = b.LastSolve();
    EXPECT_EQ(report.failedEquation, -1);
    EXPECT_TRUE(report.smallPivots.empty());
    EXPECT_LT(report.relativeResidual, 1e-14);
    EXPECT_FALSE(b.Skyline.HasValues());

    // Area-weighted averaging: give the centre's six cells stresses by their area.
    for (Cell& c : p.model.Cells) c.sxx = 0.0;
    const Cell& first = p.model.Cells[0];
    ASSERT_NEAR(first.area, 0.5, 1e-15);
    p.model.Cells[0].sxx = 10.0;  // the other five cells of the centre stay at 0
    b.AverageNodalStresses();
    EXPECT_NEAR(centre->sxx, 10.0 / 6.0, 1e-14);
    b.AverageNodalStresses();
    EXPECT_NEAR(centre->sxx, 10.0 / 6.0, 1e-14);
}
