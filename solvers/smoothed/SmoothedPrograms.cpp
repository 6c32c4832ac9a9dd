// The descriptions of the smoothed-domain programs.
#include "solvers/smoothed/SmoothedPrograms.h"

#include <memory>

#include "kernel/Codes.h"
#include "solvers/smoothed/EdgeSmoothedBlock.h"
#include "solvers/smoothed/EdgeSmoothedModel.h"
#include "solvers/smoothed/NodeSmoothedBlock.h"
#include "solvers/smoothed/NodeSmoothedModel.h"

namespace quarn {

namespace {

// A smoothed program runs its own model and block: the block's driver and text results in
// place of the kernel's. The domains take the prescribed displacements by elimination and
// build no bucket grid; the support settings serve only paths these programs do not take.
template <class Model, class Block>
SolverProgram SmoothedProgram(int methodCode) {
    SolverProgram p;
    p.settings = [methodCode](AnalysisModel& m) { SetTriangleSolverSettings(m, methodCode); };
    p.makeModel = [] { return std::make_unique<Model>(); };
    p.makeBlock = [] { return std::make_unique<Block>(); };
    p.prepare = [](BlockAnalysis& b) { return static_cast<Block&>(b).PrepareSmoothed(); };
    p.writeMessageFile = [](BlockAnalysis& b) { return static_cast<Block&>(b).WriteMessageFile(); };
    return p;
}

}  // namespace

SolverProgram EdgeSmoothedLinearProgram() {
    SolverProgram p = SmoothedProgram<EdgeSmoothedModel, EdgeSmoothedBlock>(MethodCodes::kEdgeSmoothing);
    p.title = "ES-PIM (Linear)";
    p.resultSuffix = ".out";
    p.logSuffix = ".log";
    p.echoArgumentOnInputFailure = true;
    p.stem = SolverProgram::Stem::kRefinementStep;
    return p;
}

AdaptiveRules EdgeSmoothedAdaptiveRules() {
    AdaptiveRules r;
    r.prepare = [](BlockAnalysis& b) { return static_cast<EdgeSmoothedBlock&>(b).PrepareSmoothed(); };
    r.estimate = [](BlockAnalysis& b, double& ratio) {
        return static_cast<EdgeSmoothedBlock&>(b).ErrorEstimateEdge(ratio);
    };
    r.meshFileSteps = AdaptiveRules::MeshFileSteps::kModeTwoOrBelowStepTwo;
    r.scaleSpacing = true;
    r.stepLimit = AdaptiveRules::StepLimit::kFromMaxMinusOne;
    r.lastStepRefiningGrowth = 1;
    r.newlineAfterPass = false;
    r.divergenceAdvice = true;
    return r;
}

SolverProgram EdgeSmoothedAdaptiveProgram() {
    SolverProgram p = EdgeSmoothedLinearProgram();
    p.analyse = AdaptiveAnalysis(EdgeSmoothedAdaptiveRules());
    return p;
}

SolverProgram NodeSmoothedLinearProgram() {
    SolverProgram p = SmoothedProgram<NodeSmoothedModel, NodeSmoothedBlock>(MethodCodes::kNodeSmoothing);
    p.title = "NS-PIM (Linear)";
    p.solverWord = "solver";
    p.resultSuffix = "NSFEM.out";
    p.logSuffix = ".log";
    p.echoArgumentOnInputFailure = false;
    p.energyDigits = 4;
    p.stem = SolverProgram::Stem::kEarlierAdaptiveRun;
    return p;
}

}  // namespace quarn
