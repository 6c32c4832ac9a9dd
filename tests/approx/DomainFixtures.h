// Plane domains made of unit squares (L-shapes, slots, squares) as mesh files, and a block
// prepared on them, for the support-search, visibility and relay tests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kernel/ModelFixtures.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"

namespace quarn_test {

// The squares (i, j) of an nx x ny grid of spacing h that `keep` accepts, two
// counter-clockwise triangles each, and the one boundary loop around them, counter-clockwise
// from its lowest-left node. The domain must be simply connected without pinch points.
inline std::string SquaresMesh(int nx, int ny, double h, const std::function<bool(int, int)>& keep) {
    auto id = [&](int i, int j) { return 1 + i + (nx + 1) * j; };
    std::vector<char> used((nx + 1) * (ny + 1), 0);
    std::vector<std::array<int, 3>> cells;
    std::map<std::pair<int, int>, int> edges;  // directed edge -> count
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            if (!keep(i, j)) continue;
            const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            cells.push_back({a, b, c});
            cells.push_back({a, c, d});
            for (int v : {a, b, c, d}) used[v - 1] = 1;
            for (auto e : {std::make_pair(a, b), std::make_pair(b, c), std::make_pair(c, d), std::make_pair(d, a)})
                ++edges[e];
        }
    // Boundary edges have no reverse twin; chain them into the loop.
    std::map<int, int> next;
    for (const auto& e : edges)
        if (!edges.count({e.first.second, e.first.first})) next[e.first.first] = e.first.second;
    // Renumber the used nodes 1.. in grid order.
    std::vector<int> number(used.size(), 0);
    int n = 0;
    for (std::size_t k = 0; k < used.size(); ++k)
        if (used[k]) number[k] = ++n;
    std::ostringstream s;
    s.precision(17);
    s << n << " 1 " << cells.size() << "\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            if (used[id(i, j) - 1]) s << number[id(i, j) - 1] << " " << i * h << " " << j * h << "\n";
    const int start = next.begin()->first;
    std::vector<int> loop{start};
    for (int v = next[start]; v != start; v = next[v]) loop.push_back(v);
    EXPECT_EQ(loop.size(), next.size()) << "the squares do not form one simple loop";
    s << "1 " << loop.size() << "\n";
    for (std::size_t p = 0; p < loop.size(); ++p) s << p + 1 << " " << number[loop[p] - 1] << "\n";
    for (std::size_t c = 0; c < cells.size(); ++c)
        s << c + 1 << " " << number[cells[c][0] - 1] << " " << number[cells[c][1] - 1] << " "
          << number[cells[c][2] - 1] << "\n";
    s << "1\n";
    return s.str();
}

// The L-shape [0, 2]^2 without (1, 2]^2, n squares per unit: its re-entrant corner is (1, 1).
inline std::string LShapeMesh(int n) {
    return SquaresMesh(2 * n, 2 * n, 1.0 / n, [n](int i, int j) { return i < n || j < n; });
}

// The square [0, 1]^2 of n x n squares.
inline std::string SquareMesh(int n) {
    return SquaresMesh(n, n, 1.0 / n, [](int, int) { return true; });
}

// [0, 3]^2 with the slot [1, 2] x [0.5, 3] cut from its top: two prongs facing each other.
inline std::string SlotMesh(int n) {
    return SquaresMesh(3 * n, 3 * n, 1.0 / n, [n](int i, int j) { return !(i >= n && i < 2 * n && 2 * j >= n); });
}

struct Settings {
    int minNodes = 8;
    int maxNodes = 200;
    int searchMode = quarn::SearchModes::kBucketRadius;
    int methodCode = quarn::MethodCodes::kMlsCandidates;
    int minRingNodes = 10;
};

// A model read and set up from a mesh, and its one block extracted and numbered as the
// meshfree block driver does, in a temporary folder of its own.
struct MeshBlock {
    ScopedTempDir dir;
    quarn::AnalysisModel model;
    quarn::BlockAnalysis block;

    explicit MeshBlock(const std::string& mesh, const Settings& s = Settings()) {
        model.MinNodes = s.minNodes;
        model.MaxNodes = s.maxNodes;
        model.SearchMode = s.searchMode;
        model.MethodCode = s.methodCode;
        model.MinRingNodes = s.minRingNodes;
        EXPECT_TRUE(LoadAndSetUp(model, mesh, ElasticAnalysis()));
        block.SetModel(&model);
        block.ExtractBlock();
        block.NodeBoundingBox();
        block.RenumberNodes();
        block.BuildGlobalToLocal();
    }

    // Finds the irregular nodes as the meshfree block driver does (the bucket grid first,
    // under the bucket search); FindIrregularNodes' result.
    int Examine() {
        if (block.SearchMode != quarn::SearchModes::kCandidateLists) {
            EXPECT_GT(block.BuildBuckets(), 0);
        }
        block.CollectCornerNodes();
        return block.FindIrregularNodes();
    }

    // The support that the point search finds at (x, y), block-local numbers in its order,
    // and the plain weights of those nodes there, seen from `sides`.
    std::vector<int> SupportAt(double x, double y) {
        std::vector<int> nodes(static_cast<std::size_t>(block.MaxNodes));
        int n = 0;
        EXPECT_EQ(block.FindSupportNodesOfPoint(x, y, nodes.data(), n), 1);
        nodes.resize(static_cast<std::size_t>(n));
        return nodes;
    }
    std::vector<double> WeightsAt(double x, double y, const std::vector<int>& nodes,
                                  const quarn::MaterialSides& sides = {}) {
        std::vector<double> w(nodes.size()), wx(w), wy(w);
        block.ComputeWeights(x, y, nodes.data(), static_cast<int>(nodes.size()), w.data(), wx.data(), wy.data(),
                             sides);
        return w;
    }

    // The model node at (x, y).
    quarn::Node* NodeAt(double x, double y) {
        for (quarn::Node& n : model.Nodes)
            if (std::fabs(n.x - x) < 1e-12 && std::fabs(n.y - y) < 1e-12) return &n;
        ADD_FAILURE() << "no node at (" << x << ", " << y << ")";
        return &model.Nodes[0];
    }
    quarn::BoundaryNode* BoundaryAt(double x, double y) { return model.FindBoundaryNode(NodeAt(x, y)); }
    int Local(const quarn::Node* n) const { return block.EquationOrder[static_cast<std::size_t>(n->number)]; }
    // Block-local numbers of every node strictly within distance r of (x, y), in block order.
    std::vector<int> Within(double x, double y, double r) const {
        std::vector<int> out;
        for (int k = 0; k < block.GetNodeCount(); ++k)
            if (std::hypot(block.GetNode(k)->x - x, block.GetNode(k)->y - y) < r) out.push_back(k);
        return out;
    }
};

// Runs f; returns what it reported.
template <class F>
std::string Reported(F f) {
    quarn::ReportCapture report;
    f();
    return report.Take();
}

}  // namespace quarn_test
