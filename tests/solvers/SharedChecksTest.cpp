// What every solver program checks alike, each program run on the same model: a part that
// hinges on another at one node, a solution that does not solve its equations (and the
// Poisson's ratio that is its likely cause), a plastic
// material in a program that analyses it as elastic, and stresses whose principal values
// overflow.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/AdaptiveLoop.h"
#include "kernel/RefineMeshFile.h"
#include "kernel/SolverEntry.h"
#include "solvers/smoothed/SmoothedPrograms.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

struct Program {
    const char* name;
    const char* resultFile;  // of the base "m"
    bool plastic;            // runs the plastic analysis of a plastic material
};

const Program kPrograms[] = {
    {"QuarnAppFEM", "mFEM.out", false},      {"QuarnAppESPIM", "mESPIM.out", false},
    {"QuarnAppNSPIM", "mNSPIM.out", false},  {"QuarnAppESRPIM", "mESRPIM.out", false},
    {"QuarnAppESFEM", "m.out", false},       {"QuarnAppNSFEM", "mNSFEM.out", false},
    {"QuarnAppEFGold", "m.out", true},       {"QuarnAppEFGNew", "m.out", true},
};

// The hinged squares of n x n cells: the first clamped along its left edge, the second
// pulled down along its right edge.
Problem HingedModel(int n) {
    Problem p;
    p.mesh = HingedSquares(n);
    for (int j = 0; j <= n; ++j) p.analysis.fixedNodes.push_back({GridIndex(n, 0, j), 3, 0.0, 0.0});
    std::vector<LoadRow> edge;
    for (int j = 0; j <= n; ++j) edge.push_back({HingedSquaresIndex(n, GridIndex(n, n, j)), 0.0, -100.0});
    p.analysis.loadLines.push_back(edge);
    return p;
}

// Adds to the block's list of held directions, after they have been applied, a clamp at
// the second square's last node: the support check then takes the hinge for held, as it
// would a mechanism it does not see, and the solve meets the singular system.
bool PrepareMisled(quarn::BlockAnalysis& b, const std::function<bool(quarn::BlockAnalysis&)>& prepare, int n) {
    if (!prepare(b)) return false;
    quarn::Node* far = b.GetModel()->GetNode(HingedSquaresIndex(n, (n + 1) * (n + 1) - 1));
    b.EliminatedConstraints.Append(quarn::IntensiveDisplacement(far, quarn::ConstraintTypes::kXY, 0, 0, 0, 0));
    return true;
}

// The block mesh of a problem, as the refiner takes and gives it.
void WriteBlockMesh(const PlaneMesh& m, const std::string& path) {
    quarn::RefineMeshFile f;
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
        f.nodes.push_back({static_cast<int>(i) + 1, m.nodes[i][0], m.nodes[i][1], 0.1});
    for (std::size_t l = 0; l < m.loops.size(); ++l) {
        quarn::RefineMeshFile::LoopRecord loop;
        loop.number = static_cast<int>(l) + 1;
        for (std::size_t j = 0; j < m.loops[l].size(); ++j)
            loop.members.push_back({static_cast<int>(j) + 1, m.loops[l][j] + 1});
        f.loops.push_back(loop);
    }
    for (std::size_t c = 0; c < m.cells.size(); ++c)
        f.cells.push_back({static_cast<int>(c) + 1, {m.cells[c][0] + 1, m.cells[c][1] + 1, m.cells[c][2] + 1}});
    std::string error;
    ASSERT_TRUE(f.Write(path, error)) << error;
}

// The relative residual that an error line names, or -1.
double ResidualOfError(const std::string& console) {
    const std::string opening = "Error: the relative residual of the solution is ";
    const std::size_t at = console.find(opening);
    return at == std::string::npos ? -1.0 : std::strtod(console.c_str() + at + opening.size(), nullptr);
}

}  // namespace

TEST(SharedChecks, APartHingedOnOneNodeIsAMechanismInEveryProgram) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(HingedModel(3), "m"));
        const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "identity");
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_NE(run.console.find("Error: the model can move as a rigid body: the part holding node 17 is free to "
                                   "rotate about (3, 3).\n"),
                  std::string::npos)
            << run.console;
        EXPECT_EQ(run.console.find("olver Starting Time"), std::string::npos) << run.console;
        EXPECT_FALSE(FileExists(program.resultFile));
        EXPECT_FALSE(FileExists("m.msg"));
    }
}

// Whatever the support check misses shows in the residual: above 1e-3 the pass fails with
// its message and leaves no results; the steps of an adaptive run completed before it stay.
TEST(SharedChecks, AResidualAboveOneThousandthIsAFailure) {
    {
        ScopedTempDir dir;
        quarn::SolverProgram program = quarn::FiniteElementProgram();
        program.prepare = [](quarn::BlockAnalysis& b) {
            return PrepareMisled(b, [](quarn::BlockAnalysis& block) { block.Prepare(); return true; }, 3);
        };
        const MethodRun run = RunProgram(program, HingedModel(3), "m");
        EXPECT_EQ(run.status, 1) << run.transcript;
        EXPECT_GT(ResidualOfError(run.transcript), 1e-3) << run.transcript;
        EXPECT_EQ(run.transcript.find("Block energy"), std::string::npos) << run.transcript;
        EXPECT_FALSE(FileExists("mFEM.out"));
        EXPECT_FALSE(FileExists("m.msg"));
    }
    {
        // Step 0 glues the squares with a cell across both sides of the hinge; the refiner
        // hands back the squares without it.
        ScopedTempDir dir;
        Problem glued = HingedModel(3);
        WriteBlockMesh(glued.mesh, "hinged.msh");
        glued.mesh.cells.push_back({GridIndex(3, 3, 2), HingedSquaresIndex(3, 1), GridIndex(3, 3, 3)});
        // The cell covers an edge of each square: one loop now goes round both, through the
        // hinge once.
        const std::vector<int> first = glued.mesh.loops[0], second = glued.mesh.loops[1];
        const auto hinge = std::find(first.begin(), first.end(), GridIndex(3, 3, 3));
        std::vector<int> loop(first.begin(), hinge);
        loop.insert(loop.end(), second.begin() + 1, second.end());
        loop.insert(loop.end(), hinge, first.end());
        glued.mesh.loops = {loop};
        quarn::AdaptiveRules rules = quarn::EdgeSmoothedAdaptiveRules();
        rules.prepare = [inner = rules.prepare](quarn::BlockAnalysis& b) { return PrepareMisled(b, inner, 3); };
        quarn::SolverProgram program = quarn::EdgeSmoothedAdaptiveProgram();
        program.analyse = quarn::AdaptiveAnalysis(rules);
        ScopedEnv refiner("QUARN_REFINE", BinaryPath("quarn_test_refiner"));
        ScopedEnv mode("QUARN_TEST_REFINER", "hinged.msh");
        WriteFile("m.pa", "0.1\n0\n0.5\n1.0\n0.0\n4\n");
        const MethodRun run = RunProgram(program, glued, "m");
        EXPECT_EQ(run.status, 1) << run.transcript;
        EXPECT_GT(ResidualOfError(run.transcript), 1e-3) << run.transcript;
        EXPECT_NE(run.transcript.find("Refinement step: 1 ...\n"), std::string::npos) << run.transcript;
        EXPECT_NE(run.transcript.find("the result file \"m.out\" keeps steps 0 to 0.\n"), std::string::npos)
            << run.transcript;
        const AdaptiveResults results = ReadAdaptiveResults("m.out");
        ASSERT_TRUE(results.valid) << results.fault;
        EXPECT_EQ(results.count, 1);
        EXPECT_EQ(results.steps.at(0).cells, static_cast<int>(glued.mesh.cells.size()));
    }
}

// A Poisson's ratio that the reader takes, yet so near 0.5 in plane strain (or -1 in plane
// stress) that the stiffness cannot be solved: the failure names the ratio as its likely
// cause, in every program. A ratio whose system still solves is named nowhere.
TEST(SharedChecks, ARatioThatLeavesTheStiffnessUnsolvableIsNamedAsTheCause) {
    const struct {
        int problemType;
        const char* nu;
        bool solves;
    } cases[] = {
        {2, "0.4999999999", true},
        {2, "0.49999999999999", false},
        {2, "0.4999999999999998", false},
        {1, "-0.99999999999999", false},
    };
    for (const auto& c : cases) {
        const bool strain = c.problemType == 2;
        const std::string named = std::string("Error: Poisson's ratio ") + c.nu +
                                  " of material 1 \"Rubber\" is the likely cause: it leaves the " +
                                  (strain ? "plane-strain" : "plane-stress") +
                                  " elastic matrix too ill-conditioned for the stiffness to be solved; take it further "
                                  "from " +
                                  (strain ? "0.5" : "-1") + ".\n";
        for (const Program& program : kPrograms) {
            SCOPED_TRACE(std::string(program.name) + ", nu = " + c.nu);
            ScopedTempDir dir;
            Problem p = PulledRectangle(4.0, 3.0, 8, 6, 50.0, 0.3, 5);
            p.analysis.problemType = c.problemType;
            p.analysis.material = std::string("Rubber Elastic 3.0e7 ") + c.nu + " 1.0";
            ASSERT_TRUE(WriteProblem(p, "m"));
            const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "identity");
            if (c.solves) {
                EXPECT_EQ(run.result.exitCode, 0) << run.console;
                EXPECT_EQ(run.console.find("likely cause"), std::string::npos) << run.console;
                continue;
            }
            EXPECT_EQ(run.result.exitCode, 1) << run.console;
            EXPECT_GT(ResidualOfError(run.console), 1e-3) << run.console;
            // Right after the failure it explains.
            EXPECT_NE(run.console.find("held by a material far softer than the rest.\n" + named), std::string::npos)
                << run.console;
            EXPECT_FALSE(FileExists(program.resultFile));
        }
    }
}

// The same line follows a zero pivot, here that of a stiffness cleared after its assembly;
// it names only a material that a cell of the block uses.
TEST(SharedChecks, AZeroPivotNamesAnIllConditionedMaterialOfTheBlock) {
    const std::string named =
        "Error: Poisson's ratio 0.4999999999999998 of material 2 \"Rubber\" is the likely cause: it leaves the "
        "plane-strain elastic matrix too ill-conditioned for the stiffness to be solved; take it further from 0.5.\n";
    for (const bool rubberUsed : {false, true}) {
        SCOPED_TRACE(rubberUsed ? "rubber in the upper cells" : "rubber in no cell");
        ScopedTempDir dir;
        Problem p = PulledRectangle(4.0, 2.0, 4, 2, 50.0);
        p.analysis.problemType = 2;
        p.analysis.materials = {"Steel Elastic 3.0e7 0.3 1.0", "Rubber Elastic 3.0e7 0.4999999999999998 1.0"};
        p.mesh.cellMaterials.assign(p.mesh.cells.size(), 0);
        if (rubberUsed)
            for (std::size_t c = p.mesh.cells.size() / 2; c < p.mesh.cells.size(); ++c) p.mesh.cellMaterials[c] = 1;
        quarn::SolverProgram program = quarn::FiniteElementProgram();
        program.prepare = [](quarn::BlockAnalysis& b) {
            b.Prepare();
            b.Skyline.ClearValues();
            return true;
        };
        const MethodRun run = RunProgram(program, p, "m");
        EXPECT_EQ(run.status, 1) << run.transcript;
        const std::size_t singular = run.transcript.find("Error: the stiffness matrix is singular at node ");
        ASSERT_NE(singular, std::string::npos) << run.transcript;
        const std::size_t next = run.transcript.find('\n', singular) + 1;
        EXPECT_EQ(run.transcript.compare(next, named.size(), named) == 0, rubberUsed) << run.transcript;
        EXPECT_EQ(run.transcript.find("likely cause") != std::string::npos, rubberUsed) << run.transcript;
        EXPECT_FALSE(FileExists("mFEM.out"));
    }
}

// A bar of a plastic material (yield stress 250) stressed to 252.5: the programs without a
// plastic analysis analyse it as elastic and say so once. The element-free Galerkin programs
// run their plastic analysis (on the bar below its yield stress) and say nothing of it.
TEST(SharedChecks, APlasticMaterialIsAnalysedAsElasticWithOneWarning) {
    const std::string warning = "Warning: material 1 \"STEEL\" is plastic; this program analyses it as elastic.\n";
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        Problem bar = PulledRectangle(4.0, 1.0, 4, 2, program.plastic ? 200.0 : 252.5);
        bar.analysis.material = "Steel Plastic 2.0e5 0.3 7.8 250.0";
        ASSERT_TRUE(WriteProblem(bar, "m"));
        const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "identity");
        const std::size_t at = run.console.find(warning);
        if (program.plastic) {
            EXPECT_EQ(run.result.exitCode, 0) << run.console;
            EXPECT_EQ(at, std::string::npos) << run.console;
            continue;
        }
        EXPECT_EQ(run.result.exitCode, 0) << run.console;
        ASSERT_NE(at, std::string::npos) << run.console;
        EXPECT_EQ(run.console.find(warning, at + 1), std::string::npos) << run.console;
        // Right after the start: before the first pass, as soon as the materials are read.
        EXPECT_EQ(run.console.rfind("Starting Time: <time>\n", at) + 22, at) << run.console;
        // The elastic solution: the bar's uniform stress everywhere.
        const AdaptiveResults results = ReadAdaptiveResults(program.resultFile);
        ASSERT_TRUE(results.valid) << results.fault;
        for (const auto& node : results.steps.at(0).nodeResults) EXPECT_NEAR(node[5], 252.5, 1e-6 * 252.5);
    }
}

// Stresses near 3e157 are finite, their principal values are not: the text result file
// would show them as infinite, so no program writes results.
TEST(SharedChecks, PrincipalStressesThatOverflowAreAFailure) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        // A 4 x 2 strip stretched along x through its whole boundary by a strain of 1e150.
        Problem strip;
        strip.mesh = RectangleMesh(4.0, 2.0, 4, 2);
        for (int n : strip.mesh.loops[0])
            strip.analysis.fixedNodes.push_back({n, 3, 1.0e150 * strip.mesh.nodes[static_cast<std::size_t>(n)][0], 0.0});
        ASSERT_TRUE(WriteProblem(strip, "m"));
        const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "identity");
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_NE(run.console.find("Error: the results are not finite: the principal stress s"), std::string::npos)
            << run.console;
        EXPECT_FALSE(FileExists(program.resultFile));
        EXPECT_FALSE(FileExists("m.msg"));
    }
}

// Two cells that run along the same edge the same way cover each other: no program
// analyses such a mesh, and each says so with the same words.
TEST(SharedChecks, OverlappingCellsAreRefusedByEveryProgram) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        Problem p = PulledRectangle(4.0, 2.0, 4, 2, 1.0);
        // A cell over the first one, on the same side of its first edge.
        const auto& first = p.mesh.cells[0];
        p.mesh.nodes.push_back({0.5, 0.25});
        p.mesh.cells.push_back({first[0], first[1], static_cast<int>(p.mesh.nodes.size()) - 1});
        ASSERT_TRUE(WriteProblem(p, "m"));
        const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "identity");
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_NE(run.console.find("Error: file \"m.tem\": cells 1 and 17 both run from node 1 to node 2: they overlap "
                                   "along that edge.\n"),
                  std::string::npos)
            << run.console;
        EXPECT_FALSE(FileExists(program.resultFile));
    }
}

// Models at the ends of the doubles, each refused by every program with the cause the data
// show, never with one that a symptom of it suggests: a modulus whose elastic matrix leaves
// the finite, normal doubles (named with the moduli that its Poisson's ratio allows, not as
// that ratio's fault), a point force so small that the displacements underflow to zero (not
// a hinge), and a patch 1e160 units across, whose coordinates are finite and whose cells'
// areas are not (stopped at the mesh check, before a support or a pivot can fail).
TEST(SharedChecks, ModelsBeyondTheDoublesAreRefusedWithTheirCauseInEveryProgram) {
    const auto withModulus = [](const char* modulus) {
        Problem p = PulledRectangle(4.0, 2.0, 4, 2, 50.0);
        p.analysis.material = std::string("Steel Elastic ") + modulus + " 0.3 1.0";
        return p;
    };
    const auto modulusNamed = [](const char* shown) {
        return std::string("Error: file \"m.in\", line 3: Young's modulus ") + shown +
               " of material 1 \"Steel\" is outside the range in which the plane-stress elastic matrix has finite, "
               "normal entries in double precision: with Poisson's ratio 0.3 that is E from 6.75e-308 to 1.63e+308.\n";
    };
    Problem tinyForce = PulledRectangle(4.0, 2.0, 4, 2, 50.0);
    tinyForce.analysis.loadLines.clear();
    tinyForce.analysis.fixedNodes = {{GridIndex(4, 0, 0), 3, 0.0, 0.0}, {GridIndex(4, 0, 2), 3, 0.0, 0.0}};
    tinyForce.analysis.pointLoads = {{GridIndex(4, 4, 2), 4.9e-324, 0.0}};
    Problem huge = PulledRectangle(4.0, 2.0, 4, 2, 50.0);
    for (auto& xy : huge.mesh.nodes) xy = {xy[0] * 1e160, xy[1] * 1e160};
    const struct {
        const char* what;
        Problem problem;
        std::string named;
        const char* notNamed;
    } cases[] = {
        {"E = 1.7e308", withModulus("1.7e308"), modulusNamed("1.7e+308"), "Poisson's ratio 0.3 of"},
        {"E = 4.9e-324", withModulus("4.9e-324"), modulusNamed("4.94066e-324"), "Poisson's ratio 0.3 of"},
        {"a force of 4.9e-324", tinyForce,
         " more than 1e-03: the displacements do not solve the equations; the loads are too small to give "
         "displacements in double precision (the largest displacement is ",
         "hinge"},
        {"1e160 units", huge, "Error: file \"m.tem\": cell 1 has no finite area: its coordinates are too large.\n",
         "invertible"},
    };
    for (const auto& c : cases) {
        for (const Program& program : kPrograms) {
            SCOPED_TRACE(std::string(program.name) + ", " + c.what);
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(c.problem, "m"));
            const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "identity");
            EXPECT_EQ(run.result.exitCode, 1) << run.console;
            EXPECT_NE(run.console.find(c.named), std::string::npos) << run.console;
            EXPECT_EQ(run.console.find(c.notNamed), std::string::npos) << run.console;
            EXPECT_EQ(run.console.find("free to move"), std::string::npos) << run.console;
            EXPECT_FALSE(FileExists(program.resultFile));
        }
    }
}

// Inside the range of moduli near its top, sums of the elastic matrix's entries over the
// cells (and the element-free Galerkin programs' penalty, 1e5 times E) can still overflow: a
// stiffness that does names the modulus, never a motion of the body.
TEST(SharedChecks, AStiffnessThatOverflowsNamesTheModulus) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        Problem p = PulledRectangle(4.0, 2.0, 4, 2, 50.0);
        p.analysis.material = "Steel Elastic 1e308 0.3 1.0";
        ASSERT_TRUE(WriteProblem(p, "m"));
        const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "identity");
        EXPECT_EQ(run.console.find("free to move"), std::string::npos) << run.console;
        if (run.result.exitCode == 0) continue;
        const std::size_t at = run.console.find("Error: the stiffness matrix is not finite at node ");
        ASSERT_NE(at, std::string::npos) << run.console;
        EXPECT_NE(run.console.find(" direction: Young's modulus 1e+308 of material 1 \"Steel\" is too large for the "
                                   "stiffness to be formed in double precision.\n",
                                   at),
                  std::string::npos)
            << run.console;
    }
}

// A load line of one row has no segment to load: it loads nothing and says so, naming the
// line and where the file lists it. A prescribed line of one row holds its node as a
// prescribed node would, without a word. So the pulled patch with both gives the files of the
// patch without them, in every program.
TEST(SharedChecks, ALoadLineOfOneRowLoadsNothingWithAWarningInEveryProgram) {
    const Problem plain = PulledRectangle(4.0, 2.0, 4, 2, 50.0);
    Problem rows = plain;
    rows.analysis.loadLines.push_back({{GridIndex(4, 2, 2), 0.0, -100.0}});
    rows.analysis.fixedLines = {{3, {{GridIndex(4, 0, 0), 3, 0.0, 0.0}}}, {1, {{GridIndex(4, 0, 2), 1, 0.0, 0.0}}}};
    rows.analysis.fixedNodes.clear();
    // The analysis file: problem, material count, material, point-load count, load-line
    // count, the two lines of four lines each, then the third line's head.
    const std::string warning = "Warning: file \"m.in\", line 14: load line 3 has one row: a load line loads the "
                                "boundary between its rows, so this one loads nothing.\n";
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        std::string files[2], consoles[2];
        for (int k = 0; k < 2; ++k) {
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(k == 0 ? plain : rows, "m"));
            const AdaptiveRunResult run = RunAdaptive(program.name, "m.in", "fail");
            files[k] = ReadFile(program.resultFile);
            consoles[k] = run.console;
        }
        EXPECT_FALSE(files[0].empty()) << consoles[0];
        EXPECT_EQ(files[1], files[0]) << consoles[1];
        const std::size_t at = consoles[1].find(warning);
        ASSERT_NE(at, std::string::npos) << consoles[1];
        // Once, as soon as the file is read, and nothing more.
        EXPECT_EQ(consoles[1].rfind("Starting Time: <time>\n", at) + 22, at) << consoles[1];
        std::string rest = consoles[1];
        rest.erase(at, warning.size());
        EXPECT_EQ(rest, consoles[0]);
    }
}
