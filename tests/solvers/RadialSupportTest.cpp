// The radial point-interpolation program on the models that its six-node supports find hard:
// bodies cut by a crack or a slit, whose faces hold two nodes on each place along the cut or
// were split unevenly by the refiner, and cells far longer than wide, turned any way.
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

struct CutCase {
    const char* name;
    Problem model, finer;  // finer: the same body with four times the cells along each side
    bool bounded;          // the coarsest cuts have too few cells to be softer than FEM's
};

}  // namespace

// Each cut solves, with the same energy however the model is numbered. Near its tip the
// supports keep to their face, so the cut opens as it should: the energy lies above that of
// the finite elements on the same mesh (stiffer, as they are) and below theirs on a mesh four
// times finer (still short of the exact energy).
TEST(RadialSupports, CrackedAndSlitBodiesSolve) {
    const CutCase cases[] = {
        {"edge crack, 2 x 2", EdgeCrackedSquare(2), EdgeCrackedSquare(8), false},
        {"edge crack, 8 x 8", EdgeCrackedSquare(8), EdgeCrackedSquare(32), true},
        {"edge crack, 16 x 16", EdgeCrackedSquare(16), EdgeCrackedSquare(64), true},
        {"slit, 1 cell per unit", SlitPlate(1), SlitPlate(4), false},
        {"slit, 2 cells per unit", SlitPlate(2), SlitPlate(8), true},
        {"slit, 4 cells per unit", SlitPlate(4), SlitPlate(16), true},
        {"slit, 8 cells per unit", SlitPlate(8), SlitPlate(32), true},
    };
    for (const CutCase& c : cases) {
        ScopedTempDir dir;
        const MethodRun run = RunMethod(Method::kRadialPim, c.model, "cut");
        ASSERT_EQ(run.status, 0) << c.name << "\n" << run.transcript;
        for (const unsigned seed : {1u, 2u}) {
            const MethodRun again = RunMethod(Method::kRadialPim, Renumbered(c.model, seed).problem, "cut");
            ASSERT_EQ(again.status, 0) << c.name << ", renumbering " << seed << "\n" << again.transcript;
            EXPECT_NEAR(again.energy, run.energy, 1e-7 * run.energy) << c.name << ", renumbering " << seed;
        }
        if (!c.bounded) continue;
        const MethodRun fem = RunMethod(Method::kFiniteElements, c.model, "cut");
        const MethodRun fine = RunMethod(Method::kFiniteElements, c.finer, "finer");
        ASSERT_EQ(fem.status, 0) << c.name << "\n" << fem.transcript;
        ASSERT_EQ(fine.status, 0) << c.name << "\n" << fine.transcript;
        EXPECT_GT(run.energy, fem.energy) << c.name;
        EXPECT_LT(run.energy, fine.energy) << c.name;
    }
}

// The constant-strain patch on cells 50 and 100 times longer than high, lying along x and
// turned by 20 and 45 degrees: every node moves by the exact linear field. Renumbered or
// measured in another unit, the bar gives the same energy.
TEST(RadialSupports, SlenderCellsPassThePatchTurnedAnyWay) {
    ScopedTempDir dir;
    for (const double aspect : {50.0, 100.0})
        for (const double degrees : {0.0, 20.0, 45.0}) {
            const std::string what = std::to_string(static_cast<int>(aspect)) + ":1 turned " +
                                     std::to_string(static_cast<int>(degrees));
            const Problem p = ConstantStrainBar(aspect, degrees);
            const MethodRun run = RunMethod(Method::kRadialPim, p, "bar");
            ASSERT_EQ(run.status, 0) << what << "\n" << run.transcript;
            EXPECT_LT(ConstantStrainError(p, run), 1e-8) << what;

            const MethodRun renumbered = RunMethod(Method::kRadialPim, Renumbered(p, 1).problem, "bar");
            ASSERT_EQ(renumbered.status, 0) << what << "\n" << renumbered.transcript;
            EXPECT_NEAR(renumbered.energy, run.energy, 1e-7 * run.energy) << what << ", renumbered";
            constexpr double kUnit = 1e-3;
            const MethodRun scaled = RunMethod(Method::kRadialPim, Scaled(p, kUnit), "bar");
            ASSERT_EQ(scaled.status, 0) << what << "\n" << scaled.transcript;
            EXPECT_NEAR(scaled.energy / (kUnit * kUnit), run.energy, 1e-7 * run.energy) << what << ", in mm";
        }
}

namespace {

// A crack of RefinedMeshes' models, one face split by the refiner, under a pressure on both
// faces or a pull along the top, and how far above QuarnAppFEM's energy on the same mesh its
// energy may lie.
struct SplitCrack {
    const char* name;
    double most;
};

void PrintTo(const SplitCrack& c, std::ostream* os) { *os << c.name; }

class RadialSplitCrack : public testing::TestWithParam<SplitCrack> {};

Problem Named(const std::string& name) {
    Problem p;
    std::string error;
    EXPECT_TRUE(NamedRefinedProblem(name, p, error)) << error;
    return p;
}

}  // namespace

// Edge cracks along y = 1 and at 30 degrees and a crack inside the plate, one face split once
// by the refiner. A face tied to the other stiffens the body: before, the cells beside the
// tip took nodes of the other face (the horizontal crack: 0.79 of QuarnAppFEM's energy under
// the pressure, 0.85 under the pull; the crack inside: 0.74). The supports now keep to their
// side, and the energy lies above QuarnAppFEM's, whose triangles are stiffer, by no more
// than it does on the unsplit meshes (1.11 at 30 degrees); the horizontal crack within 10 %.
TEST_P(RadialSplitCrack, OpensAsFiniteElementsDo) {
    ScopedTempDir dir;
    ExpectSofterThanFiniteElements(Method::kRadialPim, Named(GetParam().name), GetParam().most);
}

INSTANTIATE_TEST_SUITE_P(
    OneFaceSplitOnce, RadialSplitCrack,
    testing::Values(SplitCrack{"crack-lower-split-1-pressure", 1.1}, SplitCrack{"crack-lower-split-1-pull", 1.1},
                    SplitCrack{"crack-upper-split-1-pressure", 1.1}, SplitCrack{"crack-upper-split-1-pull", 1.1},
                    SplitCrack{"crack30-upper-split-1-pressure", 1.15}, SplitCrack{"crack30-upper-split-1-pull", 1.15},
                    SplitCrack{"crack30-lower-split-1-pressure", 1.15}, SplitCrack{"crack30-lower-split-1-pull", 1.15},
                    SplitCrack{"centre-upper-split-1-pressure", 1.15}, SplitCrack{"centre-lower-split-1-pull", 1.15}),
    [](const testing::TestParamInfo<SplitCrack>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

namespace {

class RadialSplitCrackTurned : public testing::TestWithParam<const char*> {};

}  // namespace

// Cracks whose faces the refiner split unevenly, turned by 30 and by 90 degrees (with the
// floating-point cosine and sine, which leave the faces a rounding step off their line),
// mirrored, renumbered and in units of 1e3 and 1e-3: the same energy to 1e-7. Before, a
// node of one face on the other face's segment was taken or not by the sign of a rounding
// error, and the energy changed by up to 38 % (the horizontal crack turned by 90 degrees),
// 12 % (the crack at 30 degrees in a unit of 1e3) and 5 % (the crack inside, turned by 30).
TEST_P(RadialSplitCrackTurned, KeepsItsEnergy) {
    ScopedTempDir dir;
    const Problem p = Named(GetParam());
    ExpectTheSameEnergyTransformed(Method::kRadialPim, p, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(FacesSplitUnevenly, RadialSplitCrackTurned,
                         testing::Values("crack-lower-split-1-pressure", "crack30-upper-split-2-pressure",
                                         "centre-lower-split-2-pull"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });
