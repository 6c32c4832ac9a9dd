// The call of the mesh refiner through the test refiner: the success lines and the result
// by the target count, and every way the refiner can fail to deliver, each ending in -1 and
// a message without counts taken from a file it did not write.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "kernel/AnalysisModel.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/RefineMeshFile.h"
#include "kernel/Reporter.h"
#include "tests/support/TestSupport.h"

namespace {

using quarn::AnalysisModel;
using quarn::BlockAnalysis;
using quarn::RefineMeshFile;
using quarn_test::FileExists;
using quarn_test::ReadFile;
using quarn_test::ScopedEnv;
using quarn_test::WriteFile;

// The unit square as two cells, one loop of its four corners.
RefineMeshFile Square() {
    RefineMeshFile m;
    m.nodes = {{1, 0.0, 0.0, 0.5}, {2, 1.0, 0.0, 0.5}, {3, 1.0, 1.0, 0.5}, {4, 0.0, 1.0, 0.5}};
    m.loops = {{1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}}};
    m.cells = {{1, {1, 2, 3}}, {2, {1, 3, 4}}};
    return m;
}

class RefineMeshCall : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Square().Write("Block1.msh", error)) << error;
        WriteFile("Block1.adp", "     1\n     3    5.00000E-01\n");
        model.FileNames[AnalysisModel::kBaseName] = "beam";
        model.RefinementStep = 1;
        model.MakeStepFileNames();
        block.SetModel(&model);
        block.SetName("Block1");
        block.MakeBlockFileNames();
        block.TargetNodeCount = 4;
    }
    // Runs the call with the test refiner in `mode` and returns its result.
    int Run(const std::string& mode, std::string& text) {
        ScopedEnv program("QUARN_REFINE", quarn_test::BinaryPath("quarn_test_refiner"));
        ScopedEnv how("QUARN_TEST_REFINER", mode);
        quarn::ReportCapture capture;
        const int result = block.RefineMesh();
        text = capture.Text();
        return result;
    }

    quarn_test::ScopedTempDir folder;
    AnalysisModel model;
    BlockAnalysis block;
};

TEST_F(RefineMeshCall, SuccessPrintsTheNewCountsAndComparesThemWithTheTarget) {
    struct Case {
        int target;
        int expected;
    };
    // A new mesh with exactly the target count still counts as within the target.
    for (const Case& c : {Case{4, 1}, Case{5, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.target);
        block.TargetNodeCount = c.target;
        std::string text;
        EXPECT_EQ(Run("identity", text), c.expected);
        EXPECT_EQ(text, "Mesh refining...... completed.\nNew mesh has 4 nodes and 2 cells.\n");
        ASSERT_TRUE(FileExists("beam_1.tem"));
        EXPECT_EQ(quarn_test::Tokens(ReadFile("beam_1.tem")).front(), "4");
    }
}

TEST_F(RefineMeshCall, TheRefinerGetsTheBlockFilesAndTheMeshFileOfTheNextStep) {
    ScopedEnv record("QUARN_TEST_REFINER_RECORD", folder.Path() + "/arguments");
    std::string text;
    ASSERT_EQ(Run("identity", text), 1);
    EXPECT_EQ(ReadFile("arguments"), "refine\nBlock1.msh\nBlock1.adp\nbeam_1.tem\nBlock1.msh\n");
    // The block mesh went round unchanged.
    RefineMeshFile back;
    std::string error;
    ASSERT_TRUE(back.Read("Block1.msh", error)) << error;
    EXPECT_EQ(back.FileSize(), Square().FileSize());
}

TEST_F(RefineMeshCall, EveryFailureGivesMinusOneAndAMessageWithoutCounts) {
    struct Case {
        const char* mode;
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"fail", "failed with exit status 1"},
        {"signal", "was ended by signal 15"},
        {"none", "left no mesh file \"beam_1.tem\""},
        {"short", "left no valid block mesh: \"Block1.msh\" ends before its three counts (8 bytes)"},
        {"truncated", "left no valid block mesh: \"Block1.msh\" gives loop 1 4 members, more than the file holds"},
        {"mismatch", "left the block mesh \"Block1.msh\" (4 nodes, 1 loops, 1 cells) and the mesh file "
                     "\"beam_1.tem\" (4 nodes, 1 loops, 2 cells) with different counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string error;
        ASSERT_TRUE(Square().Write("Block1.msh", error)) << error;
        // A mesh file of an earlier run must not pass for the refiner's output.
        WriteFile("beam_1.tem", "4 1 2\n");
        std::string text;
        EXPECT_EQ(Run(c.mode, text), -1);
        EXPECT_EQ(text.rfind("Mesh refining......\nError: the mesh refiner ", 0), 0u) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find("New mesh has"), std::string::npos) << text;
        EXPECT_EQ(text.find("completed"), std::string::npos) << text;
    }
}

TEST_F(RefineMeshCall, AMissingRefinerGivesMinusOneAndNamesIt) {
    ScopedEnv program("QUARN_REFINE", folder.Path() + "/no-such-refiner");
    WriteFile("beam_1.tem", "4 1 2\n");
    quarn::ReportCapture capture;
    EXPECT_EQ(block.RefineMesh(), -1);
    EXPECT_NE(capture.Text().find("Error: the mesh refiner did not start. Could not start " + folder.Path() +
                                  "/no-such-refiner"),
              std::string::npos)
        << capture.Text();
    EXPECT_EQ(capture.Text().find("New mesh has"), std::string::npos);
    // The stale mesh file went before the start.
    EXPECT_FALSE(FileExists("beam_1.tem"));
}

}  // namespace
