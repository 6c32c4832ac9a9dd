#include "solvers/smoothed/NodeDomain.h"

#include <cmath>
#include <cstddef>

#include "approximation/SmoothedStrain.h"
#include "kernel/Cell.h"
#include "kernel/Matrix.h"
#include "kernel/Node.h"

namespace quarn {

int NodeDomain::FindNode(const Node* n) const {
    if (n == centre_) return 0;
    for (std::size_t i = 0; i < support_.size(); ++i)
        if (support_[i] == n) return static_cast<int>(i) + 1;
    return -1;
}

int NodeDomain::AddSupportNode(Node* n) {
    if (!n) return -1;
    support_.push_back(n);
    return static_cast<int>(support_.size()) - 1;
}

int NodeDomain::AddCell(Cell* c) {
    if (!c) return -1;
    cells_.push_back(c);
    return static_cast<int>(cells_.size()) - 1;
}

int NodeDomain::GetNodeNumbers(int* numbers) const {
    numbers[0] = centre_->number;
    for (std::size_t i = 0; i < support_.size(); ++i) numbers[i + 1] = support_[i]->number;
    return GetNodeCount();
}

void NodeDomain::DerivativeSums(NodeDomainSums& sums) const {
    const std::size_t n = static_cast<std::size_t>(GetNodeCount());
    sums.x.assign(n, 0.0);
    sums.y.assign(n, 0.0);
    for (const Cell* c : cells_) {
        double gx[3], gy[3];
        ThirdAreaDerivatives(*c, gx, gy);
        for (int j = 0; j < 3; ++j) {
            const std::size_t at = static_cast<std::size_t>(FindNode(c->vertices[j]));
            sums.x[at] += gx[j];
            sums.y[at] += gy[j];
        }
    }
}

void NodeDomain::NodeDomainStiffness(const Matrix& d, int* nodes, Matrix& k, NodeDomainSums& sums) const {
    DerivativeSums(sums);
    const int n = GetNodeNumbers(nodes);
    SmoothedStiffnessFromSums(sums.x.data(), sums.y.data(), n, centre_->area, d, k);
}

void NodeDomain::NodeDomainStrainStress(const Matrix& d, NodeDomainSums& sums) const {
    DerivativeSums(sums);
    const std::size_t n = static_cast<std::size_t>(GetNodeCount());
    sums.ux.resize(n);
    sums.uy.resize(n);
    sums.ux[0] = centre_->ux;
    sums.uy[0] = centre_->uy;
    for (std::size_t i = 1; i < n; ++i) {
        sums.ux[i] = support_[i - 1]->ux;
        sums.uy[i] = support_[i - 1]->uy;
    }
    Node& c = *centre_;
    double strain[3], stress[3];
    SmoothedStrainFromSums(sums.x.data(), sums.y.data(), sums.ux.data(), sums.uy.data(), static_cast<int>(n), c.area,
                           strain);
    StressFromStrain(d, strain, stress);
    c.exx = strain[0];
    c.eyy = strain[1];
    c.gxy = strain[2];
    c.sxx = stress[0];
    c.syy = stress[1];
    c.sxy = stress[2];
}

double NodeDomain::Energy() const {
    const Node& c = *centre_;
    return std::fabs(0.5 * (c.sxx * c.exx + c.syy * c.eyy + c.sxy * c.gxy)) * c.area;
}

}  // namespace quarn
