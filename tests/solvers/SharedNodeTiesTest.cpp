// Where loops meet at one node of a regular grid, distances tie exactly: candidates as far
// from a cell as each other, paths round the node as long as each other. Turned by any angle,
// mirrored or measured in another unit of length, the model must give the same energy in
// every program, so no such tie may be settled by the order of the coordinates or by their
// rounding.
#include <functional>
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

struct Program {
    const char* name;
    std::function<double(const Problem&)> energy;  // -1 after a failed run (reported)
};

Program InProcess(Method m) {
    return {MethodName(m), [m](const Problem& p) {
                const MethodRun run = RunMethod(m, p, "model");
                EXPECT_EQ(run.status, 0) << run.transcript;
                return run.status == 0 ? run.energy : -1.0;
            }};
}

Program FirstPass(const char* program) {
    return {program, [program](const Problem& p) {
                if (!WriteProblem(p, "model")) return -1.0;
                const Step pass = RunFirstPass(program, "model.in");
                return pass.nodes > 0 ? StrainEnergy(pass) : -1.0;
            }};
}

// The eight solver programs: the finite elements, the smoothed programs (the first pass of
// QuarnAppESFEM is the linear edge-smoothed one) and the first pass of the element-free
// Galerkin programs.
std::vector<Program> EightPrograms() {
    return {InProcess(Method::kFiniteElements), InProcess(Method::kQuadraticPim),
            InProcess(Method::kNodeQuadraticPim), InProcess(Method::kRadialPim),
            InProcess(Method::kEdgeSmoothing), InProcess(Method::kNodeSmoothing),
            FirstPass("QuarnAppEFGold"), FirstPass("QuarnAppEFGNew")};
}

void ExpectTheSameEnergyTransformed(const Problem& drawn) {
    const std::vector<Transformed> variants = {
        {"turned by 30 degrees", Rotated(drawn, 30.0), 1.0},
        {"turned by 90 degrees", Rotated(drawn, 90.0), 1.0},
        {"mirrored", Mirrored(drawn), 1.0},
        {"unit 1e-6", Scaled(drawn, 1e-6), 1e-6},
    };
    for (const Program& program : EightPrograms()) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        ExpectTheSameEnergy(drawn, variants, program.energy, 1e-9);
    }
}

}  // namespace

// The square hole touches the L's re-entrant corner at one node, where the material comes in
// from two opposite quadrants.
TEST(SharedNodeTies, LShapedPlateWithATouchingHoleFollowsTheGeometry) {
    ExpectTheSameEnergyTransformed(LPlateWithTouchingHole());
}

// Three triangular holes meet at one node of a regular grid: three loops share it, and the
// material round it is three sectors of 45 and 90 degrees.
TEST(SharedNodeTies, ThreeTriangularHolesAtOneNodeFollowTheGeometry) {
    ExpectTheSameEnergyTransformed(ThreeTriangularHoles());
}
