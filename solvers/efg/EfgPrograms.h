// The element-free Galerkin programs as descriptions for the shared solver run.
#pragma once

#include "kernel/AdaptiveLoop.h"

namespace quarn {

// The refinement loop of both element-free Galerkin programs: the refiner's block mesh at
// step 0 only, with the spacing as the block gives it; the step limit once RefinementStep
// is above 10, whatever the model's MaxRefinementSteps; a growing error refined up to step
// 2 and then a stop with a bare "\n"; "\n" after every pass; an unchanged refined mesh
// analysed again like any other. Hence at most 12 passes and 11 refinements.
//
// The block pass (prepare, solve, estimate) is the program's and is left empty here.

// QuarnAppEFGold (the bucket-search block): "Refinement process is stopped  " with two
// blanks.
AdaptiveRules BucketEfgAdaptiveRules();

// QuarnAppEFGNew (candidate lists from the mesh): "Refinement process is stopped " with one.
AdaptiveRules CandidateEfgAdaptiveRules();

}  // namespace quarn
