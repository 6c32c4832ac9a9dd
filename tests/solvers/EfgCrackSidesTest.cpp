// Which side of a crack a node on one of its faces belongs to, in QuarnAppEFGold and
// QuarnAppEFGNew: the material on the other side must not see it, whatever the crack's angle,
// whether or not the other face has a node at that place, and whatever rounding step lies
// between the two faces' coordinates. A face tied to the other side stiffens the body, so
// each case is held to QuarnAppFEM on the same mesh, or to the same model as drawn.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

const char* const kEfgPrograms[] = {"QuarnAppEFGold", "QuarnAppEFGNew"};

// The energy of QuarnAppFEM and of the two element-free Galerkin programs' first pass on `p`,
// written in the current folder; 0 for a run that failed, which the test is told.
std::array<double, 3> Energies(const Problem& p) {
    std::array<double, 3> e{0.0, 0.0, 0.0};
    const MethodRun fem = RunMethod(Method::kFiniteElements, p, "fem");
    EXPECT_EQ(fem.status, 0) << fem.transcript;
    if (fem.status == 0) e[0] = fem.energy;
    if (!WriteProblem(p, "efg")) {
        ADD_FAILURE() << "cannot write efg.tem";
        return e;
    }
    for (int k = 0; k < 2; ++k) {
        std::string console;
        const Step pass = RunFirstPass(kEfgPrograms[k], "efg.in", &console);
        EXPECT_FALSE(pass.xy.empty()) << kEfgPrograms[k] << "\n" << console;
        if (!pass.xy.empty()) e[static_cast<std::size_t>(k + 1)] = StrainEnergy(pass);
    }
    return e;
}

// The nodes of the upper face of CrackFromAHole's crack, (0.75, 1) to the tip (1.25, 1) left
// out: those on the crack's line in a cell above it.
std::vector<int> UpperFace(const PlaneMesh& mesh) {
    std::vector<int> face;
    for (const auto& c : mesh.cells) {
        double cy = 0.0;
        for (int v : c) cy += mesh.nodes[static_cast<std::size_t>(v)][1] / 3.0;
        if (cy < 1.0) continue;
        for (int v : c) {
            const auto& xy = mesh.nodes[static_cast<std::size_t>(v)];
            if (xy[1] == 1.0 && xy[0] >= 0.75 && xy[0] < 1.25 && std::find(face.begin(), face.end(), v) == face.end())
                face.push_back(v);
        }
    }
    std::sort(face.begin(), face.end());
    return face;
}

// UpperFace as the refiner's rounds list it: the face of the mesh as it then stands.
std::vector<int> UpperFaceListed(const PlaneMesh& mesh, int) { return UpperFace(mesh); }

// A case's text as a test name: its letters and digits.
std::string CaseName(const char* text) {
    std::string name;
    for (const char* p = text; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

}  // namespace

// The edge crack of slope 1:2 from (0, 0.5) to (1, 1) in the square [0, 2]^2, pressed on both
// faces. Near the mouth the faces meet the left edge at an acute angle; the points below the
// crack there took the upper face's mouth node and its neighbours as though their material
// were one, and QuarnAppEFGold stalled at about 65 % of the finite elements' energy (5.96e-3,
// 6.12e-3 and 6.23e-3 against 8.22e-3, 9.05e-3 and 9.49e-3 on 16, 32 and 64 cells a side).
// Both programs now lie within 5 % of QuarnAppFEM on 64 cells a side, nearer than on 32.
TEST(EfgCrackSides, AnInclinedCrackOpensAsTheFiniteElementsDo) {
    std::array<double, 3> coarse{}, fine{};
    for (const int n : {32, 64}) {
        SCOPED_TRACE(std::to_string(n) + " cells a side");
        ScopedTempDir dir;
        (n == 32 ? coarse : fine) = Energies(InclinedEdgeCrack(n, false));
    }
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(kEfgPrograms[k - 1]);
        const double a = coarse[static_cast<std::size_t>(k)] / coarse[0], b = fine[static_cast<std::size_t>(k)] / fine[0];
        std::printf("[ %-9s ] %s: energy over QuarnAppFEM's %.4f on 32 cells a side, %.4f on 64\n", "crack",
                    kEfgPrograms[k - 1], a, b);
        EXPECT_NEAR(b, 1.0, 0.05);
        EXPECT_LT(std::fabs(b - 1.0), std::fabs(a - 1.0));
    }
}

// The crack of CrackFromAHole on 32 x 32 squares, its upper face refined three times by the
// refiner (a node every 1/128) while the lower face keeps a node every 1/16: nodes of the
// upper face lie on a segment of the lower one with no node beside them there. Under a
// pressure on the upper face and under a pull along the top both programs lie within 10 % of
// QuarnAppFEM, and under a point force on one of those nodes (whose energy grows with
// refinement in every method) within a factor 1.25.
TEST(EfgCrackSides, FacesSplitUnevenlyKeepTheirSides) {
    enum class Load { kPressure, kPull, kForce };
    for (const Load load : {Load::kPressure, Load::kPull, Load::kForce}) {
        const char* what = load == Load::kPressure ? "pressure on the upper face"
                           : load == Load::kPull   ? "pulled along the top"
                                                   : "force on a node of the upper face";
        SCOPED_TRACE(what);
        Problem p = CrackFromAHole(32, load == Load::kPull);
        std::string error;
        ASSERT_TRUE(RefinedAround(p.mesh, 2.0 / 32, 3, UpperFaceListed, error)) << error;
        const std::vector<int> face = UpperFace(p.mesh);
        ASSERT_EQ(face.size(), 64u);
        if (load == Load::kForce) {
            p.analysis.loadLines.clear();
            for (int n : face)
                if (p.mesh.nodes[static_cast<std::size_t>(n)][0] == 0.78125) p.analysis.pointLoads = {{n, 0.0, 1.0}};
            ASSERT_EQ(p.analysis.pointLoads.size(), 1u);
        }
        ScopedTempDir dir;
        const std::array<double, 3> e = Energies(p);
        for (int k = 1; k < 3; ++k) {
            const double energy = e[static_cast<std::size_t>(k)];
            std::printf("[ %-9s ] %s, %s: energy %.4e (QuarnAppFEM %.4e)\n", "crack", kEfgPrograms[k - 1], what,
                        energy, e[0]);
            if (load != Load::kForce) {
                EXPECT_NEAR(energy, e[0], 0.1 * e[0]) << kEfgPrograms[k - 1];
                continue;
            }
            EXPECT_GT(energy, e[0] / 1.25) << kEfgPrograms[k - 1];
            EXPECT_LT(energy, e[0] * 1.25) << kEfgPrograms[k - 1];
        }
    }
}

// The hole and crack of the test above, unrefined, turned by 90 degrees: with exact integer
// cosine and sine, and with the floating-point ones, which leave the two faces' nodes a
// rounding step apart from one place to the next (x = -1 and -0.9999999999999999). Under a
// pull along the top and under a point force on the upper face, both turned models give the
// energy of the model as drawn to 1e-9 in both programs.
TEST(EfgCrackSides, FacesARoundingStepApartKeepTheirSides) {
    for (const bool force : {false, true}) {
        Problem p = CrackFromAHole(8, true);
        if (force) {
            const std::vector<int> face = UpperFace(p.mesh);
            ASSERT_EQ(face.size(), 2u);
            p.analysis.loadLines.clear();
            // The upper face's node in the middle of the crack, (1, 1).
            for (int n : face)
                if (p.mesh.nodes[static_cast<std::size_t>(n)][0] == 1.0) p.analysis.pointLoads = {{n, 0.0, 1.0}};
            ASSERT_EQ(p.analysis.pointLoads.size(), 1u);
        }
        for (const char* program : kEfgPrograms) {
            SCOPED_TRACE(std::string(program) + (force ? ", force on the upper face" : ", pulled along the top"));
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(p, "drawn"));
            const double drawn = StrainEnergy(RunFirstPass(program, "drawn.in"));
            ASSERT_GT(drawn, 0.0);
            for (const bool exact : {true, false}) {
                ASSERT_TRUE(WriteProblem(exact ? Rotated(p) : Rotated(p, 90.0), "turned"));
                std::string console;
                const Step pass = RunFirstPass(program, "turned.in", &console);
                ASSERT_FALSE(pass.xy.empty()) << console;
                EXPECT_NEAR(StrainEnergy(pass), drawn, 1e-9 * drawn)
                    << (exact ? "turned with exact cosine and sine" : "turned with floating-point cosine and sine");
            }
        }
    }
}

// The inclined crack (16 cells a side), the faces split unevenly (CrackFromAHole on 16 x 16
// squares, its upper face refined twice) and a crack with a kink whose lower face the refiner
// split three times (segments of the coarse upper face pass through the supports of the fine
// face's nodes, and the kink is a re-entrant corner beyond many of them), each pressed on its
// faces: renumbered with the loops listed otherwise, turned by 30 degrees, mirrored and in
// units of 1e-6, every one gives the energy of the model as drawn to 1e-7 in both programs.
TEST(EfgCrackSides, FollowTheGeometryAlone) {
    Problem uneven = CrackFromAHole(16, false);
    std::string error;
    ASSERT_TRUE(RefinedAround(uneven.mesh, 2.0 / 16, 2, UpperFaceListed, error)) << error;
    CrackModel kinked;
    kinked.shape = CrackModel::Shape::kKinked;
    kinked.degrees = 45.0;
    kinked.faces[1].rounds = 3;
    const struct {
        const char* name;
        Problem problem;
    } models[] = {{"inclined crack", InclinedEdgeCrack(16, false)},
                  {"faces split unevenly", uneven},
                  {"kinked crack, lower face split three times", CrackedPlate(kinked)}};
    for (const auto& m : models) {
        const std::vector<Transformed> variants = FourTransforms(m.problem, 7, 5);
        for (const char* program : kEfgPrograms) {
            SCOPED_TRACE(std::string(program) + ", " + m.name);
            ScopedTempDir dir;
            ExpectTheSameEnergy(m.problem, variants, [program](const Problem& q) {
                EXPECT_TRUE(WriteProblem(q, "model"));
                return StrainEnergy(RunFirstPass(program, "model.in"));
            }, 1e-7);
        }
    }
}

namespace {

// A crack of CrackedPlate (16 x 16 cells) whose faces the refiner split unevenly.
struct UnevenCrack {
    const char* name;
    CrackModel::Shape shape;
    double degrees;
    int upperRounds, lowerRounds;
    bool pulled;
    int n = 16;
};

CrackModel ModelOf(const UnevenCrack& c) {
    CrackModel m;
    m.shape = c.shape;
    m.n = c.n;
    m.degrees = c.degrees;
    m.pulled = c.pulled;
    m.faces[0].rounds = c.upperRounds;
    m.faces[1].rounds = c.lowerRounds;
    return m;
}

class UnevenFaces : public ::testing::TestWithParam<UnevenCrack> {};

}  // namespace

// The faces of a crack split unevenly by the refiner: QuarnAppEFGold tied them shut where a
// face had no node in a support that the other face's nodes reached (0.28 of QuarnAppFEM's
// energy at 30 degrees under the pressure, 0.62 under the pull, 0.60 with the horizontal
// crack's lower face split three times, 0.70 at 60 degrees, 0.65 from the square hole of 8 x 8
// squares), and refused the crack at -30 degrees whose lower face the refiner split four
// times as singular. Both programs now lie within 0.9 to 1.35 of QuarnAppFEM on the same mesh.
TEST_P(UnevenFaces, OpenAsTheFiniteElementsDo) {
    const UnevenCrack& c = GetParam();
    ScopedTempDir dir;
    const std::array<double, 3> e = Energies(CrackedPlate(ModelOf(c)));
    ASSERT_GT(e[0], 0.0);
    for (int k = 1; k < 3; ++k) {
        const double ratio = e[static_cast<std::size_t>(k)] / e[0];
        std::printf("[ %-9s ] %s, %s: energy over QuarnAppFEM's %.3f\n", "crack", kEfgPrograms[k - 1], c.name, ratio);
        EXPECT_GE(ratio, 0.9) << kEfgPrograms[k - 1];
        EXPECT_LE(ratio, 1.35) << kEfgPrograms[k - 1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    EfgCrackSides, UnevenFaces,
    ::testing::Values(
        UnevenCrack{"30 degrees, upper face split twice, pressed", CrackModel::Shape::kEdge, 30.0, 2, 0, false},
        UnevenCrack{"30 degrees, upper face split twice, pulled", CrackModel::Shape::kEdge, 30.0, 2, 0, true},
        UnevenCrack{"horizontal, lower face split three times, pressed", CrackModel::Shape::kEdge, 0.0, 0, 3, false},
        UnevenCrack{"-30 degrees, lower face split four times, pressed", CrackModel::Shape::kEdge, -30.0, 0, 4, false},
        UnevenCrack{"60 degrees, lower face split three times, pulled", CrackModel::Shape::kEdge, 60.0, 0, 3, true},
        UnevenCrack{"60 degrees, lower face split twice, pressed", CrackModel::Shape::kEdge, 60.0, 0, 2, false},
        // QuarnAppEFGNew refused this one when its loaded edges sought the cells' agreement:
        // parts fine enough met a point beside a face node that the boundary hides.
        UnevenCrack{"centre crack at -45 degrees on 32 x 32 squares, lower face split three times, pressed",
                    CrackModel::Shape::kCentre, -45.0, 0, 3, false, 32},
        UnevenCrack{"from a square hole, upper face split three times, pressed", CrackModel::Shape::kSquareHole,
                    0.0, 3, 0, false, 8}),
    [](const ::testing::TestParamInfo<UnevenCrack>& info) { return CaseName(info.param.name); });

// The upper face near the mouth and the lower face near the tip cut into fans of slender
// cells (each segment into k pieces, the cell beside it into k cells from its third vertex).
// QuarnAppEFGNew gave 25.6, 61.4 and 4.8 times QuarnAppFEM's energy with status 0: only the
// slender cells themselves were integrated finely, and three points in each ordinary cell
// beside a fan, whose candidate supports change from cell to cell, left fields that the
// pressure on the faces does work on and the stiffness barely resists.
namespace {

struct FannedCrack {
    const char* name;
    CrackModel::Shape shape;
    double degrees;
    int pieces;
};

class FannedFaces : public ::testing::TestWithParam<FannedCrack> {};

}  // namespace

TEST_P(FannedFaces, OpenAsTheFiniteElementsDo) {
    const FannedCrack& f = GetParam();
    CrackModel m;
    m.shape = f.shape;
    m.degrees = f.degrees;
    m.faces[0] = {0, f.pieces, CrackModel::Part::kMouthHalf};
    m.faces[1] = {0, f.pieces, CrackModel::Part::kTipHalf};
    ScopedTempDir dir;
    const std::array<double, 3> e = Energies(CrackedPlate(m));
    ASSERT_GT(e[0], 0.0);
    for (int k = 1; k < 3; ++k) {
        const double ratio = e[static_cast<std::size_t>(k)] / e[0];
        std::printf("[ %-9s ] %s, %s: energy over QuarnAppFEM's %.3f\n", "fans", kEfgPrograms[k - 1], f.name, ratio);
        EXPECT_GE(ratio, 0.9) << kEfgPrograms[k - 1];
        EXPECT_LE(ratio, 1.35) << kEfgPrograms[k - 1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    EfgCrackSides, FannedFaces,
    ::testing::Values(FannedCrack{"centre crack, fans of 16", CrackModel::Shape::kCentre, 0.0, 16},
                      FannedCrack{"from a square hole, fans of 16", CrackModel::Shape::kSquareHole, 0.0, 16},
                      FannedCrack{"30 degrees, fans of 20", CrackModel::Shape::kEdge, 30.0, 20}),
    [](const ::testing::TestParamInfo<FannedCrack>& info) { return CaseName(info.param.name); });

// The edge crack at -60 degrees on 8 x 8 squares leaves cells of 7.5:1 beside its faces, so
// that QuarnAppEFGNew integrates the cells round them finely. Held along the bottom through
// each finely integrated cell's own candidates, the prescribed line was held once for every
// cell beside it, more ways than the line has, and the body came out twice as stiff (0.46 of
// QuarnAppFEM's energy; 0.97 with three points a cell); held through its nodes' lists, as
// before, it gives 0.93, and the faces cut into fans of the tests above still open.
TEST(EfgCrackSides, AHeldLineBesideFinelyIntegratedCellsHoldsNoMoreThanTheLine) {
    ScopedTempDir dir;
    CrackModel m;
    m.n = 8;
    m.degrees = -60.0;
    const Problem p = CrackedPlate(m);
    const MethodRun fem = RunMethod(Method::kFiniteElements, p, "fem");
    ASSERT_EQ(fem.status, 0) << fem.transcript;
    ASSERT_TRUE(WriteProblem(p, "efg"));
    std::string console;
    const Step pass = RunFirstPass("QuarnAppEFGNew", "efg.in", &console);
    ASSERT_FALSE(pass.xy.empty()) << console;
    const double ratio = StrainEnergy(pass) / fem.energy;
    std::printf("[ %-9s ] QuarnAppEFGNew, -60 degrees on 8 x 8 squares: energy over QuarnAppFEM's %.3f\n", "held",
                ratio);
    EXPECT_GE(ratio, 0.9);
    EXPECT_LE(ratio, 1.35);
}

// QuarnAppEFGold's adaptive run on the 30-degree crack whose upper face the refiner split
// twice, and on the hole's crack of 8 x 8 squares whose upper face it split three times (a
// segment of 1/4 of the lower face under nodes of the upper one every 1/32): every step's
// energy is at least 0.9 of QuarnAppFEM's on the first mesh. The faces were tied at every
// step (0.27, 0.65 and 1.07 of it on the first; 0.65, 0.56 and 0.67 on the second).
TEST(EfgCrackSides, EveryAdaptiveStepKeepsUnevenFacesApart) {
    for (const UnevenCrack& c : {UnevenCrack{"30 degrees", CrackModel::Shape::kEdge, 30.0, 2, 0, false},
                                 UnevenCrack{"hole", CrackModel::Shape::kSquareHole, 0.0, 3, 0, false, 8}}) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        const Problem p = CrackedPlate(ModelOf(c));
        const MethodRun fem = RunMethod(Method::kFiniteElements, p, "fem");
        ASSERT_EQ(fem.status, 0) << fem.transcript;
        ASSERT_TRUE(WriteProblem(p, "efg"));
        const AdaptiveRunResult run = RunAdaptive("QuarnAppEFGold", "efg.in", "stand-in");
        EXPECT_EQ(run.result.exitCode, 0) << run.console;
        const AdaptiveResults steps = ReadAdaptiveResults("efg.out");
        ASSERT_TRUE(steps.valid) << steps.fault;
        ASSERT_GE(steps.steps.size(), 2u) << run.console;
        for (std::size_t k = 0; k < steps.steps.size(); ++k)
            EXPECT_GE(StrainEnergy(steps.steps[k]), 0.9 * fem.energy) << "step " << k;
    }
}
