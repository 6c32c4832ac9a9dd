// The run sequence every solver program follows: title, settings, time stamps, reading,
// set-up, result header and mesh, then one analysis per block.
#pragma once

#include <functional>
#include <string>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"

namespace quarn {

struct SolverProgram {
    std::string title;      // printed first, e.g. "FEM"
    std::string resultTag;  // between the base name and ".out" of the result file
    // Overwrites the model's settings after construction.
    std::function<void(AnalysisModel&)> settings;
    // Takes a block from extraction to a system ready for the solve.
    std::function<void(BlockAnalysis&)> prepare;
};

// Exit status: 0 after a complete run, 2 after the usage lines, 1 after any failure (the
// message printed first).
int RunSolverProgram(int argc, char** argv, const SolverProgram& program);

}  // namespace quarn
