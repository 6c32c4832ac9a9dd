/*
 * Runs one command-line solve of a single-block model, from checking the argument to an exit
 * status and an optional pause. Run calls the steps in a fixed order (ReadInput, SetUp, Analyse,
 * FollowOn, Finish), and a step that fails prints its own error and returns false, which Run turns
 * into status 1. SolverProgram's optional hooks can replace the model, the block analysis, its
 * preparation, the whole block loop, the follow-on step, the message file and the energy. Once the
 * result file exists, a failure goes through DiscardResults, which cuts the file back to keptEnd_
 * or removes it. Running out of memory while reading or analysing is reported as an ordinary
 * failure.
 */
#include "kernel/SolverEntry.h"

#include <cstdio>
#include <limits>
#include <new>
#include <utility>
#include <vector>
#include <unistd.h>

#include "kernel/ProgramFiles.h"
#include "platform/ConsolePause.h"
#include "platform/NumberText.h"

namespace quarn {

// A null pause function falls back to platform::ConsolePause, so End can always call pause_.
SolverRun::SolverRun(SolverProgram program, std::function<void()> pause)
    : program_(std::move(program)), pause_(pause ? std::move(pause) : std::function<void()>(platform::ConsolePause)) {}

// The exit status is 2 for a missing argument, 1 for unreadable input or any failed step (memory
// exhaustion included), and 0 on success; every path returns through End.
int SolverRun::Run(int argc, char** argv) {
    if (argc < 2) {
        std::printf("Error: No input datafile.\n");
        std::printf("Usage: quarn datafile\n");
        return End(2, program_.pauseAfterUsage);
    }
    if (!program_.title.empty()) std::printf("%s\n", program_.title.c_str());

    // The settings hook adjusts the model before the suffixes are set, so the result and log names
    // always carry the program's own suffixes.
    model_ = program_.makeModel ? program_.makeModel() : std::make_unique<AnalysisModel>();
    if (program_.settings) program_.settings(*model_);
    model_->Output.SetSuffixes(program_.resultSuffix, program_.logSuffix);
    Stamp("Starting Time: ");

    // read stays false when bad_alloc is thrown, so the run then ends with status 1.
    bool read = false;
    try {
        read = ReadInput(argv[1]);
    } catch (const std::bad_alloc&) {
        // The readers report a file too large for the memory themselves; what the model
        // builds right after them (candidate lists) can still run out.
        std::printf("Error: there is not enough memory to read the model \"%s\".\n",
                    model_->FileNames[AnalysisModel::kMeshFile].c_str());
    }
    if (!read) return End(1, program_.pauseAfterUnreadableInput);
    try {
        // Each step runs only if the one before it succeeded.
        if (!SetUp() || !Analyse() || !FollowOn()) return End(1, program_.pauseAtEnd);
    } catch (const std::bad_alloc&) {
        // A model larger than the machine's memory is a failure like any other, not a crash.
        std::printf("Error: there is not enough memory to analyse the model \"%s\".\n",
                    model_->FileNames[AnalysisModel::kMeshFile].c_str());
        // The message file is removed too, because memory may have run out after it was written.
        DiscardResults(true);
        return End(1, program_.pauseAtEnd);
    }
    Finish();
    return End(0, program_.pauseAtEnd);
}

// --- steps of the run ---------------------------------------------------------------------

bool SolverRun::ReadInput(const std::string& argument) {
    // File names are derived from the base name, so it must be set before MakeFileNames.
    model_->SetBaseName(argument);
    MakeFileNames();
    if (model_->ReadInput()) {
        const std::vector<BlockMaterial>& materials = model_->Materials;
        // When the program analyses plasticity, the loop condition is false from the start, so
        // each plastic material is warned about only by elastic programs (numbered from 1).
        for (std::size_t i = 0; i < materials.size() && !program_.analysesPlasticity; ++i)
            if (materials[i].IsPlastic())
                std::printf("Warning: material %zu \"%s\" is plastic; this program analyses it as elastic.\n", i + 1,
                            materials[i].GetName().c_str());
        for (const std::string& warning : model_->InputWarnings) std::printf("%s\n", warning.c_str());
        // Any nonzero GravityFlag counts as gravity on.
        if (model_->GravityFlag != 0 && !program_.appliesGravity)
            std::printf("Warning: the analysis file \"%s\" turns gravity on; this program does not apply gravity.\n",
                        model_->FileNames[AnalysisModel::kAnalysisFile].c_str());
        return true;
    }
    std::printf("Please input the correct file!\n");
    if (program_.echoArgumentOnInputFailure) std::fputs(argument.c_str(), stdout);
    return false;
}

bool SolverRun::SetUp() {
    // This runs before model_->SetUp and WriteHeader, so a multi-block mesh is rejected before
    // anything is written; the loop below then creates at most one block.
    if (model_->GetBlockCount() > 1) {
        std::printf("Error: the mesh file \"%s\" has %d blocks; the solvers analyse one-block models.\n",
                    model_->FileNames[AnalysisModel::kMeshFile].c_str(), model_->GetBlockCount());
        return false;
    }
    if (!model_->SetUp()) return false;
    if (model_->WriteHeader() < 0) return WriteFailed();

    blocks_.clear();
    for (int i = 0; i < model_->GetBlockCount(); ++i)
        blocks_.push_back(program_.makeBlock ? program_.makeBlock() : std::make_unique<BlockAnalysis>());
    // Only a program with its own analyse hook keeps the model's IsAdaptive setting.
    if (!program_.analyse) model_->IsAdaptive = 0;
    return true;
}

bool SolverRun::Analyse() { return program_.analyse ? program_.analyse(*this) : AnalyseBlocks(); }

// A program without a follow-on hook succeeds here.
bool SolverRun::FollowOn() { return !program_.followOn || program_.followOn(*this); }

void SolverRun::Finish() {
    blocks_.clear();
    model_->Release();
    // The blocks are cleared first because each one was given the raw model pointer in
    // PrepareBlock.
    model_.reset();  // closes the result file
    if (program_.blankLineBeforeEnd) std::printf("\n");
    Stamp("Ending Time: ");
}

// --- the analysis of the blocks -------------------------------------------------------------

void SolverRun::MakeFileNames() {
    if (program_.stem == SolverProgram::Stem::kRefinementStep)
        model_->MakeStepFileNames();
    else
        model_->MakeFileNames();
}

// WriteFailed always returns false, so this is true only when the mesh was written, and the error
// is printed otherwise.
bool SolverRun::AppendMesh() { return model_->WriteMesh() >= 0 || WriteFailed(); }

bool SolverRun::AnalyseBlocks() {
    if (!AppendMesh()) return false;
    for (std::unique_ptr<BlockAnalysis>& block : blocks_)
        if (!AnalyseBlock(*block)) return false;
    return true;
}

// Results are appended only after the solution, the message file and the finiteness have passed
// their checks, so a failed block never reaches the result file; each later step discards the
// results itself.
bool SolverRun::AnalyseBlock(BlockAnalysis& block) {
    if (!PrepareBlock(block)) {
        DiscardResults(false);
        return false;
    }
    if (!CheckSupports(block)) return false;

    std::printf("\n");
    Stamp(" " + program_.solverWord + " Starting Time: ");
    if (!SolveBlock(block)) return false;
    Stamp(" " + program_.solverWord + " End Time: ");
    if (!CheckSolution(block)) return false;
    std::printf("\n");

    if (!WriteMessageFile(block)) return false;
    if (!CheckFiniteResults(block)) return false;
    PrintBlockEnergy(block);
    if (!AppendResults()) return false;
    block.Release();
    return true;
}

bool SolverRun::PrepareBlock(BlockAnalysis& block) {
    block.SetModel(model_.get());
    // A prepare hook replaces block.Prepare and may fail.
    if (program_.prepare) return program_.prepare(block);
    block.Prepare();
    return true;
}

bool SolverRun::CheckSupports(BlockAnalysis& block) {
    const std::string motion = block.FindRigidBodyMotion();
    if (motion.empty()) return true;
    std::printf("Error: the model can move as a rigid body: %s.\n", motion.c_str());
    DiscardResults(false);
    return false;
}

bool SolverRun::SolveBlock(BlockAnalysis& block) {
    if (block.Solve()) return true;
    // Equations are numbered two per node, x then y: equation 7 is node index 3, y direction,
    // printed as node number + 1.
    const int eq = block.FailedEquation();
    // A system that was solved leaves a recovery that failed, which has given its reason.
    if (eq < 0) {
        DiscardResults(false);
        return false;
    }
    const Node* node = block.GetNode(eq / 2);
    const char* direction = eq % 2 == 0 ? "x" : "y";
    const std::vector<BlockMaterial>& materials = model_->Materials;
    const std::vector<bool> used = UsedMaterials(block);
    // materials.size() means none found yet; the strict > keeps the first of equal moduli, so
    // moduli 10, 30, 30 (all used) pick index 1, printed as material 2.
    std::size_t stiffest = materials.size();
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (used[i] && (stiffest == materials.size() ||
                        materials[i].GetYoungsModulus() > materials[stiffest].GetYoungsModulus()))
            stiffest = i;
    // When no material is used, the singular-matrix message is printed even for a stiffness that
    // is not finite.
    if (!block.LastSolve().stiffnessFinite && stiffest < materials.size()) {
        // The elastic matrix is finite (the reader sees to it); the sums over cells and the
        // penalty terms that scale it are not.
        const BlockMaterial& m = materials[stiffest];
        std::printf("Error: the stiffness matrix is not finite at node %d, %s direction: Young's modulus %s of "
                    "material %zu \"%s\" is too large for the stiffness to be formed in double precision.\n",
                    node->number + 1, direction, platform::ShortestText(m.GetYoungsModulus()).c_str(), stiffest + 1,
                    m.GetNameAsWritten().c_str());
    } else {
        // The supports hold every part (CheckSupports), so a vanishing pivot comes from the
        // mesh or the materials: a hinge between parts, or a modulus that underflows.
        std::printf(
            "Error: the stiffness matrix is singular at node %d, %s direction: the mesh or the materials leave "
            "the body free to move there.\n",
            node->number + 1, direction);
    }
    ReportIllConditionedMaterials(block);
    DiscardResults(false);
    return false;
}

// Negative or out-of-range material indices are skipped.
std::vector<bool> SolverRun::UsedMaterials(const BlockAnalysis& block) const {
    std::vector<bool> used(model_->Materials.size(), false);
    for (int c = 0; c < block.CellCount; ++c) {
        const int m = block.GetCell(c)->material;
        if (m >= 0 && static_cast<std::size_t>(m) < used.size()) used[static_cast<std::size_t>(m)] = true;
    }
    return used;
}

void SolverRun::ReportIllConditionedMaterials(const BlockAnalysis& block) const {
    // A ratio the reader let through still scales the volume change's stiffness so far above
    // the shear's that the factorisation loses the latter: name it before a hinge is sought.
    const std::vector<BlockMaterial>& materials = model_->Materials;
    const std::vector<bool> used = UsedMaterials(block);
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const BlockMaterial& m = materials[i];
        // The negated test also skips a ratio that is not a number; only ratios below
        // kIllConditionedRatio are reported.
        if (!used[i] || !(m.ElasticConditionRatio() < kIllConditionedRatio)) continue;
        const double nu = m.GetPoissonRatio();
        std::printf("Error: Poisson's ratio %s of material %zu \"%s\" is the likely cause: it leaves the %s elastic "
                    "matrix too ill-conditioned for the stiffness to be solved; take it further from %s.\n",
                    platform::ShortestText(nu).c_str(), i + 1, m.GetNameAsWritten().c_str(),
                    m.GetAnalysisType() == 2 ? "plane-strain" : "plane-stress", nu > 0.0 ? "0.5" : "-1");
    }
}

bool SolverRun::CheckSolution(const BlockAnalysis& block) {
    const SolveReport& report = block.LastSolve();
    for (const SmallPivot& pivot : report.smallPivots)
        std::printf("Warning: the pivot of node %d, %s direction is %.3e of its diagonal; the results may be "
                    "inaccurate.\n",
                    block.GetNode(pivot.equation / 2)->number + 1, pivot.equation % 2 == 0 ? "x" : "y", pivot.ratio);
    // A residual that is not a number comes from a solution that is not finite, which
    // CheckFiniteResults names.
    const double residual = report.relativeResidual;
    // A residual that is not a number fails both this test and the warning test, so the check
    // passes.
    if (residual > kResidualFailure) {
        std::printf("Error: the relative residual of the solution is %.3e, more than %.0e: the displacements do "
                    "not solve the equations; ",
                    residual, kResidualFailure);
        // Displacements that all lie below the smallest normal double have lost their digits
        // to underflow, whatever holds the body.
        if (report.largestSolution < std::numeric_limits<double>::min())
            std::printf("the loads are too small to give displacements in double precision (the largest "
                        "displacement is %.3g, below the smallest normal double, 2.2e-308).\n",
                        report.largestSolution);
        else
            std::printf("a part of the model may hinge on a single node or be held by a material far softer than "
                        "the rest.\n");
        ReportIllConditionedMaterials(block);
        DiscardResults(false);
        return false;
    }
    // Between the warning and failure thresholds the solution is kept with a warning.
    if (residual > kResidualWarning)
        std::printf("Warning: the relative residual of the solution is %.3e.\n", residual);
    return true;
}

bool SolverRun::CheckFiniteResults(BlockAnalysis& block) {
    const std::string where = block.FindNonFiniteResult();
    if (where.empty()) return true;
    std::printf("Error: the results are not finite: %s.\n", where.c_str());
    // The message file is removed too, since WriteMessageFile has already written it.
    DiscardResults(true);
    return false;
}

void SolverRun::DiscardResults(bool withMessageFile) {
    // No result of an unsolved or overflowed system may pass for a solution. Before set-up
    // has created the result file there is nothing of this run's to remove.
    if (!model_->Output.GetOutFile()) return;
    const std::string resultName = model_->Output.ResultName();
    // The stdio buffer is flushed before truncating; otherwise CloseOut could write buffered bytes
    // past the cut and lengthen the file again. The file is closed even when the cut fails.
    if (keptEnd_ > 0) {
        std::FILE* f = model_->Output.GetOutFile();
        if (std::fflush(f) != 0 || ftruncate(fileno(f), static_cast<off_t>(keptEnd_)) != 0)
            std::printf("Error: cannot cut the result file \"%s\" back to its complete steps.\n", resultName.c_str());
        model_->Output.CloseOut();
    } else {
        // The file is closed before it is removed.
        model_->Output.CloseOut();
        std::remove(resultName.c_str());
    }
    if (withMessageFile) std::remove(model_->FileNames[AnalysisModel::kMessageFile].c_str());
}

// Always returns false, so it can end an || chain as WriteFailed does.
bool ReportUnwritableMessageFile(const AnalysisModel& model) {
    std::printf("Error: cannot write the text result file \"%s\".\n",
                model.FileNames[AnalysisModel::kMessageFile].c_str());
    return false;
}

bool SolverRun::WriteMessageFile(BlockAnalysis& block) {
    // A writeMessageFile hook must report its own failure; the default writer reports through
    // ReportUnwritableMessageFile.
    const bool written = program_.writeMessageFile ? program_.writeMessageFile(block)
                                                   : block.WriteMsgFile() || ReportUnwritableMessageFile(*model_);
    // No result file of a step whose results could not be recovered.
    if (!written) DiscardResults(false);
    return written;
}

void SolverRun::PrintBlockEnergy(const BlockAnalysis& block) {
    const double energy = program_.blockEnergy ? program_.blockEnergy(block) : block.BlockEnergy();
    // energyDigits sets the digits after the point in a field 13 wide; the energy is scaled by
    // energyReportFactor first.
    std::printf(" Block energy: %13.*e\n", program_.energyDigits, energy * program_.energyReportFactor);
}

bool SolverRun::AppendResults() {
    // Gauss point results are not attempted when the node results fail to write.
    return (model_->WriteNodeResults() >= 0 && model_->WriteGaussPointResults() >= 0) || WriteFailed();
}

void SolverRun::Stamp(const std::string& label) {
    std::fputs(label.c_str(), stdout);
    timer_.PrintTime();
}

// --- ending -----------------------------------------------------------------------------------

bool SolverRun::WriteFailed() {
    std::printf("Error: cannot write the result file \"%s\".\n", model_->Output.ResultName().c_str());
    return false;
}

int SolverRun::End(int status, bool pause) {
    // stdout is flushed so that every message shows before the pause waits.
    std::fflush(stdout);
    if (pause) pause_();
    return status;
}

void NameProgramFiles(SolverProgram& p, const char* program) {
    // Only the two suffixes are copied into the program.
    const ProgramFiles& files = ProgramFilesOf(program);
    p.resultSuffix = files.resultSuffix;
    p.logSuffix = files.logSuffix;
}

int RunSolverProgram(int argc, char** argv, const SolverProgram& program) {
    // The run is a temporary, so its model and blocks are released when it returns.
    return SolverRun(program).Run(argc, argv);
}

}  // namespace quarn
