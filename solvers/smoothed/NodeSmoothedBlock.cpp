#include "solvers/smoothed/NodeSmoothedBlock.h"

#include <algorithm>
#include <cstddef>

#include "solvers/smoothed/NodeSmoothedModel.h"

namespace quarn {

namespace {

constexpr double kThird = 0.3333333333333333;

}  // namespace

const std::vector<NodeDomain>& NodeSmoothedBlock::Domains() const {
    static const std::vector<NodeDomain> none;
    const auto* model = dynamic_cast<const NodeSmoothedModel*>(Model);
    return model ? model->NodeDomainList : none;
}

const Matrix& NodeSmoothedBlock::DomainD(const NodeDomain& domain) {
    const std::vector<Cell*>& cells = domain.Cells();
    shares_.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) shares_[i] = cells[i]->area * kThird;
    return DomainElasticMatrix(cells.data(), shares_.data(), static_cast<int>(cells.size()));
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
    ComputeNodeDomainStresses();
    return WriteMessageText(false);
}

double NodeSmoothedBlock::SmoothedBlockEnergy() const {
    double energy = 0.0;
    for (const NodeDomain& domain : Domains()) energy += domain.Energy();
    return energy;
}

}  // namespace quarn
