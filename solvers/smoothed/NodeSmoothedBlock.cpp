/*
 * Runs the shared smoothed driver over the model's node domains. The profile couples each domain's
 * nodes, and the assembly adds each domain's stiffness through scratch that is reused from domain
 * to domain. The message file first recovers each domain's centre strain and stress.
 */
#include "solvers/smoothed/NodeSmoothedBlock.h"

#include <algorithm>
#include <cstddef>

#include "kernel/SolverEntry.h"
#include "solvers/smoothed/NodeSmoothedModel.h"

namespace quarn {

const std::vector<NodeDomain>& NodeSmoothedBlock::Domains() const {
    static const std::vector<NodeDomain> none;
    const auto* model = dynamic_cast<const NodeSmoothedModel*>(Model);
    // A model of any other type, or no model, yields an empty list, so every loop here does
    // nothing.
    return model ? model->NodeDomainList : none;
}

const Matrix& NodeSmoothedBlock::DomainD(const NodeDomain& domain) {
    const std::vector<Cell*>& cells = domain.Cells();
    return DomainElasticMatrix(cells.data(), static_cast<int>(cells.size()));
}

void NodeSmoothedBlock::NodeDomainProfile() {
    ClearProfile();
    for (const NodeDomain& domain : Domains()) {
        nodes_.resize(static_cast<std::size_t>(domain.GetNodeCount()));
        CoupleInProfile(nodes_.data(), domain.GetNodeNumbers(nodes_.data()));
    }
    FinishProfile();
}

void NodeSmoothedBlock::AssembleNodeDomains() {
    int largest = 0;
    for (const NodeDomain& domain : Domains()) largest = std::max(largest, domain.GetNodeCount());
    // k_ only grows, to twice the largest domain's node count; smaller domains fill only its
    // leading part.
    if (k_.Rows() < 2 * largest) k_ = Matrix(2 * largest, 2 * largest);
    nodes_.resize(static_cast<std::size_t>(largest));
    for (const NodeDomain& domain : Domains()) {
        const Matrix& d = DomainD(domain);
        domain.NodeDomainStiffness(d, nodes_.data(), k_, sums_);
        AddDomainStiffness(k_, nodes_.data(), domain.GetNodeCount());
    }
}

void NodeSmoothedBlock::ComputeNodeDomainStresses() {
    for (const NodeDomain& domain : Domains()) domain.NodeDomainStrainStress(DomainD(domain), sums_);
}

bool NodeSmoothedBlock::WriteMessageFile() {
    // Recovery runs first, so the file shows the stresses of the current displacements.
    ComputeNodeDomainStresses();
    return WriteMessageText(false) || ReportUnwritableMessageFile(*Model);
}

double NodeSmoothedBlock::SmoothedBlockEnergy() const {
    double energy = 0.0;
    for (const NodeDomain& domain : Domains()) energy += domain.Energy();
    return energy;
}

}  // namespace quarn
