// A mesh file whose node lines come in another order describes the same model: solved by
// the program, it gives the same result files, byte for byte.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// The mesh text with its node lines (those after the counts) in the order position k gets
// node (step k + shift) mod N.
std::string ShuffleNodeLines(const std::string& tem, std::size_t nodes, std::size_t step, std::size_t shift) {
    std::istringstream in(tem);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out = lines[0] + "\n";
    for (std::size_t k = 0; k < nodes; ++k) out += lines[1 + (step * k + shift) % nodes] + "\n";
    for (std::size_t i = 1 + nodes; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

void SolveIn(const std::string& folder, const std::string& tem, const AnalysisSpec& analysis) {
    WriteFile(folder + "/plate.tem", tem);
    WriteFile(folder + "/plate.in", analysis.InText());
    const RunResult r = RunProgram(BinaryPath("QuarnAppFEM"), {folder + "/plate.in"}, 120);
    ASSERT_EQ(r.exitCode, 0) << folder << "\n" << r.output;
}

}  // namespace

TEST(ShuffledNodes, NodeLinesInAnyOrderGiveTheSameResults) {
    ScopedTempDir dir;
    Problem p;
    p.mesh = RectangleMesh(4.0, 3.0, 6, 4, 0.3, 5);
    const int nx = 6, ny = 4;
    for (int j = 0; j <= ny; ++j) p.analysis.fixedNodes.push_back({GridIndex(nx, 0, j), 3, 0.0, 0.0});
    p.analysis.pointLoads = {{GridIndex(nx, nx, ny), 10.0, -40.0}, {GridIndex(nx, 3, 2), -25.0, 7.5}};
    std::vector<LoadRow> right;
    for (int j = 0; j <= ny; ++j) right.push_back({GridIndex(nx, nx, j), 5.0 + j, -2.0 * j});
    p.analysis.loadLines = {right};

    const std::string ordered = p.mesh.TemText();
    const std::size_t n = p.mesh.nodes.size();
    ASSERT_EQ(n, 35u);
    const std::string shuffled = ShuffleNodeLines(ordered, n, 11, 3);
    ASSERT_NE(shuffled, ordered);
    ASSERT_EQ(shuffled.size(), ordered.size());

    std::filesystem::create_directories("ordered");
    std::filesystem::create_directories("shuffled");
    ASSERT_NO_FATAL_FAILURE(SolveIn("ordered", ordered, p.analysis));
    ASSERT_NO_FATAL_FAILURE(SolveIn("shuffled", shuffled, p.analysis));
    EXPECT_EQ(ReadFile("shuffled/plateFEM.out"), ReadFile("ordered/plateFEM.out"));
    EXPECT_EQ(ReadFile("shuffled/plate.msg"), ReadFile("ordered/plate.msg"));
}
