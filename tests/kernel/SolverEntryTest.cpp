// The solver run with a program description other than the finite-element program's: its
// texts, file names, pauses and hooks, run in-process through the real kernel.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/SolverEntry.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// A 2 x 1 strip (E 2000, nu 0) stretched by 1% along x through its whole boundary: every
// mesh reproduces the uniform strain, whose energy 0.5 E eps^2 A is 0.2.
Problem StretchedStrip(int nx, int ny) {
    Problem p;
    p.mesh = RectangleMesh(2.0, 1.0, nx, ny);
    p.analysis.material = "Steel Elastic 2000.0 0.0 1.0";
    for (int n : p.mesh.loops[0])
        p.analysis.fixedNodes.push_back({n, 3, 0.01 * p.mesh.nodes[static_cast<std::size_t>(n)][0], 0.0});
    return p;
}

// The mesh refined as the refiner leaves it: every node keeps its number and place, new
// nodes follow; here each cell is split at its centroid, so the boundary stays as it was.
PlaneMesh SplitAtCentroids(const PlaneMesh& mesh) {
    PlaneMesh refined = mesh;
    refined.cells.clear();
    for (const auto& c : mesh.cells) {
        const int m = static_cast<int>(refined.nodes.size());
        std::array<double, 2> centroid{0.0, 0.0};
        for (int v : c)
            for (int k = 0; k < 2; ++k) centroid[static_cast<std::size_t>(k)] += mesh.nodes[static_cast<std::size_t>(v)][static_cast<std::size_t>(k)] / 3.0;
        refined.nodes.push_back(centroid);
        refined.cells.push_back({c[0], c[1], m});
        refined.cells.push_back({c[1], c[2], m});
        refined.cells.push_back({c[2], c[0], m});
    }
    return refined;
}

// Texts, names and pauses of a smoothed program that scales its reported energy.
quarn::SolverProgram TextVariant() {
    quarn::SolverProgram p;
    p.title = "NS-PIM (Quadratic)";
    p.solverWord = "solver";
    p.resultSuffix = "NSPIM.out";
    p.logSuffix = "NSPIM.log";
    p.echoArgumentOnInputFailure = true;
    p.energyDigits = 4;
    p.energyReportFactor = 1.003;
    p.pauseAfterUsage = false;
    p.pauseAfterUnreadableInput = true;
    p.pauseAtEnd = false;
    return p;
}

struct Outcome {
    int status = -1;
    int pauses = 0;
    std::string transcript;  // time stamps masked
};

Outcome RunInProcess(const quarn::SolverProgram& program, std::vector<std::string> args) {
    Outcome o;
    args.insert(args.begin(), "solver");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    o.status = quarn::SolverRun(program, [&o] { ++o.pauses; }).Run(static_cast<int>(args.size()), argv.data());
    o.transcript = MaskTimeStamps(testing::internal::GetCapturedStdout());
    return o;
}

long MeshBlockSize(int n, int k, int s, int g) { return 16 + 20L * n + 24L * k + 16L * s + 28L * g; }
long ResultBlockSize(int n, int g) { return 64L * n + 108L * g; }

// A model of a program's own class, counting the calls of its variant operations.
class CountingModel : public quarn::AnalysisModel {
public:
    CountingModel(int& reads, int& setUps) : reads_(reads), setUps_(setUps) {}
    int ReadInput() override {
        ++reads_;
        return AnalysisModel::ReadInput();
    }
    bool SetUp() override {
        ++setUps_;
        return AnalysisModel::SetUp();
    }

private:
    int& reads_;
    int& setUps_;
};

// A block object of a program's own class, with a value kept from pass to pass.
class CountingBlock : public quarn::BlockAnalysis {
public:
    int passes = 0;
};

}  // namespace

TEST(SolverEntry, TextsNamesAndPausesComeFromTheProgram) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteProblem(StretchedStrip(2, 2), "strip"));
    const struct {
        std::vector<std::string> args;
        int status;
        int pauses;
        const char* transcript;
    } cases[] = {
        {{"strip.in"}, 0, 0,
         "NS-PIM (Quadratic)\n"
         "Starting Time: <time>\n"
         "\n"
         " solver Starting Time: <time>\n"
         " solver End Time: <time>\n"
         "\n"
         " Block energy:    2.0060e-01\n"
         "\n"
         "Ending Time: <time>\n"},
        {{}, 2, 0,
         "Error: No input datafile.\n"
         "Usage: quarn datafile\n"},
        {{"missing.in"}, 1, 1,
         "NS-PIM (Quadratic)\n"
         "Starting Time: <time>\n"
         "Error: cannot open the mesh file \"missing.tem\".\n"
         "Please input the correct file!\n"
         "missing.in"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunInProcess(TextVariant(), c.args);
        EXPECT_EQ(o.status, c.status) << o.transcript;
        EXPECT_EQ(o.pauses, c.pauses) << o.transcript;
        EXPECT_EQ(o.transcript, c.transcript);
    }
    // One mesh and one result block of 9 nodes, 8 cells, 8 segments and the default point.
    EXPECT_EQ(FileSize("stripNSPIM.out"), 64 + MeshBlockSize(9, 8, 8, 1) + ResultBlockSize(9, 1));
    EXPECT_FALSE(FileExists("stripFEM.out"));
    EXPECT_FALSE(FileExists("stripNSPIM.log"));
    EXPECT_FALSE(FileExists("missingNSPIM.out"));
    EXPECT_TRUE(FileExists("strip.msg"));
}

TEST(SolverEntry, ALoopReplacesTheSinglePassAndAFollowOnRunsOnItsState) {
    ScopedTempDir dir;
    const Problem strip = StretchedStrip(2, 2);
    ASSERT_TRUE(WriteProblem(strip, "strip"));
    WriteFile("strip_1.tem", SplitAtCentroids(strip.mesh).TemText());

    quarn::SolverProgram program = TextVariant();
    program.title.clear();
    program.blankLineBeforeEnd = false;
    program.stem = quarn::SolverProgram::Stem::kRefinementStep;
    int reads = 0, setUps = 0;
    program.makeModel = [&reads, &setUps] { return std::make_unique<CountingModel>(reads, setUps); };
    program.makeBlock = [] { return std::make_unique<CountingBlock>(); };
    std::vector<int> passes;
    program.prepare = [&passes](quarn::BlockAnalysis& b) {
        auto* block = dynamic_cast<CountingBlock*>(&b);
        passes.push_back(block ? ++block->passes : 0);
        b.Prepare();
        return true;
    };
    std::vector<std::string> messageFiles;
    program.writeMessageFile = [&messageFiles](quarn::BlockAnalysis& b) {
        messageFiles.push_back(b.GetModel()->FileNames[quarn::AnalysisModel::kMessageFile]);
        return b.WriteMsgFile();
    };
    // The node count of the pass, to show that the hook sees the block of that pass.
    program.blockEnergy = [](const quarn::BlockAnalysis& b) { return static_cast<double>(b.GetNodeCount()); };
    // Two refinement steps, the second on the mesh of the step's own name.
    program.analyse = [](quarn::SolverRun& run) {
        quarn::AnalysisModel& m = run.Model();
        for (;;) {
            std::printf("Refinement step: %d ...\n", m.RefinementStep);
            if (!run.AnalyseBlocks()) return false;
            if (m.RefinementStep == 1) return true;
            ++m.RefinementStep;
            run.MakeFileNames();
            m.Release();
            if (!m.ReadInput() || !m.SetUp()) return false;
        }
    };
    // Solves the final model once more and appends its results, as an analysis of load
    // increments on the last mesh would.
    std::vector<double> followOnUx;
    program.followOn = [&followOnUx](quarn::SolverRun& run) {
        std::printf("follow-on\n");
        quarn::BlockAnalysis& block = *run.Blocks().front();
        run.PrepareBlock(block);
        if (!run.SolveBlock(block)) return false;
        for (const quarn::Node& n : run.Model().Nodes) followOnUx.push_back(n.ux - 0.01 * n.x);
        block.Release();
        return run.AppendResults();
    };

    const Outcome o = RunInProcess(program, {"strip.in"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.pauses, 0);
    EXPECT_EQ(o.transcript,
              "Starting Time: <time>\n"
              "Refinement step: 0 ...\n"
              "\n"
              " solver Starting Time: <time>\n"
              " solver End Time: <time>\n"
              "\n"
              " Block energy:    9.0270e+00\n"
              "Refinement step: 1 ...\n"
              "\n"
              " solver Starting Time: <time>\n"
              " solver End Time: <time>\n"
              "\n"
              " Block energy:    1.7051e+01\n"
              "follow-on\n"
              "Ending Time: <time>\n");

    // The program's block object served all three passes; its model read and set up each mesh.
    EXPECT_EQ(passes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(setUps, 2);
    EXPECT_EQ(messageFiles, (std::vector<std::string>{"strip.msg", "strip_1.msg"}));
    EXPECT_TRUE(FileExists("strip_1.msg"));
    // The follow-on solved the refined mesh: 17 nodes, all with the prescribed stretch.
    ASSERT_EQ(followOnUx.size(), 17u);
    for (double d : followOnUx) EXPECT_NEAR(d, 0.0, 1e-15);
    // Step 0 (9 nodes, 8 cells, 8 segments), step 1 (17, 24, 8), the follow-on's results.
    EXPECT_EQ(FileSize("stripNSPIM.out"), 64 + MeshBlockSize(9, 8, 8, 1) + ResultBlockSize(9, 1) +
                                              MeshBlockSize(17, 24, 8, 1) + 2 * ResultBlockSize(17, 1));
}

TEST(SolverEntry, AFailedLoopOrFollowOnEndsWithStatusOne) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteProblem(StretchedStrip(2, 2), "strip"));
    for (bool loopFails : {true, false}) {
        quarn::SolverProgram program = TextVariant();
        program.pauseAtEnd = true;
        program.analyse = [loopFails](quarn::SolverRun& run) { return !loopFails && run.AnalyseBlocks(); };
        bool followedOn = false;
        program.followOn = [&followedOn](quarn::SolverRun&) {
            followedOn = true;
            return false;
        };
        const Outcome o = RunInProcess(program, {"strip.in"});
        EXPECT_EQ(o.status, 1) << loopFails;
        EXPECT_EQ(o.pauses, 1) << loopFails;
        EXPECT_EQ(followedOn, !loopFails);
        EXPECT_EQ(o.transcript.find("Ending Time"), std::string::npos) << o.transcript;
    }
}

TEST(SolverEntry, RunningOutOfMemoryIsAFailureWithoutResults) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteProblem(StretchedStrip(2, 2), "strip"));
    quarn::SolverProgram program = TextVariant();
    program.prepare = [](quarn::BlockAnalysis&) -> bool { throw std::bad_alloc(); };
    const Outcome o = RunInProcess(program, {"strip.in"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.transcript.find("Error: there is not enough memory to analyse the model \"strip.tem\".\n"),
              std::string::npos)
        << o.transcript;
    EXPECT_FALSE(FileExists("stripNSPIM.out"));
    EXPECT_FALSE(FileExists("strip.msg"));
}
