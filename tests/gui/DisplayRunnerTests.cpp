// Where the virtual X server is missing, the window tests must not pass unseen: they fail
// where the run requires them (as `make test` does), and are skipped only elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

// The inner run's output, shown when a check fails, with GoogleTest's mark of a skipped test
// defused: CTest takes the mark in a test's output as "skipped", and would hide the failure.
std::string Shown(std::string output) {
    for (std::size_t at = output.find("SKIPPED"); at != std::string::npos; at = output.find("SKIPPED", at))
        output.replace(at, 7, "skipped");
    return output;
}

TEST(DisplayRunner, AMissingServerFailsWhereRequiredAndIsSkippedElsewhere) {
    ScopedTempDir dir;  // an empty folder: a PATH without Xvfb or openbox
    ScopedEnv path("PATH", dir.Path().c_str());
    ScopedEnv ci("CI", nullptr);
    const std::vector<std::string> one = {"--gtest_filter=BriselGui.StatusBarClockRuns"};
    {
        ScopedEnv required("QUARN_REQUIRE_DISPLAY", "1");
        const RunResult run = RunProgram(BinaryPath("gui_tests"), one, 60);
        EXPECT_EQ(run.exitCode, 1) << Shown(run.output);
        EXPECT_NE(run.output.find("Xvfb is not installed"), std::string::npos) << Shown(run.output);
    }
    {
        ScopedEnv onCi("CI", "true");
        const RunResult run = RunProgram(BinaryPath("gui_tests"), one, 60);
        EXPECT_EQ(run.exitCode, 1) << Shown(run.output);
    }
    {
        ScopedEnv required("QUARN_REQUIRE_DISPLAY", nullptr);
        const RunResult run = RunProgram(BinaryPath("gui_tests"), one, 60);
        EXPECT_EQ(run.exitCode, 0) << Shown(run.output);
        const std::string skipped = std::string("[  SKIP") + "PED ] 1 test";
        EXPECT_NE(run.output.find(skipped), std::string::npos) << Shown(run.output);
    }
}

}  // namespace
