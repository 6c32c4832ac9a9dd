// Each of the eight shipped solver programs started as a user starts it, on the same patch:
// the title it prints, the result file it writes and the block energy it prints against the
// patch's exact energy. What tells the programs apart from outside is checked here, so that a
// program running another's description is seen.
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

// A 4 x 2 rectangle of 8 x 4 squares, its interior nodes moved by up to a fifth of the
// spacing, pulled by a traction of 1 at both ends and held only against rigid motion: the
// stress is 1 along x throughout, and the energy 1/2 sigma^2 / E times the area.
constexpr double kModulus = 1000.0;
constexpr double kExactEnergy = 0.5 * 1.0 / kModulus * 4.0 * 2.0;

quarn_gen::Problem Patch() {
    quarn_gen::Problem p = quarn_gen::PulledRectangle(4.0, 2.0, 8, 4, 1.0, 0.2);
    p.analysis.material = "Steel Elastic 1000.0 0.3 1.0";
    return p;
}

// The number after the first "Block energy:" of the console; NaN without one.
double PrintedEnergy(const std::string& console) {
    const std::size_t at = console.find("Block energy:");
    if (at == std::string::npos) return std::nan("");
    return std::strtod(console.c_str() + at + 13, nullptr);
}

// A program's run on the patch as a table row sees it.
struct Row {
    const char* program;
    const char* title;   // the line before "Starting Time: "; empty: none
    const char* result;  // the binary result file of patch.in
    double factor;       // the printed energy over the computed one
    double tolerance;    // of the printed energy against factor x exact, relative
    const char* marker;  // a text of this program; empty: none needed
    const char* absent;  // a text of another program; empty: none needed
};

void ExpectRunAsRow(const Row& row) {
    ScopedTempDir dir;
    ASSERT_TRUE(quarn_gen::WriteProblem(Patch(), "patch"));
    const RunResult run = RunProgram(BinaryPath(row.program), {"patch.in"}, 240);
    const std::string console = MaskTimeStamps(run.output);
    ASSERT_EQ(run.exitCode, 0) << console;
    const std::string head = std::string(row.title) + (*row.title ? "\n" : "") + "Starting Time: <time>\n";
    EXPECT_EQ(console.substr(0, head.size()), head) << console;
    if (*row.marker) {
        EXPECT_NE(console.find(row.marker), std::string::npos) << console;
    }
    if (*row.absent) {
        EXPECT_EQ(console.find(row.absent), std::string::npos) << console;
    }

    if (FileExists(row.result)) {
        EXPECT_EQ(ReadFile(row.result).substr(0, 20), "{QuarnCenterForTovi}");
    } else {
        ADD_FAILURE() << "no " << row.result;
    }
    for (const char* other : {"patchFEM.out", "patch.out", "patchNSFEM.out", "patchESPIM.out", "patchNSPIM.out",
                              "patchESRPIM.out"})
        if (std::string(other) != row.result) {
            EXPECT_FALSE(FileExists(other)) << other;
        }

    const double expected = row.factor * kExactEnergy;
    EXPECT_NEAR(PrintedEnergy(console), expected, row.tolerance * expected) << console;
}

}  // namespace

TEST(SolverPrograms, EachRunsThePatchUnderItsTitleAndNames) {
    // The six programs that pass the patch test print the exact energy to the digits they
    // show (NS-PIM (Quadratic) 1.003 times it). The element-free Galerkin programs do not pass
    // it: the bucket-search one misses it by a few 1e-4, the one on candidate lists (its
    // supports change from cell to cell) by about 2 %; their stop headings tell them apart.
    const Row rows[] = {
        {"QuarnAppFEM", "FEM", "patchFEM.out", 1.0, 1e-8, " Solver Starting Time: ", ""},
        {"QuarnAppESFEM", "ES-PIM (Linear)", "patch.out", 1.0, 1e-8,
         "Refinement process is stopped accuracy requirement is achieved.", ""},
        {"QuarnAppNSFEM", "NS-PIM (Linear)", "patchNSFEM.out", 1.0, 1e-4, " solver Starting Time: ", ""},
        {"QuarnAppESPIM", "ES-PIM (Quadratic)", "patchESPIM.out", 1.0, 1e-8, "", ""},
        {"QuarnAppNSPIM", "NS-PIM (Quadratic)", "patchNSPIM.out", 1.003, 1e-8, "", ""},
        {"QuarnAppESRPIM", "ES-RPIM", "patchESRPIM.out", 1.0, 1e-8, "", ""},
        {"QuarnAppEFGold", "", "patch.out", 1.0, 2e-3, "Refinement process is stopped  ", ""},
        {"QuarnAppEFGNew", "", "patch.out", 1.0, 5e-2, "Refinement process is stopped ",
         "Refinement process is stopped  "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        ExpectRunAsRow(row);
    }
}
