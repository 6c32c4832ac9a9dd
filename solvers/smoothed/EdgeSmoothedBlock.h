// The block of the linear edge-smoothed analysis: stiffness from the edge smoothing domains
// of the model, their strains and stresses after the solve, and nodal values averaged over
// the domains of the edges that meet at each node.
#pragma once

#include <vector>

#include "kernel/KernelLists.h"
#include "kernel/Matrix.h"
#include "solvers/smoothed/SmoothedBlock.h"

namespace quarn {

class EdgeDomain;

class EdgeSmoothedBlock : public SmoothedBlock {
public:
    // ProfileMinNode from the node sets of the model's edge domains.
    void EdgeDomainProfile();
    // Every edge domain's stiffness into the store.
    void AssembleEdgeDomains();
    // Smoothed strain and stress of every edge domain from the nodal displacements.
    void ComputeEdgeDomainStresses();
    // NodeEdgeLists anew (BuildNodeEdgeIndex), then every block node's strain and stress:
    // the area-weighted mean over the domains whose edge starts or ends at the node.
    void BuildNodeEdgeLists();
    // The edge-based estimate of the adaptive program (see BlockAnalysis::ErrorEstimateEdge):
    // the nodal error in ax, no plate error, the console lines with eight digits, and the
    // refinement list ranked by the nodes' error energy.
    int ErrorEstimateEdge(double& ratio) { return EstimateFromEdgeDomains(ratio, false, 8, true); }
    // The text result file from the nodal values as they stand; the strain section carries
    // the nodal error (ax) and ay where the kernel's file has exx and eyy. False after a
    // message.
    bool WriteMessageFile();

    // The strain energy over the model's edge domains; it reads the domains alone, so it
    // holds after the block's release.
    double SmoothedBlockEnergy() const override;

protected:
    void DomainProfile() override { EdgeDomainProfile(); }
    bool AssembleDomains() override {
        AssembleEdgeDomains();
        return true;
    }
    bool RecoverFromSolution() override;

    // D of the domain from its one or two cells, each holding a third of its area in it.
    const Matrix& EdgeElasticMatrix(const EdgeDomain& e);

private:
    Matrix stiffness_ = Matrix(8, 8);
};

}  // namespace quarn
