// Support domains: the bucket grid, the growing radius, the scan against each node's own
// radius, the mesh candidate lists and the walks over them.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/approx/DomainFixtures.h"

using namespace quarn;
using namespace quarn_test;

namespace {

// A block of free-standing nodes (no cells, no boundary) with one support radius.
struct FreeNodes {
    AnalysisModel model;
    BlockAnalysis block;

    FreeNodes(const std::vector<std::array<double, 2>>& points, double radius, int minNodes = 3, int maxNodes = 200) {
        model.Nodes.assign(points.size(), Node());
        for (std::size_t i = 0; i < points.size(); ++i) {
            model.Nodes[i].number = static_cast<int>(i);
            model.Nodes[i].x = points[i][0];
            model.Nodes[i].y = points[i][1];
            model.Nodes[i].radius = radius;
        }
        model.NodeCount = static_cast<int>(points.size());
        model.BlockTable.assign(1, BlockTableRow());
        model.BlockTable[0].name = "Block1";
        model.MinNodes = minNodes;
        model.MaxNodes = maxNodes;
        block.SetModel(&model);
        block.ExtractBlock();
        block.BuildGlobalToLocal();
    }
};

std::vector<std::array<double, 2>> Grid(int nx, int ny, double h) {
    std::vector<std::array<double, 2>> p;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) p.push_back({i * h, j * h});
    return p;
}

}  // namespace

TEST(Buckets, EveryNodeInExactlyOneLeafOfAtMostCapacity) {
    // 21 x 21 = 441 nodes over [0, 100]^2; the enlarged box is [-1, 101]^2, so the first
    // cut lies exactly at x = 50, through a column of nodes.
    FreeNodes f(Grid(20, 20, 5.0), 1.0);
    const int count = f.block.BuildBuckets();
    ASSERT_GT(count, 4);
    ASSERT_EQ(count, f.block.BucketCount);
    ASSERT_EQ(f.block.Buckets.size(), static_cast<std::size_t>(count));
    std::vector<int> seen(f.block.GetNodeCount(), 0);
    bool sharedEdgeMet = false;
    for (const Bucket& b : f.block.Buckets) {
        EXPECT_LE(b.count, Bucket::kCapacity);
        for (int i = 0; i < b.count; ++i) {
            const Node* n = f.block.GetNode(b.nodes[i]);
            ++seen[b.nodes[i]];
            EXPECT_TRUE(b.xmin <= n->x && n->x < b.xmax && b.ymin <= n->y && n->y < b.ymax);
            if (n->x == b.xmin && b.xmin > -1.0) sharedEdgeMet = true;
            if (i > 0) {
                EXPECT_LT(b.nodes[i - 1], b.nodes[i]);  // ascending block order
            }
        }
    }
    for (int k = 0; k < f.block.GetNodeCount(); ++k) EXPECT_EQ(seen[k], 1) << "node " << k;
    EXPECT_TRUE(sharedEdgeMet);  // a node on a cut went to the box above/right of it only

    // At most 100 nodes: the whole box is still cut once.
    FreeNodes small(Grid(4, 4, 1.0), 1.0);
    EXPECT_EQ(small.block.BuildBuckets(), 2);
}

TEST(Buckets, CoincidentNodesEndAtTheDepthBoundWithAMessage) {
    std::vector<std::array<double, 2>> p{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    p.insert(p.end(), 150, {1.0, 1.0});
    FreeNodes f(p, 0.5, 3);
    int count = -1;
    const std::string out = Reported([&] { count = f.block.BuildBuckets(); });
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(f.block.Buckets.empty());
    EXPECT_NE(out.find("too close together"), std::string::npos) << out;

    // The searches that need the grid say so and fail instead of searching nothing.
    f.block.SearchMode = SearchModes::kBucketRadius;
    const std::string out2 = Reported([&] { EXPECT_EQ(f.block.FindIrregularNodes(), 0); });
    EXPECT_NE(out2.find("no search buckets"), std::string::npos) << out2;

    // 100 nodes at one point still fit one bucket.
    std::vector<std::array<double, 2>> q{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    q.insert(q.end(), 100, {1.0, 1.0});
    FreeNodes g(q, 0.5);
    EXPECT_GT(g.block.BuildBuckets(), 0);
}

TEST(RadiusSearch, GrowsByHalfStrictlyAndKeepsTheRadiusInTheNode) {
    // A cross of four nodes at distance 1 around node 0, then four at distance 2.
    FreeNodes f({{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-2, 0}, {0, -2}}, 1.0, 5);
    ASSERT_GT(f.block.BuildBuckets(), 0);
    std::vector<int> nodes(200, -7);
    int count = 0;
    Node* n0 = f.block.GetNode(0);
    // At radius 1 the four neighbours lie exactly on the circle and are not taken; 1.5 takes them.
    EXPECT_EQ(f.block.FindSupportNodesByRadius(n0, count, nodes.data()), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(n0->radius, 1.5);
    EXPECT_EQ(std::set<int>(nodes.begin(), nodes.begin() + count), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(std::all_of(nodes.begin() + count, nodes.end(), [](int v) { return v == 0; }));

    // Nine wanted: 1.5 -> 2.25 (2 * 1.5 would sit on the outer ring), and the radius stays.
    f.block.MinNodes = 9;
    EXPECT_EQ(f.block.FindSupportNodesByRadius(n0, count, nodes.data()), 0);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(n0->radius, 2.25);

    // A boundary node among the selected raises the flag.
    f.model.Nodes[2].loop = 0;
    EXPECT_EQ(f.block.FindSupportNodesByRadius(n0, count, nodes.data()), 1);
}

TEST(RadiusSearch, TruncatesAtMaxNodesInSearchOrder) {
    FreeNodes f(Grid(16, 16, 1.0), 4.0, 3);
    ASSERT_GT(f.block.BuildBuckets(), 2);
    Node* centre = f.block.GetNode(8 + 17 * 8);
    std::vector<int> all(200), few(200);
    int countAll = 0, countFew = 0;
    f.block.FindSupportNodesByRadius(centre, countAll, all.data());
    ASSERT_GT(countAll, 20);
    f.block.MaxNodes = 7;
    centre->radius = 4.0;
    f.block.FindSupportNodesByRadius(centre, countFew, few.data());
    EXPECT_EQ(countFew, 7);
    EXPECT_TRUE(std::equal(few.begin(), few.begin() + 7, all.begin()));
    EXPECT_EQ(centre->radius, 4.0);
}

TEST(RadiusSearch, TooFewNodesInTheBlockEndsWithAMessage) {
    FreeNodes f({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0.1, 10);
    ASSERT_GT(f.block.BuildBuckets(), 0);
    std::vector<int> nodes(200);
    int count = 0;
    Node* n0 = f.block.GetNode(0);
    const std::string out = Reported([&] { f.block.FindSupportNodesByRadius(n0, count, nodes.data()); });
    EXPECT_EQ(count, 4);
    EXPECT_LT(count, f.block.MinNodes);
    EXPECT_TRUE(std::isfinite(n0->radius));
    EXPECT_GT(n0->radius, std::sqrt(2.0));
    EXPECT_NE(out.find("Err: Support domain of node 1 has an insufficient number of nodes (4)"), std::string::npos)
        << out;
    // A radius that cannot grow ends at once.
    n0->radius = 0.0;
    Reported([&] { f.block.FindSupportNodesByRadius(n0, count, nodes.data()); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Reported([&] { EXPECT_EQ(f.block.FindIrregularNodes(), 0); }).empty(), false);
}

TEST(PointScan, OwnRadiusStrictlyTruncationAndShortSupports) {
    FreeNodes f({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 1.0, 3, 200);
    std::vector<int> nodes(200, -1);
    int count = 0;
    // (1, 0) is exactly at the radius of nodes 0 and 2: only node 1 covers it.
    std::string out = Reported([&] { EXPECT_EQ(f.block.FindSupportNodesOfPoint(1.0, 0.0, nodes.data(), count), 0); });
    EXPECT_EQ(count, 1);
    EXPECT_EQ(nodes[0], 1);
    EXPECT_EQ(nodes[1], 0);
    EXPECT_EQ(out, "Err: Interpolation domain of point (1,0) has an insufficient number of nodes (1).\n");

    for (Node& n : f.model.Nodes) n.radius = 10.0;
    EXPECT_EQ(f.block.FindSupportNodesOfPoint(1.0, 0.0, nodes.data(), count), 1);
    EXPECT_EQ(count, 5);
    f.block.MaxNodes = 2;
    EXPECT_EQ(f.block.FindSupportNodesOfPoint(1.0, 0.0, nodes.data(), count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(nodes[0], 0);
    EXPECT_EQ(nodes[1], 1);

    // The phase form keeps the nodes of the phase and phase-boundary nodes joined to it.
    f.block.MaxNodes = 200;
    for (Node& n : f.model.Nodes) n.phase = 0;
    f.model.Nodes[1].phase = 1;
    f.model.Nodes[3].phase = Node::kPhaseBoundary;
    f.model.PhaseInterfaces.assign(1, PhaseInterface());
    f.model.PhaseInterfaces[0].SetPhases(0, 1);
    f.model.PhaseInterfaces[0].AddNode(&f.model.Nodes[3]);
    EXPECT_EQ(f.block.FindSupportNodesOfPointInPhase(1.0, 0.0, 0, nodes.data(), count), 1);
    EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), (std::vector<int>{0, 2, 3, 4}));
    out = Reported([&] { EXPECT_EQ(f.block.FindSupportNodesOfPointInPhase(1.0, 0.0, 1, nodes.data(), count), 0); });
    EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), (std::vector<int>{1, 3}));
}

// The scan over the boxes within reach gives what the scan of every node gives, order and
// truncation included: radii of all sizes, a node whose search grew its radius, points
// outside the grid and on box edges, a support cut at MaxNodes and the phase form.
TEST(PointScan, BoxesWithinReachEqualTheScanOfEveryNode) {
    std::vector<std::array<double, 2>> points;
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    for (int i = 0; i < 900; ++i) points.push_back({100.0 * next(), 60.0 * next()});
    FreeNodes f(points, 1.0, 12, 200);
    for (Node& n : f.model.Nodes) {
        n.radius = 2.0 + 10.0 * next() * next();
        n.phase = next() < 0.2 ? 1 : 0;
    }
    ASSERT_GT(f.block.BuildBuckets(), 8);
    ASSERT_FALSE(f.block.BucketReach.empty());
    std::vector<int> grown(200);
    int grownCount = 0;
    f.model.Nodes[5].radius = 0.01;  // grows by the radius search, past the box's reach
    f.block.MinNodes = 600;
    f.block.FindSupportNodesByRadius(&f.model.Nodes[5], grownCount, grown.data());
    ASSERT_GT(f.model.Nodes[5].radius, 30.0);

    const auto support = [&f](bool withBoxes, double x, double y, int phase, int& result) {
        const std::vector<double> reach = f.block.BucketReach;
        if (!withBoxes) f.block.BucketReach.clear();
        std::vector<int> nodes(200, -1);
        int count = 0;
        Reported([&] {
            result = phase < 0 ? f.block.FindSupportNodesOfPoint(x, y, nodes.data(), count)
                               : f.block.FindSupportNodesOfPointInPhase(x, y, phase, nodes.data(), count);
        });
        f.block.BucketReach = reach;
        nodes.resize(static_cast<std::size_t>(count));
        return nodes;
    };
    int compared = 0;
    for (int maxNodes : {200, 6}) {
        f.block.MaxNodes = maxNodes;
        for (int i = 0; i < 400; ++i) {
            const double x = -15.0 + 130.0 * next(), y = -15.0 + 90.0 * next();
            for (int phase : {-1, 1}) {
                int withBoxes = -1, everyNode = -1;
                const std::vector<int> a = support(true, x, y, phase, withBoxes);
                const std::vector<int> b = support(false, x, y, phase, everyNode);
                ASSERT_EQ(a, b) << x << " " << y << " phase " << phase << " max " << maxNodes;
                ASSERT_EQ(withBoxes, everyNode);
                ++compared;
            }
        }
        const Node& g = f.model.Nodes[5];
        int r1 = -1, r2 = -1;
        EXPECT_EQ(support(true, g.x + 0.99 * g.radius, g.y, -1, r1), support(false, g.x + 0.99 * g.radius, g.y, -1, r2));
        for (const Bucket& box : f.block.Buckets) {
            EXPECT_EQ(support(true, box.xmin, box.ymin, -1, r1), support(false, box.xmin, box.ymin, -1, r2));
            EXPECT_EQ(r1, r2);
        }
    }
    EXPECT_EQ(compared, 1600);
}

// The radius search visits only the boxes near its node, through the tree of the grid's
// cuts: the same nodes in the same order as the pass over every box in grid order, the
// same flag and the same final radius, on a cloud dense in places and sparse in others,
// with the search cut at MaxNodes and grown past the boxes' reach.
TEST(RadiusSearch, BoxesNearTheNodeGiveWhatThePassOverEveryBoxGives) {
    std::vector<std::array<double, 2>> points;
    unsigned seed = 11;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 65536.0;
    };
    for (int i = 0; i < 1500; ++i) {
        const bool cluster = i % 3 != 0;
        points.push_back({cluster ? 20.0 + 5.0 * next() : 100.0 * next(), cluster ? 30.0 + 4.0 * next() : 60.0 * next()});
    }
    FreeNodes f(points, 1.0, 12, 200);
    for (Node& n : f.model.Nodes) {
        n.radius = 0.2 + 3.0 * next() * next();
        n.loop = next() < 0.1 ? 0 : -1;
    }
    ASSERT_GT(f.block.BuildBuckets(), 20);

    // The algorithm of the radius search, over every box in grid order.
    const auto everyBox = [&f](const Node& node, std::vector<int>& nodes, int& flag) {
        const double x = node.x, y = node.y;
        double r = node.radius;
        flag = 0;
        for (int pass = 0; pass < 200; ++pass) {
            nodes.clear();
            for (const Bucket& b : f.block.Buckets) {
                if (b.count < 1 || !(b.xmin - r < x && x < b.xmax + r && b.ymin - r < y && y < b.ymax + r)) continue;
                for (int i = 0; i < b.count; ++i) {
                    const Node* n = f.block.GetNode(b.nodes[i]);
                    if (std::sqrt((n->x - x) * (n->x - x) + (n->y - y) * (n->y - y)) >= r) continue;
                    if (static_cast<int>(nodes.size()) >= f.block.MaxNodes) return r;
                    nodes.push_back(b.nodes[i]);
                    if (n->IsOnBoundary()) flag = 1;
                }
            }
            if (static_cast<int>(nodes.size()) >= f.block.MinNodes) return r;
            r *= 1.5;
        }
        return r;
    };
    int compared = 0, cut = 0;
    for (int maxNodes : {200, 9}) {
        f.block.MaxNodes = maxNodes;
        for (int k = 0; k < f.block.GetNodeCount(); k += 3) {
            Node* node = f.block.GetNode(k);
            std::vector<int> expected;
            int expectedFlag = 0;
            const double expectedRadius = everyBox(*node, expected, expectedFlag);
            std::vector<int> nodes(200, -1);
            int count = 0;
            const int flag = f.block.FindSupportNodesByRadius(node, count, nodes.data());
            ASSERT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + count), expected) << k << " max " << maxNodes;
            ASSERT_EQ(flag, expectedFlag) << k;
            ASSERT_EQ(node->radius, expectedRadius) << k;
            cut += count == maxNodes;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 1000);
    EXPECT_GT(cut, 50);
}

TEST(CandidateLists, RingsGrowFromTheSeedAndVertexListsHoldTheVertices) {
    Settings s;
    s.searchMode = SearchModes::kCandidateLists;
    MeshBlock m(SquareMesh(4), s);
    AnalysisModel& model = m.model;
    ASSERT_EQ(model.BuildTriangleRings(), 1);
    ASSERT_EQ(model.BuildNodeRings(), 1);
    for (std::size_t c = 0; c < model.Cells.size(); ++c) {
        const std::vector<int> list(model.CellCandidates[c].begin(), model.CellCandidates[c].end());
        ASSERT_GE(list.size(), 10u);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(list[j], model.Cells[c].vertices[j]->number);
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size());
        // The first ring (every cell touching a vertex) comes first and is complete.
        std::set<int> ring;
        for (const Node* v : model.Cells[c].vertices)
            for (int d : model.NodeCells[v->number])
                for (const Node* w : model.Cells[d].vertices) ring.insert(w->number);
        if (ring.size() >= 10) {
            EXPECT_EQ(std::set<int>(list.begin(), list.end()), ring);
        } else {
            EXPECT_EQ(std::set<int>(list.begin(), list.begin() + ring.size()), ring);
        }
    }
    for (std::size_t n = 0; n < model.Nodes.size(); ++n) {
        const std::vector<int> list(model.NodeCandidates[n].begin(), model.NodeCandidates[n].end());
        EXPECT_GE(list.size(), 8u);
        EXPECT_NE(std::find(list.begin(), list.end(), static_cast<int>(n)), list.end());
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size());
    }
    model.BuildCellVertexLists();
    for (std::size_t c = 0; c < model.Cells.size(); ++c) {
        ASSERT_EQ(model.CellCandidates[c].Count(), 3);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(model.CellCandidates[c].ValueAt(j), model.Cells[c].vertices[j]->number);
    }
    // A minimum of 0 leaves every list empty.
    model.MinRingNodes = 0;
    EXPECT_EQ(model.BuildTriangleRings(), 1);
    EXPECT_TRUE(model.CellCandidates[0].Empty());
}

TEST(CandidateLists, GrowthStopsWhenTheMeshHoldsNoMoreNodes) {
    Settings s;
    s.searchMode = SearchModes::kCandidateLists;
    MeshBlock m(SquareMesh(1), s);  // 4 nodes, 2 cells
    m.model.MinNodes = 10;
    const std::string out = Reported([&] { EXPECT_EQ(m.model.BuildNodeRings(), 0); });
    EXPECT_EQ(out, "Err: The mesh around node 1 holds only 4 nodes, fewer than the 10 its candidate list needs "
                   "(4 such lists).\n");
    for (const IndexList& l : m.model.NodeCandidates) EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(Reported([&] { EXPECT_EQ(m.model.BuildTriangleRings(), 0); }).empty(), false);
}

TEST(CandidateLists, NodeAndGaussPointWalks) {
    Settings s;
    s.searchMode = SearchModes::kCandidateLists;
    s.minNodes = 20;
    MeshBlock m(SquareMesh(4), s);
    AnalysisModel& model = m.model;
    model.BuildNodeRings();
    model.BuildTriangleRings();
    Node* centre = m.NodeAt(0.5, 0.5);
    std::vector<int> nodes(200);
    int count = 0;
    // Interior candidates count whatever their radius; boundary candidates only within theirs.
    for (Node& n : model.Nodes) n.radius = n.IsOnBoundary() ? 1e-3 : 1e-3;
    int interior = 0, boundary = 0;
    for (int c : model.NodeCandidates[centre->number]) (model.Nodes[c].IsOnBoundary() ? boundary : interior)++;
    ASSERT_GT(boundary, 0);
    EXPECT_EQ(m.block.FindSupportNodesOfNode(centre->number, nodes.data(), count), 1);
    EXPECT_EQ(count, interior);
    for (int i = 0; i < count; ++i) EXPECT_FALSE(m.block.GetNode(nodes[i])->IsOnBoundary());
    for (Node& n : model.Nodes)
        if (n.IsOnBoundary()) n.radius = 10.0;
    EXPECT_EQ(m.block.FindSupportNodesOfNode(centre->number, nodes.data(), count), 1);
    EXPECT_EQ(count, interior + boundary);
    // The walk follows the list and maps to block numbers; MaxNodes cuts it.
    m.block.MaxNodes = 4;
    m.block.FindSupportNodesOfNode(centre->number, nodes.data(), count);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nodes[i], m.Local(&model.Nodes[model.NodeCandidates[centre->number].ValueAt(i)]));
    m.block.MaxNodes = 200;

    // A Gauss point takes its cell's list; too few prints the point, its cell and the count.
    GaussPoint g;
    g.cell = 5;
    g.x = 0.3;
    g.y = 0.4;
    EXPECT_EQ(m.block.FindSupportNodesOfGaussPoint(&g, nodes.data(), count), 1);
    EXPECT_EQ(count, model.CellCandidates[5].Count());
    m.block.BasisSize = 50;
    std::string out = Reported([&] { EXPECT_EQ(m.block.FindSupportNodesOfGaussPoint(&g, nodes.data(), count), 0); });
    EXPECT_EQ(out, "Err: Interpolation domain of Gausspoint (0.3,0.4) in cell 6 has an insufficient number of "
                   "nodes (" + std::to_string(count) + ").\n");
    out = Reported([&] { m.block.FindSupportNodesOfNode(centre->number, nodes.data(), count); });
    EXPECT_EQ(out, "Err: Interpolation domain of node " + std::to_string(centre->number + 1) +
                       " has an insufficient number of nodes (" + std::to_string(count) + ").\n");
    out = Reported([&] { m.block.FindSupportNodesOfNodeInPhase(centre->number, 7, nodes.data(), count); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out, "Err: Interpolation domain of node (" + std::to_string(centre->number + 1) +
                       ") has an insufficient number of nodes (0).\n");
    Reported([&] { EXPECT_EQ(m.block.FindSupportNodesOfGaussPointInPhase(&g, 7, nodes.data(), count), 0); });
}

TEST(CandidateLists, CommonElementAndNeighbourAcrossAnEdge) {
    IndexList a, b;
    for (int v : {1, 3, 5, 7, 9}) a.Append(v);
    for (int v : {2, 3, 4, 7, 9}) b.Append(v);
    int value = -1;
    EXPECT_EQ(CommonElementExcept(a, b, 0, 0, -1, value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(CommonElementExcept(a, b, 0, 0, 3, value), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(CommonElementExcept(a, b, 4, 0, 9, value), 0);
    EXPECT_EQ(CommonElementExcept(a, b, 5, 0, -1, value), 0);

    MeshBlock m(SquareMesh(2));
    const AnalysisModel& model = m.model;
    // Every edge: the other cell holding both its nodes, -1 on the boundary.
    for (const Cell& c : model.Cells)
        for (int j = 0; j < 3; ++j) {
            const Node* p = c.vertices[j];
            const Node* q = c.vertices[(j + 1) % 3];
            int expected = -1;
            for (const Cell& d : model.Cells) {
                const bool hasP = std::count(std::begin(d.vertices), std::end(d.vertices), p) == 1;
                const bool hasQ = std::count(std::begin(d.vertices), std::end(d.vertices), q) == 1;
                if (d.number != c.number && hasP && hasQ) expected = d.number;
            }
            EXPECT_EQ(model.NeighbourCellAcross(p->number, q->number, c.number), expected);
        }
}
