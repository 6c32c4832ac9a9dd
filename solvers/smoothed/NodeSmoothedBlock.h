// The block of the node-smoothed program: the shared smoothed driver over node smoothing
// domains, with the nodal strains and stresses recovered from the domains.
#pragma once

#include <vector>

#include "kernel/Matrix.h"
#include "solvers/smoothed/NodeDomain.h"
#include "solvers/smoothed/SmoothedBlock.h"

namespace quarn {

class NodeSmoothedModel;

class NodeSmoothedBlock : public SmoothedBlock {
public:
    // Each node's strain and stress from its domain (D as in the assembly).
    void ComputeNodeDomainStresses();
    // The domains' recovery, then the text result file from the nodal values; false after
    // a message.
    bool WriteMessageFile();
    // Sum of the domains' energies; the domains belong to the model, so it holds after the
    // block's release.
    double SmoothedBlockEnergy() const override;

    void NodeDomainProfile();
    void AssembleNodeDomains();

protected:
    void DomainProfile() override { NodeDomainProfile(); }
    bool AssembleDomains() override {
        AssembleNodeDomains();
        return true;
    }

private:
    const std::vector<NodeDomain>& Domains() const;
    // D of a domain: the material of its cells, or their mean weighted by the third of
    // each cell the domain holds.
    const Matrix& DomainD(const NodeDomain& domain);

    // Scratch reused from domain to domain, grown to the largest domain.
    Matrix k_;
    std::vector<int> nodes_;
    NodeDomainSums sums_;
};

}  // namespace quarn
