// The radial point-interpolation program where a face's segments are cut into fans of slender
// cells: a support then holds a run of nodes close together along the face beside the fan's
// apex far off. A uniform stress on a square whose sides are cut so, and cracks whose faces
// are, as drawn and turned; and the run that stops where shape functions miss the linear field.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/generators/RefinedMeshes.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

class RadialFanPatch : public testing::TestWithParam<int> {};

}  // namespace

// The uniform stress (1, 0.5, 0.25) on 16 x 16 squares whose top and right sides are cut into
// fans of 4, 16 and 40 pieces: every node moves by the exact linear field. Before, the shape
// parameter followed the spread of each support, which a fan's apex keeps wide, and lay flat
// across the run of nodes along the side: the error was 2.8e-6, 3.9e-4 and 3.7e-2, with
// status 0 and no warning.
TEST_P(RadialFanPatch, HoldsTheUniformStress) {
    const int pieces = GetParam();
    Problem p;
    std::string error;
    ASSERT_TRUE(NamedRefinedProblem("fan-patch-" + std::to_string(pieces), p, error)) << error;
    ScopedTempDir dir;
    const MethodRun run = RunMethod(Method::kRadialPim, p, "fans");
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("Warning"), std::string::npos) << run.transcript;
    EXPECT_LT(FieldError(p, run, UniformStressDisplacement), 1e-8) << pieces << " pieces";
}

INSTANTIATE_TEST_SUITE_P(SidesCutIntoFans, RadialFanPatch, testing::Values(4, 16, 40));

namespace {

// A crack of CrackedPlate on 16 x 16 cells, one face or opposite halves of the two cut into
// fans.
struct FanCrack {
    const char* name;
    CrackModel model;
};

void PrintTo(const FanCrack& c, std::ostream* os) { *os << c.name; }

CrackModel Fanned(CrackModel::Shape shape, double degrees, bool pulled, int upper, int lower,
                  CrackModel::Part upperPart = CrackModel::Part::kWhole,
                  CrackModel::Part lowerPart = CrackModel::Part::kWhole) {
    CrackModel m;
    m.shape = shape;
    m.degrees = degrees;
    m.pulled = pulled;
    m.faces[0].fan = upper;
    m.faces[0].part = upperPart;
    m.faces[1].fan = lower;
    m.faces[1].part = lowerPart;
    return m;
}

class RadialFanCrack : public testing::TestWithParam<FanCrack> {};

}  // namespace

// Each solves with a clean residual and lies above QuarnAppFEM's energy on the same mesh
// (whose triangles are stiffer), by no more than on the cracks as drawn (1.20 at most over
// the sweep of bench/cracks.py). Before, the edge crack at 30 degrees whose upper face was cut
// into fans of 16 gave 0.47 of QuarnAppFEM's energy with status 0 (0.06 with fans of 50), its
// opposite halves 0.73 pulled, and the crack from a square hole a residual of 2e-5; the edge
// crack at 60 degrees with fans of 20 and the crack inside the plate pulled, with fans of 50,
// stopped on their residual (4.6e-3 and 2.9e-3).
TEST_P(RadialFanCrack, OpensAsFiniteElementsDo) {
    ScopedTempDir dir;
    ExpectSofterThanFiniteElements(Method::kRadialPim, CrackedPlate(GetParam().model), 1.25);
}

// Turned by 30 and by 90 degrees (with the floating-point cosine and sine), mirrored,
// renumbered and in units of 1e3 and 1e-3, a crack cut into fans gives the same energy to
// 1e-7: the spacing of a support's closest three nodes is measured in its own frame, and the
// shape parameter follows it continuously.
TEST_P(RadialFanCrack, KeepsItsEnergyTurned) {
    ScopedTempDir dir;
    const Problem p = CrackedPlate(GetParam().model);
    ExpectTheSameEnergyTransformed(Method::kRadialPim, p, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(
    FacesCutIntoFans, RadialFanCrack,
    testing::Values(FanCrack{"edge30_upper16_pressed", Fanned(CrackModel::Shape::kEdge, 30.0, false, 16, 1)},
                    FanCrack{"edge30_upper50_pressed", Fanned(CrackModel::Shape::kEdge, 30.0, false, 50, 1)},
                    FanCrack{"edge30_halves16_pulled",
                             Fanned(CrackModel::Shape::kEdge, 30.0, true, 16, 16, CrackModel::Part::kMouthHalf,
                                    CrackModel::Part::kTipHalf)},
                    FanCrack{"edge60_upper20_pressed", Fanned(CrackModel::Shape::kEdge, 60.0, false, 20, 1)},
                    FanCrack{"centre30_lower50_pulled", Fanned(CrackModel::Shape::kCentre, 30.0, true, 1, 50)},
                    FanCrack{"square_hole30_lower16_pressed",
                             Fanned(CrackModel::Shape::kSquareHole, 30.0, false, 1, 16)}),
    [](const testing::TestParamInfo<FanCrack>& info) { return std::string(info.param.name); });

// Where the moment matrix loses the linear field all the same (here a shape parameter of a
// thousand mean spacings, which lays the multiquadric flat over every support), the run stops
// with a message that says so and what to do, rather than answer. Before, it answered with
// status 0, every node off the uniform stress's field by about the largest displacement.
TEST(RadialFans, ShapeFunctionsThatMissTheLinearFieldStopTheRun) {
    quarn::SolverProgram program = MethodProgram(Method::kRadialPim);
    const auto settings = program.settings;
    program.settings = [settings](quarn::AnalysisModel& m) {
        if (settings) settings(m);
        m.RbfShapeParameter = 1000.0;
    };
    ScopedTempDir dir;
    const MethodRun run = RunProgram(program, UniformStressSquare(16), "flat");
    EXPECT_EQ(run.status, 1) << run.transcript;
    EXPECT_NE(run.transcript.find("reproduce a linear field only to"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("cells much longer than wide leave such supports: refine across them."),
              std::string::npos)
        << run.transcript;
}
