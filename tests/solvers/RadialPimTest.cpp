// The radial point interpolation values of the radial edge-smoothed block: the shape
// parameter from the mean cell area, interpolation at the nodes, reproduction of linear
// fields, and the singular moment matrix that ends the run.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/Reporter.h"
#include "solvers/smoothed/RadialSmoothedBlock.h"
#include "tests/generators/MeshGenerator.h"

using namespace quarn;

namespace {

// One block over the mesh (node i is model and, before any renumbering, block node i) with
// the radial program's settings.
struct RadialMesh {
    AnalysisModel model;
    RadialSmoothedBlock block;

    explicit RadialMesh(const quarn_gen::PlaneMesh& mesh) {
        model.Nodes.assign(mesh.nodes.size(), Node());
        for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
            model.Nodes[i].number = static_cast<int>(i);
            model.Nodes[i].x = mesh.nodes[i][0];
            model.Nodes[i].y = mesh.nodes[i][1];
        }
        model.Cells.assign(mesh.cells.size(), Cell());
        for (std::size_t c = 0; c < mesh.cells.size(); ++c) {
            model.Cells[c].number = static_cast<int>(c);
            for (int v = 0; v < 3; ++v)
                model.Cells[c].vertices[v] = &model.Nodes[static_cast<std::size_t>(mesh.cells[c][static_cast<std::size_t>(v)])];
        }
        model.NodeCount = static_cast<int>(model.Nodes.size());
        model.CellCount = static_cast<int>(model.Cells.size());
        model.BlockTable.assign(1, BlockTableRow());
        model.BlockTable[0].name = "Block1";
        model.RbfShapeParameter = 4.0;
        model.RbfExponent = 1.03;
        block.SetModel(&model);
        block.ExtractBlock();
    }

    const Node& At(int k) const { return *block.GetNode(k); }
};

// Support lists around the mesh's middle: a cell's three vertices, and the six nearest
// nodes to its centroid (its vertices and the nodes across its edges on this mesh).
std::vector<std::vector<int>> Supports(const RadialMesh& m, int cell) {
    const Cell& c = m.model.Cells[static_cast<std::size_t>(cell)];
    std::vector<int> three = {c.vertices[0]->number, c.vertices[1]->number, c.vertices[2]->number};
    const double cx = (c.vertices[0]->x + c.vertices[1]->x + c.vertices[2]->x) / 3.0;
    const double cy = (c.vertices[0]->y + c.vertices[1]->y + c.vertices[2]->y) / 3.0;
    std::vector<int> six = three;
    while (six.size() < 6) {
        int best = -1;
        double bestDistance = 0.0;
        for (int k = 0; k < m.block.GetNodeCount(); ++k) {
            bool taken = false;
            for (int s : six) taken = taken || s == k;
            const double d = std::hypot(m.At(k).x - cx, m.At(k).y - cy);
            if (!taken && (best < 0 || d < bestDistance)) {
                best = k;
                bestDistance = d;
            }
        }
        six.push_back(best);
    }
    return {three, six};
}

}  // namespace

TEST(RadialPimValues, ShapeParameterFromTheMeanCellArea) {
    // 3 x 2 unit squares: twelve right triangles with legs 1, so A = N / 2 and the side of
    // the equilateral triangle of area 1/2 is sqrt(2 / sqrt(3)).
    RadialMesh m(quarn_gen::RectangleMesh(3.0, 2.0, 3, 2));
    EXPECT_EQ(m.block.BlockArea, 6.0);
    const double dc = std::sqrt(2.0 / std::sqrt(3.0));
    EXPECT_NEAR(m.block.CharacteristicLength(), dc, 1e-15);
    EXPECT_NEAR(m.block.CharacteristicLength() * m.block.RbfShapeParameter, 4.298, 1e-3);
    EXPECT_EQ(m.block.RbfExponent, 1.03);
    // Another extraction counts the area afresh.
    m.block.ExtractBlock();
    EXPECT_EQ(m.block.BlockArea, 6.0);
}

TEST(RadialPimValues, InterpolateAndReproduceLinearFields) {
    RadialMesh m(quarn_gen::RectangleMesh(4.0, 3.0, 4, 3, 0.3, 5));
    const double a = 0.7, b = -1.3, c = 2.1;  // u = a + b x + c y
    auto field = [&](const Node& n) { return a + b * n.x + c * n.y; };
    for (int cell : {7, 12}) {
        const Cell& t = m.model.Cells[static_cast<std::size_t>(cell)];
        for (const std::vector<int>& support : Supports(m, cell)) {
            SCOPED_TRACE("cell " + std::to_string(cell) + ", " + std::to_string(support.size()) + " nodes");
            const int n = static_cast<int>(support.size());
            std::vector<double> phi(support.size()), phix(phi), phiy(phi);
            // With alpha_c 4 the multiquadric is nearly flat over a support and the moment
            // matrix ill-conditioned: six nodes keep about eleven digits (measured errors up
            // to 2e-11), three nodes, whose values the linear terms alone fix, all of them.
            const double tolerance = n == 3 ? 1e-12 : 1e-10;
            // At its own nodes the support interpolates.
            for (int i = 0; i < n; ++i) {
                const Node& at = m.At(support[static_cast<std::size_t>(i)]);
                ASSERT_EQ(m.block.RpimValues(at.x, at.y, support.data(), n, phi.data()), 1);
                for (int k = 0; k < n; ++k) EXPECT_NEAR(phi[static_cast<std::size_t>(k)], k == i ? 1.0 : 0.0, tolerance);
            }
            // Inside the cell and along its edges (where the boundary points lie).
            const double points[][3] = {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.2113, 0.7887, 0.0}, {0.6, 0.1, 0.3}, {0.0, 0.9, 0.1}};
            for (const auto& w : points) {
                double x = 0.0, y = 0.0;
                for (int v = 0; v < 3; ++v) {
                    x += w[v] * t.vertices[v]->x;
                    y += w[v] * t.vertices[v]->y;
                }
                ASSERT_EQ(m.block.RpimValues(x, y, support.data(), n, phi.data(), phix.data(), phiy.data()), 1);
                double sum = 0.0, u = 0.0, ux = 0.0, uy = 0.0, sumx = 0.0, sumy = 0.0;
                for (int k = 0; k < n; ++k) {
                    const std::size_t s = static_cast<std::size_t>(k);
                    const double uk = field(m.At(support[s]));
                    sum += phi[s];
                    sumx += phix[s];
                    sumy += phiy[s];
                    u += phi[s] * uk;
                    ux += phix[s] * uk;
                    uy += phiy[s] * uk;
                }
                EXPECT_NEAR(sum, 1.0, tolerance);
                EXPECT_NEAR(sumx, 0.0, tolerance);
                EXPECT_NEAR(sumy, 0.0, tolerance);
                EXPECT_NEAR(u, a + b * x + c * y, tolerance);
                EXPECT_NEAR(ux, b, tolerance);
                EXPECT_NEAR(uy, c, tolerance);
                // Three vertices with the linear terms leave nothing to the basis: the
                // triangle's own linear functions, its area coordinates.
                if (n == 3) {
                    for (int v = 0; v < 3; ++v) EXPECT_NEAR(phi[static_cast<std::size_t>(v)], w[v], 1e-12);
                }
                // The values alone are the same numbers.
                std::vector<double> alone(support.size());
                ASSERT_EQ(m.block.RpimValues(x, y, support.data(), n, alone.data()), 1);
                EXPECT_EQ(alone, phi);
            }
        }
    }
}

TEST(RadialPimValues, SingularMomentMatrixFails) {
    // Node 4 lies on node 1.
    quarn_gen::PlaneMesh mesh;
    mesh.nodes = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {1.0, 0.0}};
    mesh.cells = {{0, 1, 2}, {0, 2, 3}};
    RadialMesh m(mesh);
    struct Case {
        const char* name;
        std::vector<int> nodes;
    };
    const Case cases[] = {
        {"two nodes on one place", {0, 1, 2, 3, 4}},
        {"two nodes on one place among three", {0, 1, 4}},
        {"fewer nodes than linear terms", {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.nodes.size());
        std::vector<double> phi(c.nodes.size(), 9.0), phix(phi), phiy(phi);
        ReportCapture report;
        EXPECT_EQ(m.block.RpimValues(0.5, 0.25, c.nodes.data(), n, phi.data(), phix.data(), phiy.data()), 0);
        EXPECT_EQ(report.Take(), "Error: not invertible\n");
        for (std::size_t k = 0; k < phi.size(); ++k) EXPECT_TRUE(phi[k] == 0.0 && phix[k] == 0.0 && phiy[k] == 0.0);
        EXPECT_EQ(m.block.PointRpimValues(0.5, 0.25, 1, c.nodes.data(), n, phi.data()), 0);
        EXPECT_EQ(report.Take(), "Error: not invertible\n"
                                 "Err: Radial interpolation at Gausspoint (0.5,0.25) in cell 2 failed.\n");
    }
    // The same block goes on to good supports afterwards.
    const std::vector<int> good = {0, 1, 2, 3};
    std::vector<double> phi(4);
    EXPECT_EQ(m.block.PointRpimValues(0.5, 0.25, 0, good.data(), 4, phi.data()), 1);
    EXPECT_NEAR(phi[0] + phi[1] + phi[2] + phi[3], 1.0, 1e-12);
}
