/*
 * Prepares a smoothed-domain block in a fixed order and gives derived blocks the shared pieces of
 * their profile, assembly and domain material. A derived DomainProfile calls ClearProfile, then
 * CoupleInProfile once per domain, then FinishProfile. AssembleDomains passes each domain's matrix
 * to AddDomainStiffness, which places it through EquationOrder. The buffers equations_ and meanD_
 * are overwritten on every call.
 */
#include "solvers/smoothed/SmoothedBlock.h"

#include <algorithm>

namespace quarn {

bool SmoothedBlock::PrepareSmoothed() {
    ExtractBlock();
    // The smoothed programs start from a coarser first mesh and may refine further.
    if (Model->RefinementStep == 0)
        TargetNodeCount = static_cast<int>(NodeCount * Model->InitialNodeFactor * 3.0);
    NodeBoundingBox();
    RenumberNodes();
    BuildGlobalToLocal();
    MakeBlockFileNames();
    // Buckets are built only outside candidate-list search, and a zero from BuildBuckets ends the
    // preparation with false.
    if (SearchMode != SearchModes::kCandidateLists && BuildBuckets() == 0) return false;
    DomainProfile();
    AllocateSkyline();
    AssembleLoads();
    // Codes below 3 get penalty terms before assembly, while codes above 2 eliminate prescribed
    // displacements only after AssembleDomains has filled the store.
    if (MethodCode < 3) {
        if (!ApplyPenaltyConditions()) return false;
        PenaltyTerms();
    }
    if (!AssembleDomains()) return false;
    if (MethodCode > 2) ApplyDisplacementConditions();
    return true;
}

void SmoothedBlock::ClearProfile() { ProfileMinNode.assign(static_cast<std::size_t>(NodeCount), -1); }

void SmoothedBlock::CoupleInProfile(const int* nodes, int n) {
    // NodeCount exceeds every position, so least ends at the set's smallest one: positions 5, 2
    // and 7 set all three entries to 2 unless an entry already holds less.
    int least = NodeCount;
    for (int i = 0; i < n; ++i) least = std::min(least, EquationOrder[static_cast<std::size_t>(nodes[i])]);
    for (int i = 0; i < n; ++i) {
        int& entry = ProfileMinNode[static_cast<std::size_t>(EquationOrder[static_cast<std::size_t>(nodes[i])])];
        if (entry == -1 || least < entry) entry = least;
    }
}

void SmoothedBlock::FinishProfile() {
    for (int k = 0; k < NodeCount; ++k)
        if (ProfileMinNode[static_cast<std::size_t>(k)] == -1) ProfileMinNode[static_cast<std::size_t>(k)] = k;
}

void SmoothedBlock::AddDomainStiffness(const Matrix& k, const int* nodes, int n) {
    equations_.resize(static_cast<std::size_t>(2 * n));
    for (int i = 0; i < n; ++i) {
        // A node at position p owns equations 2p (x) and 2p + 1 (y), so position 3 gives 6 and 7.
        equations_[static_cast<std::size_t>(2 * i)] = 2 * EquationOrder[static_cast<std::size_t>(nodes[i])];
        equations_[static_cast<std::size_t>(2 * i + 1)] = equations_[static_cast<std::size_t>(2 * i)] + 1;
    }
    for (int r = 0; r < 2 * n; ++r) {
        const double* row = k[r];
        const int er = equations_[static_cast<std::size_t>(r)];
        for (int s = 0; s <= r; ++s) ProfileEntry(er, equations_[static_cast<std::size_t>(s)]) += row[s];
    }
}

const Matrix& SmoothedBlock::DomainElasticMatrix(const Cell* const* cells, int count) {
    const int first = cells[0]->material;
    bool one = true;
    for (int i = 1; i < count; ++i) one = one && cells[i]->material == first;
    if (one) return GetMaterial(first)->GetElasticMatrix();
    // With mixed materials the result is an area-weighted mean: areas 1 and 3 with entries 10 and
    // 20 give (10 + 30) / 4 = 12.5.
    double total = 0.0;
    for (int i = 0; i < count; ++i) total += cells[i]->area;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double v = 0.0;
            for (int i = 0; i < count; ++i) v += cells[i]->area * GetMaterial(cells[i]->material)->GetElasticMatrix()[r][c];
            meanD_[r][c] = v / total;
        }
    return meanD_;
}

}  // namespace quarn
