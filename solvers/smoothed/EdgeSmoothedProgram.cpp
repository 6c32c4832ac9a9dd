// One linear edge-smoothed pass over the blocks, as the shared solver run performs it.
#include <memory>

#include "kernel/Codes.h"
#include "solvers/smoothed/EdgeSmoothedBlock.h"
#include "solvers/smoothed/EdgeSmoothedModel.h"
#include "solvers/smoothed/SmoothedPrograms.h"

namespace quarn {

SolverProgram EdgeSmoothedLinearProgram() {
    SolverProgram p;
    p.title = "ES-PIM (Linear)";
    p.resultSuffix = ".out";
    p.logSuffix = ".log";
    p.echoArgumentOnInputFailure = true;
    p.stem = SolverProgram::Stem::kRefinementStep;
    p.settings = [](AnalysisModel& m) {
        m.RadiusScale = 2.5;
        m.RbfExponent = 1.03;
        m.RbfShapeParameter = 1.0;
        // Edge smoothing takes the prescribed displacements by elimination and builds no
        // bucket grid; the support settings serve only paths this program does not take.
        m.MethodCode = MethodCodes::kEdgeSmoothing;
        m.BasisMode = 2;
        m.SearchMode = SearchModes::kCandidateLists;
        m.MinNodes = 6;
        m.MaxNodes = 200;
    };
    p.makeModel = [] { return std::make_unique<EdgeSmoothedModel>(); };
    p.makeBlock = [] { return std::make_unique<EdgeSmoothedBlock>(); };
    p.prepare = [](BlockAnalysis& b) { return static_cast<EdgeSmoothedBlock&>(b).PrepareSmoothed(); };
    p.writeMessageFile = [](BlockAnalysis& b) { return static_cast<EdgeSmoothedBlock&>(b).WriteMessageFile(); };
    return p;
}

}  // namespace quarn
