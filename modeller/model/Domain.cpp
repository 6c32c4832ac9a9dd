/*
 * Owns the boundaries and turns them into a mesh. Discretize orients the boundaries, lets each one
 * place its nodes, triangulates the region by an advancing front using only those boundary nodes,
 * and then inserts seed nodes and refines until RefineNodes reports that it is done. nodes_ lists
 * the seeds first and then the boundary nodes, and seedCount_ and boundaryNodeCount_ mark those
 * ranges. Any change to the boundary list, and every failed step, clears the whole mesh;
 * IsMeshCurrent compares each boundary's node generation with the one recorded after the last
 * success.
 */
#include "modeller/model/Domain.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/Geometry.h"
#include "modeller/model/Node.h"
#include "modeller/model/SeedField.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

namespace {

// Twice the signed area of triangle OAB, positive when O, A, B turn counter-clockwise. Example: O
// (0,0), A (1,0), B (0,1) gives 1.
double Cross(const GeoPoint& o, const GeoPoint& a, const GeoPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The segments AB and CD cross at a point inside both; touching and overlapping do not count.
bool CrossProperly(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d) {
    // Each segment's ends must lie strictly on opposite sides of the other segment's line; a zero
    // cross product (an end on the line) fails the test.
    const double abc = Cross(a, b, c), abd = Cross(a, b, d);
    const double cda = Cross(c, d, a), cdb = Cross(c, d, b);
    return ((abc > 0.0 && abd < 0.0) || (abc < 0.0 && abd > 0.0)) &&
           ((cda > 0.0 && cdb < 0.0) || (cda < 0.0 && cdb > 0.0));
}

// Area enclosed by a closed chain of points, positive counter-clockwise.
double ChainArea(const std::vector<GeoPoint>& chain) {
    // Shoelace sum. Example: the unit square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2,
    // giving an area of 1.
    double twice = 0.0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const GeoPoint& a = chain[i];
        const GeoPoint& b = chain[(i + 1) % chain.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}

// Crossing-number test of a point against a closed chain.
bool Inside(const std::vector<GeoPoint>& chain, const GeoPoint& p) {
    bool inside = false;
    // j trails i by one around the chain. An edge flips the state when it straddles the height of
    // p and its crossing lies to the right of p; the straddle test also keeps b.y - a.y from being
    // zero in the division.
    for (std::size_t i = 0, j = chain.size() - 1; i < chain.size(); j = i++) {
        const GeoPoint& a = chain[i];
        const GeoPoint& b = chain[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The area is signed, so a clockwise cell counts as negative in the coverage check.
double TriangleArea(const CBackgroundCell& cell) {
    return 0.5 * Cross(cell.GetVertex(0)->Position(), cell.GetVertex(1)->Position(),
                       cell.GetVertex(2)->Position());
}

}  // namespace

CDomain::CDomain() = default;

// The mesh goes first, so that its cells can still reach the vertices they unregister from while
// the boundaries are alive.
CDomain::~CDomain() {
    ClearMesh();
    for (auto& boundary : boundaries_) boundary.reset();
}

// A null boundary is refused and null is returned; any addition invalidates both the orientation
// and the mesh.
CBoundary* CDomain::AddBoundary(std::unique_ptr<CBoundary> boundary) {
    if (!boundary) return nullptr;
    boundaries_.push_back(std::move(boundary));
    oriented_ = false;
    ClearMesh();
    return boundaries_.back().get();
}

std::unique_ptr<CBoundary> CDomain::RemoveBoundary(const CBoundary* boundary) {
    for (std::size_t i = 0; i < boundaries_.size(); ++i)
        if (boundaries_[i].get() == boundary) return RemoveBoundary(static_cast<int>(i));
    return nullptr;
}

// The mesh and the orientation are dropped even when the index is out of range and nothing is
// removed.
std::unique_ptr<CBoundary> CDomain::RemoveBoundary(int index) {
    ClearMesh();
    oriented_ = false;
    if (index < 0 || index >= GetBoundaryCount()) return nullptr;
    std::unique_ptr<CBoundary> removed = std::move(boundaries_[static_cast<std::size_t>(index)]);
    boundaries_.erase(boundaries_.begin() + index);
    return removed;
}

CBoundary* CDomain::GetBoundary(int index) const {
    if (index < 0 || index >= GetBoundaryCount()) return nullptr;
    return boundaries_[static_cast<std::size_t>(index)].get();
}

CBackgroundCell* CDomain::GetCell(int index) const {
    if (index < 0 || index >= GetCellCount()) return nullptr;
    return cells_[static_cast<std::size_t>(index)].get();
}

// ---- cell array ----------------------------------------------------------------------------

void CDomain::AppendCell(std::unique_ptr<CBackgroundCell> cell) {
    // The slot is the cell's index in cells_, which lets RemoveCell find it directly; each new
    // cell starts unweighed.
    cell->SetSlot(cells_.size());
    cells_.push_back(std::move(cell));
    cellWeights_.push_back(kUnweighed);
}

// A cell whose slot no longer holds it is ignored. Removal only empties the slot, so the other
// slots stay valid until CompactCells runs.
void CDomain::RemoveCell(CBackgroundCell* cell) {
    const std::size_t slot = cell->GetSlot();
    if (slot >= cells_.size() || cells_[slot].get() != cell) return;
    cells_[slot].reset();
    ++emptySlots_;
}

// Moves the live cells down over the empty slots in order, keeping each weight paired with its
// cell and renumbering the slots. Example: slots [A, empty, B] become [A, B], with B in slot 1.
void CDomain::CompactCells() {
    if (emptySlots_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (!cells_[i]) continue;
        cells_[i]->SetSlot(kept);
        if (kept != i) {
            cellWeights_[kept] = cellWeights_[i];
            cells_[kept] = std::move(cells_[i]);
        }
        ++kept;
    }
    cells_.resize(kept);
    cellWeights_.resize(kept);
    emptySlots_ = 0;
}

void CDomain::DropInteriorNode(CNode* node) {
    nodes_.erase(std::find(nodes_.begin(), nodes_.end(), node));
    auto owned = std::find_if(interiorNodes_.begin(), interiorNodes_.end(),
                              [&](const std::unique_ptr<CNode>& n) { return n.get() == node; });
    interiorNodes_.erase(owned);
}

// ---- mesh ----------------------------------------------------------------------------------

void CDomain::ClearMesh() {
    // Cells first: a cell unregisters itself from its vertices, which must still exist.
    for (auto& cell : cells_) cell.reset();
    cells_.clear();
    cellWeights_.clear();
    emptySlots_ = 0;
    seedField_.reset();
    // nodes_ holds raw pointers, so clearing it frees nothing; the interior nodes it points at are
    // freed next, through interiorNodes_.
    nodes_.clear();
    for (auto& node : interiorNodes_) node.reset();
    interiorNodes_.clear();
    seedCount_ = 0;
    boundaryNodeCount_ = 0;
    meshed_ = false;
    // Emptying the generations keeps IsMeshCurrent false until the next successful Discretize.
    meshGenerations_.clear();
}

bool CDomain::IsMeshCurrent() const {
    // The mesh is stale if the boundary count changed or any boundary's node generation has moved
    // on since meshing.
    if (!meshed_ || meshGenerations_.size() != boundaries_.size()) return false;
    for (std::size_t i = 0; i < boundaries_.size(); ++i)
        if (boundaries_[i]->GetNodeGeneration() != meshGenerations_[i]) return false;
    return true;
}

void CDomain::NumberNodes() {
    // Numbers run from 1 in node-array order, so the seeds come first and the boundary nodes
    // follow.
    for (std::size_t i = 0; i < nodes_.size(); ++i) nodes_[i]->SetNumber(static_cast<int>(i) + 1);
}

// The boundary with the largest absolute area is the outer one and is made counter-clockwise;
// every other boundary is made clockwise. Example: areas -8, 3 and -2 make the first the outer
// one, so it is reversed; the second is reversed too, and the third is kept. On a tie, the earlier
// boundary wins.
void CDomain::OrientBoundaries() {
    if (oriented_) return;
    const CBoundary* outer = nullptr;
    double largest = 0.0;
    for (const auto& boundary : boundaries_) {
        const double area = std::fabs(boundary->GetSignedArea());
        if (area > largest) {
            largest = area;
            outer = boundary.get();
        }
    }
    for (auto& boundary : boundaries_) {
        const double area = boundary->GetSignedArea();
        if (boundary.get() == outer ? area < 0.0 : area > 0.0) boundary->ReverseBoundary();
    }
    oriented_ = true;
}

// Returns 1 with a mesh, or 0 with the mesh cleared and message_ saying why.
int CDomain::Discretize() {
    ClearMesh();
    message_.clear();
    work_ = Work();
    // The seeds go first in nodes_, so the boundary nodes start at index seedCount_.
    if (seeds_)
        for (const auto& seed : *seeds_)
            if (seed) {
                nodes_.push_back(seed.get());
                ++seedCount_;
            }
    OrientBoundaries();
    for (auto& boundary : boundaries_) {
        boundary->SetMaxWeightRatio(maxWeightRatio_);
        // A boundary that fails to discretise only adds its message; meshing carries on with the
        // nodes the boundaries collect.
        if (!boundary->DiscretizeBoundary()) {
            if (!message_.empty()) message_ += '\n';
            message_ += boundary->GetDiscretizeMessage();
        }
    }
    for (const auto& boundary : boundaries_) boundaryNodeCount_ += boundary->CollectNodes(nodes_);
    // The front's time grows with the square of the boundary nodes: a boundary that alone
    // passes the limit is refused before it.
    if (static_cast<std::size_t>(boundaryNodeCount_) > nodeLimit_) {
        // Saved before ClearMesh sets the count back to zero.
        const int wanted = boundaryNodeCount_;
        ClearMesh();
        message_ = Format("The node weights ask for %d boundary nodes, more than the %zu a mesh may have.",
                          wanted, nodeLimit_);
        return 0;
    }

    // Kept aside because triangulation and refinement may overwrite message_; on success these
    // warnings are put back.
    const std::string warnings = message_;
    if (!TriangulateBoundary()) {
        ClearMesh();
        return 0;
    }
    InsertSeedNodes();
    const std::size_t bound = NodeBound(chordArea_);
    std::size_t wanted = 0;
    // RefineNodes returns 0 when it is done and a negative number when the next pass would go past
    // the bound, with wanted then holding the node count that pass would need; any positive result
    // runs another pass.
    for (int pass = RefineNodes(bound, wanted); pass != 0; pass = RefineNodes(bound, wanted)) {
        if (pass < 0) {
            const std::size_t held = nodes_.size();
            ClearMesh();
            message_ = Format("The node weights ask for more than %zu nodes in this domain: the next "
                              "refinement pass would take the mesh from %zu to %zu nodes.",
                              bound, held, wanted);
            return 0;
        }
    }
    NumberNodes();
    message_ = warnings;
    meshed_ = true;
    // The generations are recorded last, so IsMeshCurrent holds only after a complete success.
    for (const auto& boundary : boundaries_) meshGenerations_.push_back(boundary->GetNodeGeneration());
    return 1;
}

std::size_t CDomain::NodeBound(double area) const {
    // Refinement keeps a new node Alpha times its weight away from the nodes around it, and
    // no weight falls below the smallest one of a boundary or seed node (an unset weight is
    // tested as the scale's unit). A generous multiple of the packing count of that spacing
    // is the bound.
    double smallest = scale_.Unit();
    // Only the first seedCount_ + boundaryNodeCount_ entries, the seed and boundary nodes, can
    // lower the smallest weight.
    for (int i = 0; i < seedCount_ + boundaryNodeCount_; ++i) {
        const double w = nodes_[static_cast<std::size_t>(i)]->GetWeight();
        if (w > 0.0 && w < smallest) smallest = w;
    }
    const double spacing = alpha_ * smallest;
    // Example: area 100, alpha_ 1 and smallest weight 0.5 give a spacing of 0.5 and a count of 16
    // x 100 / 0.25 = 6400, plus the nodes already present.
    const double count = 16.0 * area / (spacing * spacing) + static_cast<double>(nodes_.size());
    // The negated comparisons also catch NaN and infinity. A spacing that is not positive, or a
    // count at or above nodeLimit_, falls back to the limit.
    if (!(spacing > 0.0) || !(count < static_cast<double>(nodeLimit_))) return nodeLimit_;
    return static_cast<std::size_t>(count);
}

// ---- advancing front -----------------------------------------------------------------------

bool CDomain::CheckLoops(const std::vector<std::vector<GeoPoint>>& loops) {
    struct Chord {
        GeoPoint a, b;
        double low, high;  // extent in x
        std::size_t loop, index;
    };
    std::vector<Chord> chords;
    for (std::size_t l = 0; l < loops.size(); ++l)
        for (std::size_t i = 0; i < loops[l].size(); ++i) {
            const GeoPoint& a = loops[l][i];
            const GeoPoint& b = loops[l][(i + 1) % loops[l].size()];
            chords.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), l, i});
        }
    // Chords are sorted by their left end, so the inner loop stops at the first chord that starts
    // right of chord i and tests only pairs overlapping in x. Neighbouring chords share an end,
    // which never counts as a proper crossing.
    std::sort(chords.begin(), chords.end(),
              [](const Chord& p, const Chord& q) { return p.low < q.low; });
    for (std::size_t i = 0; i < chords.size(); ++i)
        for (std::size_t j = i + 1; j < chords.size() && chords[j].low <= chords[i].high; ++j)
            if (CrossProperly(chords[i].a, chords[i].b, chords[j].a, chords[j].b)) {
                message_ = "The boundaries cross each other or themselves.";
                return false;
            }

    // After orientation the outer loop is the only one running counter-clockwise.
    std::size_t outer = loops.size();
    for (std::size_t l = 0; l < loops.size(); ++l)
        if (ChainArea(loops[l]) > 0.0) {
            if (outer != loops.size()) {
                message_ = "The domain has more than one outer boundary.";
                return false;
            }
            outer = l;
        }
    if (outer == loops.size()) {
        message_ = "The domain has no outer boundary.";
        return false;
    }
    // Only each hole's first point is tested; the loops were shown not to cross properly, so that
    // point stands for the whole hole.
    for (std::size_t l = 0; l < loops.size(); ++l) {
        if (l == outer) continue;
        bool nested = !Inside(loops[outer], loops[l].front());
        for (std::size_t m = 0; m < loops.size() && !nested; ++m)
            if (m != outer && m != l && Inside(loops[m], loops[l].front())) nested = true;
        if (nested) {
            message_ = "A hole lies outside the outer boundary or inside another hole.";
            return false;
        }
    }
    return true;
}

// Each front edge A-B is popped in turn, and the unblocked candidate C on its left that sees the
// widest angle A-C-B closes a triangle. The triangle's new sides replace the front edges they
// coincide with, until the front is empty. Returns 1 on success, or 0 with message_ set.
int CDomain::TriangulateBoundary() {
    double longest = 0.0;
    for (const auto& boundary : boundaries_) longest = std::max(longest, boundary->GetLength());
    // The length scale of the longest boundary sets the tolerance of the intersection tests and of
    // the cells.
    scale_ = LengthScale::OfBoundaryLength(longest);

    std::deque<std::unique_ptr<CBackgroundCell>> front;
    std::vector<std::vector<GeoPoint>> loops;
    for (const auto& boundary : boundaries_) {
        std::vector<std::unique_ptr<CBackgroundCell>> edges;
        boundary->CollectEdges(edges);
        // A boundary with no edges adds no loop and no front edges.
        if (edges.empty()) continue;
        loops.emplace_back();
        for (auto& edge : edges) {
            loops.back().push_back(edge->GetVertex(0)->Position());
            edge->SetScale(scale_);
            front.push_back(std::move(edge));
        }
    }
    chordArea_ = 0.0;
    // The sum of the signed loop areas, the outer area minus the holes, is the area the cells must
    // cover.
    for (const auto& loop : loops) chordArea_ += ChainArea(loop);
    // With no edges at all there is nothing to triangulate, and the call succeeds with no cells.
    if (front.empty()) return 1;
    if (!CheckLoops(loops)) return 0;

    const std::size_t first = static_cast<std::size_t>(seedCount_);
    const std::vector<CNode*> candidates(nodes_.begin() + static_cast<std::ptrdiff_t>(first),
                                         nodes_.begin() + static_cast<std::ptrdiff_t>(first) + boundaryNodeCount_);
    std::vector<GeoPoint> at;
    for (const CNode* node : candidates) at.push_back(node->Position());
    // Euler's count for a region with h holes whose triangles use only its n boundary nodes.
    const long expected = static_cast<long>(candidates.size()) + 2L * static_cast<long>(loops.size() - 1) - 2L;
    long made = 0;
    const std::string notMeshable = "The boundaries cannot be triangulated.";
    struct Choice {
        double cosine;
        std::size_t index;
    };
    // Heap order: the top is the smallest cosine, and of equal ones the earliest candidate.
    const auto narrower = [](const Choice& p, const Choice& q) {
        return p.cosine > q.cosine || (p.cosine == q.cosine && p.index > q.index);
    };
    std::vector<Choice> choices;

    while (!front.empty()) {
        // More triangles than Euler's count means the front cannot close properly; this check also
        // bounds the loop.
        if (made >= expected) {
            message_ = notMeshable;
            return 0;
        }
        std::unique_ptr<CBackgroundCell> edge = std::move(front.front());
        front.pop_front();
        CNode* a = edge->GetVertex(0);
        CNode* b = edge->GetVertex(1);
        const GeoPoint pa = a->Position(), pb = b->Position();

        // A candidate is blocked when the new sides A-C or B-C meet a front edge that does
        // not end at the nodes they join.
        const auto blocked = [&](const CNode* c, const GeoPoint& pc) {
            for (const auto& f : front) {
                const CNode* fa = f->GetVertex(0);
                const CNode* fb = f->GetVertex(1);
                if (c == fa || c == fb) continue;
                const GeoPoint pf = fa->Position(), pg = fb->Position();
                for (int side = 0; side < 2; ++side) {
                    const CNode* end = side == 0 ? a : b;
                    if (end == fa || end == fb) continue;
                    const GeoPoint& pe = side == 0 ? pa : pb;
                    GeoPoint q;
                    if (LineIntersection(pe, pc, pf, pg, q.x, q.y, scale_) &&
                        OnBothSegments(pe, pc, pf, pg, q, scale_))
                        return true;
                }
            }
            return false;
        };

        // The widest angle A-C-B among the unblocked candidates wins; on equal cosines the
        // earlier candidate. The candidates are tried widest first, so that the costly
        // crossing test runs on the few that are blocked, not on every one that was the
        // widest so far: on fine boundaries that scan took minutes.
        choices.clear();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const CNode* c = candidates[i];
            // Only candidates that IsLeft puts on the left of A-B count, the side into which the
            // front advances.
            if (c == a || c == b || !IsLeft(pa, pb, at[i])) continue;
            const double cosine = AngleCosine(at[i], pa, pb);
            if (cosine < 2.0) choices.push_back({cosine, i});
        }
        std::make_heap(choices.begin(), choices.end(), narrower);
        CNode* best = nullptr;
        while (!choices.empty() && !best) {
            std::pop_heap(choices.begin(), choices.end(), narrower);
            const std::size_t i = choices.back().index;
            choices.pop_back();
            if (!blocked(candidates[i], at[i])) best = candidates[i];
        }
        if (!best) {
            message_ = notMeshable;
            return 0;
        }
        edge->SetVertex(2, best);
        // The reference is taken before the cell moves into cells_; the object itself stays where
        // it is, so the reference remains valid.
        const CBackgroundCell& triangle = *edge;
        AppendCell(std::move(edge));
        ++made;

        // A new side joins the front only if no front edge already has the same ends; if one does,
        // that edge is used up and dropped, and the side is not added.
        auto sideA = std::make_unique<CBackgroundCell>(a, best, nullptr, scale_);
        auto sideB = std::make_unique<CBackgroundCell>(best, b, nullptr, scale_);
        // The loop walks backwards, so erasing an entry does not shift the entries still to visit.
        for (std::size_t i = front.size(); i-- > 0;) {
            const CBackgroundCell& f = *front[i];
            if (!f.SharesEdge(triangle)) continue;
            if (sideA && f.SharesEdge(*sideA)) sideA.reset();
            if (sideB && f.SharesEdge(*sideB)) sideB.reset();
            front.erase(front.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (sideA) front.push_back(std::move(sideA));
        if (sideB) front.push_back(std::move(sideB));
    }

    // Loops that touch or overlap can still close the front with triangles that overlap or
    // leave gaps; a tiling has Euler's count and covers exactly the enclosed area.
    double covered = 0.0, scale = 0.0;
    for (const auto& cell : cells_) {
        const double area = TriangleArea(*cell);
        covered += area;
        scale += std::fabs(area);
    }
    // The tolerance is relative to the total absolute area, so triangles that overlap or leave
    // gaps still fail when their signed sum misses the enclosed area.
    if (made != expected || !(std::fabs(covered - chordArea_) <= 1e-9 * scale)) {
        message_ = notMeshable;
        return 0;
    }
    return 1;
}

// ---- drawing and project sections ----------------------------------------------------------

void CDomain::Draw(Renderer& renderer, double scale, int flags) const {
    // Bit 4 draws the cells, bit 1 the interior nodes (last made first) and bit 2 the boundary
    // nodes; bit 8 is cleared before the boundaries see the flags when there are no cells.
    if (flags & 4)
        for (const auto& cell : cells_)
            if (cell) cell->Draw(renderer, scale);
    if (flags & 1)
        for (auto node = interiorNodes_.rbegin(); node != interiorNodes_.rend(); ++node)
            (*node)->Draw(renderer, scale, flags);
    if (cells_.empty()) flags &= ~8;
    if (flags & 2)
        for (const auto& boundary : boundaries_) boundary->DrawNodes(renderer, scale, flags);
}

// Boundary nodes are exported only while the mesh is current, while cells are exported whenever
// they are asked for.
void CDomain::ExportFig(std::string& out, double scale, bool boundaryNodes, bool cells) const {
    // The node array may name boundary nodes that a later discretisation replaced.
    if (boundaryNodes && IsMeshCurrent())
        for (int i = seedCount_; i < seedCount_ + boundaryNodeCount_; ++i)
            nodes_[static_cast<std::size_t>(i)]->ExportFig(out, scale);
    if (cells)
        for (const auto& cell : cells_)
            if (cell) cell->ExportFig(out, scale);
}

// Each boundary writes its own section, in list order.
void CDomain::WriteBoundaries(std::string& out) const {
    for (const auto& boundary : boundaries_) boundary->WriteBoundarySection(out);
}

}  // namespace brisel::model
