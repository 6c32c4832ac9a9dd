// The descriptions of the element-free Galerkin programs.
#include "solvers/efg/EfgPrograms.h"

namespace quarn {

namespace {

// These programs read no parameter file: their step limit is a property of the program.
constexpr int kEfgMaxRefinementSteps = 10;

AdaptiveRules EfgAdaptiveRules() {
    AdaptiveRules r;
    // prepare, solve and estimate: the block pass is the program's.
    r.meshFileSteps = AdaptiveRules::MeshFileSteps::kStepZeroOnly;
    r.scaleSpacing = false;
    r.stepLimit = AdaptiveRules::StepLimit::kAboveMax;
    r.fixedMaxSteps = kEfgMaxRefinementSteps;
    r.lastStepRefiningGrowth = 2;
    r.stopWithoutNewNode = false;
    r.newlineAfterPass = true;
    r.divergenceAdvice = false;
    return r;
}

}  // namespace

AdaptiveRules BucketEfgAdaptiveRules() {
    AdaptiveRules r = EfgAdaptiveRules();
    r.stopHeading = "Refinement process is stopped  ";
    return r;
}

AdaptiveRules CandidateEfgAdaptiveRules() {
    AdaptiveRules r = EfgAdaptiveRules();
    r.stopHeading = "Refinement process is stopped ";
    return r;
}

}  // namespace quarn
