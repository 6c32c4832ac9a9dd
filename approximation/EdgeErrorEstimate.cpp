// The edge-based error estimate: no exact solution, only the smoothed states of the edge
// domains compared with each other, cell by cell or around each node.
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "approximation/EdgeDomain.h"
#include "kernel/BenchmarkSolutions.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"

namespace quarn {

namespace {

constexpr double kThird = 0.3333333333333333;

// The energy of the difference of two domains' states. Rounding can make it slightly
// negative where the states agree, and domains of different materials can make it
// negative outright; its size is what measures the jump.
double Jump(const EdgeDomain& a, const EdgeDomain& b) {
    return std::fabs(0.5 * ((a.exx - b.exx) * (a.sxx - b.sxx) + (a.eyy - b.eyy) * (a.syy - b.syy) +
                            (a.gxy - b.gxy) * (a.sxy - b.sxy)));
}

}  // namespace

void BlockAnalysis::BuildNodeEdgeIndex() {
    const std::vector<std::shared_ptr<EdgeDomain>>& domains = Model->EdgeDomainList;
    NodeEdgeLists.assign(Model->Nodes.size(), IndexList());
    for (std::size_t i = 0; i < domains.size(); ++i) {
        const int index = static_cast<int>(i);
        NodeEdgeLists[static_cast<std::size_t>(domains[i]->GetStartNode()->number)].Append(index);
        NodeEdgeLists[static_cast<std::size_t>(domains[i]->GetEndNode()->number)].Append(index);
    }
}

int BlockAnalysis::ErrorEstimateEdge(double& ratio) { return EstimateFromEdgeDomains(ratio, true, 4); }

int BlockAnalysis::EstimateFromEdgeDomains(double& ratio, bool exactPlateError, int digits, bool rankByErrorEnergy) {
    const int mode = Model->IndicatorMode;
    if (NodeEdgeLists.size() != Model->Nodes.size()) BuildNodeEdgeIndex();
    std::vector<int> local(Model->Nodes.size(), -1);
    for (int k = 0; k < NodeCount; ++k) local[static_cast<std::size_t>(GetModelNodeNumber(k))] = k;

    std::vector<double> sums(static_cast<std::size_t>(NodeCount), 0.0);
    double error = 0.0;
    if (mode == 1 || mode == 2) {
        for (int i = 0; i < CellCount; ++i) {
            const Cell* cell = GetCell(i);
            const EdgeDomain* d[3] = {cell->GetEdge(0), cell->GetEdge(1), cell->GetEdge(2)};
            if (!d[0] || !d[1] || !d[2]) {
                Reportf("Error: cell %d of block %s has no edge domains; its error cannot be estimated.\n",
                        cell->number + 1, Name.c_str());
                return kEstimateFailed;
            }
            double ec = 0.0;
            if (mode == 1) {
                // The largest of the three differences taken cyclically: largest minus smallest.
                const double e[3] = {d[0]->Energy(), d[1]->Energy(), d[2]->Energy()};
                for (int j = 0; j < 3; ++j) {
                    const double diff = std::fabs(e[(j + 1) % 3] - e[j]);
                    if (diff > ec) ec = diff;
                }
            } else {
                ec = Jump(*d[1], *d[0]);
                for (int j = 1; j < 3; ++j) {
                    const double jump = Jump(*d[(j + 1) % 3], *d[j]);
                    if (jump > ec) ec = jump;
                }
            }
            error += cell->area * ec;
            for (const Node* v : cell->vertices) {
                const int k = local[static_cast<std::size_t>(v->number)];
                if (k >= 0) sums[static_cast<std::size_t>(k)] += ec * kThird;
            }
        }
    } else if (mode == 3) {
        const std::vector<std::shared_ptr<EdgeDomain>>& domains = Model->EdgeDomainList;
        for (int k = 0; k < NodeCount; ++k) {
            const Node* node = GetNode(k);
            const IndexList& list = NodeEdgeLists[static_cast<std::size_t>(node->number)];
            // Consecutive domains of the list, the last with the first; one domain meets
            // itself and no domain at all gives no jump.
            std::vector<const EdgeDomain*> around;
            for (int index : list) around.push_back(domains[static_cast<std::size_t>(index)].get());
            const std::size_t m = around.size();
            double en = 0.0;
            for (std::size_t i = 0; i < m; ++i) {
                const double jump = Jump(*around[(i + 1) % m], *around[i]);
                if (i == 0 || jump > en) en = jump;
            }
            sums[static_cast<std::size_t>(k)] = en;
            error += node->area * en;
        }
    }

    // The nodal error is an error density: divided by an area that shrinks without bound
    // where cells are cut around a singular point, it would keep that point on top of the
    // list at every step and leave every other one unrefined. The error energy a node
    // carries falls as its cells shrink, so ranking by it moves on to the next worst place.
    std::vector<double> errors(static_cast<std::size_t>(NodeCount)), energies;
    if (rankByErrorEnergy) energies.resize(static_cast<std::size_t>(NodeCount));
    for (int k = 0; k < NodeCount; ++k) {
        const Node* node = GetNode(k);
        if (rankByErrorEnergy)
            energies[static_cast<std::size_t>(k)] = std::sqrt(sums[static_cast<std::size_t>(k)] * node->area);
        const double e = std::sqrt(sums[static_cast<std::size_t>(k)] / node->area);
        if (!std::isfinite(e)) {
            Reportf("Error: the nodal error of node %d of block %s is %g (nodal area %g); the error cannot be "
                    "estimated.\n",
                    node->number + 1, Name.c_str(), e, node->area);
            return kEstimateFailed;
        }
        errors[static_cast<std::size_t>(k)] = e;
    }

    double energy = 0.0;
    for (const std::shared_ptr<EdgeDomain>& d : Model->EdgeDomainList) energy += d->Energy() * d->area;
    // Without strain there is nothing to be in error. A state that is not a number can
    // hide from the largest jump but not from the sums.
    const double blockRatio = energy == 0.0 ? 0.0 : error / energy;
    if (!std::isfinite(blockRatio) || !std::isfinite(energy) || !std::isfinite(error)) {
        Reportf("Error: the relative error of block %s is %g (energy error %g, energy %g); the error cannot be "
                "estimated.\n",
                Name.c_str(), blockRatio, error, energy);
        return kEstimateFailed;
    }

    for (int k = 0; k < NodeCount; ++k) {
        Node* node = GetNode(k);
        node->ax = errors[static_cast<std::size_t>(k)];
        if (!exactPlateError) continue;
        double u[2], strain[3], stress[3];
        ExactPlateDisp(node->x, node->y, u, strain, stress);
        const double difference = 0.5 * ((node->exx - strain[0]) * (node->sxx - stress[0]) +
                                         (node->eyy - strain[1]) * (node->syy - stress[1]) +
                                         (node->gxy - strain[2]) * (node->sxy - stress[2]));
        node->ay = std::sqrt(std::fabs(difference) / node->area);
    }
    return FinishEstimate(errors, energy, error, blockRatio, true, digits, ratio,
                          rankByErrorEnergy ? &energies : nullptr);
}

}  // namespace quarn
