/*
 * Builds one smoothing domain per node from the cells listed for that node, and drops the domains
 * on release.
 */
#include "solvers/smoothed/NodeSmoothedModel.h"

#include <cstddef>
#include <utility>

namespace quarn {

void NodeSmoothedModel::BuildNodeCellLists() {
    NodeDomainList.clear();
    NodeDomainList.reserve(Nodes.size());
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        NodeDomain domain;
        domain.SetCentreNode(&Nodes[i]);
        for (int c : NodeCells[i]) {
            Cell* cell = &Cells[static_cast<std::size_t>(c)];
            for (Node* v : cell->vertices)
                if (domain.FindNode(v) == -1) domain.AddSupportNode(v);
            domain.AddCell(cell);
        }
        NodeDomainList.push_back(std::move(domain));
    }
}

void NodeSmoothedModel::Release() {
    AnalysisModel::Release();
    NodeDomainList = {};
}

}  // namespace quarn
