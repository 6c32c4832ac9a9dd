// The model of the node-smoothed program: the smoothed programs' model with one smoothing
// domain per field node, built once the nodal areas are known.
#pragma once

#include <vector>

#include "solvers/smoothed/NodeDomain.h"
#include "solvers/smoothed/SmoothedModel.h"

namespace quarn {

class NodeSmoothedModel : public SmoothedModel {
public:
    // One domain per node, in node order: the node's cells in the order of its cell list,
    // their vertices other than the node once each in order of first appearance.
    void BuildNodeCellLists();
    void BuildDomains() override { BuildNodeCellLists(); }
    // The kernel's release, the domains with it.
    void Release() override;

    // Empty until the set-up and after the release. The domains point into Nodes and Cells.
    std::vector<NodeDomain> NodeDomainList;
};

}  // namespace quarn
