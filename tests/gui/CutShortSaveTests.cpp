// A save cut short in the program itself: Brisel runs under a cap on the size of the files it
// may write (as `prlimit --fsize` sets it, as a full disk cuts a write), and a save of a
// project larger than the cap says so, leaves the project file as it was and no temporary
// file beside it, and the program goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

constexpr int kCap = 100 * 1024;

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(BriselGui, ASaveCutShortByTheFileSizeCapLeavesTheProjectAsItWas) {
    const std::string prlimit = FindOnPath("prlimit");
    if (prlimit.empty()) GTEST_SKIP() << "prlimit is not installed";
    // A project of a thousand lines, larger than the cap; the solver files of a model
    // without a mesh are not written.
    fs::create_directory(File("work"));
    brisel::model::CBriselDoc doc;
    for (int i = 0; i < 1000; ++i) ASSERT_NE(doc.AddEntity("LINE", i, 0.0, i, 1.0, 0.0, 0, "", 0), nullptr);
    brisel::model::WriteReport report;
    doc.WriteProjectFiles(File("work/big"), report);
    const std::string project = File("work/big.proj");
    const std::string before = ReadFile(project);
    ASSERT_GT(before.size(), std::size_t(kCap));
    const std::vector<std::string> names = FolderNames(File("work"));

    std::vector<std::string> args = {"--fsize=" + std::to_string(kCap), BinaryPath("Brisel"), "--size", "1000x700"};
    for (const std::string& step : {"file:" + project, "post:" + std::to_string(brisel::ID_SAVE_PROJECT),
                                    "dump:" + File("saved.txt")})
        args.insert(args.end(), {"--step", step});
    args.push_back(project);
    const RunResult run = RunUnderX(prlimit, args);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const State saved = ReadState(File("saved.txt"));
    const std::string failure = "Error\tUnable to write the following .proj file|'" + project + "' (File too large)";
    EXPECT_NE(saved.at("message").find(failure), std::string::npos) << saved.at("message");
    EXPECT_TRUE(ReadFile(project) == before);
    EXPECT_EQ(FolderNames(File("work")), names);
}

}  // namespace
