// Seed-node insertion and interior refinement of the domain's mesh. Both grow a cavity of
// triangles around the new node, replace it by a fan of triangles on the new node, and keep
// the cell array's order: removed cells leave it, new ones are appended.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/CellLocator.h"
#include "modeller/model/Domain.h"
#include "modeller/model/Geometry.h"
#include "modeller/model/Node.h"
#include "modeller/model/SeedField.h"
#include "modeller/model/SourceNode.h"

namespace brisel::model {

namespace {

double SquaredDistance(const GeoPoint& a, const GeoPoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The boundary of a growing cavity: directed edges with the cavity on their left. The
// triangles it absorbs are only recorded, so that a cavity the new node cannot see whole
// can be given up without having changed the mesh.
class Cavity {
public:
    explicit Cavity(CBackgroundCell& start) {
        absorbed_.push_back(&start);
        AppendEdgesOf(start, {false, false, false});
    }

    const std::vector<std::pair<CNode*, CNode*>>& Edges() const { return edges_; }
    const std::vector<CBackgroundCell*>& Absorbed() const { return absorbed_; }
    bool HasAbsorbed(const CBackgroundCell* cell) const {
        return std::find(absorbed_.begin(), absorbed_.end(), cell) != absorbed_.end();
    }

    // A triangle joins when one of its edges, traversed the other way, is a cavity edge: the
    // matched edges leave the cavity and the triangle's other edges are appended. removed
    // receives the positions of the edges that left, highest first.
    bool Absorb(CBackgroundCell& cell, std::vector<std::size_t>* removed = nullptr) {
        CNode* v[3] = {cell.GetVertex(0), cell.GetVertex(1), cell.GetVertex(2)};
        bool matched[3] = {false, false, false};
        std::vector<std::size_t> positions;
        for (std::size_t e = 0; e < edges_.size(); ++e)
            for (int k = 0; k < 3; ++k)
                if (edges_[e].first == v[(k + 1) % 3] && edges_[e].second == v[k]) {
                    matched[k] = true;
                    positions.push_back(e);
                    break;
                }
        if (positions.empty()) return false;
        for (auto p = positions.rbegin(); p != positions.rend(); ++p)
            edges_.erase(edges_.begin() + static_cast<std::ptrdiff_t>(*p));
        if (removed) removed->assign(positions.rbegin(), positions.rend());
        absorbed_.push_back(&cell);
        AppendEdgesOf(cell, {matched[0], matched[1], matched[2]});
        return true;
    }

    // Every new triangle (a, b, P) is counter-clockwise with a positive area.
    bool StarShapedFrom(const CNode* node) const {
        const GeoPoint p = node->Position();
        for (const auto& [a, b] : edges_)
            if (!IsLeft(a->Position(), b->Position(), p)) return false;
        return true;
    }

private:
    void AppendEdgesOf(const CBackgroundCell& cell, std::array<bool, 3> skip) {
        for (int k = 0; k < 3; ++k)
            if (!skip[static_cast<std::size_t>(k)])
                edges_.emplace_back(cell.GetVertex(k), cell.GetVertex((k + 1) % 3));
    }

    std::vector<std::pair<CNode*, CNode*>> edges_;
    std::vector<CBackgroundCell*> absorbed_;
};

}  // namespace

void CDomain::InsertSeedNodes() {
    seedField_.reset();
    // The first cell of the array that holds a seed, found among the cells near it.
    GeoPoint low{0.0, 0.0}, high{0.0, 0.0};
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const GeoPoint p = nodes_[i]->Position();
        low = i == 0 ? p : GeoPoint{std::min(low.x, p.x), std::min(low.y, p.y)};
        high = i == 0 ? p : GeoPoint{std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    CellLocator locator(low, high, cells_.size() + 2 * static_cast<std::size_t>(seedCount_));
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i]) locator.Add(cells_[i].get(), i);

    // Seeds left out of the mesh leave the node array together at the end, in one pass.
    std::vector<bool> dropped(static_cast<std::size_t>(seedCount_), false);
    std::vector<std::pair<const CNode*, bool>> sight;
    for (int s = seedCount_ - 1; s >= 0; --s) {
        CNode* seed = nodes_[static_cast<std::size_t>(s)];
        const GeoPoint p = seed->Position();
        CBackgroundCell* start = locator.Find(p);
        const auto dropSeed = [&] { dropped[static_cast<std::size_t>(s)] = true; };
        if (!start) {
            dropSeed();
            continue;
        }

        // Bad triangles: those around the containing one whose circumcircle holds the seed
        // and whose vertices the seed sees without looking across a boundary. A vertex is
        // shared by several of them: what the seed sees of it is found once.
        sight.clear();
        const auto sees = [&](const CNode* vertex) {
            for (const auto& [known, visible] : sight)
                if (known == vertex) return visible;
            bool visible = true;
            for (const auto& boundary : boundaries_)
                if (boundary->Crosses(seed, vertex, scale_)) {
                    visible = false;
                    break;
                }
            sight.emplace_back(vertex, visible);
            return visible;
        };
        const auto seen = [&](const CBackgroundCell& cell) {
            return sees(cell.GetVertex(0)) && sees(cell.GetVertex(1)) && sees(cell.GetVertex(2));
        };
        std::vector<CBackgroundCell*> bad;
        for (int k = 0; k < 3; ++k) {
            // Nothing below changes the lists it walks.
            const std::vector<CBackgroundCell*>& around = start->GetVertex(k)->GetCells();
            for (auto cell = around.rbegin(); cell != around.rend(); ++cell)
                if (*cell != start && std::find(bad.begin(), bad.end(), *cell) == bad.end() &&
                    (*cell)->InCircumcircle(p.x, p.y) && seen(**cell))
                    bad.push_back(*cell);
        }

        // Passes from the last bad triangle to the first until one absorbs nothing.
        Cavity cavity(*start);
        std::vector<CBackgroundCell*> left = bad;
        for (bool absorbed = true; absorbed;) {
            absorbed = false;
            for (std::size_t i = left.size(); i-- > 0;)
                if (cavity.Absorb(*left[i])) {
                    left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                    absorbed = true;
                }
        }
        // A seed on the boundary (within the containment tolerance) or on another node
        // would make triangles without area: it stays out of the mesh.
        if (!cavity.StarShapedFrom(seed)) {
            dropSeed();
            continue;
        }

        start->Unlink();
        for (CBackgroundCell* cell : bad) cell->Unlink();
        for (CBackgroundCell* cell : cavity.Absorbed()) {
            locator.Remove(cell);
            RemoveCell(cell);
        }
        for (const auto& [a, b] : cavity.Edges()) {
            AppendCell(std::make_unique<CBackgroundCell>(a, b, seed, scale_));
            locator.Add(cells_.back().get(), cells_.size() - 1);
        }
        // The bad triangles the cavity never reached go back into their vertices' lists
        // behind the new ones, in the order they were found.
        for (CBackgroundCell* cell : left) cell->Link();
    }
    work_.cellTests += locator.Tests();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < dropped.size(); ++i)
        if (!dropped[i]) nodes_[kept++] = nodes_[i];
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(kept),
                 nodes_.begin() + static_cast<std::ptrdiff_t>(dropped.size()));
    seedCount_ = static_cast<int>(kept);
    CompactCells();
}

int CDomain::RefineNodes(std::size_t bound, std::size_t& wanted) {
    std::vector<CBackgroundCell*> cells;
    for (const auto& cell : cells_)
        if (cell) cells.push_back(cell.get());
    const double alpha2 = alpha_ * alpha_;
    const double beta2 = beta_ * beta_;
    // The centroids of this pass with their cells and weights; they become nodes once the
    // pass is known to stay within the bound.
    struct Accepted {
        CBackgroundCell* cell;
        GeoPoint at;
        double weight;
    };
    std::vector<Accepted> accepted;
    // Positions of the nodes accepted in this pass, by x, for the spacing test among them.
    std::multimap<double, GeoPoint> acceptedByX;
    // Near a seed the weight grows from the seed's weight with the distance in effect radii;
    // an effect radius too small to count measures the distance in the scale's unit instead.
    // The seeds stay as they are from one pass to the next.
    if (!seedField_) {
        std::vector<const CSourceNode*> seeds;
        for (int s = 0; s < seedCount_; ++s)
            seeds.push_back(static_cast<const CSourceNode*>(nodes_[static_cast<std::size_t>(s)]));
        seedField_ = std::make_unique<SeedField>(seeds, scale_.Length(0.01), scale_.Unit());
    }
    const SeedField& seedField = *seedField_;
    const std::size_t offersBefore = seedField.Offers();

    for (CBackgroundCell* cell : cells) {
        CNode* v[3] = {cell->GetVertex(0), cell->GetVertex(1), cell->GetVertex(2)};
        const GeoPoint pa = v[0]->Position(), pb = v[1]->Position(), pc = v[2]->Position();
        const GeoPoint g{(pa.x + pb.x + pc.x) * 0.3333333333333333,
                         (pa.y + pb.y + pc.y) * 0.3333333333333333};
        // A cell that outlived the last pass has the weight found for it then.
        CellWeight& known = cellWeights_[cell->GetSlot()];
        if (!known.weighed) {
            CNode probe(g.x, g.y);
            probe.SetWeight((v[0]->GetWeight() + v[1]->GetWeight() + v[2]->GetWeight()) * 0.3333333333333333,
                            false);
            known = {true, seedField.Offered(g, probe.GetWeight())};
        }
        const double w = known.weight;
        // A weight left unset is tested as the scale's unit.
        const double spacing = w < 0.0 ? scale_.Unit() : w;
        const double near = alpha2 * spacing * spacing;
        if (SquaredDistance(g, pa) < near || SquaredDistance(g, pb) < near || SquaredDistance(g, pc) < near)
            continue;

        const double reach = std::fabs(beta_ * spacing);
        const double apart = beta2 * spacing * spacing;
        bool crowded = false;
        if (std::isfinite(reach)) {
            for (auto m = acceptedByX.lower_bound(g.x - reach);
                 m != acceptedByX.end() && m->first <= g.x + reach && !crowded; ++m)
                crowded = SquaredDistance(g, m->second) < apart;
        } else {
            for (const auto& m : acceptedByX) crowded = crowded || SquaredDistance(g, m.second) < apart;
        }
        if (crowded) continue;

        for (int k = 0; k < 3 && !crowded; ++k)
            for (const CBackgroundCell* other : v[k]->GetCells())
                for (int j = 0; j < 3 && !crowded; ++j) {
                    const CNode* x = other->GetVertex(j);
                    if (x && x != v[0] && x != v[1] && x != v[2])
                        crowded = SquaredDistance(g, x->Position()) < near;
                }
        if (crowded) continue;

        acceptedByX.emplace(g.x, g);
        accepted.push_back({cell, g, w});
    }
    work_.seedOffers += seedField.Offers() - offersBefore;
    if (accepted.empty()) return 0;
    // Inserting costs far more than choosing: a pass that would pass the bound is not run.
    wanted = nodes_.size() + accepted.size();
    if (wanted > bound) return -1;

    std::vector<CNode*> order;
    for (const Accepted& a : accepted) {
        auto node = std::make_unique<CNode>(a.at.x, a.at.y);
        node->SetWeight(a.weight, true);
        a.cell->AddInteriorNode(node.get());
        order.push_back(node.get());
        nodes_.push_back(node.get());
        interiorNodes_.push_back(std::move(node));
    }
    int inserted = 0;
    for (CNode* node : order) {
        // A node whose cell went into an earlier cavity was handed to a new triangle that
        // holds it; one that none holds (only through rounding) has no cell left.
        CBackgroundCell* owner = node->GetOwnerCell();
        if (!owner) {
            DropInteriorNode(node);
            continue;
        }
        const GeoPoint p = node->Position();
        Cavity cavity(*owner);
        std::vector<CNode*> pending;
        for (CNode* other : owner->GetInteriorNodes())
            if (other != node) pending.push_back(other);
        std::vector<std::size_t> removed;
        for (long i = 0; i < static_cast<long>(cavity.Edges().size()); ++i) {
            const std::vector<CBackgroundCell*> around = cavity.Edges()[static_cast<std::size_t>(i)].first->GetCells();
            for (auto cell = around.rbegin(); cell != around.rend(); ++cell) {
                if (cavity.HasAbsorbed(*cell) || !(*cell)->InCircumcircle(p.x, p.y)) continue;
                if (!cavity.Absorb(**cell, &removed)) continue;
                // Edges that left at or before the walk's position move it back.
                i -= std::count_if(removed.begin(), removed.end(),
                                   [&](std::size_t r) { return static_cast<long>(r) <= i; });
                const auto& inside = (*cell)->GetInteriorNodes();
                pending.insert(pending.end(), inside.begin(), inside.end());
            }
        }
        if (!cavity.StarShapedFrom(node)) {
            DropInteriorNode(node);
            continue;
        }

        for (CBackgroundCell* cell : cavity.Absorbed()) RemoveCell(cell);
        for (const auto& [a, b] : cavity.Edges()) {
            auto triangle = std::make_unique<CBackgroundCell>(a, b, node, scale_);
            for (std::size_t k = pending.size(); k-- > 0;) {
                const GeoPoint q = pending[k]->Position();
                if (!triangle->Contains(q.x, q.y)) continue;
                triangle->AddInteriorNode(pending[k]);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(k));
            }
            AppendCell(std::move(triangle));
        }
        ++inserted;
    }
    CompactCells();
    return inserted > 0 ? 1 : 0;
}

}  // namespace brisel::model
