// The interpolation nodes of each triangle for the point-interpolation smoothed programs.
#include <algorithm>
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

}  // namespace

void AnalysisModel::BuildCellSupportLists(std::vector<IndexList>& lists, CellSupportRule rule) const {
    lists.assign(Cells.size(), IndexList());
    // Marks of the cells already taken for the cell in hand: its index + 1, so that nothing
    // needs clearing between cells.
    std::vector<int> takenFor(Cells.size(), 0);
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
        const int mark = static_cast<int>(ci) + 1;
        takenFor[ci] = mark;
        for (int i = 0; i < 3 && list.Count() < kFullSupport; ++i) {
            const IndexList& around = NodeCells[static_cast<std::size_t>(c.vertices[i]->number)];
            for (int e : around) {
                if (list.Count() >= kFullSupport) break;
                int& taken = takenFor[static_cast<std::size_t>(e)];
                if (taken == mark) continue;
                taken = mark;
                for (const Node* v : Cells[static_cast<std::size_t>(e)].vertices) {
                    if (list.Count() >= kFullSupport) break;
                    if (!Listed(list, v->number)) list.Append(v->number);
                }
            }
        }
    }
}

}  // namespace quarn
