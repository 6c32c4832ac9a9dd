// The model of the point-interpolation edge-smoothed programs: opposite nodes across the
// cell edges, the cells' interpolation nodes by both rules, and the Gauss points of the edge
// domains' boundaries with their smoothing weights.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/EdgeDomain.h"
#include "solvers/smoothed/QuadraticSmoothedModel.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/HandMesh.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;
using Rule = quarn::AnalysisModel::CellSupportRule;

namespace {

// Writes base.tem and base.in, reads them and sets the model up.
void ReadAndSetUp(quarn::QuadraticSmoothedModel& m, const Problem& p, const std::string& base) {
    ASSERT_TRUE(WriteProblem(p, base));
    m.SetBaseName(base + ".in");
    m.MakeStepFileNames();
    ASSERT_EQ(m.ReadInput(), 1);
    ASSERT_TRUE(m.SetUp());
}

Problem TwoTriangles() {
    Problem p;
    // The shared edge runs from node 2 to node 0 in the first cell (its edge 2), from 0 to 2
    // in the second (its edge 0).
    p.mesh.nodes = {{0.0, 0.0}, {2.0, 0.0}, {2.2, 1.7}, {0.1, 1.5}};
    p.mesh.loops = {{0, 1, 2, 3}};
    p.mesh.cells = {{0, 1, 2}, {0, 2, 3}};
    return p;
}

std::vector<int> Entries(const quarn::IndexList& list) { return std::vector<int>(list.begin(), list.end()); }

// The other cell holding both ends of edge j of cell c, found by a plain search; -1 if none.
int CellAcross(const quarn::AnalysisModel& m, std::size_t c, int j) {
    const quarn::Node* a = m.Cells[c].vertices[j];
    const quarn::Node* b = m.Cells[c].vertices[(j + 1) % 3];
    for (std::size_t e = 0; e < m.Cells.size(); ++e) {
        if (e == c) continue;
        const auto& v = m.Cells[e].vertices;
        if (std::count(std::begin(v), std::end(v), a) && std::count(std::begin(v), std::end(v), b))
            return static_cast<int>(e);
    }
    return -1;
}

int VertexOff(const quarn::Cell& c, const quarn::Node* a, const quarn::Node* b) {
    for (const quarn::Node* v : c.vertices)
        if (v != a && v != b) return v->number;
    return -1;
}

struct Plane {
    double x, y;
};

// Area and centroid of a simple polygon.
void PolygonMoments(const std::vector<Plane>& poly, double& area, double& cx, double& cy) {
    double a = 0.0, sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Plane& p = poly[i];
        const Plane& q = poly[(i + 1) % poly.size()];
        const double cross = p.x * q.y - q.x * p.y;
        a += cross;
        sx += (p.x + q.x) * cross;
        sy += (p.y + q.y) * cross;
    }
    area = 0.5 * a;
    cx = sx / (3.0 * a);
    cy = sy / (3.0 * a);
}

Plane Centroid(const quarn::Cell& c) {
    return {(c.vertices[0]->x + c.vertices[1]->x + c.vertices[2]->x) / 3.0,
            (c.vertices[0]->y + c.vertices[1]->y + c.vertices[2]->y) / 3.0};
}

bool InTriangle(const quarn::Cell& c, double x, double y) {
    for (int j = 0; j < 3; ++j) {
        const quarn::Node* a = c.vertices[j];
        const quarn::Node* b = c.vertices[(j + 1) % 3];
        if ((b->x - a->x) * (y - a->y) - (b->y - a->y) * (x - a->x) < 0.0) return false;
    }
    return true;
}

}  // namespace

TEST(QuadraticSetUp, TwoTrianglesKnowTheirNeighboursAndOppositeNodes) {
    ScopedTempDir dir;
    for (Rule rule : {Rule::kQuadratic, Rule::kGrownToSix}) {
        quarn::QuadraticSmoothedModel m(rule);
        ReadAndSetUp(m, TwoTriangles(), "two");
        const quarn::Cell& p = m.Cells[0];
        const quarn::Cell& q = m.Cells[1];
        EXPECT_EQ(p.GetNeighbour(2), &q);
        EXPECT_EQ(q.GetNeighbour(0), &p);
        EXPECT_EQ(p.GetOppositeNode(2), &m.Nodes[3]);
        EXPECT_EQ(q.GetOppositeNode(0), &m.Nodes[1]);
        for (int j : {0, 1}) EXPECT_EQ(p.GetOppositeNode(j), nullptr) << j;
        for (int j : {1, 2}) EXPECT_EQ(q.GetOppositeNode(j), nullptr) << j;
        EXPECT_EQ(m.EdgeDomainList.size(), 5u);
        ASSERT_EQ(m.CellCandidates.size(), 2u);
        if (rule == Rule::kQuadratic) {
            // Both cells lie along the boundary: linear on their vertices.
            EXPECT_EQ(Entries(m.CellCandidates[0]), (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(Entries(m.CellCandidates[1]), (std::vector<int>{0, 2, 3}));
        } else {
            // The growth reaches the four nodes there are: the opposite node first.
            EXPECT_EQ(Entries(m.CellCandidates[0]), (std::vector<int>{0, 1, 2, 3}));
            EXPECT_EQ(Entries(m.CellCandidates[1]), (std::vector<int>{0, 2, 3, 1}));
        }
    }
}

TEST(QuadraticSetUp, SupportListsOfAJitteredMeshFollowEachRule) {
    ScopedTempDir dir;
    const Problem problem = PulledRectangle(2.0, 1.5, 5, 4, 1.0, 0.3);
    quarn::QuadraticSmoothedModel pim(Rule::kQuadratic);
    quarn::QuadraticSmoothedModel rpim(Rule::kGrownToSix);
    ReadAndSetUp(pim, problem, "pim");
    ReadAndSetUp(rpim, problem, "rpim");
    ASSERT_EQ(pim.CellCandidates.size(), pim.Cells.size());
    ASSERT_EQ(rpim.CellCandidates.size(), rpim.Cells.size());

    int six = 0, three = 0, cornerOnly = 0;
    for (std::size_t c = 0; c < pim.Cells.size(); ++c) {
        const quarn::Cell& cell = pim.Cells[c];
        std::vector<int> vertices, opposites;
        bool alongBoundary = false, allNeighbours = true;
        int onBoundary = 0;
        for (int j = 0; j < 3; ++j) {
            const quarn::Node* a = cell.vertices[j];
            const quarn::Node* b = cell.vertices[(j + 1) % 3];
            vertices.push_back(a->number);
            onBoundary += a->IsOnBoundary();
            alongBoundary = alongBoundary || (a->IsOnBoundary() && b->IsOnBoundary());
            const int across = CellAcross(pim, c, j);
            if (across < 0) {
                allNeighbours = false;
                EXPECT_EQ(cell.GetOppositeNode(j), nullptr);
                continue;
            }
            const int opposite = VertexOff(pim.Cells[static_cast<std::size_t>(across)], a, b);
            opposites.push_back(opposite);
            ASSERT_NE(cell.GetOppositeNode(j), nullptr);
            EXPECT_EQ(cell.GetOppositeNode(j)->number, opposite) << "cell " << c << " edge " << j;
        }
        const std::vector<int> list = Entries(pim.CellCandidates[c]);
        if (allNeighbours && !alongBoundary) {
            ++six;
            cornerOnly += onBoundary > 0;
            std::vector<int> expected = vertices;
            expected.insert(expected.end(), opposites.begin(), opposites.end());
            EXPECT_EQ(list, expected) << "cell " << c;
        } else {
            ++three;
            EXPECT_EQ(list, vertices) << "cell " << c;
        }

        // The radial rule: six distinct nodes on every cell, the vertices and opposite nodes
        // first, the rest vertices of cells around the cell's vertices.
        const std::vector<int> grown = Entries(rpim.CellCandidates[c]);
        ASSERT_EQ(grown.size(), 6u) << "cell " << c;
        std::vector<int> sorted = grown;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "cell " << c;
        EXPECT_TRUE(std::equal(vertices.begin(), vertices.end(), grown.begin())) << "cell " << c;
        for (int o : opposites) EXPECT_EQ(std::count(grown.begin(), grown.end(), o), 1) << "cell " << c;
        for (std::size_t i = 3; i < grown.size(); ++i) {
            bool near = false;
            for (int v : vertices)
                for (int e : rpim.NodeCells[static_cast<std::size_t>(v)]) {
                    const auto& w = rpim.Cells[static_cast<std::size_t>(e)].vertices;
                    near = near || std::any_of(std::begin(w), std::end(w),
                                               [&](const quarn::Node* n) { return n->number == grown[i]; });
                }
            EXPECT_TRUE(near) << "cell " << c << " entry " << i;
        }
    }
    EXPECT_GT(six, 0);
    EXPECT_GT(three, 0);
    // A cell with only a corner on the boundary is interpolated quadratically.
    EXPECT_GT(cornerOnly, 0);
}

TEST(QuadraticSetUp, BoundaryGaussPointsLieOnTheDomainSidesInTheirCells) {
    ScopedTempDir dir;
    quarn::QuadraticSmoothedModel m;
    ReadAndSetUp(m, PulledRectangle(2.0, 1.5, 4, 3, 1.0, 0.3), "points");
    std::vector<quarn::BoundaryPoint> points, again;
    int interior = 0, boundary = 0;
    for (const std::shared_ptr<quarn::EdgeDomain>& d : m.EdgeDomainList) {
        const quarn::Cell& first = *d->GetFirstCell();
        const quarn::Cell* second = d->GetSecondCell();
        const int n = d->BoundaryGaussPoints(2, points);
        ASSERT_EQ(n, second ? 8 : 6);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const quarn::BoundaryPoint& pt = points[static_cast<std::size_t>(i)];
            const quarn::Cell& in = second && i >= 4 ? *second : first;
            EXPECT_EQ(pt.cell, in.number) << i;
            EXPECT_TRUE(InTriangle(in, pt.x, pt.y)) << i;
            EXPECT_EQ(pt.flag, !second && i < 2 ? 1 : 0) << i;
        }
        if (!second) {
            // The flagged points lie on the edge at the Gauss abscissae, measured from its
            // midpoint towards E: the first nearer S.
            const quarn::Node* s = d->GetStartNode();
            const quarn::Node* e = d->GetEndNode();
            for (int i = 0; i < 2; ++i) {
                const double t = 0.5 + (i == 0 ? -0.5 : 0.5) * 0.577350269189626;
                EXPECT_NEAR(points[static_cast<std::size_t>(i)].x, s->x + t * (e->x - s->x), 1e-15);
                EXPECT_NEAR(points[static_cast<std::size_t>(i)].y, s->y + t * (e->y - s->y), 1e-15);
            }
        }
        (second ? interior : boundary)++;
        // A k of 0 or 3 gives the two-point rule, exactly.
        for (int k : {0, 3, -1}) {
            ASSERT_EQ(d->BoundaryGaussPoints(k, again), n) << k;
            for (int i = 0; i < n; ++i) {
                const quarn::BoundaryPoint& a = points[static_cast<std::size_t>(i)];
                const quarn::BoundaryPoint& b = again[static_cast<std::size_t>(i)];
                EXPECT_TRUE(a.x == b.x && a.y == b.y && a.wx == b.wx && a.wy == b.wy && a.cell == b.cell &&
                            a.flag == b.flag)
                    << "k " << k << " point " << i;
            }
        }
        // One point a side, at the side's midpoint with the whole side's weight.
        ASSERT_EQ(d->BoundaryGaussPoints(1, again), second ? 4 : 3);
        for (std::size_t i = 0; i < again.size(); ++i) {
            EXPECT_NEAR(again[i].x, 0.5 * (points[2 * i].x + points[2 * i + 1].x), 1e-15);
            EXPECT_NEAR(again[i].wx, points[2 * i].wx + points[2 * i + 1].wx, 1e-12);
            EXPECT_EQ(again[i].cell, points[2 * i].cell);
            EXPECT_EQ(again[i].flag, points[2 * i].flag);
        }
    }
    EXPECT_GT(interior, 0);
    EXPECT_GT(boundary, 0);
}

// The divergence theorem over each domain: the weighted sums of a field's point values are
// the domain means of its derivatives. Exact for a linear field with either rule and for a
// quadratic one with two points a side.
TEST(QuadraticSetUp, SmoothingWeightsGiveTheDomainMeanDerivatives) {
    ScopedTempDir dir;
    quarn::QuadraticSmoothedModel m;
    ReadAndSetUp(m, PulledRectangle(2.0, 1.5, 4, 3, 1.0, 0.3), "weights");
    struct Field {
        int k;
        double c, cx, cy, cxx, cxy, cyy;
    };
    const std::vector<Field> fields = {
        {2, 0.7, 1.3, -2.1, 0.0, 0.0, 0.0},
        {1, 0.7, 1.3, -2.1, 0.0, 0.0, 0.0},
        {2, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0},
        {2, -0.4, 0.5, 0.25, 0.8, -1.7, 2.3},
    };
    std::vector<quarn::BoundaryPoint> points;
    for (const Field& f : fields) {
        for (const std::shared_ptr<quarn::EdgeDomain>& d : m.EdgeDomainList) {
            const quarn::Cell& first = *d->GetFirstCell();
            const quarn::Cell* second = d->GetSecondCell();
            const quarn::Node* s = d->GetStartNode();
            const quarn::Node* e = d->GetEndNode();
            std::vector<Plane> poly = {{s->x, s->y}, {e->x, e->y}, Centroid(first)};
            if (second) poly = {{s->x, s->y}, Centroid(*second), {e->x, e->y}, Centroid(first)};
            double area, cx, cy;
            PolygonMoments(poly, area, cx, cy);
            ASSERT_GT(area, 0.0);
            // Means of du/dx and du/dy over the domain: linear in x and y, so their values at
            // the centroid.
            const double dudx = f.cx + 2.0 * f.cxx * cx + f.cxy * cy;
            const double dudy = f.cy + f.cxy * cx + 2.0 * f.cyy * cy;
            d->BoundaryGaussPoints(f.k, points);
            double sx = 0.0, sy = 0.0, wx = 0.0, wy = 0.0;
            for (const quarn::BoundaryPoint& p : points) {
                const double u = f.c + f.cx * p.x + f.cy * p.y + f.cxx * p.x * p.x + f.cxy * p.x * p.y +
                                 f.cyy * p.y * p.y;
                sx += p.wx * u;
                sy += p.wy * u;
                wx += p.wx;
                wy += p.wy;
            }
            const double scale = 1.0 + std::abs(f.cx) + std::abs(f.cy) + 4.0 * (std::abs(f.cxx) + std::abs(f.cxy) + std::abs(f.cyy));
            EXPECT_NEAR(sx, dudx, 1e-14 * scale);
            EXPECT_NEAR(sy, dudy, 1e-14 * scale);
            // A closed boundary: the weights of a constant sum to nothing.
            EXPECT_NEAR(wx, 0.0, 1e-14);
            EXPECT_NEAR(wy, 0.0, 1e-14);
        }
    }
}

// A mesh read without loops: the outer cells have edges without a neighbour whose nodes are
// on no loop. They keep their three vertices rather than take a missing opposite node.
TEST(QuadraticSetUp, ACellWithoutAllThreeOppositeNodesStaysLinear) {
    quarn::AnalysisModel m;
    const std::vector<std::array<double, 2>> xy = {{0.0, 0.0}, {2.0, 0.0}, {1.0, 1.8},
                                                   {1.0, -1.2}, {2.5, 1.4}, {-0.5, 1.4}};
    const std::vector<std::array<int, 3>> cells = {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}, {0, 2, 5}};
    quarn_test::FillHandMesh(m, xy, cells);
    m.LinkCellNeighbours();
    std::vector<quarn::IndexList> lists;
    m.BuildCellSupportLists(lists, Rule::kQuadratic);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(Entries(lists[0]), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Entries(lists[1]), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(Entries(lists[2]), (std::vector<int>{2, 1, 4}));
    EXPECT_EQ(Entries(lists[3]), (std::vector<int>{0, 2, 5}));
    // Grown, the outer cells take the centre's far vertex and then the other outer cells',
    // nearest their centroid first: nodes 4 and 5 lie equally far from (1, -0.4), and the one
    // of smaller x comes first.
    m.BuildCellSupportLists(lists, Rule::kGrownToSix);
    EXPECT_EQ(Entries(lists[0]), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Entries(lists[1]), (std::vector<int>{1, 0, 3, 2, 5, 4}));
}

// An edge crack doubles the nodes along it, one copy for the cells on each face. A grown
// support keeps to the cell's side: no two nodes on one place, which would make its moment
// matrix singular, and no node that the crack hides from the cell's centroid.
TEST(QuadraticSetUp, GrownSupportsKeepToTheirSideOfACrack) {
    ScopedTempDir dir;
    constexpr int kN = 4;  // the crack runs along y = 1 from x = 0 to the tip at x = 1
    quarn::QuadraticSmoothedModel m(Rule::kGrownToSix);
    ReadAndSetUp(m, EdgeCrackedSquare(kN), "crack");
    // The side of the crack line that each node's cells lie on: +1 above, -1 below, 0 both.
    std::vector<int> side(m.Nodes.size(), 0);
    std::vector<bool> seen(m.Nodes.size(), false);
    for (const quarn::Cell& c : m.Cells) {
        const double cy = (c.vertices[0]->y + c.vertices[1]->y + c.vertices[2]->y) / 3.0;
        for (const quarn::Node* v : c.vertices) {
            const int s = cy > 1.0 ? 1 : -1;
            const auto k = static_cast<std::size_t>(v->number);
            side[k] = !seen[k] || side[k] == s ? s : 0;
            seen[k] = true;
        }
    }
    int checked = 0;
    for (std::size_t ci = 0; ci < m.Cells.size(); ++ci) {
        const quarn::Cell& c = m.Cells[ci];
        const double cx = (c.vertices[0]->x + c.vertices[1]->x + c.vertices[2]->x) / 3.0;
        const double cy = (c.vertices[0]->y + c.vertices[1]->y + c.vertices[2]->y) / 3.0;
        const std::vector<int> list = Entries(m.CellCandidates[ci]);
        EXPECT_GE(list.size(), 5u) << "cell " << ci;
        for (std::size_t i = 0; i < list.size(); ++i)
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const quarn::Node& a = m.Nodes[static_cast<std::size_t>(list[i])];
                const quarn::Node& b = m.Nodes[static_cast<std::size_t>(list[j])];
                EXPECT_FALSE(a.x == b.x && a.y == b.y) << "cell " << ci << ": nodes " << a.number << ", " << b.number;
            }
        // Left of the tip, the cell's own side of the crack only.
        if (cx >= 1.0) continue;
        ++checked;
        const int own = cy > 1.0 ? 1 : -1;
        for (int n : list)
            EXPECT_NE(side[static_cast<std::size_t>(n)], -own) << "cell " << ci << " takes node " << n;
    }
    EXPECT_GT(checked, 0);
}

// Three triangular holes of a regular grid meet at (3, 2). The cell (3, 1), (4, 1), (4, 2)
// beside the lower right hole has its vertices and two opposite nodes; (4, 0) and (5, 1) lie
// as far from its centroid as each other, on either side of its axis, and both come into the
// list. Turned, mirrored or in another unit, every cell takes the same nodes: the rounding of
// the coordinates decides no tie.
TEST(QuadraticSetUp, GrownSupportsTakeEveryNodeAsNearAsTheSixth) {
    ScopedTempDir dir;
    const Problem drawn = ThreeTriangularHoles();
    auto lists = [](const Problem& p) {
        quarn::QuadraticSmoothedModel m(Rule::kGrownToSix);
        ReadAndSetUp(m, p, "holes");
        std::vector<std::vector<int>> out;
        for (const quarn::IndexList& list : m.CellCandidates) {
            out.push_back(Entries(list));
            std::sort(out.back().begin(), out.back().end());
        }
        return out;
    };
    const std::vector<std::vector<int>> given = lists(drawn);
    auto node = [](int i, int j) { return GridIndex(6, i, j); };
    const auto cell = std::find(drawn.mesh.cells.begin(), drawn.mesh.cells.end(),
                                std::array<int, 3>{node(3, 1), node(4, 1), node(4, 2)});
    ASSERT_NE(cell, drawn.mesh.cells.end());
    std::vector<int> expected = {node(3, 1), node(4, 1), node(4, 2), node(3, 0), node(5, 2), node(4, 0), node(5, 1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(given[static_cast<std::size_t>(cell - drawn.mesh.cells.begin())], expected);
    const struct {
        const char* name;
        Problem problem;
    } variants[] = {{"turned by 30 degrees", Rotated(drawn, 30.0)},
                    {"mirrored", Mirrored(drawn)},
                    {"unit 1e-6", Scaled(drawn, 1e-6)}};
    for (const auto& v : variants) EXPECT_EQ(lists(v.problem), given) << v.name;
}
