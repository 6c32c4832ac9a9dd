// The linear edge-smoothed pass over the blocks, alone and inside the refinement loop.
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

AdaptiveRules EdgeSmoothedAdaptiveRules() {
    AdaptiveRules r;
    r.prepare = [](BlockAnalysis& b) { return static_cast<EdgeSmoothedBlock&>(b).PrepareSmoothed(); };
    r.estimate = [](BlockAnalysis& b, double& ratio) { return static_cast<EdgeSmoothedBlock&>(b).ErrorEstimateEdge(ratio); };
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

}  // namespace quarn
