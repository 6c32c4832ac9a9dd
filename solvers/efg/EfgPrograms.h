// The element-free Galerkin programs as descriptions for the shared solver run.
#pragma once

#include <memory>

#include "kernel/AdaptiveLoop.h"
#include "kernel/SolverEntry.h"

namespace quarn {

// The refinement loop of both element-free Galerkin programs: the refiner's block mesh at
// step 0 only, with the spacing as the block gives it; the step limit once RefinementStep
// is above 10, whatever the model's MaxRefinementSteps; a growing error refined up to step
// 2 and then a stop with a bare "\n"; "\n" after every pass; a refined mesh without a new
// node ends the loop, as every further pass would repeat the last. Hence at most 12 passes
// and 11 refinements.

// QuarnAppEFGold (the bucket-search block): "Refinement process is stopped  " with two
// blanks; the pass is BucketEfgBlock's Prepare, the kernel's Solve and its ErrorEstimate.
AdaptiveRules BucketEfgAdaptiveRules();

// QuarnAppEFGNew (candidate lists from the mesh): "Refinement process is stopped " with one;
// the pass is the kernel's PrepareMeshfree, Solve and ErrorEstimate.
AdaptiveRules CandidateEfgAdaptiveRules();

// The programs themselves: no title, no pause after the usage lines or at the end, the
// results in base + ".out" and base + ".log", the mesh of step k named base_k.tem, and after
// the loop, when a material is plastic, the plastic analysis of the last step's mesh.
SolverProgram BucketEfgProgram();
SolverProgram CandidateEfgProgram();

// The plastic follow-on of both programs on the run's model and blocks, each block prepared
// by `rules.prepare`: nothing without a plastic material; otherwise the last step's mesh and
// analysis files read and set up again and every block analysed to the full load. False
// after a message (the increments written before stay in the result file).
bool PlasticFollowOn(SolverRun& run, const AdaptiveRules& rules);

}  // namespace quarn
