// The model of the linear edge-smoothed analysis: the smoothed model with the adaptive
// settings of the refinement loop and one smoothing domain per mesh edge, built by every
// set-up. Its file names follow RefinementStep (AnalysisModel::MakeStepFileNames).
#pragma once

#include "solvers/smoothed/SmoothedModel.h"

namespace quarn {

class EdgeSmoothedModel : public SmoothedModel {
public:
    EdgeSmoothedModel();

    // The mesh file (its cells linked to their neighbours), then the analysis file.
    int ReadInput() override;
    // EdgeDomainList and the cells' edge pointers, rebuilt by every set-up.
    void BuildDomains() override { BuildEdgeDomains(); }
};

}  // namespace quarn
