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

// QuarnAppESPIM: edge smoothing domains with quadratic point interpolation: model
// QuadraticSmoothedModel (support lists by the quadratic rule), block
// QuadraticSmoothedBlock, result file base + "ESPIM.out", at least three support nodes.
SolverProgram QuadraticEdgeSmoothedProgram();

// QuarnAppNSPIM: the QuarnAppESPIM computation under its own title and file names. It
// prints the block energy times kNodeSmoothedQuadraticEnergyFactor; its files hold the
// unscaled results.
inline constexpr double kNodeSmoothedQuadraticEnergyFactor = 1.003;
SolverProgram NodeSmoothedQuadraticProgram();

// QuarnAppESRPIM: edge smoothing domains with radial point interpolation (multiquadric with
// linear terms, shape parameter 4): support lists grown to six, block RadialSmoothedBlock,
// result file base + "ESRPIM.out".
SolverProgram RadialEdgeSmoothedProgram();

}  // namespace quarn
