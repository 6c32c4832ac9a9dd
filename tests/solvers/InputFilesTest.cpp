// Every solver program takes its input files only from regular files, reads a file that is
// as large as its memory allows, and reports a file beyond that as a failure of its own.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

const char* const kPrograms[] = {"QuarnAppFEM",    "QuarnAppESPIM",  "QuarnAppNSPIM",  "QuarnAppESRPIM",
                                 "QuarnAppESFEM",  "QuarnAppNSFEM",  "QuarnAppEFGold", "QuarnAppEFGNew"};

// The block energy lines of a console, in order.
std::string EnergyLines(const std::string& console) {
    std::string out;
    std::size_t at = 0;
    while ((at = console.find("Block energy:", at)) != std::string::npos) {
        const std::size_t end = console.find('\n', at);
        out += console.substr(at, end - at + 1);
        at = end;
    }
    return out;
}

}  // namespace

// A named pipe held the program up for ever, and a directory passed for a file that ends
// early; both are now refused at once, naming the file.
TEST(SolverInput, FilesThatAreNotRegularAreRefused) {
    struct Case {
        const char* name;
        const char* file;        // which file of the problem "p" becomes something else
        bool pipe;               // a named pipe, else a directory
        const char* message;
        const char* only = nullptr;  // the one program that reads the file, or all
    };
    const Case cases[] = {
        {"mesh file a directory", "p.tem", false, "Error: the mesh file \"p.tem\" is a directory, not a regular file.\n"},
        {"mesh file a named pipe", "p.tem", true, "Error: the mesh file \"p.tem\" is a named pipe, not a regular file.\n"},
        {"analysis file a named pipe", "p.in", true,
         "Error: the analysis file \"p.in\" is a named pipe, not a regular file.\n"},
        {"adaptive parameters a named pipe", "p.pa", true, "Error: p.pa is a named pipe, not a regular file.\n",
         "QuarnAppESFEM"},
    };
    for (const Case& c : cases) {
        for (const char* program : kPrograms) {
            if (c.only && std::string(c.only) != program) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + program);
            ScopedTempDir dir;
            ASSERT_TRUE(quarn_gen::WriteProblem(quarn_gen::Cantilever(2), "p"));
            std::filesystem::remove(c.file);  // no such file for the parameters
            if (c.pipe) {
                ASSERT_EQ(mkfifo(c.file, 0600), 0);
            } else {
                std::filesystem::create_directory(c.file);
            }
            const RunResult run = RunProgram(BinaryPath(program), {"p.in"}, 20);
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        }
    }
}

// A valid mesh followed by 150 MB of blanks is a valid mesh: under a 450 MB cap it is read
// (held once in memory) and gives the energy of the mesh without them. Under a 100 MB cap it
// cannot be held, which is a message and status 1, as is the zero device, which never ends.
TEST(SolverInput, AFileLargerThanTheMemoryIsAFailureOfItsOwn) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space cap";
    ScopedTempDir dir;
    ASSERT_TRUE(quarn_gen::WriteProblem(quarn_gen::Cantilever(2), "clean"));
    const std::string mesh = ReadFile("clean.tem");
    {
        std::ofstream big("big.tem", std::ios::binary);
        big << mesh;
        const std::string blanks(1 << 20, ' ');
        for (int i = 0; i < 150; ++i) big << blanks;
        ASSERT_TRUE(big.good());
    }
    std::filesystem::copy_file("clean.in", "big.in");
    std::filesystem::copy_file("clean.in", "zero.in");
    std::filesystem::create_symlink("/dev/zero", "zero.tem");
    constexpr unsigned long long kMiB = 1ULL << 20;

    const std::vector<std::string> inputs = {"clean.tem", "clean.in", "big.tem", "big.in", "zero.tem", "zero.in"};
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        // What the program before left: an adaptive program's result file would send the
        // next one to its last refined mesh.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (std::find(inputs.begin(), inputs.end(), entry.path().filename().string()) == inputs.end())
                std::filesystem::remove_all(entry.path());
        const RunResult clean = RunProgram(BinaryPath(program), {"clean.in"}, 120);
        ASSERT_EQ(clean.exitCode, 0) << clean.output;
        ASSERT_FALSE(EnergyLines(clean.output).empty()) << clean.output;

        const RunResult big = RunProgram(BinaryPath(program), {"big.in"}, 120, 450 * kMiB);
        EXPECT_EQ(big.exitCode, 0) << big.output;
        EXPECT_EQ(EnergyLines(big.output), EnergyLines(clean.output)) << big.output;

        const RunResult tight = RunProgram(BinaryPath(program), {"big.in"}, 120, 100 * kMiB);
        EXPECT_EQ(tight.exitCode, 1) << tight.output;
        EXPECT_NE(tight.output.find("Error: there is not enough memory to read the mesh file \"big.tem\".\n"),
                  std::string::npos)
            << tight.output;

        const RunResult zero = RunProgram(BinaryPath(program), {"zero.in"}, 60, 450 * kMiB);
        EXPECT_EQ(zero.exitCode, 1) << zero.output;
        EXPECT_NE(zero.output.find("Error: the mesh file \"zero.tem\" is a character device, not a regular file.\n"),
                  std::string::npos)
            << zero.output;
    }
}
