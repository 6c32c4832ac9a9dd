// The smoothed-domain solver programs as descriptions for the shared solver run: texts,
// suffixes, settings, model, block and hooks. A program's main() runs one of them.
#pragma once

#include "kernel/AdaptiveLoop.h"
#include "kernel/SolverEntry.h"

namespace quarn {

// One pass of the linear edge-smoothed analysis over the blocks (the adaptive program wraps
// its refinement loop around it): model EdgeSmoothedModel, block EdgeSmoothedBlock, result
// file base + ".out", stem from RefinementStep.
SolverProgram EdgeSmoothedLinearProgram();

// The edge-smoothed program's rules of the refinement loop: the smoothed pass with the
// edge-based estimator, the refiner's block mesh while ScalingUpdateMode is 2 or before step
// 2 with the spacing times UnrefinementScaling, a step limit of MaxRefinementSteps - 1, a
// growing error refined up to step 1, the divergence advice.
AdaptiveRules EdgeSmoothedAdaptiveRules();

// QuarnAppESFEM: the edge-smoothed pass inside the refinement loop.
SolverProgram EdgeSmoothedAdaptiveProgram();

// QuarnAppNSFEM: node smoothing domains over the linear triangles: model
// NodeSmoothedModel, block NodeSmoothedBlock, result file base + "NSFEM.out".
SolverProgram NodeSmoothedLinearProgram();

}  // namespace quarn
