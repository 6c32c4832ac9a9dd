// Node smoothing domains built over small hand-made meshes: membership and order, the
// smoothed strain of a linear field, the stiffness of a domain against the triangle's own.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/Matrix.h"
#include "solvers/smoothed/NodeSmoothedModel.h"
#include "tests/solvers/HandMesh.h"

using quarn::Cell;
using quarn::Matrix;
using quarn::Node;
using quarn::NodeDomain;
using quarn::NodeDomainSums;
using quarn::NodeSmoothedModel;

namespace {

// A model of the given nodes and counter-clockwise cells with per-node cell lists in cell
// order, areas and nodal areas, and its node domains.
void BuildModel(NodeSmoothedModel& m, const std::vector<std::array<double, 2>>& xy,
                const std::vector<std::array<int, 3>>& cells) {
    quarn_test::FillHandMesh(m, xy, cells);
    for (const Cell& c : m.Cells) ASSERT_GT(c.area, 0.0);
    m.Materials.resize(1);
    m.ComputeNodalRadii();
    m.BuildNodeCellLists();
}

Matrix PlaneStressD(double e, double nu) {
    Matrix d(3, 3);
    const double k = e / (1.0 - nu * nu);
    d[0][0] = d[1][1] = k;
    d[0][1] = d[1][0] = k * nu;
    d[2][2] = k * (1.0 - nu) / 2.0;
    return d;
}

// An irregular hexagon around node 0; the cells list their vertices from different starts
// and not in angular order, so that first appearance differs from numbering.
const std::vector<std::array<double, 2>> kHexagon = {{0.1, -0.05}, {1.0, 0.1},  {0.45, 0.9}, {-0.55, 0.8},
                                                     {-1.1, 0.0},  {-0.4, -0.85}, {0.6, -0.95}};
const std::vector<std::array<int, 3>> kHexagonCells = {{3, 4, 0}, {0, 1, 2}, {5, 6, 0}, {2, 3, 0}, {0, 6, 1}, {4, 5, 0}};

}  // namespace

TEST(NodeDomain, ListsAndPositions) {
    NodeDomain d;
    Node a, b, c;
    Cell cell;
    d.SetCentreNode(&a);
    EXPECT_EQ(d.FindNode(&a), 0);
    EXPECT_EQ(d.FindNode(&b), -1);
    EXPECT_EQ(d.AddSupportNode(&b), 0);
    EXPECT_EQ(d.AddSupportNode(&c), 1);
    EXPECT_EQ(d.AddSupportNode(nullptr), -1);
    EXPECT_EQ(d.FindNode(&c), 2);
    EXPECT_EQ(d.GetNodeCount(), 3);
    EXPECT_EQ(d.AddCell(&cell), 0);
    EXPECT_EQ(d.AddCell(nullptr), -1);
    EXPECT_EQ(d.Cells().size(), 1u);
    EXPECT_EQ(d.material, 0);
}

TEST(NodeDomain, InteriorNodeOfSixTrianglesReproducesALinearField) {
    NodeSmoothedModel m;
    BuildModel(m, kHexagon, kHexagonCells);
    ASSERT_EQ(m.NodeDomainList.size(), kHexagon.size());
    const NodeDomain& centre = m.NodeDomainList[0];
    ASSERT_EQ(centre.GetNodeCount(), 7);
    // First appearance over the cells in file order, vertices 0, 1, 2 within a cell.
    std::vector<int> numbers(7);
    EXPECT_EQ(centre.GetNodeNumbers(numbers.data()), 7);
    EXPECT_EQ(numbers, (std::vector<int>{0, 3, 4, 1, 2, 5, 6}));
    EXPECT_EQ(centre.Cells().size(), 6u);
    // Node 1 lies in cells 1 and 4 (in that order): 0, 2, then 6.
    std::vector<int> rim(4);
    EXPECT_EQ(m.NodeDomainList[1].GetNodeNumbers(rim.data()), 4);
    EXPECT_EQ(rim, (std::vector<int>{1, 0, 2, 6}));

    const Matrix d = PlaneStressD(2.0e5, 0.3);
    Matrix k(14, 14);
    NodeDomainSums sums;
    centre.NodeDomainStiffness(d, numbers.data(), k, sums);
    double largest = 0.0;
    for (int r = 0; r < 14; ++r)
        for (int s = 0; s < 14; ++s) largest = std::max(largest, std::fabs(k[r][s]));
    for (int r = 0; r < 14; ++r)
        for (int s = 0; s < r; ++s) EXPECT_NEAR(k[r][s], k[s][r], 1e-13 * largest) << r << " " << s;
    // Rigid motions store no energy: K u = 0 for both translations and the rotation.
    for (int mode = 0; mode < 3; ++mode)
        for (int r = 0; r < 14; ++r) {
            double f = 0.0;
            for (int i = 0; i < 7; ++i) {
                const Node& n = m.Nodes[static_cast<std::size_t>(numbers[static_cast<std::size_t>(i)])];
                const double u = mode == 0 ? 1.0 : mode == 1 ? 0.0 : -n.y;
                const double v = mode == 0 ? 0.0 : mode == 1 ? 1.0 : n.x;
                f += k[r][2 * i] * u + k[r][2 * i + 1] * v;
            }
            EXPECT_NEAR(f, 0.0, 1e-12 * largest) << mode << " " << r;
        }

    const double a = 2e-3, b = -7e-4, e = 1.3e-3, f = -2.5e-3;
    for (Node& n : m.Nodes) {
        n.ux = 0.4 + a * n.x + b * n.y;
        n.uy = -0.2 + e * n.x + f * n.y;
        // What a recovery must overwrite, not add to.
        n.exx = n.eyy = n.gxy = 1.0;
    }
    for (int pass = 0; pass < 2; ++pass) centre.NodeDomainStrainStress(d, sums);
    const Node& c = m.Nodes[0];
    EXPECT_NEAR(c.exx, a, 1e-15);
    EXPECT_NEAR(c.eyy, f, 1e-15);
    EXPECT_NEAR(c.gxy, b + e, 1e-15);
    EXPECT_NEAR(c.sxx, d[0][0] * a + d[0][1] * f, 1e-10);
    EXPECT_NEAR(c.syy, d[1][0] * a + d[1][1] * f, 1e-10);
    EXPECT_NEAR(c.sxy, d[2][2] * (b + e), 1e-10);
    // The domain's area is a third of the six cells'.
    double third = 0.0;
    for (const Cell& cell : m.Cells) third += cell.area / 3.0;
    EXPECT_NEAR(c.area, third, 1e-15);
    const double energy = 0.5 * (c.sxx * a + c.syy * f + c.sxy * (b + e)) * third;
    EXPECT_NEAR(centre.Energy(), energy, 1e-13 * energy);
}

TEST(NodeDomain, DomainsOfOneTriangleShareItsStrainAndSumToItsStiffness) {
    NodeSmoothedModel m;
    BuildModel(m, {{0.2, 0.1}, {2.1, 0.4}, {0.7, 1.6}}, {{0, 1, 2}});
    const Matrix d = PlaneStressD(3.0e7, 0.25);
    Cell& cell = m.Cells[0];
    // Any displacements: every corner's domain is a third of the triangle.
    const double u[3][2] = {{1e-3, -2e-3}, {4e-3, 5e-4}, {-3e-3, 2.5e-3}};
    for (int i = 0; i < 3; ++i) {
        m.Nodes[static_cast<std::size_t>(i)].ux = u[i][0];
        m.Nodes[static_cast<std::size_t>(i)].uy = u[i][1];
    }
    cell.CellStrainStress(d);
    int fe[3];
    Matrix ke;
    cell.ElementStiffness(d, fe, ke);

    Matrix sum(6, 6);
    // A scratch larger than the domain, as the block's is.
    Matrix k(10, 10);
    NodeDomainSums sums;
    for (const NodeDomain& domain : m.NodeDomainList) {
        ASSERT_EQ(domain.GetNodeCount(), 3);
        int nodes[3];
        domain.NodeDomainStiffness(d, nodes, k, sums);
        for (int r = 0; r < 6; ++r)
            for (int s = 0; s < 6; ++s) sum[2 * nodes[r / 2] + r % 2][2 * nodes[s / 2] + s % 2] += k[r][s];
        domain.NodeDomainStrainStress(d, sums);
        const Node& c = *domain.GetCentreNode();
        EXPECT_NEAR(c.area, cell.area / 3.0, 1e-15);
        const double ref[6] = {cell.exx, cell.eyy, cell.gxy, cell.sxx, cell.syy, cell.sxy};
        const double got[6] = {c.exx, c.eyy, c.gxy, c.sxx, c.syy, c.sxy};
        for (int q = 0; q < 6; ++q) EXPECT_NEAR(got[q], ref[q], 1e-12 * std::fabs(ref[q]) + 1e-18) << q;
    }
    for (int r = 0; r < 6; ++r)
        for (int s = 0; s < 6; ++s) EXPECT_NEAR(sum[r][s], ke[r][s], 1e-12 * std::fabs(ke[0][0])) << r << " " << s;
}
