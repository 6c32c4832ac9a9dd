// The model of the point-interpolation edge-smoothed programs: the smoothed model whose
// cells also know the opposite nodes across their edges and carry their interpolation
// nodes (CellCandidates), with one smoothing domain per mesh edge built by the set-up.
#pragma once

#include "solvers/smoothed/SmoothedModel.h"

namespace quarn {

class QuadraticSmoothedModel : public SmoothedModel {
public:
    // kQuadratic for the polynomial programs, kGrownToSix for the radial one.
    explicit QuadraticSmoothedModel(CellSupportRule rule = CellSupportRule::kQuadratic) : rule_(rule) {}

    // The smoothed model's reader (neighbours and opposite nodes), then the cells'
    // interpolation nodes by the model's rule.
    void ReadMeshFile(TokenReader& in) override;
    void BuildDomains() override { BuildEdgeDomains(); }

    CellSupportRule SupportRule() const { return rule_; }

private:
    CellSupportRule rule_;
};

}  // namespace quarn
