#include "kernel/SolverEntry.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/ConsolePause.h"
#include "kernel/Timer.h"

namespace quarn {

namespace {

int Finish(int status) {
    std::fflush(stdout);
    platform::ConsolePause();
    return status;
}

void Stamp(Timer& timer, const char* label) {
    std::fputs(label, stdout);
    timer.PrintTime();
}

}  // namespace

int RunSolverProgram(int argc, char** argv, const SolverProgram& program) {
    if (argc < 2) {
        std::printf("Error: No input datafile.\n");
        std::printf("Usage: quarn datafile\n");
        return Finish(2);
    }
    std::printf("%s\n", program.title.c_str());

    auto model = std::make_unique<AnalysisModel>();
    if (program.settings) program.settings(*model);
    model->Output.SetTag(program.resultTag);

    Timer timer;
    Stamp(timer, "Starting Time: ");

    model->SetBaseName(argv[1]);
    model->MakeFileNames();
    if (!model->ReadInput()) {
        std::printf("Please input the correct file!\n");
        return Finish(1);
    }
    if (model->GetBlockCount() > 1) {
        std::printf("Error: the mesh file \"%s\" has %d blocks; the solvers analyse one-block models.\n",
                    model->FileNames[AnalysisModel::kMeshFile].c_str(), model->GetBlockCount());
        return Finish(1);
    }
    if (!model->SetUp()) return Finish(1);
    const std::string resultName = model->Output.ResultName();
    auto writeFailed = [&]() {
        std::printf("Error: cannot write the result file \"%s\".\n", resultName.c_str());
        return Finish(1);
    };
    if (model->WriteHeader() < 0 || model->WriteMesh() < 0) return writeFailed();

    const int blocks = model->GetBlockCount();
    std::vector<BlockAnalysis> analyses(static_cast<std::size_t>(blocks));
    model->IsAdaptive = 0;
    for (BlockAnalysis& block : analyses) {
        block.SetModel(model.get());
        if (program.prepare)
            program.prepare(block);
        else
            block.Prepare();

        std::printf("\n");
        Stamp(timer, " Solver Starting Time: ");
        const bool solved = block.Solve();
        if (!solved) {
            const int eq = block.FailedEquation();
            const Node* node = block.GetNode(eq / 2);
            std::printf(
                "Error: the stiffness matrix is singular at node %d, %s direction: the prescribed displacements "
                "do not hold the body in place, or the mesh is broken there.\n",
                node->number + 1, eq % 2 == 0 ? "x" : "y");
            // No result of an unsolved system may pass for a solution.
            model->Output.CloseOut();
            std::remove(resultName.c_str());
            return Finish(1);
        }
        Stamp(timer, " Solver End Time: ");
        const SolveReport& report = block.LastSolve();
        for (const SmallPivot& pivot : report.smallPivots)
            std::printf("Warning: the pivot of node %d, %s direction is %.3e of its diagonal; the results may be "
                        "inaccurate.\n",
                        block.GetNode(pivot.equation / 2)->number + 1, pivot.equation % 2 == 0 ? "x" : "y",
                        pivot.ratio);
        if (report.relativeResidual > 1.0e-6)
            std::printf("Warning: the relative residual of the solution is %.3e.\n", report.relativeResidual);
        std::printf("\n");

        if (!block.WriteMsgFile()) {
            std::printf("Error: cannot write the text result file \"%s\".\n",
                        model->FileNames[AnalysisModel::kMessageFile].c_str());
            return Finish(1);
        }
        std::printf(" Block energy: %13.8e\n", block.BlockEnergy());
        if (model->WriteNodeResults() < 0 || model->WriteGaussPointResults() < 0) return writeFailed();
        block.Release();
    }
    analyses.clear();
    model->Release();
    model.reset();

    std::printf("\n");
    Stamp(timer, "Ending Time: ");
    return Finish(0);
}

}  // namespace quarn
