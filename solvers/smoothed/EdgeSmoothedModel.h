// The model of the linear edge-smoothed analysis: the smoothed model with the adaptive
// settings of the refinement loop and one smoothing domain per mesh edge, built by every
// set-up. Its file names follow RefinementStep (AnalysisModel::MakeStepFileNames).
#pragma once

#include "solvers/smoothed/SmoothedModel.h"

namespace quarn {

class EdgeSmoothedModel : public SmoothedModel {
public:
    EdgeSmoothedModel();

    // The adaptive parameter file (base name + ".pa") when there is one, the mesh file (its
    // cells linked to their neighbours), then the analysis file. 0 after a message when one
    // cannot be read or holds a value the refinement loop cannot run with.
    int ReadInput() override;
    // The settings from base + ".pa" (ReadAdaptiveParameterFile with the solver's rules);
    // true without the file, false after a message.
    bool ReadAdaptiveParameters();
    // EdgeDomainList and the cells' edge pointers, rebuilt by every set-up.
    void BuildDomains() override { BuildEdgeDomains(); }
};

}  // namespace quarn
