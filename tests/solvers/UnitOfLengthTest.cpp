// A model measured in another unit of length: the shape functions work in lengths relative to
// their support, so the radial point-interpolation and element-free Galerkin programs give
// one answer for a patch a few nanometres across and for one of millions of kilometres.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstddef>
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

// A 4 x 2 patch of unit cells pulled by a uniform tension, a pin and a roller at x = 0: the
// generator's material in plane stress, so ux = sigma x / E and uy = -nu sigma y / E.
constexpr double kSigma = 50.0, kE = 3.0e7, kNu = 0.3;
Problem Patch(double s) { return Scaled(PulledRectangle(4.0, 2.0, 4, 2, kSigma), s); }

constexpr double kUnits[] = {1e-9, 1.0, 1e9};

std::string Lengths(double s) {
    char text[40];
    std::snprintf(text, sizeof text, "lengths times %g", s);
    return text;
}

// The patch of 3 x 3 nodes over 1 x 0.67 units times s, its eight boundary nodes held at the
// constant-strain field, plane stress with the modulus given.
Problem NineNodePatch(double s, const std::string& modulus) {
    Problem p;
    p.mesh = RectangleMesh(1.0, 0.67, 2, 2);
    for (const int n : p.mesh.loops[0]) {
        double ux = 0.0, uy = 0.0;
        ConstantStrainDisplacement(p.mesh.nodes[static_cast<std::size_t>(n)][0],
                                   p.mesh.nodes[static_cast<std::size_t>(n)][1], ux, uy);
        p.analysis.fixedNodes.push_back({n, 3, ux, uy});
    }
    p.analysis.material = "Steel Elastic " + modulus + " 0.3 1.0";
    return Scaled(p, s);
}

// The largest difference of two sets of nodal displacements over the largest of the second.
double Departure(const std::vector<std::array<double, 2>>& u, const std::vector<std::array<double, 2>>& reference) {
    double worst = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        for (std::size_t c = 0; c < 2; ++c) {
            largest = std::max(largest, std::fabs(reference[i][c]));
            worst = std::max(worst, std::fabs(u.at(i)[c] - reference[i][c]));
        }
    return worst / largest;
}

}  // namespace

// Every program forms its stiffness from quantities of order one in any unit (derivatives
// times the square root of an area or weight), and its nodal averages from areas relative to
// each other: the nine-node patch is exact from a model 1e-150 units across to one of 1e150,
// also with a modulus in pascals. The element-free Galerkin programs, whose penalty holds the
// boundary only nearly, give the answer they give in the unit of 1.
TEST(UnitOfLength, EveryProgramPassesTheNineNodePatchFromOneExtremeToTheOther) {
    const Method methods[] = {Method::kFiniteElements, Method::kQuadraticPim, Method::kNodeQuadraticPim,
                              Method::kRadialPim,      Method::kEdgeSmoothing, Method::kNodeSmoothing};
    for (const std::string modulus : {"3.0e7", "2.0e11"}) {
        // The element-free Galerkin programs' first pass (the refiner fails, so it stays
        // stored), its displacements divided by s.
        const auto efg = [&modulus](const char* program, double s) {
            ScopedTempDir dir;
            std::vector<std::array<double, 2>> u;
            if (!WriteProblem(NineNodePatch(s, modulus), "patch")) return u;
            const AdaptiveRunResult run = RunAdaptive(program, "patch.in", "fail");
            const AdaptiveResults r = ReadAdaptiveResults("patch.out");
            if (!r.valid || r.count != 1) {
                ADD_FAILURE() << program << " at " << s << "\n" << r.fault << "\n" << run.console;
                return u;
            }
            for (const auto& node : r.steps[0].nodeResults) u.push_back({node[0] / s, node[1] / s});
            return u;
        };
        for (const double s : {1e-150, 1e150}) {
            const std::string what = "E = " + modulus + ", " + Lengths(s);
            const Problem p = NineNodePatch(s, modulus);
            std::vector<std::array<double, 2>> exact;
            for (const auto& xy : p.mesh.nodes) {
                double ux = 0.0, uy = 0.0;
                ConstantStrainDisplacement(xy[0], xy[1], ux, uy);
                exact.push_back({ux, uy});
            }
            for (const Method m : methods) {
                ScopedTempDir dir;
                const MethodRun run = RunMethod(m, p, "patch");
                ASSERT_EQ(run.status, 0) << MethodName(m) << ", " << what << "\n" << run.transcript;
                std::vector<std::array<double, 2>> u;
                for (const auto& node : run.result.nodeResults.at(0)) u.push_back({node[0], node[1]});
                EXPECT_LT(Departure(u, exact), 1e-9) << MethodName(m) << ", " << what;
            }
            for (const char* program : {"QuarnAppEFGold", "QuarnAppEFGNew"})
                EXPECT_LT(Departure(efg(program, s), efg(program, 1.0)), 1e-9) << program << ", " << what;
        }
    }
}

TEST(UnitOfLength, RadialPointInterpolationPatchIsExactInEveryUnit) {
    ScopedTempDir dir;
    for (const double s : kUnits) {
        const std::string what = Lengths(s);
        const Problem p = Patch(s);
        const MethodRun run = RunMethod(Method::kRadialPim, p, "patch");
        ASSERT_EQ(run.status, 0) << what << "\n" << run.transcript;
        double worst = 0.0;
        for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
            const auto& r = run.result.nodeResults.at(0).at(i);
            worst = std::max({worst, std::fabs(r[0] - kSigma * p.mesh.nodes[i][0] / kE),
                              std::fabs(r[1] + kNu * kSigma * p.mesh.nodes[i][1] / kE)});
        }
        // The stretch of the patch is 4 sigma / E in the unit of 1.
        EXPECT_LT(worst, 1e-9 * 4.0 * kSigma / kE * s) << what;
        // sigma^2 L H / (2 E), lengths in the model's unit.
        const double energy = kSigma * kSigma * 8.0 * s * s / (2.0 * kE);
        EXPECT_NEAR(run.energy, energy, 1e-9 * energy) << what;
    }
}

TEST(UnitOfLength, ElementFreeGalerkinGivesOneAnswerInEveryUnit) {
    for (const char* program : {"QuarnAppEFGold", "QuarnAppEFGNew"}) {
        // The first pass's nodal results in each unit: displacements divided by s, strains
        // and stresses as they are.
        std::vector<std::vector<std::array<double, 8>>> passes;
        for (const double s : kUnits) {
            const std::string what = std::string(program) + ", " + Lengths(s);
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(Patch(s), "patch"));
            // The refiner fails: the run ends after the first pass, which stays stored.
            const AdaptiveRunResult run = RunAdaptive(program, "patch.in", "fail");
            ASSERT_TRUE(FileExists("patch.out")) << what << "\n" << run.console;
            const AdaptiveResults r = ReadAdaptiveResults("patch.out");
            ASSERT_TRUE(r.valid && r.count == 1) << what << "\n" << r.fault << "\n" << run.console;
            std::vector<std::array<double, 8>> nodes = r.steps[0].nodeResults;
            for (auto& v : nodes) {
                v[0] /= s;
                v[1] /= s;
            }
            passes.push_back(nodes);
        }
        const auto& unit = passes[1];
        for (std::size_t k : {0u, 2u}) {
            ASSERT_EQ(passes[k].size(), unit.size()) << program;
            for (std::size_t c = 0; c < 8; ++c) {
                double largest = 0.0, worst = 0.0;
                for (std::size_t i = 0; i < unit.size(); ++i) {
                    largest = std::max(largest, std::fabs(unit[i][c]));
                    worst = std::max(worst, std::fabs(passes[k][i][c] - unit[i][c]));
                }
                EXPECT_LE(worst, 1e-9 * largest) << program << ", " << Lengths(kUnits[k]) << ", column " << c;
            }
        }
    }
}

// The area check holds for every mesh of an adaptive run: cells just above the smallest
// normal area pass at step 0, and the refiner's halves of them stop the run with status 1 and
// the message, the result file keeping the step solved.
TEST(UnitOfLength, ARefinedMeshBelowTheSmallestAreaEndsTheAdaptiveRun) {
    // The patch bent by a force at a free corner, so that every program refines; halves of
    // unit cells 2.5e-154 across: 3.1e-308 each, halved 1.6e-308.
    Problem bent = PulledRectangle(4.0, 2.0, 4, 2, kSigma);
    bent.analysis.loadLines.clear();
    bent.analysis.pointLoads = {{GridIndex(4, 4, 2), 0.0, -kSigma}};
    const Problem p = Scaled(bent, 2.5e-154);
    for (const char* program : {"QuarnAppESFEM", "QuarnAppEFGold", "QuarnAppEFGNew"}) {
        SCOPED_TRACE(program);
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(p, "patch"));
        // An allowable error that the first mesh misses.
        WriteFile("patch.pa", "0.1\n0\n0.5\n1.0\n0.0001\n4\n");
        const AdaptiveRunResult run = RunAdaptive(program, "patch.in", "stand-in");
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_NE(run.console.find("Refinement step: 0 ..."), std::string::npos) << run.console;
        const std::size_t at = run.console.find("Error: file \"patch_1.tem\": cell ");
        ASSERT_NE(at, std::string::npos) << run.console;
        EXPECT_NE(run.console.find(" is too small for double precision: its area is below 2.2e-308 (sides below about "
                                   "1e-154); draw the model in a larger unit of length.\nError: refinement step 1 on "
                                   "\"patch_1.tem\" failed; the result file \"patch.out\" keeps steps 0 to 0.\n",
                                   at),
                  std::string::npos)
            << run.console;
        const AdaptiveResults results = ReadAdaptiveResults("patch.out");
        ASSERT_TRUE(results.valid) << results.fault;
        EXPECT_EQ(results.count, 1);
    }
}
