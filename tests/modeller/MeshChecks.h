// Checks of a discretised domain that hold for every mesh.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/Domain.h"
#include "tests/generators/ModelExamples.h"
#include "modeller/model/Node.h"
#include "modeller/model/WriteReport.h"

using namespace brisel::model;

namespace mesh_checks {

inline double Cross(const CNode* o, const CNode* a, const CNode* b) {
    double ox, oy, ax, ay, bx, by;
    o->GetPosition(&ox, &oy);
    a->GetPosition(&ax, &ay);
    b->GetPosition(&bx, &by);
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// Nodes of each non-empty boundary in loop order.
inline std::vector<std::vector<CNode*>> LoopNodes(const CDomain& domain) {
    std::vector<std::vector<CNode*>> loops;
    for (int b = 0; b < domain.GetBoundaryCount(); ++b) {
        std::vector<CNode*> members;
        domain.GetBoundary(b)->CollectNodes(members);
        if (!members.empty()) loops.push_back(members);
    }
    return loops;
}

// Area enclosed by the boundary chords: the outer loop less the holes.
inline double ChordArea(const CDomain& domain) {
    double area = 0.0;
    for (const auto& loop : LoopNodes(domain))
        for (std::size_t i = 0; i < loop.size(); ++i) {
            double ax, ay, bx, by;
            loop[i]->GetPosition(&ax, &ay);
            loop[(i + 1) % loop.size()]->GetPosition(&bx, &by);
            area += 0.5 * (ax * by - bx * ay);
        }
    return area;
}

// Every triangle counter-clockwise with a positive area, the areas summing to the chord
// area, every boundary chord in exactly one triangle with the domain on its left and every
// other edge in two triangles run in opposite directions, Euler's count for the holes, every
// node a vertex, and the node order seeds, boundary nodes, interior nodes.
inline void ExpectValidMesh(const CDomain& domain, const std::string& what) {
    SCOPED_TRACE(what);
    const auto& nodes = domain.GetNodes();
    const auto loops = LoopNodes(domain);
    ASSERT_GT(domain.GetCellCount(), 0);

    std::set<const CNode*> inMesh(nodes.begin(), nodes.end());
    ASSERT_EQ(inMesh.size(), nodes.size()) << "a node is listed twice";
    std::set<const CNode*> used;
    std::map<std::pair<const CNode*, const CNode*>, int> directed;
    double area = 0.0, scale = 0.0;
    for (int c = 0; c < domain.GetCellCount(); ++c) {
        const CBackgroundCell* cell = domain.GetCell(c);
        const CNode* v[3] = {cell->GetVertex(0), cell->GetVertex(1), cell->GetVertex(2)};
        ASSERT_TRUE(v[0] && v[1] && v[2]) << "cell " << c;
        const double twice = Cross(v[0], v[1], v[2]);
        EXPECT_GT(twice, 0.0) << "cell " << c << " is not counter-clockwise";
        area += 0.5 * twice;
        scale += 0.5 * std::fabs(twice);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(inMesh.count(v[k])) << "cell " << c << " uses a node outside the node array";
            used.insert(v[k]);
            ++directed[{v[k], v[(k + 1) % 3]}];
        }
    }
    EXPECT_NEAR(area, ChordArea(domain), 1e-9 * scale);
    for (const CNode* node : nodes) EXPECT_TRUE(used.count(node)) << "a node is no vertex";

    std::set<std::pair<const CNode*, const CNode*>> chords;
    for (const auto& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i) chords.insert({loop[i], loop[(i + 1) % loop.size()]});
    std::size_t edges = 0;
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "a directed edge is in two triangles";
        const bool reverse = directed.count({edge.second, edge.first}) > 0;
        if (reverse) {
            edges += edge.first < edge.second ? 1 : 0;
        } else {
            EXPECT_TRUE(chords.count(edge)) << "an edge with one triangle is no boundary chord";
            ++edges;
        }
    }
    for (const auto& chord : chords) EXPECT_TRUE(directed.count(chord)) << "a boundary chord has no triangle";
    const long holes = static_cast<long>(loops.size()) - 1;
    EXPECT_EQ(static_cast<long>(nodes.size()) - static_cast<long>(edges) + domain.GetCellCount(), 1 - holes);

    std::vector<CNode*> boundary;
    for (const auto& loop : loops) boundary.insert(boundary.end(), loop.begin(), loop.end());
    const std::size_t seeds = static_cast<std::size_t>(domain.GetSeedCount());
    ASSERT_EQ(static_cast<std::size_t>(domain.GetBoundaryNodeCount()), boundary.size());
    ASSERT_GE(nodes.size(), seeds + boundary.size());
    for (std::size_t i = 0; i < boundary.size(); ++i) EXPECT_EQ(nodes[seeds + i], boundary[i]) << "boundary node " << i;
    const std::set<const CNode*> onBoundary(boundary.begin(), boundary.end());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (i < seeds || i >= seeds + boundary.size()) {
            EXPECT_FALSE(onBoundary.count(nodes[i])) << "node " << i;
        }
}

// The mesh as plain numbers: node coordinates, then the cells by node positions.
inline std::vector<double> MeshNumbers(const CDomain& domain) {
    std::vector<double> out;
    std::map<const CNode*, int> index;
    for (const CNode* node : domain.GetNodes()) {
        double x, y;
        node->GetPosition(&x, &y);
        index[node] = static_cast<int>(index.size());
        out.push_back(x);
        out.push_back(y);
    }
    for (int c = 0; c < domain.GetCellCount(); ++c)
        for (int k = 0; k < 3; ++k) out.push_back(index.at(domain.GetCell(c)->GetVertex(k)));
    return out;
}

// The mesh and analysis texts of a discretised document.
struct SolverTexts {
    std::string tem, in;
    WriteReport report;
    bool written = false;
};

inline SolverTexts Compose(CBriselDoc& doc) {
    SolverTexts texts;
    texts.written = doc.GetDomain().WriteMesh(texts.tem, texts.report) == 1;
    if (!texts.written) return texts;
    texts.in = "1 0\n1\nDefault Elastic 3.0e7 0.3 2.7\n";
    texts.written = doc.GetDomain().WriteConditions(texts.in, texts.report) == 1;
    texts.in += "0\n";
    return texts;
}

}  // namespace mesh_checks
