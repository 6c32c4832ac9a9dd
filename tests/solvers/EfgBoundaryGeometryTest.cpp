// The element-free Galerkin programs take what the boundary hides, and how far a support
// reaches round a corner, from the geometry alone: a hole that touches the edge of a plate
// at one node keeps the supports on either side of that node apart, and neither the order
// of the nodes, cells and loops in the files, nor a turn, a mirror image or the unit of
// length changes the answer near re-entrant corners, cracks and shared nodes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/RefineMeshFile.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

const char* const kEfgPrograms[] = {"QuarnAppEFGold", "QuarnAppEFGNew"};

// The energy of the first pass of an element-free Galerkin program on base.in in the current
// folder (RunFirstPass); -1 after a failed run.
double FirstPassEnergy(const char* program, const std::string& base) {
    const Step pass = RunFirstPass(program, base + ".in");
    return pass.nodes > 0 ? StrainEnergy(pass) : -1.0;
}

double FirstPassEnergy(const char* program, const Problem& p, const std::string& base) {
    if (!WriteProblem(p, base)) {
        ADD_FAILURE() << "cannot write " << base;
        return -1.0;
    }
    return FirstPassEnergy(program, base);
}

// Every node of the refiner's block mesh `mesh` listed but the first, at the factor 1: the
// stand-in refiner then refines the whole mesh evenly.
void ListEveryNode(const std::string& mesh, const std::string& list) {
    int nodes = 0, loops = 0, cells = 0;
    std::string error;
    ASSERT_TRUE(quarn::RefineMeshFile::ReadCounts(mesh, nodes, loops, cells, error)) << error;
    std::string text = std::to_string(nodes - 1) + "\n";
    char line[64];
    for (int n = 2; n <= nodes; ++n) {
        std::snprintf(line, sizeof line, "%6d%15.5E\n", n, 1.0);
        text += line;
    }
    text += "Global Energy in Block:     1.00000E+00\nGlobal Error in Block:     1.00000E-01\n"
            "Error Ratio in Block:     1.00000E-01\n";
    WriteFile(list, text);
}

// Each program on its own: the chain of refined meshes is the longest part of a case.
class EfgTouchingHole : public ::testing::TestWithParam<const char*> {};

}  // namespace

// The plate whose hole touches its edge x = 0 at the node (0, 1): refined evenly by the
// stand-in refiner to 243, 484, 911 and 1,818 nodes, both programs approach the finite
// elements, which give 0.0538, 0.0865, 0.0918, 0.0978 and 0.1010. A support that reached
// round the shared node into the other side gave QuarnAppEFGold 6.5 times the energy on
// every other mesh. Listing the hole's loop first changes nothing.
TEST_P(EfgTouchingHole, ConvergesWithTheFiniteElementsWhicheverLoopComesFirst) {
    const char* program = GetParam();
    ScopedTempDir dir;
    const Problem plate = TouchingHolePlate();
    const double outerFirst = FirstPassEnergy(program, plate, "outer");
    const double holeFirst = FirstPassEnergy(program, TouchingHolePlate(true), "hole");
    EXPECT_NEAR(holeFirst, outerFirst, 1e-9 * outerFirst);

    ASSERT_TRUE(WriteProblem(plate, "m"));
    // The first run leaves the block mesh for the refiner; the refiner keeps its own copy.
    FirstPassEnergy("QuarnAppEFGold", "m");
    WriteFile("chain.msh", ReadFile("Block1.msh"));
    const int nodes[] = {42, 243, 484, 911, 1818};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        if (step > 0) {
            ListEveryNode("chain.msh", "Block1.adp");
            const std::string refined = "m_" + std::to_string(step) + ".tem";
            const RunResult refine = RunProgram(BinaryPath("refine"), {"chain.msh", "Block1.adp", refined, "chain.msh"});
            ASSERT_EQ(refine.exitCode, 0) << refine.output;
            WriteFile("m.tem", ReadFile(refined));
        }
        ASSERT_EQ(ReadMeshText("m.tem").nodes, nodes[step]);
        const RunResult fem = RunProgram(BinaryPath("QuarnAppFEM"), {"m.in"}, 120);
        ASSERT_EQ(fem.exitCode, 0) << fem.output;
        const double exact = FirstFigure(fem.output, " Block energy: ");
        const double energy = FirstPassEnergy(program, "m");
        std::printf("[ touching  ] %d nodes: QuarnAppFEM %.4g, %s %.4g\n", nodes[step], exact, program, energy);
        if (step >= 1) {
            EXPECT_NEAR(energy, exact, 0.25 * exact) << program;
        }
        if (step == 4) {
            EXPECT_NEAR(energy, 0.1010, 0.1 * 0.1010) << program;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EfgPrograms, EfgTouchingHole, ::testing::ValuesIn(kEfgPrograms),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

// Small models with what makes supports bend round the boundary: a hole touching the edge,
// a hole, an edge crack and a slit (their faces doubled nodes), two squares joined at one
// node. Each model is a case of its own, so that the programs' runs of one model stay well
// inside the time a test is given.
Problem BoundaryModel(const std::string& name) {
    if (name == "hole_touching_the_edge") return TouchingHolePlate();
    PlateCuts cuts;
    if (name == "hole") {
        cuts.nx = 6;
        cuts.ny = 4;
        cuts.dy = 0.8;
        cuts.jitter = {0.12, 0.12};
        cuts.alternate = true;
        cuts.removed = {{2, 1}, {3, 1}};
    } else if (name == "edge_crack") {
        cuts.nx = 5;
        cuts.ny = 4;
        cuts.jitter = {0.1, 0.1};
        cuts.cracks = {{2, 0, 2}};
    } else if (name == "slit") {
        cuts.nx = 5;
        cuts.ny = 4;
        cuts.dx = 0.7;
        cuts.jitter = {0.2, 0.2};
        cuts.alternate = true;
        cuts.cracks = {{2, 1, 3}};
    } else if (name == "two_squares_joined_at_a_node") {
        // Two squares of 2 x 2 cells meeting at the node (2, 2), each held on its outer side.
        cuts.jitter = {0.1, 0.1};
        cuts.alternate = true;
        cuts.removed = {{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
        return HeldAndPulled(cuts, true);
    } else {
        ADD_FAILURE() << "no model " << name;
    }
    return HeldAndPulled(cuts);
}

class EfgBoundaryOrder : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Renumbered (nodes, cells, the loops' order and first members), turned by 90 and by 30
// degrees, mirrored and measured in units 2^20, 2^-20, 1e6 and 1e-6 times the drawn one, each
// model gives the same energy to 1e-7. Before, the relay points were tried newest first (an
// order the support search, the numbering and the loops' direction set) and ties of the side
// tests were left to the rounding of the coordinates.
TEST_P(EfgBoundaryOrder, TheEnergyFollowsTheGeometryAlone) {
    const Problem model = BoundaryModel(GetParam());
    const std::vector<Transformed> variants = {
        {"renumbered", LoopsReordered(Renumbered(model, 7).problem, 11), 1.0},
        {"turned", Rotated(model), 1.0},
        {"turned by 30 degrees", Rotated(model, 30.0), 1.0},
        {"mirrored", Mirrored(model), 1.0},
        {"unit 2^20", Scaled(model, 1048576.0), 1048576.0},
        {"unit 2^-20", Scaled(model, 1.0 / 1048576.0), 1.0 / 1048576.0},
        {"unit 1e6", Scaled(model, 1e6), 1e6},
        {"unit 1e-6", Scaled(model, 1e-6), 1e-6},
    };
    for (const char* program : kEfgPrograms) {
        SCOPED_TRACE(program);
        ScopedTempDir dir;
        ExpectTheSameEnergy(model, variants,
                            [program](const Problem& q) { return FirstPassEnergy(program, q, "model"); }, 1e-7);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EfgBoundaryOrder,
                         ::testing::Values("hole_touching_the_edge", "hole", "edge_crack", "slit",
                                           "two_squares_joined_at_a_node"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
