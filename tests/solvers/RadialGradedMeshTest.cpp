// The radial point-interpolation program on graded meshes, where some cells are a hundred
// times smaller than the mean and more: a uniform stress on a square split round one spot,
// and the meshes an adaptive run of the bucket-search program leaves of the bundled bracket.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/generators/RefinedMeshes.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

class RadialSpotPatch : public testing::TestWithParam<int> {};

}  // namespace

// The uniform stress (1, 0.5, 0.25) on 16 x 16 squares whose cells round the centre were
// split 4 to 8 times (the smallest cell 1.7e-3 to 1e-5 of the mean): every node moves by the
// exact linear field, as on the even mesh. Before, the shape parameter of four mean cell sides
// left the multiquadric flat across the small cells' supports, and the error grew from 3e-7
// at 4 splits to 4e-2 at 8.
TEST_P(RadialSpotPatch, HoldsTheUniformStress) {
    const int depth = GetParam();
    Problem p;
    std::string error;
    ASSERT_TRUE(NamedRefinedProblem("spot-patch-" + std::to_string(depth), p, error)) << error;
    ScopedTempDir dir;
    const MethodRun run = RunMethod(Method::kRadialPim, p, "spot");
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_LT(FieldError(p, run, UniformStressDisplacement), 1e-9) << depth << " splits";
}

INSTANTIATE_TEST_SUITE_P(SplitRoundTheCentre, RadialSpotPatch, testing::Values(4, 5, 6, 7, 8));

namespace {

// Solves base.in adaptively with QuarnAppEFGold in the current folder (the suite's refiner
// beside it), then QuarnAppFEM and QuarnAppESRPIM on the first mesh and on each mesh the run
// left: QuarnAppESRPIM's energy between `least` and `most` times QuarnAppFEM's. The last mesh
// is read as a user's later run in the folder reads it.
void SolveTheMeshesOfAnAdaptiveRun(const std::string& base, double least, double most) {
    namespace fs = std::filesystem;
    const RunResult adaptive = quarn_test::RunProgram(BinaryPath("QuarnAppEFGold"), {base + ".in"}, 300);
    ASSERT_EQ(adaptive.exitCode, 0) << adaptive.output;
    int steps = 0;
    while (fs::exists(base + "_" + std::to_string(steps + 1) + ".tem")) ++steps;
    ASSERT_GE(steps, 2) << adaptive.output;
    for (int step = 0; step <= steps; ++step) {
        SCOPED_TRACE("refinement step " + std::to_string(step));
        const std::string copy = "step" + std::to_string(step);
        fs::copy_file(step == 0 ? base + ".tem" : base + "_" + std::to_string(step) + ".tem", copy + ".tem");
        fs::copy_file(base + ".in", copy + ".in");
        const MethodRun fem = RunMethodOn(Method::kFiniteElements, copy);
        ASSERT_EQ(fem.status, 0) << fem.transcript;
        const MethodRun rpim = RunMethodOn(Method::kRadialPim, copy);
        ASSERT_EQ(rpim.status, 0) << rpim.transcript;
        std::printf("[ %-9s ] step %d: QuarnAppESRPIM %.6g, QuarnAppFEM %.6g\n", base.c_str(), step, rpim.energy,
                    fem.energy);
        EXPECT_GE(rpim.energy, least * fem.energy);
        EXPECT_LE(rpim.energy, most * fem.energy);
    }
    const MethodRun last = RunMethodOn(Method::kRadialPim, base);
    ASSERT_EQ(last.status, 0) << last.transcript;
    EXPECT_NE(last.transcript.find(base + "_" + std::to_string(steps) + ".tem"), std::string::npos)
        << last.transcript;
}

}  // namespace

// The bundled bracket solved adaptively by QuarnAppEFGold, which refines it twice towards the
// hole and the force; on each mesh it leaves QuarnAppESRPIM lies within 5 % of QuarnAppFEM.
// Before, it gave 154.1, 161.4 and 15.89 against 152.5, 160.0 and 165.1, with status 0.
TEST(RadialGradedMesh, BracketMeshesOfAnAdaptiveRun) {
    ScopedTempDir dir;
    namespace fs = std::filesystem;
    const fs::path example = fs::path(QUARN_SOURCE_DIR) / "examples" / "bracket";
    for (const char* file : {"bracket.tem", "bracket.in"}) fs::copy_file(example / file, file);
    SolveTheMeshesOfAnAdaptiveRun("bracket", 0.95, 1.05);
}

// The crack at 30 degrees with its upper face split twice, pressed on both faces, refined by
// QuarnAppEFGold's adaptive run towards the tip and the faces: QuarnAppESRPIM lies above the
// stiffer triangles of QuarnAppFEM, by no more than on the mesh as drawn (1.09). Before, it
// stopped with "Error: not invertible" on the second refined mesh.
TEST(RadialGradedMesh, CrackMeshesOfAnAdaptiveRun) {
    ScopedTempDir dir;
    Problem p;
    std::string error;
    ASSERT_TRUE(NamedRefinedProblem("crack30-upper-split-2-pressure", p, error)) << error;
    ASSERT_TRUE(WriteProblem(p, "crack"));
    SolveTheMeshesOfAnAdaptiveRun("crack", 1.0, 1.15);
}
