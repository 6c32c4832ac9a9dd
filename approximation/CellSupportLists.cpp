// The interpolation nodes of each triangle for the point-interpolation smoothed programs.
#include <algorithm>
#include <array>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/Node.h"

namespace quarn {

namespace {

constexpr int kFullSupport = 6;

bool Listed(const IndexList& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Both ends on boundary loops: the cell lies along the boundary there (or across it by a
// chord), where a quadratic field of its opposite nodes would reach outside the body.
bool HasBoundaryEdge(const Cell& c) {
    for (int j = 0; j < 3; ++j)
        if (c.vertices[j]->IsOnBoundary() && c.vertices[(j + 1) % 3]->IsOnBoundary()) return true;
    return false;
}

// Ordered by x, then y; the number decides only between nodes on one place.
bool PlacedBefore(const Node* a, const Node* b) {
    if (a->x != b->x) return a->x < b->x;
    if (a->y != b->y) return a->y < b->y;
    return a->number < b->number;
}

}  // namespace

void AnalysisModel::BuildCellSupportLists(std::vector<IndexList>& lists, CellSupportRule rule) const {
    lists.assign(Cells.size(), IndexList());
    // Marks of the nodes already offered for the cell in hand: its index + 1, so that nothing
    // needs clearing between cells.
    std::vector<int> offeredFor(Nodes.size(), 0);
    std::vector<const Node*> candidates;
    for (std::size_t ci = 0; ci < Cells.size(); ++ci) {
        const Cell& c = Cells[ci];
        IndexList& list = lists[ci];
        for (const Node* v : c.vertices) list.Append(v->number);
        if (rule == CellSupportRule::kQuadratic) {
            // A cell with an edge on no neighbour has a gap in its six; it stays linear.
            const bool all = c.opposites[0] && c.opposites[1] && c.opposites[2];
            if (all && !HasBoundaryEdge(c))
                for (const Node* o : c.opposites) list.Append(o->number);
            continue;
        }
        for (const Node* o : c.opposites)
            if (o && !Listed(list, o->number)) list.Append(o->number);
        if (list.Count() >= kFullSupport) continue;
        // The nodes that complete the six are chosen by where they lie, never by the order of
        // the cell lists, so that the support does not follow the numbering: every vertex of
        // the cells around the three vertices, nearest the centroid first.
        const int mark = static_cast<int>(ci) + 1;
        for (int n : list) offeredFor[static_cast<std::size_t>(n)] = mark;
        candidates.clear();
        for (const Node* v : c.vertices)
            for (int e : NodeCells[static_cast<std::size_t>(v->number)])
                for (const Node* w : Cells[static_cast<std::size_t>(e)].vertices) {
                    int& offered = offeredFor[static_cast<std::size_t>(w->number)];
                    if (offered == mark) continue;
                    offered = mark;
                    candidates.push_back(w);
                }
        // The centroid summed in coordinate order, so that it is the same to the last bit
        // whichever vertex the cell lists first.
        std::array<const Node*, 3> corners = {c.vertices[0], c.vertices[1], c.vertices[2]};
        std::sort(corners.begin(), corners.end(), PlacedBefore);
        const double cx = (corners[0]->x + corners[1]->x + corners[2]->x) / 3.0;
        const double cy = (corners[0]->y + corners[1]->y + corners[2]->y) / 3.0;
        auto distance = [cx, cy](const Node* n) { return (n->x - cx) * (n->x - cx) + (n->y - cy) * (n->y - cy); };
        std::sort(candidates.begin(), candidates.end(), [&distance](const Node* a, const Node* b) {
            const double da = distance(a), db = distance(b);
            if (da != db) return da < db;
            return PlacedBefore(a, b);
        });
        for (const Node* n : candidates) {
            if (list.Count() >= kFullSupport) break;
            list.Append(n->number);
        }
    }
}

}  // namespace quarn
