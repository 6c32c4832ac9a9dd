/*
 * Assembles the edge-smoothed stiffness and later recovers the domains' strains from what the
 * assembly cached. For each edge domain, DomainNodeList merges the two adjacent cells' candidate
 * lists, the domain's boundary Gauss points get shape values over their cell's support, and those
 * values, weighted per point, sum into smoothed x and y derivatives. The stiffness goes into the
 * store and the derivatives into the cache. WriteMessageFile then rereads the cache domain by
 * domain in the same order. The scratch vectors are shared by all these methods and resized per
 * domain.
 */
#include "solvers/smoothed/QuadraticSmoothedBlock.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "approximation/SmoothedStrain.h"
#include "kernel/Cell.h"
#include "kernel/Reporter.h"
#include "kernel/ShapeCache.h"
#include "kernel/SolverEntry.h"

namespace quarn {

namespace {

constexpr shape_cache::Labels kCacheLabels{"smoothed-derivative cache", "edge domain"};
constexpr int kCacheFiles = shape_cache::kDerivatives;

std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

std::array<std::string, 4> QuadraticSmoothedBlock::EdgeDomainCacheNames() const {
    return {BlockFileNames[kShapeSupports], std::string(), BlockFileNames[kShapeDx], BlockFileNames[kShapeDy]};
}

void QuadraticSmoothedBlock::DomainNodeList(const EdgeDomain& e, std::vector<int>& nodes) const {
    nodes.clear();
    const IndexList& first = Model->CellCandidates[At(e.GetFirstCell()->number)];
    for (int n : first) nodes.push_back(n);
    if (!e.GetSecondCell()) return;
    // Example: first list {4,7,9}, second {7,9,12} gives {4,7,9,12}; only entries missing from the
    // first list are appended.
    for (int n : Model->CellCandidates[At(e.GetSecondCell()->number)])
        if (std::find(first.begin(), first.end(), n) == first.end()) nodes.push_back(n);
}

void QuadraticSmoothedBlock::EdgeDomainProfile() {
    ClearProfile();
    for (const std::shared_ptr<EdgeDomain>& e : Model->EdgeDomainList) {
        // The profile couples exactly the node lists the assembly later passes to
        // AddDomainStiffness.
        DomainNodeList(*e, domainNodes_);
        CoupleInProfile(domainNodes_.data(), static_cast<int>(domainNodes_.size()));
    }
    FinishProfile();
}

bool QuadraticSmoothedBlock::InsufficientSupport(const BoundaryPoint& p, int count) const {
    Reportf("Err: Interpolation domain of Gausspoint (%g,%g) in cell %d has an insufficient number of nodes (%d).\n",
            p.x, p.y, p.cell + 1, count);
    return false;
}

bool QuadraticSmoothedBlock::FindSupportNodesOfGaussPoint(const BoundaryPoint& p, int* nodes, int& count) {
    const int capacity = SupportCapacity();
    // The whole capacity is zeroed, then the cell's list fills it in order; a list longer than the
    // capacity is cut at it.
    std::fill(nodes, nodes + capacity, 0);
    count = 0;
    for (int n : Model->CellCandidates[At(p.cell)]) {
        if (count == capacity) break;
        nodes[count++] = EquationOrder[At(n)];
    }
    // InsufficientSupport runs only when count is below BasisSize; it reports and yields false.
    return count >= BasisSize || InsufficientSupport(p, count);
}

bool QuadraticSmoothedBlock::PointValues(const BoundaryPoint& p, int* nodes, int& count, double* phi) {
    return PimValues(p.x, p.y, nodes, count, phi) != 0;
}

bool QuadraticSmoothedBlock::AssembleEdgeDomains() {
    ShapeCacheWriter cache(kCacheLabels);
    if (!cache.Open(EdgeDomainCacheNames(), kCacheFiles)) return false;
    const int capacity = SupportCapacity();
    // Sized once to the capacity, the most entries FindSupportNodesOfGaussPoint and PointValues
    // write for one point.
    support_.resize(At(capacity));
    phi_.resize(At(capacity));
    for (const std::shared_ptr<EdgeDomain>& domain : Model->EdgeDomainList) {
        EdgeDomain& e = *domain;
        DomainNodeList(e, domainNodes_);
        const int n = static_cast<int>(domainNodes_.size());
        const Cell* c1 = e.GetFirstCell();
        const Cell* c2 = e.GetSecondCell();
        // An interior edge takes a kSmoothingThird share of both adjacent cells' areas; a boundary
        // edge has no second cell and takes a share of one.
        e.area = c2 ? (c1->area + c2->area) * kSmoothingThird : c1->area * kSmoothingThird;
        const Matrix& d = EdgeElasticMatrix(e);
        local_.resize(At(n));
        // Block-local numbers, the numbering the support lists use, so the search below can match
        // support nodes to domain places.
        for (int i = 0; i < n; ++i) local_[At(i)] = EquationOrder[At(domainNodes_[At(i)])];

        e.BoundaryGaussPoints(kPointsPerSide, points_);
        // Zeroed per domain because every boundary point of the domain adds into them.
        bx_.assign(At(n), 0.0);
        by_.assign(At(n), 0.0);
        for (const BoundaryPoint& p : points_) {
            int count = 0;
            if (!FindSupportNodesOfGaussPoint(p, support_.data(), count)) return false;
            if (!PointValues(p, support_.data(), count, phi_.data())) return false;
            for (int s = 0; s < count; ++s) {
                // The first place of the node: a node listed twice keeps its second place empty.
                const auto place = std::find(local_.begin(), local_.end(), support_[At(s)]);
                // A support node outside the domain's list adds nothing.
                if (place == local_.end()) continue;
                const std::size_t i = static_cast<std::size_t>(place - local_.begin());
                bx_[i] += phi_[At(s)] * p.wx;
                by_[i] += phi_[At(s)] * p.wy;
            }
        }

        // The area's square root taken into both derivative factors, not the area after
        // their product: the product of two derivatives overflows in a model of cells
        // 1e-150 across, derivatives times a length stay of order one in every unit.
        if (domainStiffness_.Rows() < 2 * n) domainStiffness_ = Matrix(2 * n, 2 * n);
        SmoothedStiffnessProduct(bx_.data(), by_.data(), n, d, domainStiffness_, std::sqrt(e.area));
        // The record holds n, the block-local numbers, no values and the two derivative rows;
        // ReadEdgeDomainCache checks these numbers. The store takes model numbers (domainNodes_).
        if (!cache.Write(n, local_.data(), nullptr, bx_.data(), by_.data())) return false;
        AddDomainStiffness(domainStiffness_, domainNodes_.data(), n);
    }
    return cache.Close();
}

bool QuadraticSmoothedBlock::ReadEdgeDomainCache() {
    const std::vector<std::shared_ptr<EdgeDomain>>& domains = Model->EdgeDomainList;
    ShapeCacheReader cache(kCacheLabels);
    // No record of this model's domains is longer than two full support lists.
    if (!cache.Open(EdgeDomainCacheNames(), kCacheFiles, static_cast<int>(domains.size()), NodeCount,
                    2 * SupportCapacity()))
        return false;
    for (const std::shared_ptr<EdgeDomain>& domain : domains) {
        EdgeDomain& e = *domain;
        // Records are read in the order the assembly wrote them, one per domain; a missing record
        // stops the recovery.
        if (!cache.Next()) return false;
        DomainNodeList(e, domainNodes_);
        const int n = static_cast<int>(domainNodes_.size());
        local_.resize(At(n));
        // Rebuilt exactly as in the assembly, so HoldsNodes rejects a record written for other
        // domains.
        for (int i = 0; i < n; ++i) local_[At(i)] = EquationOrder[At(domainNodes_[At(i)])];
        if (!cache.HoldsNodes(local_.data(), n)) return false;
        double u[2], strain[3], stress[3];
        FieldFromShape(n, cache.Nodes(), nullptr, cache.Dx(), cache.Dy(), EdgeElasticMatrix(e), u, strain, stress);
        e.exx = strain[0];
        e.eyy = strain[1];
        e.gxy = strain[2];
        e.sxx = stress[0];
        e.syy = stress[1];
        e.sxy = stress[2];
    }
    return cache.Finish();
}

bool QuadraticSmoothedBlock::WriteMessageFile() {
    if (!ReadEdgeDomainCache()) return false;
    BuildNodeEdgeLists();
    // When the text cannot be written, the result is whatever ReportUnwritableMessageFile returns
    // after its report.
    return WriteMessageText(false) || ReportUnwritableMessageFile(*Model);
}

}  // namespace quarn
