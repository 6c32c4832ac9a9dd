/*
 * Drives the adaptive loop: Run repeats Step while AdaptiveStop stays kRefine. Step first appends
 * the mesh, then takes each block through BlockPass and Refine. BlockPass prepares, solves, checks
 * trust, estimates, writes the step and applies the stop rules. Refine snapshots the mesh, calls
 * the block's refiner, then re-reads and sets up the model for the next step. AdaptiveStop and
 * RefineResult carry state between calls: the RefineResult of one step's Refine is judged by the
 * next step's ApplyStopRules. After each block is written, StoreStepCount records the count of
 * complete steps in the result file and marks the results kept.
 */
#include "kernel/AdaptiveLoop.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "kernel/BinaryIO.h"

namespace quarn {

// The rules apply in order. First, a refiner result of 0 turns any code but kAccurate into
// kNodeLimit. Next, the step limit overrides any code that is not kAccurate. Example: with
// maxSteps 5, kFromMaxMinusOne stops at step 4 (4 >= 4), while kAboveMax stops only at step 6.
int ApplyStopRules(const AdaptiveRules& rules, int code, int refineResult, int step, int maxSteps) {
    using namespace AdaptiveCodes;
    if (refineResult == 0 && code != kAccurate) code = kNodeLimit;
    if (rules.fixedMaxSteps >= 0) maxSteps = rules.fixedMaxSteps;
    // In 64 bits: a parameter file may give any int, the smallest one included.
    const long long limit = maxSteps;
    const bool atLimit = rules.stepLimit == AdaptiveRules::StepLimit::kFromMaxMinusOne ? step >= limit - 1
                                                                                         : step > limit;
    if (atLimit && code != kAccurate) return kStepLimit;
    // This runs after the limit test, so at the limit kStepLimit wins. With lastStepRefiningGrowth
    // 1, a divergent estimate at step 0 or 1 keeps refining; from step 2 it ends the loop as
    // kDivergent.
    if (code == kDivergent && step <= rules.lastStepRefiningGrowth) code = kRefine;
    return code;
}

// Codes without lines of their own, kRefine included, give a bare newline, so the message is the
// heading alone.
const char* StopLines(const AdaptiveRules& rules, int code) {
    using namespace AdaptiveCodes;
    switch (code) {
    case kAccurate: return "accuracy requirement is achieved.\n";
    case kDivergent:
        return rules.divergenceAdvice ? "solution is divergent.\n"
                                        "Please make sure the quality of initial mesh is proper.\n"
                                        "suggest modify the adptive parameters.\n"
                                      : "\n";
    case kNodeLimit: return "maximum node number is reached.\n";
    case kStepLimit: return "maximum refinement step is reached.\n";
    case kNoNewNode: return "because the refined mesh has no new node.\n";
    default: return "\n";
    }
}

std::string StopMessage(const AdaptiveRules& rules, int code) { return rules.stopHeading + StopLines(rules, code); }

AdaptiveRun::AdaptiveRun(SolverRun& run, AdaptiveRules rules) : run_(run), rules_(std::move(rules)) {}

// An empty block list is reported before any step, so nothing is appended. Every failure of Step
// passes through Fail, which discards the results.
bool AdaptiveRun::Run() {
    if (run_.Blocks().empty()) {
        std::printf("Error: the mesh file \"%s\" holds no block to analyse.\n",
                    run_.Model().FileNames[AnalysisModel::kMeshFile].c_str());
        return Fail();
    }
    do {
        if (!Step()) return Fail();
    } while (AdaptiveStop == AdaptiveCodes::kRefine);
    std::printf("%s", StopMessage(rules_, AdaptiveStop).c_str());
    return true;
}

// RefinementStep is raised inside Refine, so the next Step prints and appends the new step. A stop
// set by BlockPass or by Refine skips the remaining blocks.
bool AdaptiveRun::Step() {
    AnalysisModel& model = run_.Model();
    std::printf("Refinement step: %d ...\n", model.RefinementStep);
    if (!run_.AppendMesh()) return false;
    for (std::unique_ptr<BlockAnalysis>& block : run_.Blocks()) {
        if (!BlockPass(*block)) return false;
        if (AdaptiveStop != AdaptiveCodes::kRefine) break;
        if (!Refine(*block)) return false;
        if (AdaptiveStop != AdaptiveCodes::kRefine) break;
    }
    if (rules_.newlineAfterPass) std::printf("\n");
    return true;
}

bool AdaptiveRun::BlockPass(BlockAnalysis& block) {
    AnalysisModel& model = run_.Model();
    // A prepare hook gets the block's model set first; the run's own PrepareBlock is used
    // otherwise.
    if (rules_.prepare) {
        block.SetModel(&model);
        if (!rules_.prepare(block)) return false;
    } else if (!run_.PrepareBlock(block)) {
        return false;
    }
    if (!run_.CheckSupports(block)) return false;
    if (rules_.solve ? !rules_.solve(block) : !run_.SolveBlock(block)) return false;
    if (!run_.CheckSolution(block)) return false;
    if (rules_.trustIntegration) {
        const int trust = rules_.trustIntegration(block);
        if (trust < 0) return false;
        // A result of 1 releases the block and runs the whole pass again from prepare. The
        // recursion ends only when the hook returns 0 or a negative value.
        if (trust > 0) {
            block.Release();
            return BlockPass(block);
        }
    }
    std::printf("\t%s\n", block.Name.c_str());
    if (!run_.CheckFiniteResults(block)) return false;

    double ratio = 0.0;
    // The estimate is called without an emptiness check, so every rules set must provide it.
    const int code = rules_.estimate(block, ratio);
    if (code == BlockAnalysis::kEstimateFailed) return false;
    // A comparison with a value that is not a number is false, so an estimate that
    // overflowed would pass for one within the allowable error.
    if (!std::isfinite(ratio) || !std::isfinite(block.BlockError) || !std::isfinite(block.BlockEnergyValue)) {
        std::printf("Error: the error estimate of block %s is not finite (energy %g, error %g, relative error %g); "
                    "the loads or the materials are out of the range the analysis can take.\n",
                    block.Name.c_str(), block.BlockEnergyValue, block.BlockError, ratio);
        return false;
    }
    // With the default setting, the mesh file is written at steps 0 and 1, and at every step when
    // ScalingUpdateMode is 2. kStepZeroOnly writes it at step 0 alone.
    const bool meshFileDue =
        rules_.meshFileSteps == AdaptiveRules::MeshFileSteps::kStepZeroOnly
            ? model.RefinementStep == 0
            : model.ScalingUpdateMode == 2 || model.RefinementStep < 2;
    // A node's displacement is written as the field at the node, not its parameter.
    const bool written = block.WithFieldDisplacements([&] {
        if (!run_.WriteMessageFile(block)) return false;
        if (meshFileDue && !block.WriteMeshBinary(rules_.scaleSpacing ? model.UnrefinementScaling : 1.0))
            return false;
        block.Release();
        return run_.AppendResults();
    });
    // The count is stored only after the block's results are appended, so a failure before that
    // leaves the previous count in the file.
    if (!written || !StoreStepCount()) return false;

    // RefineResult comes from the Refine of the previous step (1 at step 0). An overshoot of the
    // node count is therefore judged on the mesh just analysed.
    AdaptiveStop = ApplyStopRules(rules_, code, RefineResult, model.RefinementStep, model.MaxRefinementSteps);
    return true;
}

bool AdaptiveRun::StoreStepCount() {
    // The count says how many steps the file holds whole, so a reader never steps into a
    // step that a failure cut short.
    AnalysisModel& model = run_.Model();
    OutputFiles& out = model.Output;
    std::FILE* f = out.GetOutFile();
    unsigned char count[4];
    // With step 0 complete, the count is 1.
    PutInt32(count, model.RefinementStep + 1);
    // The count goes right after the magic bytes and is flushed at once. SeekOutMark then moves
    // back to the output mark whether or not the write worked.
    const bool written = f && std::fseek(f, model.MagicLength, SEEK_SET) == 0 && std::fwrite(count, 1, 4, f) == 4 &&
                         std::fflush(f) == 0;
    out.SeekOutMark();
    if (!written) {
        std::printf("Error: cannot write the result file \"%s\".\n", out.ResultName().c_str());
        return false;
    }
    run_.KeepResultsUpTo(out.GetOutMark());
    return true;
}

// Node coordinates and cell vertex numbers are copied before the model is released, because the
// re-read replaces them. MakeFileNames runs after the step is raised, so the mesh file read back
// belongs to the new step.
bool AdaptiveRun::Refine(BlockAnalysis& block) {
    AnalysisModel& model = run_.Model();
    lastNodes_.clear();
    for (const Node& n : model.Nodes) lastNodes_.emplace_back(n.x, n.y);
    lastCells_.clear();
    for (const Cell& c : model.Cells)
        lastCells_.push_back({c.vertices[0]->number, c.vertices[1]->number, c.vertices[2]->number});

    model.RefinementStep += 1;
    run_.MakeFileNames();
    model.Release();
    RefineResult = block.RefineMesh();
    // Only a negative result fails the step; 0 and positive values reach the stop rules in the
    // next pass.
    if (RefineResult < 0) return false;
    const std::string& meshFile = model.FileNames[AnalysisModel::kMeshFile];
    if (!model.ReadInput()) return false;
    if (model.GetBlockCount() != 1) {
        std::printf("Error: the refined mesh file \"%s\" has %d blocks; the solvers analyse one-block models.\n",
                    meshFile.c_str(), model.GetBlockCount());
        return false;
    }

    // The refiner hands back the mesh it was given when there is nothing to refine; every
    // further step would repeat this one.
    if (!rules_.stopWithoutNewNode) return model.SetUp();
    // Coordinates must match exactly and vertex numbers in order, so any renumbering counts as a
    // new mesh.
    bool same = model.Nodes.size() == lastNodes_.size() && model.Cells.size() == lastCells_.size();
    for (std::size_t i = 0; same && i < lastNodes_.size(); ++i)
        same = model.Nodes[i].x == lastNodes_[i].first && model.Nodes[i].y == lastNodes_[i].second;
    for (std::size_t i = 0; same && i < lastCells_.size(); ++i)
        for (int v = 0; v < 3; ++v)
            same = same && model.Cells[i].vertices[v]->number == lastCells_[i][static_cast<std::size_t>(v)];
    // kNoNewNode ends the loop here, so SetUp is skipped because no further pass runs.
    if (same) {
        AdaptiveStop = AdaptiveCodes::kNoNewNode;
        return true;
    }
    return model.SetUp();
}

bool AdaptiveRun::Fail() {
    AnalysisModel& model = run_.Model();
    // At step 0 no step is complete, so this message is skipped; DiscardResults runs in both
    // cases.
    if (model.RefinementStep > 0)
        std::printf("Error: refinement step %d on \"%s\" failed; the result file \"%s\" keeps steps 0 to %d.\n",
                    model.RefinementStep, model.FileNames[AnalysisModel::kMeshFile].c_str(),
                    model.Output.ResultName().c_str(), model.RefinementStep - 1);
    run_.DiscardResults(true);
    return false;
}

std::function<bool(SolverRun&)> AdaptiveAnalysis(AdaptiveRules rules) {
    // The rules are captured by the lambda and copied into each AdaptiveRun, so the returned
    // function can run more than once.
    return [rules = std::move(rules)](SolverRun& run) { return AdaptiveRun(run, rules).Run(); };
}

}  // namespace quarn
