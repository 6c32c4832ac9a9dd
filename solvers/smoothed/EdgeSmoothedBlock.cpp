/*
 * Builds and assembles the stiffness of the model's edge smoothing domains, then recovers the
 * domains' strains and stresses and averages them onto the nodes. The profile pass and the
 * assembly walk EdgeDomainList in the same order. RecoverFromSolution computes the domain stresses
 * before the nodal averages, because the averages read them.
 */
#include "solvers/smoothed/EdgeSmoothedBlock.h"

#include <algorithm>
#include <memory>

#include "approximation/EdgeDomain.h"
#include "kernel/SolverEntry.h"

namespace quarn {

const Matrix& EdgeSmoothedBlock::EdgeElasticMatrix(const EdgeDomain& e) {
    const Cell* cells[2] = {e.GetFirstCell(), e.GetSecondCell()};
    // A domain with no second cell gets D from its first cell alone.
    return DomainElasticMatrix(cells, cells[1] ? 2 : 1);
}

void EdgeSmoothedBlock::EdgeDomainProfile() {
    ClearProfile();
    // Room for the at most four node numbers a domain hands back, matching the 8 x 8 stiffness_.
    int nodes[4];
    for (const std::shared_ptr<EdgeDomain>& e : Model->EdgeDomainList) {
        const int n = e->GetDomainNodes(nodes);
        CoupleInProfile(nodes, n);
    }
    FinishProfile();
}

void EdgeSmoothedBlock::AssembleEdgeDomains() {
    int nodes[4];
    for (const std::shared_ptr<EdgeDomain>& e : Model->EdgeDomainList) {
        const Matrix& d = EdgeElasticMatrix(*e);
        // stiffness_ is reused from domain to domain; SmoothedStiffness writes this domain's node
        // numbers and matrix before they are added.
        e->SmoothedStiffness(d, nodes, stiffness_);
        AddDomainStiffness(stiffness_, nodes, e->GetNodeCount());
    }
}

void EdgeSmoothedBlock::ComputeEdgeDomainStresses() {
    for (const std::shared_ptr<EdgeDomain>& e : Model->EdgeDomainList) e->SmoothedStrainStress(EdgeElasticMatrix(*e));
}

void EdgeSmoothedBlock::BuildNodeEdgeLists() {
    BuildNodeEdgeIndex();
    const std::vector<std::shared_ptr<EdgeDomain>>& domains = Model->EdgeDomainList;
    for (int k = 0; k < NodeCount; ++k) {
        Node* node = GetNode(k);
        // Every node lies in a cell (the set-up refuses one that does not), so two of that
        // cell's edges end at it and W is positive.
        const auto& edges = NodeEdgeLists[static_cast<std::size_t>(node->number)];
        // Areas relative to the largest: a stress times an area overflows in a model 1e150 across.
        double largest = 0.0;
        for (int index : edges) largest = std::max(largest, domains[static_cast<std::size_t>(index)]->area);
        double w = 0.0, e[3] = {0.0, 0.0, 0.0}, s[3] = {0.0, 0.0, 0.0};
        for (int index : edges) {
            const EdgeDomain& d = *domains[static_cast<std::size_t>(index)];
            // Example: areas 2 and 6 give weights 1/3 and 1 and w = 4/3, so the mean is (e1 + 3
            // e2) / 4, the same as with the raw areas.
            const double a = d.area / largest;
            w += a;
            e[0] += d.exx * a;
            e[1] += d.eyy * a;
            e[2] += d.gxy * a;
            s[0] += d.sxx * a;
            s[1] += d.syy * a;
            s[2] += d.sxy * a;
        }
        node->exx = e[0] / w;
        node->eyy = e[1] / w;
        node->gxy = e[2] / w;
        node->sxx = s[0] / w;
        node->syy = s[1] / w;
        node->sxy = s[2] / w;
    }
}

// The report runs only when writing the text gives false, and its result becomes the method's
// result.
bool EdgeSmoothedBlock::WriteMessageFile() { return WriteMessageText(true) || ReportUnwritableMessageFile(*Model); }

bool EdgeSmoothedBlock::RecoverFromSolution() {
    ComputeEdgeDomainStresses();
    BuildNodeEdgeLists();
    return true;
}

double EdgeSmoothedBlock::SmoothedBlockEnergy() const {
    // Without a model there are no domains to read, so the energy is zero.
    if (!Model) return 0.0;
    double energy = 0.0;
    for (const std::shared_ptr<EdgeDomain>& e : Model->EdgeDomainList) energy += e->Energy() * e->area;
    return energy;
}

}  // namespace quarn
