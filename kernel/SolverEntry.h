// The run that every solver program of the suite follows, and the description by which a
// program's main() sets itself apart: its texts and file suffixes as data, its own model,
// block driver, text results, energy, analysis loop and follow-on analysis as hooks.
//
// A run reads like this (SolverRun::Run):
//   usage check; title; model created and configured; "Starting Time: ";
//   ReadInput   base name, file names, mesh and analysis files;
//   SetUp       the model's set-up, the result file's header, the block objects;
//   Analyse     one pass over the blocks (AnalyseBlocks), or the program's own loop;
//   FollowOn    a further analysis on the final model, when the program has one;
//   Finish      blocks and model released, "Ending Time: ".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Timer.h"

namespace quarn {

class SolverRun;

// What one program's main() fills in; the defaults are the finite-element program's.
struct SolverProgram {
    // --- texts and names ------------------------------------------------------------------
    std::string title;                    // first line of the run; empty: no title line
    std::string solverWord = "Solver";    // in " Solver Starting Time: " and " Solver End Time: "
    std::string resultSuffix = "FEM.out"; // result file = base name + suffix
    std::string logSuffix = "FEM.log";
    // Echo the argument (without a newline) after "Please input the correct file!\n".
    bool echoArgumentOnInputFailure = false;
    // The block energy line " Block energy: %13.<digits>e\n" shows the energy times the
    // factor; the files keep the unscaled results.
    int energyDigits = 8;
    double energyReportFactor = 1.0;
    // A blank line before "Ending Time: ".
    bool blankLineBeforeEnd = true;
    // The program runs a plastic analysis of a plastic material; without one it analyses
    // such a material as elastic and says so once.
    bool analysesPlasticity = false;
    // The program applies the analysis file's gravity as a body force; without it the
    // analysis goes on as if gravity were off, and says so once.
    bool appliesGravity = false;

    // --- mesh stem --------------------------------------------------------------------------
    // kEarlierAdaptiveRun: the stem follows the step count in an earlier adaptive run's
    // base + ".out"; kRefinementStep: it follows the model's RefinementStep.
    enum class Stem { kEarlierAdaptiveRun, kRefinementStep };
    Stem stem = Stem::kEarlierAdaptiveRun;

    // --- where the program waits for a key --------------------------------------------------
    bool pauseAfterUsage = true;
    bool pauseAfterUnreadableInput = true;
    bool pauseAtEnd = true;  // after a complete run and after any failure past the reading

    // --- hooks (empty: the kernel's own step) -------------------------------------------------
    // A model of the program's own class: its variants of ReadInput, ReadMeshFile, SetUp and
    // Release, and the data they keep.
    std::function<std::unique_ptr<AnalysisModel>()> makeModel;
    // Overwrites the model's settings right after it is created.
    std::function<void(AnalysisModel&)> settings;
    // A block object of the program's own class.
    std::function<std::unique_ptr<BlockAnalysis>()> makeBlock;
    // Takes a block from extraction to a system ready for the solve (BlockAnalysis::Prepare);
    // false after a failure it has reported.
    std::function<bool(BlockAnalysis&)> prepare;
    // Recovers strains and stresses and writes the text result file (BlockAnalysis::WriteMsgFile);
    // false after a failure it has reported (ReportUnwritableMessageFile when the file cannot
    // be written).
    std::function<bool(BlockAnalysis&)> writeMessageFile;
    // The energy of the block's solution (BlockAnalysis::BlockEnergy).
    std::function<double(const BlockAnalysis&)> blockEnergy;
    // Replaces the single pass over the blocks, e.g. by a refinement loop; false after a
    // failure it has reported.
    std::function<bool(SolverRun&)> analyse;
    // Runs after the analysis on the model and block objects as the analysis left them, e.g.
    // a plastic analysis; false after a failure it has reported.
    std::function<bool(SolverRun&)> followOn;
};

class SolverRun {
public:
    // `pause` stands in for the console's "PAUSE" (platform::ConsolePause when empty).
    explicit SolverRun(SolverProgram program, std::function<void()> pause = nullptr);
    SolverRun(const SolverRun&) = delete;
    SolverRun& operator=(const SolverRun&) = delete;

    // The whole run. Exit status: 0 after a complete run, 2 after the usage lines, 1 after any
    // failure (its message printed first).
    int Run(int argc, char** argv);

    // --- steps of the run, false after a failure they have reported --------------------------
    bool ReadInput(const std::string& argument);
    bool SetUp();
    bool Analyse();
    bool FollowOn();
    void Finish();

    // --- what a program's own analysis loop is made of ---------------------------------------
    // The model's file names by the program's stem rule (again after every refinement step).
    void MakeFileNames();
    // The current mesh appended to the result file.
    bool AppendMesh();
    // The single pass: the mesh, then every block in order.
    bool AnalyseBlocks();
    // One block: prepared, solved, its results written, released.
    bool AnalyseBlock(BlockAnalysis& block);
    bool PrepareBlock(BlockAnalysis& block);
    // Refuses a block whose supports leave a part free to move as a rigid body.
    bool CheckSupports(BlockAnalysis& block);
    // A singular system removes the result file, so that no unsolved result passes for one.
    // Its message names the stiffest material of the block where the stiffness overflowed, else
    // the mesh or the materials as leaving the body free to move.
    bool SolveBlock(BlockAnalysis& block);
    // Per material of the model, whether a cell of the block has it.
    std::vector<bool> UsedMaterials(const BlockAnalysis& block) const;
    // A warning line per pivot below 1e-12 of its diagonal, and one when the relative residual
    // exceeds kResidualWarning; the run goes on. A residual above kResidualFailure (or none)
    // is what a mechanism that the support check missed leaves: a failure, with its message,
    // and the result file of the pass discarded.
    bool CheckSolution(const BlockAnalysis& block);
    static constexpr double kResidualWarning = 1.0e-6;
    static constexpr double kResidualFailure = 1.0e-3;
    // After a singular system or a failed residual: one line for each material of the block
    // whose elastic matrix is this ill-conditioned (smallest over largest eigenvalue; in plane
    // strain (1 - 2 nu) / 2, so 1 - 2 nu below 1e-9), naming its Poisson's ratio as the
    // likely cause.
    void ReportIllConditionedMaterials(const BlockAnalysis& block) const;
    static constexpr double kIllConditionedRatio = 0.5e-9;
    bool WriteMessageFile(BlockAnalysis& block);
    // Refuses a solution, strain, stress or energy that is not finite, removing its files.
    bool CheckFiniteResults(BlockAnalysis& block);
    void PrintBlockEnergy(const BlockAnalysis& block);
    // The results of every node and integration point of the model appended to the result file.
    bool AppendResults();
    // Prints the label and the current time.
    void Stamp(const std::string& label);
    // Closes and removes the result file (and the text result file) of a failed run; after
    // KeepResultsUpTo the result file is cut back to that offset instead.
    void DiscardResults(bool withMessageFile);
    // A run that stores several steps keeps the complete ones when a later one fails: `end`
    // is the offset behind the last complete step (0: nothing to keep).
    void KeepResultsUpTo(long end) { keptEnd_ = end; }

    // --- state of the run, from the model's creation to Finish --------------------------------
    const SolverProgram& Program() const { return program_; }
    AnalysisModel& Model() { return *model_; }
    // One object per block, created by SetUp and kept to the end of the run.
    std::vector<std::unique_ptr<BlockAnalysis>>& Blocks() { return blocks_; }
    Timer& Clock() { return timer_; }
    OutputFiles& Results() { return model_->Output; }

private:
    int End(int status, bool pause);
    bool WriteFailed();

    SolverProgram program_;
    std::function<void()> pause_;
    std::unique_ptr<AnalysisModel> model_;
    std::vector<std::unique_ptr<BlockAnalysis>> blocks_;
    Timer timer_;
    long keptEnd_ = 0;
};

// "Error: cannot write the text result file \"<name>\".\n"; always false.
bool ReportUnwritableMessageFile(const AnalysisModel& model);

// SolverRun(program).Run(argc, argv).
int RunSolverProgram(int argc, char** argv, const SolverProgram& program);

// The result and log suffixes of the program of that name (kernel/ProgramFiles.h).
void NameProgramFiles(SolverProgram& p, const char* program);

// The settings every program on the background triangles writes after creating its model:
// the method code, and support and radial-basis values that only the meshfree paths read.
void SetTriangleSolverSettings(AnalysisModel& m, int methodCode);

// QuarnAppFEM: the kernel's own steps with the finite-element settings.
SolverProgram FiniteElementProgram();

}  // namespace quarn
