// The adaptive refinement loop of the solver programs: analyse every block, estimate its
// error, have the outside refiner refine the mesh where the error is large, read the refined
// mesh and analyse again, every step appended to the one result file.
//
// What sets one adaptive program apart from another is held as data (AdaptiveRules): the
// block pass, when the refiner's block mesh is written and with which spacing, the step
// limit, how long a growing error is still refined, and a few console details. The loop runs
// as the program's SolverProgram::analyse on the shared solver run.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/SolverEntry.h"

namespace quarn {

// The codes of a block pass. The first four are the estimator's and the stop rules'; the
// last is the loop's own.
namespace AdaptiveCodes {
constexpr int kRefine = 1;          // refine the mesh and analyse again
constexpr int kAccurate = 0;        // the relative error is within AllowableError
constexpr int kDivergent = -1;      // the relative error grew over the previous step
constexpr int kNodeLimit = -2;      // the last refinement gave more than TargetNodeCount nodes
constexpr int kStepLimit = -3;      // the step limit is reached
constexpr int kNoNewNode = -4;      // the refiner handed back the mesh it was given
}  // namespace AdaptiveCodes

struct AdaptiveRules {
    // --- the block pass ---------------------------------------------------------------------
    // From extraction to a system ready for the solve; empty: the program's prepare hook.
    // False after a message.
    std::function<bool(BlockAnalysis&)> prepare;
    // The solve with its recovery; empty: SolverRun::SolveBlock. False after a message.
    std::function<bool(BlockAnalysis&)> solve;
    // After the solve, whether the block's integration can be trusted: 0 yes, 1 not yet (the
    // block is prepared and solved again, more finely), -1 no, after a message (the step is
    // not written). Empty: always.
    std::function<int(BlockAnalysis&)> trustIntegration;
    // The error estimate of the solved block: AdaptiveCodes kRefine, kAccurate or kDivergent,
    // or BlockAnalysis::kEstimateFailed after a message; `ratio` is the relative error.
    std::function<int(BlockAnalysis&, double& ratio)> estimate;

    // --- the block mesh handed to the refiner (".msh") ----------------------------------------
    enum class MeshFileSteps {
        kModeTwoOrBelowStepTwo,  // when ScalingUpdateMode is 2 or RefinementStep is below 2
        kStepZeroOnly,           // at RefinementStep 0 only
    };
    MeshFileSteps meshFileSteps = MeshFileSteps::kModeTwoOrBelowStepTwo;
    // The nodal spacing written there times the model's UnrefinementScaling, or as it is.
    bool scaleSpacing = true;

    // --- stop rules ---------------------------------------------------------------------------
    enum class StepLimit {
        kFromMaxMinusOne,  // RefinementStep >= MaxRefinementSteps - 1
        kAboveMax,         // RefinementStep > MaxRefinementSteps
    };
    StepLimit stepLimit = StepLimit::kFromMaxMinusOne;
    // The maximum the limit compares with: the model's MaxRefinementSteps (a parameter file
    // may set it) while negative, else this fixed count of a program that reads no such file.
    int fixedMaxSteps = -1;
    // A growing error is still refined up to this step (the first meshes are coarse and
    // their estimates rough).
    int lastStepRefiningGrowth = 1;
    // A refiner that hands back the mesh it was given ends the loop (kNoNewNode); without
    // this rule the unchanged mesh is analysed again until another rule stops it.
    bool stopWithoutNewNode = true;

    // --- console --------------------------------------------------------------------------------
    // Opens the stop message, the stop lines follow on the same line.
    std::string stopHeading = "Refinement process is stopped ";
    // "\n" after every pass over the blocks.
    bool newlineAfterPass = false;
    // A divergent stop advises on the mesh and the parameters (three lines) instead of
    // ending the stop line with "\n" alone.
    bool divergenceAdvice = true;
};

// The stop rules applied in order to a block's estimator code: a refinement that overshot
// the target node count, the step limit, a grown error (refined early, a stop later). The
// result is the code that ends the block's pass, or kRefine.
int ApplyStopRules(const AdaptiveRules& rules, int code, int refineResult, int step, int maxSteps);

// The text behind the stop heading for a final code.
const char* StopLines(const AdaptiveRules& rules, int code);

// The whole stop message for a final code: heading and lines.
std::string StopMessage(const AdaptiveRules& rules, int code);

class AdaptiveRun {
public:
    AdaptiveRun(SolverRun& run, AdaptiveRules rules);

    // Steps 0, 1, 2, ... until a stop code, then the stop message. True after every stop
    // reason; false after a failure it has reported, the result file then cut back to the
    // complete steps (removed when there is none).
    bool Run();

    // The result of the latest RefineMesh (1 before the first).
    int RefineResult = 1;
    // The code of the block pass that ran last.
    int AdaptiveStop = AdaptiveCodes::kRefine;

private:
    // One pass over the blocks of the current step.
    bool Step();
    // Solve, estimate, write and store one block; the stop rules set AdaptiveStop.
    bool BlockPass(BlockAnalysis& block);
    // Refiner, re-read and set-up for the next step.
    bool Refine(BlockAnalysis& block);
    // The count of complete steps at byte 20 of the result file.
    bool StoreStepCount();
    bool Fail();

    SolverRun& run_;
    AdaptiveRules rules_;
    // The mesh of the current step as the refiner was given it.
    std::vector<std::pair<double, double>> lastNodes_;
    std::vector<std::array<int, 3>> lastCells_;
};

// SolverProgram::analyse of a program with these rules.
std::function<bool(SolverRun&)> AdaptiveAnalysis(AdaptiveRules rules);

}  // namespace quarn
