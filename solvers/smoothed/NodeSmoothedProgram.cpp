/*
 * Describes the linear node-smoothed program as one SolverProgram value: its title and file
 * suffixes, the model settings applied before analysis, and factories for its NodeSmoothedModel
 * and NodeSmoothedBlock.
 */
#include <memory>

#include "kernel/Codes.h"
#include "solvers/smoothed/NodeSmoothedBlock.h"
#include "solvers/smoothed/NodeSmoothedModel.h"
#include "solvers/smoothed/SmoothedPrograms.h"

namespace quarn {

SolverProgram NodeSmoothedLinearProgram() {
    SolverProgram p;
    p.title = "NS-PIM (Linear)";
    p.solverWord = "solver";
    p.resultSuffix = "NSFEM.out";
    p.logSuffix = ".log";
    p.echoArgumentOnInputFailure = false;
    p.energyDigits = 4;
    p.stem = SolverProgram::Stem::kEarlierAdaptiveRun;
    p.settings = [](AnalysisModel& m) {
        m.RadiusScale = 2.5;
        m.MethodCode = MethodCodes::kNodeSmoothing;
        m.BasisMode = 2;
        m.SearchMode = SearchModes::kCandidateLists;
        m.RbfExponent = 1.03;
        m.RbfShapeParameter = 1.0;
        m.MinNodes = 6;
        m.MaxNodes = 200;
    };
    p.makeModel = [] { return std::make_unique<NodeSmoothedModel>(); };
    p.makeBlock = [] { return std::make_unique<NodeSmoothedBlock>(); };
    // Both downcasts hold only because makeBlock above builds a NodeSmoothedBlock; another block
    // type there would make them undefined.
    p.prepare = [](BlockAnalysis& b) { return static_cast<NodeSmoothedBlock&>(b).PrepareSmoothed(); };
    p.writeMessageFile = [](BlockAnalysis& b) { return static_cast<NodeSmoothedBlock&>(b).WriteMessageFile(); };
    return p;
}

}  // namespace quarn
