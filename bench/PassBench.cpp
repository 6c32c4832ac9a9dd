// Times the steps of one analysis pass of a solver program on one input, as the program
// takes them: reading and setting up the model, preparing the block (numbering, supports,
// shape functions, stiffness, loads and prescribed displacements) and solving it.
//
//   quarn_pass_bench <FEM | EFGold | EFGNew> <base>.in
//
// Run it in the input's folder. The program's console text goes to /dev/null; the times
// come on standard error as "key value" lines (read, prepare, solve in seconds; nodes,
// equations). Exit 0 after a complete pass, 1 after a failure, 2 after the usage line.
// Not a test.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "kernel/BlockAnalysis.h"
#include "kernel/SolverEntry.h"
#include "solvers/efg/EfgPrograms.h"

using namespace quarn;

int main(int argc, char** argv) {
    const std::string which = argc == 3 ? argv[1] : "";
    SolverProgram program;
    std::function<bool(BlockAnalysis&)> prepare;
    if (which == "FEM") {
        program = FiniteElementProgram();
        prepare = program.prepare ? program.prepare : [](BlockAnalysis& b) {
            b.Prepare();
            return true;
        };
    } else if (which == "EFGold") {
        program = BucketEfgProgram();
        prepare = BucketEfgAdaptiveRules().prepare;
    } else if (which == "EFGNew") {
        program = CandidateEfgProgram();
        prepare = CandidateEfgAdaptiveRules().prepare;
    } else {
        std::fprintf(stderr, "usage: quarn_pass_bench <FEM | EFGold | EFGNew> <base>.in\n");
        return 2;
    }
    if (!std::freopen("/dev/null", "w", stdout)) return 1;

    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    auto lap = [&start](const char* key) {
        const Clock::time_point now = Clock::now();
        std::fprintf(stderr, "%s %.3f\n", key, std::chrono::duration<double>(now - start).count());
        start = now;
    };
    std::unique_ptr<AnalysisModel> model = program.makeModel ? program.makeModel() : std::make_unique<AnalysisModel>();
    if (program.settings) program.settings(*model);
    model->SetBaseName(argv[2]);
    if (program.stem == SolverProgram::Stem::kRefinementStep)
        model->MakeStepFileNames();
    else
        model->MakeFileNames();
    if (!model->ReadInput() || !model->SetUp()) return 1;
    lap("read");
    std::unique_ptr<BlockAnalysis> block = program.makeBlock ? program.makeBlock() : std::make_unique<BlockAnalysis>();
    block->SetModel(model.get());
    if (!prepare(*block)) return 1;
    lap("prepare");
    if (!block->Solve()) return 1;
    lap("solve");
    std::fprintf(stderr, "nodes %d\nequations %d\n", block->GetNodeCount(), 2 * block->GetNodeCount());
    block->Release();
    model->Release();
    return 0;
}
