// The interpolation nodes of each triangle for the point-interpolation smoothed programs.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/BoundaryNode.h"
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
    return BeforeByCoordinates(*a, *b) || (SamePlace(*a, *b) && a->number < b->number);
}

// Whether an edge of the boundary, from a to b, stands between the point (px, py) and the
// node w: it meets the segment from the point to the node short of the node, at one of its
// ends or across. Sides are decided to a sine of 1e-10, so that the answer is the same in
// every unit of length and however the model is turned; an edge that only reaches the node's
// place, or whose line only reaches the node, leaves it in sight.
bool Blocks(const Node* a, const Node* b, double px, double py, const Node* w) {
    const double dx = w->x - px, dy = w->y - py;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The side of the line from the point to the node that q lies on: -1, 0 or 1.
    auto side = [&](const Node* q) {
        const double qx = q->x - px, qy = q->y - py;
        const double cross = dx * qy - dy * qx;
        const double tolerance = 1e-10 * length * std::sqrt(qx * qx + qy * qy);
        return cross > tolerance ? 1 : cross < -tolerance ? -1 : 0;
    };
    // Whether q lies on the line strictly between the point and the node.
    auto between = [&](const Node* q) {
        const double t = (q->x - px) * dx + (q->y - py) * dy;
        return t > 0.0 && t < length * length && !SamePlace(*q, *w);
    };
    const int sa = side(a), sb = side(b);
    if (sa == 0 && between(a)) return true;
    if (sb == 0 && between(b)) return true;
    if (sa * sb >= 0) return false;
    // The edge's line runs between the point and the node. A node on that line (to a sine of
    // 1e-10: a node of one face of a crack on the other face's segment, in any turn of the
    // model) only reaches it and stays in sight.
    const double ex = b->x - a->x, ey = b->y - a->y, edge = std::sqrt(ex * ex + ey * ey);
    auto across = [&](double x, double y) {
        const double qx = x - a->x, qy = y - a->y;
        const double cross = ex * qy - ey * qx;
        const double tolerance = 1e-10 * edge * std::sqrt(qx * qx + qy * qy);
        return cross > tolerance ? 1 : cross < -tolerance ? -1 : 0;
    };
    return across(px, py) * across(w->x, w->y) < 0;
}

// The corner of every boundary node as its loops run when the mesh is read (the corners of
// the set-up come later): the member of its own loop with its neighbours there and, at a
// node that several loops share, the sectors of material between all their edges. A node on
// no loop keeps an empty record.
std::vector<BoundaryNode> MaterialCorners(AnalysisModel& model) {
    std::vector<BoundaryNode> corners(model.Nodes.size());
    std::vector<BoundaryNode*> members;
    std::vector<BoundaryNode> shared;
    for (const Node& n : model.Nodes) {
        if (!n.IsOnBoundary()) continue;
        shared.clear();
        for (int l : model.LoopsHolding(n.number)) {
            const BoundaryLoop& loop = model.Loops[static_cast<std::size_t>(l)];
            const int j = model.LoopPosition(loop, n.number);
            if (j < 0) continue;
            const int m = loop.Count();
            BoundaryNode corner = loop.ValueAt(j);
            corner.previous = loop.ValueAt(j == 0 ? m - 1 : j - 1).node;
            corner.next = loop.ValueAt(j + 1 == m ? 0 : j + 1).node;
            corner.CornerGeometry();
            shared.push_back(corner);
        }
        if (shared.empty()) continue;
        members.clear();
        for (BoundaryNode& b : shared) members.push_back(&b);
        if (members.size() > 1) JoinLoopsAtNode(members);
        corners[static_cast<std::size_t>(n.number)] = shared.front();
    }
    return corners;
}

}  // namespace

void AnalysisModel::BuildCellSupportLists(std::vector<IndexList>& lists, CellSupportRule rule) {
    lists.assign(Cells.size(), IndexList());
    // Marks of the nodes already offered for the cell in hand: its index + 1, so that nothing
    // needs clearing between cells.
    std::vector<int> offeredFor(Nodes.size(), 0);
    std::vector<const Node*> candidates;
    // The edges of the cells around the three vertices that have no neighbour: the boundary
    // near the cell, both faces of a crack among it.
    std::vector<std::pair<const Node*, const Node*>> boundary;
    const std::vector<BoundaryNode> materialCorners =
        rule == CellSupportRule::kGrownToSix ? MaterialCorners(*this) : std::vector<BoundaryNode>();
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
        // Two nodes on one place (the faces of a crack) would make the interpolation
        // singular: a support holds one node of a place at most.
        auto placeTaken = [this, &list](const Node* n) {
            for (int k : list)
                if (SamePlace(Nodes[static_cast<std::size_t>(k)], *n)) return true;
            return false;
        };
        for (const Node* o : c.opposites)
            if (o && !Listed(list, o->number) && !placeTaken(o)) list.Append(o->number);
        if (list.Count() >= kFullSupport) continue;
        // The nodes that complete the six are chosen by where they lie, never by the order of
        // the cell lists, so that the support does not follow the numbering: every vertex of
        // the cells around the three vertices, nearest the centroid first.
        const int mark = static_cast<int>(ci) + 1;
        for (int n : list) offeredFor[static_cast<std::size_t>(n)] = mark;
        candidates.clear();
        boundary.clear();
        for (const Node* v : c.vertices)
            for (int e : NodeCells[static_cast<std::size_t>(v->number)]) {
                const Cell& around = Cells[static_cast<std::size_t>(e)];
                for (const Node* w : around.vertices) {
                    int& offered = offeredFor[static_cast<std::size_t>(w->number)];
                    if (offered == mark) continue;
                    offered = mark;
                    candidates.push_back(w);
                }
                for (int j = 0; j < 3; ++j)
                    if (!around.GetNeighbour(j)) boundary.push_back({around.vertices[j], around.vertices[(j + 1) % 3]});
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
        // A node that the boundary hides from the centroid lies across a crack or a notch
        // from the cell: the interpolation must not tie the two sides together. A boundary
        // node is seen only from its own material: a node on a crack's face lies on the line
        // of the other face's edges, which cross nothing on the way to it, whether or not the
        // other face has a node on its place (a face the refiner split more finely than the
        // other, the nodes of both faces round the tip).
        auto sees = [&materialCorners, cx, cy](const Node* w) {
            const BoundaryNode& corner = materialCorners[static_cast<std::size_t>(w->number)];
            return !corner.node || corner.MaterialHolds(cx - w->x, cy - w->y) != 0;
        };
        auto hidden = [&boundary, &sees, cx, cy](const Node* w) {
            if (!sees(w)) return true;
            for (const auto& edge : boundary)
                if (Blocks(edge.first, edge.second, cx, cy, w)) return true;
            return false;
        };
        // Nodes on one place sort side by side. Of several candidates there, the one whose
        // material lies towards the centroid is on the cell's side of the crack; where that
        // does not single one out, the place gives none.
        // Candidates as far from the centroid as the sixth node, to a part in 1e10, come with
        // it: which of them would complete the six (a node on either side of a cell that is
        // symmetric about an axis) is not a question the geometry answers, and neither the
        // order of the coordinates nor their rounding may.
        double sixth = -1.0;
        for (std::size_t k = 0; k < candidates.size();) {
            if (sixth >= 0.0 && distance(candidates[k]) > sixth * (1.0 + 2e-10)) break;
            std::size_t end = k + 1;
            while (end < candidates.size() && SamePlace(*candidates[end], *candidates[k])) ++end;
            const Node* chosen = placeTaken(candidates[k]) ? nullptr : candidates[k];
            if (chosen && end - k > 1) {
                chosen = nullptr;
                int holding = 0;
                for (std::size_t i = k; i < end; ++i)
                    if (sees(candidates[i])) {
                        chosen = candidates[i];
                        ++holding;
                    }
                if (holding != 1) chosen = nullptr;
            }
            if (chosen && !hidden(chosen)) {
                list.Append(chosen->number);
                if (list.Count() == kFullSupport) sixth = distance(chosen);
            }
            k = end;
        }
    }
}

}  // namespace quarn
