// The names a solver program gives its own files, as the modeller reckons them before it starts
// one (kernel/ProgramFiles.h), against the programs themselves: under a project name as long as
// those names let it be, each program runs and writes its result file, whose name then takes
// the last byte the folder allows; one byte longer, a program that does not refine can no
// longer write it, and fails.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/AdaptiveParameterFile.h"
#include "kernel/ProgramFiles.h"
#include "platform/OutputFile.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace quarn {
void PrintTo(const ProgramFiles& files, std::ostream* out) { *out << files.program; }
}  // namespace quarn

namespace {

// The pulled rectangle, which every program solves at once (the adaptive ones stop at its
// first step).
quarn_gen::Problem Patch() {
    quarn_gen::Problem p = quarn_gen::PulledRectangle(4.0, 2.0, 4, 2, 1.0, 0.0);
    p.analysis.material = "Steel Elastic 1000.0 0.3 1.0";
    return p;
}

class LongName : public ::testing::TestWithParam<quarn::ProgramFiles> {};

TEST_P(LongName, TheProgramWritesItsFilesUnderTheLongestNameTheyLeave) {
    const quarn::ProgramFiles& files = GetParam();
    ScopedTempDir dir;
    const std::size_t limit = quarn::platform::NameLimit(dir.Path());
    const std::size_t added =
        quarn::LongestOwnFileName(files, "", quarn::AdaptiveParameters().MaxRefinementSteps).size();
    ASSERT_LT(added, limit);
    const std::string name(limit - added, 'q');
    ASSERT_TRUE(quarn_gen::WriteProblem(Patch(), name));
    const RunResult run = RunProgram(BinaryPath(files.program), {name + ".in"}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(FileExists(name + files.resultSuffix));
    if (files.refinementSteps != 0) return;

    // Its result file is then the longest name it makes, and one byte more is too many.
    EXPECT_EQ(name.size() + std::string(files.resultSuffix).size(), limit);
    const std::string longer = name + "q";
    ASSERT_TRUE(quarn_gen::WriteProblem(Patch(), longer));
    const RunResult failed = RunProgram(BinaryPath(files.program), {longer + ".in"}, 120);
    EXPECT_NE(failed.exitCode, 0) << failed.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, LongName, ::testing::ValuesIn(quarn::SolverProgramFiles()),
                         [](const ::testing::TestParamInfo<quarn::ProgramFiles>& info) {
                             return std::string(info.param.program);
                         });

}  // namespace
