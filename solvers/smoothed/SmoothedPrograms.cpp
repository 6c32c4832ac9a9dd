// The descriptions of the smoothed-domain programs.
#include "solvers/smoothed/SmoothedPrograms.h"

#include <memory>

#include "kernel/Codes.h"
#include "solvers/smoothed/EdgeSmoothedBlock.h"
#include "solvers/smoothed/EdgeSmoothedModel.h"
#include "solvers/smoothed/NodeSmoothedBlock.h"
#include "solvers/smoothed/NodeSmoothedModel.h"
#include "solvers/smoothed/QuadraticSmoothedBlock.h"
#include "solvers/smoothed/QuadraticSmoothedModel.h"
#include "solvers/smoothed/RadialSmoothedBlock.h"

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

// The point-interpolation programs: one pass on the edge domains, " solver" in the time
// stamps, the argument echoed after an unreadable input, the stem from an earlier adaptive
// run; the least support and the radial shape parameter are each program's.
template <class Block>
SolverProgram PointInterpolationProgram(AnalysisModel::CellSupportRule rule, const char* title, const char* program,
                                        int minNodes, double shapeParameter) {
    SolverProgram p = SmoothedProgram<QuadraticSmoothedModel, Block>(MethodCodes::kEdgeSmoothing);
    p.makeModel = [rule] { return std::make_unique<QuadraticSmoothedModel>(rule); };
    p.settings = [minNodes, shapeParameter](AnalysisModel& m) {
        SetTriangleSolverSettings(m, MethodCodes::kEdgeSmoothing);
        m.MinNodes = minNodes;
        m.RbfShapeParameter = shapeParameter;
    };
    p.title = title;
    p.solverWord = "solver";
    NameProgramFiles(p, program);
    p.echoArgumentOnInputFailure = true;
    p.stem = SolverProgram::Stem::kEarlierAdaptiveRun;
    return p;
}

}  // namespace

SolverProgram EdgeSmoothedLinearProgram() {
    SolverProgram p = SmoothedProgram<EdgeSmoothedModel, EdgeSmoothedBlock>(MethodCodes::kEdgeSmoothing);
    p.title = "ES-PIM (Linear)";
    NameProgramFiles(p, "QuarnAppESFEM");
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

SolverProgram QuadraticEdgeSmoothedProgram() {
    // A boundary triangle interpolates on its three vertices.
    return PointInterpolationProgram<QuadraticSmoothedBlock>(AnalysisModel::CellSupportRule::kQuadratic,
                                                             "ES-PIM (Quadratic)", "QuarnAppESPIM", 3, 1.0);
}

SolverProgram NodeSmoothedQuadraticProgram() {
    SolverProgram p = QuadraticEdgeSmoothedProgram();
    p.title = "NS-PIM (Quadratic)";
    NameProgramFiles(p, "QuarnAppNSPIM");
    p.energyReportFactor = kNodeSmoothedQuadraticEnergyFactor;
    return p;
}

SolverProgram RadialEdgeSmoothedProgram() {
    return PointInterpolationProgram<RadialSmoothedBlock>(AnalysisModel::CellSupportRule::kGrownToSix, "ES-RPIM",
                                                          "QuarnAppESRPIM", 6, 4.0);
}

SolverProgram NodeSmoothedLinearProgram() {
    SolverProgram p = SmoothedProgram<NodeSmoothedModel, NodeSmoothedBlock>(MethodCodes::kNodeSmoothing);
    p.title = "NS-PIM (Linear)";
    p.solverWord = "solver";
    NameProgramFiles(p, "QuarnAppNSFEM");
    p.echoArgumentOnInputFailure = false;
    p.energyDigits = 4;
    p.stem = SolverProgram::Stem::kEarlierAdaptiveRun;
    return p;
}

}  // namespace quarn
