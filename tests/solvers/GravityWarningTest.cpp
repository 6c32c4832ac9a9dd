// Gravity is a body force only the element-free Galerkin programs apply; the six others
// analyse the model as if it were off and say so, rather than pass over it in silence.
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

struct Program {
    const char* name;
    const char* resultFile;  // of the base "square"
    bool appliesGravity;
};

const Program kPrograms[] = {
    {"QuarnAppFEM", "squareFEM.out", false},     {"QuarnAppESPIM", "squareESPIM.out", false},
    {"QuarnAppNSPIM", "squareNSPIM.out", false}, {"QuarnAppESRPIM", "squareESRPIM.out", false},
    {"QuarnAppESFEM", "square.out", false},      {"QuarnAppNSFEM", "squareNSFEM.out", false},
    {"QuarnAppEFGold", "square.out", true},      {"QuarnAppEFGNew", "square.out", true},
};

// The unit square of the file-format page: clamped along its left side, pulled along its
// right side by a traction of 10.
const char kSquareMesh[] =
    "4\n1\n2\n"
    "1 0.0 0.0\n2 1.0 0.0\n3 1.0 1.0\n4 0.0 1.0\n"
    "1 4\n1 1\n2 2\n3 3\n4 4\n"
    "1 1 2 3\n2 3 4 1\n1\n";
const char kSquareConditions[] =
    "1 0\n1\nSteel Elastic 2.00e+05 3.00e-01 7.80e+00\n"
    "0\n"
    "1\n1 2 0.0 0.0\n2 10.0 0.0\n3 10.0 0.0\n"
    "0\n"
    "1\n1 2 0.0 0.0 3\n4 0.0 0.0\n1 0.0 0.0\n";

const char kWarning[] = "Warning: the analysis file \"square.in\" turns gravity on; this program does not apply gravity.\n";

struct Solved {
    AdaptiveRunResult run;
    std::string results, text;  // the binary and the text result file
};

// The element-free Galerkin programs need more nodes than a support of the square has:
// for them the same square is cut into 3 x 3 squares.
std::string FinerSquareMesh() {
    return quarn_gen::RectangleMesh(1.0, 1.0, 3, 3).TemText();
}
std::string FinerSquareConditions() {
    std::string text = "1 0\n1\nSteel Elastic 2.00e+05 3.00e-01 7.80e+00\n0\n1\n1 4 0.0 0.0\n";
    for (int j = 0; j <= 3; ++j) text += std::to_string(quarn_gen::GridIndex(3, 3, j) + 1) + " 10.0 0.0\n";
    text += "0\n1\n1 4 0.0 0.0 3\n";
    for (int j = 3; j >= 0; --j) text += std::to_string(quarn_gen::GridIndex(3, 0, j) + 1) + " 0.0 0.0\n";
    return text;
}

Solved Solve(const Program& program, const std::string& gravity) {
    Solved r;
    WriteFile("square.tem", program.appliesGravity ? FinerSquareMesh() : kSquareMesh);
    WriteFile("square.in", (program.appliesGravity ? FinerSquareConditions() : kSquareConditions) + gravity);
    r.run = RunAdaptive(program.name, "square.in", "identity");
    if (FileExists(program.resultFile)) r.results = ReadFile(program.resultFile);
    if (FileExists("square.msg")) r.text = ReadFile("square.msg");
    return r;
}

}  // namespace

// The square with the gravity record "1 9.81 0.0 -1.0": one warning line right after the
// start in the six programs, whose results stay those of the square without gravity to the
// byte; the element-free Galerkin programs apply it, so their results change, and print
// nothing of the kind.
TEST(GravityWarning, ProgramsThatDoNotApplyGravitySaySoAndKeepTheirResults) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        const Solved without = Solve(program, "0\n");
        ASSERT_EQ(without.run.result.exitCode, 0) << without.run.console;
        EXPECT_EQ(without.run.console.find("gravity"), std::string::npos) << without.run.console;
        const Solved with = Solve(program, "1 9.81 0.0 -1.0\n");
        ASSERT_EQ(with.run.result.exitCode, 0) << with.run.console;
        const std::size_t at = with.run.console.find(kWarning);
        if (program.appliesGravity) {
            EXPECT_EQ(at, std::string::npos) << with.run.console;
            EXPECT_NE(with.results, without.results);
            continue;
        }
        ASSERT_NE(at, std::string::npos) << with.run.console;
        EXPECT_EQ(with.run.console.find(kWarning, at + 1), std::string::npos) << with.run.console;
        EXPECT_EQ(with.run.console.rfind("Starting Time: <time>\n", at) + 22, at) << with.run.console;
        EXPECT_EQ(with.run.console.substr(0, at) + with.run.console.substr(at + sizeof kWarning - 1),
                  without.run.console);
        EXPECT_FALSE(with.results.empty());
        EXPECT_EQ(with.results, without.results);
        EXPECT_EQ(with.text, without.text);
    }
}
