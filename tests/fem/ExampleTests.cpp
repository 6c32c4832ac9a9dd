// The bundled example projects: written by the modeller's library exactly as checked in, and
// each solved by the finite-element program; the plate against its analytical figure.
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/ModelExamples.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

// Builds the path of a checked-in copy of an example file: the source tree's examples folder, then
// the project's own folder, then the file name.
std::string Bundled(const quarn_gen::ExampleProject& example, const std::string& file) {
    return std::string(QUARN_SOURCE_DIR) + "/examples/" + example.folder + "/" + file;
}

// Writes every example project into a fresh temporary folder and compares each written file, byte
// for byte, with its checked-in copy. The files checked per project are the shared material
// library plus one file for each ending in kExampleEndings.
TEST(Examples, BundledFilesAreTheGeneratorOutput) {
    ScopedTempDir dir;
    // An empty string from WriteExamples means success; any other text is the error, and it stops
    // the test.
    ASSERT_EQ(quarn_gen::WriteExamples("."), "");
    for (const auto& example : quarn_gen::kExampleProjects) {
        std::vector<std::string> files = {quarn_gen::kMaterialLibraryName};
        for (const char* ending : quarn_gen::kExampleEndings) files.push_back(example.name + std::string(ending));
        for (const std::string& file : files) {
            const std::string written = std::string(example.folder) + "/" + file;
            ASSERT_TRUE(FileExists(written)) << written;
            EXPECT_EQ(ReadFile(Bundled(example, file)), ReadFile(written)) << written;
        }
    }
}

TEST(Examples, EachIsSolved) {
    for (const auto& example : quarn_gen::kExampleProjects) {
        ScopedTempDir dir;
        const std::string name = example.name;
        for (const char* ending : {".tem", ".in"})
            std::filesystem::copy_file(Bundled(example, name + ending), name + ending);
        const RunResult run = RunProgram(BinaryPath("QuarnAppFEM"), {name + ".in"}, 120);
        ASSERT_EQ(run.exitCode, 0) << name << '\n' << run.output;
        const ResultFile result = ReadResultFile(name + "FEM.out");
        // The result file holds a single entry in nodeResults, which is one result block.
        ASSERT_EQ(result.nodeResults.size(), 1u) << name;
        // Only the plate has an analytical figure to check; every other project only has to run
        // and give one block.
        if (name != "plate") continue;
        // Three times the far tension at the top of the hole.
        bool found = false;
        // The top of the hole is the node at (0, 1). Column 5 is the x stress, so 3.0 is expected
        // with a tolerance of 0.15, which allows any value from 2.85 to 3.15.
        for (std::size_t i = 0; i < result.nodeMesh.size(); ++i)
            if (std::fabs(result.nodeMesh[i].x) < 1e-9 && std::fabs(result.nodeMesh[i].y - 1.0) < 1e-9) {
                found = true;
                EXPECT_NEAR(result.nodeResults[0][i][5], 3.0, 0.05 * 3.0);
            }
        EXPECT_TRUE(found) << "no node at the top of the hole";
    }
}

}  // namespace
