// The smoothed-domain solver programs as descriptions for the shared solver run: texts,
// suffixes, settings, model, block and hooks. A program's main() runs one of them.
#pragma once

#include "kernel/SolverEntry.h"

namespace quarn {

// One pass of the linear edge-smoothed analysis over the blocks (the adaptive program wraps
// its refinement loop around it): model EdgeSmoothedModel, block EdgeSmoothedBlock, result
// file base + ".out", stem from RefinementStep.
SolverProgram EdgeSmoothedLinearProgram();

// QuarnAppNSFEM: node smoothing domains over the linear triangles: model
// NodeSmoothedModel, block NodeSmoothedBlock, result file base + "NSFEM.out".
SolverProgram NodeSmoothedLinearProgram();

}  // namespace quarn
