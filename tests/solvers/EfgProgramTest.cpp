// QuarnAppEFGold and QuarnAppEFGNew run as programs with the test refiner: the failures
// before and inside the refinement loop, every stop reason the refiner can bring about with
// the steps the result file then holds, the files of each step, and the console of a run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// What tells the two programs apart on the console and in their supports.
struct Program {
    const char* name;
    const char* stopHeading;
    int minNodes;  // the fewest nodes a support takes
};

const Program kPrograms[] = {
    {"QuarnAppEFGold", "Refinement process is stopped  ", 6},
    {"QuarnAppEFGNew", "Refinement process is stopped ", 10},
};

// The count at byte 20 of the result file; -1 without a file, -2 when it is too short.
int StoredSteps(const std::string& path) {
    if (!FileExists(path)) return -1;
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 24) return -2;
    return quarn::GetInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + 20);
}

// The refiner's calls, as the test refiner counts them with QUARN_TEST_REFINER_KEEP set.
int RefinerCalls() { return FileExists("test-refiner.calls") ? std::stoi(ReadFile("test-refiner.calls")) : 0; }

// The plate with a hole without its tension: supports only.
Problem UnloadedPlate() {
    Problem p = PlateWithHole(2, 4);
    p.analysis.loadLines.clear();
    p.analysis.pointLoads.clear();
    return p;
}

// A length x 1 rectangle of nx x ny cells held along its left edge and pulled on its right one.
Problem HeldRectangle(double length, int nx, int ny) {
    Problem p;
    p.mesh = RectangleMesh(length, 1.0, nx, ny);
    for (int j = 0; j <= ny; ++j) p.analysis.fixedNodes.push_back({GridIndex(nx, 0, j), 3, 0.0, 0.0});
    std::vector<LoadRow> rows;
    for (int j = 0; j <= ny; ++j) rows.push_back({GridIndex(nx, nx, j), 1.0, 0.0});
    p.analysis.loadLines.push_back(rows);
    return p;
}

// The mesh of the plate with its first node and cell in a block of their own.
std::string TwoBlockPlateMesh() {
    const PlaneMesh m = PlateWithHole(2, 4).mesh;
    std::string tem = m.TemText();
    tem.resize(tem.size() - 2);
    const std::size_t n = m.nodes.size(), c = m.cells.size();
    tem += "2\nBlockA 1 1 0 0\n1\n1\nBlockB " + std::to_string(n - 1) + " " + std::to_string(c - 1) + " 0 0\n";
    for (std::size_t i = 2; i <= n; ++i) tem += std::to_string(i) + "\n";
    for (std::size_t i = 2; i <= c; ++i) tem += std::to_string(i) + "\n";
    return tem;
}

}  // namespace

// Failures before the first pass: the usage lines alone, or the start, the message and
// status 1, with no pass begun, no refiner started and no result file.
TEST(EfgProgram, FailuresBeforeTheLoop) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        {
            ScopedTempDir dir;
            const RunResult run = RunProgram(BinaryPath(program.name), {}, 20);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.output, "Error: No input datafile.\nUsage: quarn datafile\n");
        }
        struct Case {
            const char* name;
            std::string in, tem;  // empty: no such file
            const char* console;  // after "Starting Time: "
        };
        Problem unknownMaterial = PlateWithHole(2, 4);
        unknownMaterial.analysis.material = "Steel Ductile 2.0e5 0.3 7.8";
        const Problem plate = PlateWithHole(2, 4);
        const Case cases[] = {
            {"no .in", "", plate.mesh.TemText(),
             "Error: cannot open the analysis file \"plate.in\".\nPlease input the correct file!\n"},
            {"no .tem", plate.analysis.InText(), "",
             "Error: cannot open the mesh file \"plate.tem\".\nPlease input the correct file!\n"},
            {"material", unknownMaterial.analysis.InText(), plate.mesh.TemText(),
             "Material model can not be recognized.\nError: file \"plate.in\", line 3: material 1 \"Steel\" names the "
             "model \"DUCTILE\"; the models are Elastic and Plastic.\nPlease input the correct file!\n"},
            {"two blocks", plate.analysis.InText(), TwoBlockPlateMesh(),
             "Error: the mesh file \"plate.tem\" has 2 blocks; the solvers analyse one-block models.\n"},
        };
        for (const Case& c : cases) {
            ScopedTempDir dir;
            if (!c.in.empty()) WriteFile("plate.in", c.in);
            if (!c.tem.empty()) WriteFile("plate.tem", c.tem);
            const AdaptiveRunResult run = RunAdaptive(program.name, "plate.in", "identity");
            EXPECT_EQ(run.result.exitCode, 1) << c.name << "\n" << run.console;
            // The message ends the run: no argument echoed after it, no pass begun.
            EXPECT_EQ(run.console, std::string("Starting Time: <time>\n") + c.console) << c.name;
            EXPECT_FALSE(FileExists("refiner-called")) << c.name;
            EXPECT_FALSE(FileExists("plate.out")) << c.name;
        }
    }
}

// Two phase groups meeting along x = 1 of a 2 x 1 rectangle. The meshfree supports stay
// within a phase group, so a node where the groups meet must be listed by a phase interface
// joining them; without one the programs used to fail on a singular moment matrix or an
// unheld node. The message names the first node left out.
TEST(EfgProgram, PhaseGroupsMeetOnlyAlongAPhaseInterface) {
    Problem p = HeldRectangle(2.0, 4, 2);
    for (const auto& cell : p.mesh.cells) {
        const double x = (p.mesh.nodes[cell[0]][0] + p.mesh.nodes[cell[1]][0] + p.mesh.nodes[cell[2]][0]) / 3.0;
        p.mesh.cellMaterials.push_back(x < 1.0 ? 0 : 1);
    }
    p.analysis.materials = {"Stiff Elastic 2.0e5 0.3 1.0", "Soft Elastic 1.0e5 0.3 1.0"};
    // Nodes 3, 8 and 13 lie on x = 1.
    const struct {
        const char* name;
        const char* interfaces;  // after the phase groups
        const char* message;     // empty: the run gets past the block's preparation
    } cases[] = {
        {"no interface", "0\n",
         "Error: file \"two.tem\": node 3 is shared by phase groups 1 and 2, but no phase interface between them "
         "lists it; the meshfree supports stay within a phase group and would leave it out.\n"},
        {"interface without its top node", "1\n1 2 1 2\n3\n8\n", "node 13 is shared by phase groups 1 and 2"},
        {"full interface", "1\n1 3 1 2\n3\n8\n13\n", ""},
    };
    for (const Program& program : kPrograms) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ", " + c.name);
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(p, "two"));
            WriteFile("two.tem", ReadFile("two.tem") + c.interfaces);
            const AdaptiveRunResult run = RunAdaptive(program.name, "two.in", "identity");
            if (*c.message) {
                EXPECT_EQ(run.result.exitCode, 1) << run.console;
                EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
                EXPECT_FALSE(FileExists("two.out"));
            } else {
                EXPECT_EQ(run.console.find("phase interface"), std::string::npos) << run.console;
                EXPECT_EQ(run.console.find("not invertible"), std::string::npos) << run.console;
                EXPECT_NE(run.console.find("Block energy"), std::string::npos) << run.console;
            }
        }
    }
}

// A model with fewer nodes than a support takes. The candidate lists of QuarnAppEFGNew
// report that they stay short at every reading; its supports then take every node there is.
// So few nodes list none for refinement: the refiner hands back the same mesh, and the loop
// stops after one refinement. QuarnAppEFGold's bucket search finds its radius covering the
// whole block and still short, and stops before anything is stored.
TEST(EfgProgram, FewerNodesThanTheSupportMinimum) {
    struct Case {
        const Program& program;
        Problem problem;
        const char* console;  // the whole of it after a failure, else its beginning
        int status, stored;   // stored -1: no result file
    };
    const Case cases[] = {
        {kPrograms[0], HeldRectangle(1.0, 1, 1),
         "Starting Time: <time>\nRefinement step: 0 ...\n"
         "Err: Support domain of node 1 has an insufficient number of nodes (4) although its radius 2.3094 covers the "
         "whole block.\n"
         "Err: Support domain of node 3 has an insufficient number of nodes (4) although its radius 2.3094 covers the "
         "whole block.\n"
         "Err: Support domain of node 2 has an insufficient number of nodes (4) although its radius 2.3094 covers the "
         "whole block.\n"
         "Err: Support domain of node 4 has an insufficient number of nodes (4) although its radius 2.3094 covers the "
         "whole block.\n"
         "Error: block Block1 cannot be analysed: the support of a node falls short.\n",
         1, -1},
        {kPrograms[1], HeldRectangle(2.0, 2, 1),
         "Starting Time: <time>\nErr: The mesh around cell 1 holds only 6 nodes, fewer than the 10 its candidate list "
         "needs (4 such lists).\nErr: The mesh around node 1 holds only 6 nodes, fewer than the 10 its candidate list "
         "needs (6 such lists).\nRefinement step: 0 ...\n",
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.name);
        ScopedTempDir dir;
        ASSERT_LT(c.problem.mesh.nodes.size(), static_cast<std::size_t>(c.program.minNodes));
        ASSERT_TRUE(WriteProblem(c.problem, "small"));
        const AdaptiveRunResult run = RunAdaptive(c.program.name, "small.in", "stand-in");
        EXPECT_EQ(run.result.exitCode, c.status) << run.console;
        if (c.status == 0) {
            EXPECT_EQ(run.console.find(c.console), 0u) << run.console;
            EXPECT_NE(run.console.find(std::string(c.program.stopHeading) +
                                       "because the refined mesh has no new node.\nEnding Time: <time>\n"),
                      std::string::npos)
                << run.console;
            EXPECT_EQ(StepLines(run.console), 1) << run.console;
            EXPECT_TRUE(FileExists("small_1.tem"));
            EXPECT_FALSE(FileExists("small_2.tem"));
        } else {
            EXPECT_EQ(run.console, c.console);
        }
        EXPECT_EQ(StoredSteps("small.out"), c.stored);
        if (c.stored < 0) continue;
        const AdaptiveResults results = ReadAdaptiveResults("small.out");
        ASSERT_TRUE(results.valid) << results.fault;
        for (const Step& step : results.steps)
            for (const auto& values : step.nodeResults)
                for (double v : values) ASSERT_TRUE(std::isfinite(v));
    }
}

// Every stop reason the refiner can bring about, in both programs, and the refiner's
// failures: the stop line or the failure's lines, the passes, the refiner's calls and the
// steps the result file holds whole. A failed refinement keeps step 0 and nothing after it.
TEST(EfgProgram, StopReasons) {
    const std::string kept =
        "Error: refinement step 1 on \"plate_1.tem\" failed; the result file \"plate.out\" keeps steps 0 to 0.\n";
    struct Case {
        const char* refiner;
        Problem problem;
        std::string stop;   // after the stop heading; empty: a failure
        std::string lines;  // further lines the console shows
        int passes, calls, stored;
    };
    const Case cases[] = {
        // The refined mesh without a new node: every further pass would repeat this one.
        {"identity", PlateWithHole(2, 4), "because the refined mesh has no new node.\n", "New mesh has 25 nodes", 1, 1,
         1},
        // Every node listed: 25 nodes give more than 3 x 25 at once.
        {"uniform", PlateWithHole(2, 4), "maximum node number is reached.\n", "New mesh has 315 nodes", 2, 1, 2},
        {"fail", PlateWithHole(2, 4), "", "failed with exit status 1.\n" + kept, 1, 1, 1},
        {"none", PlateWithHole(2, 4), "", "Error: the mesh refiner left no mesh file \"plate_1.tem\".\n" + kept, 1, 1, 1},
        {"identity", UnloadedPlate(), "accuracy requirement is achieved.\n",
         "\t\tBlock relative error:    0.0000e+00\n", 1, 0, 1},
    };
    for (const Program& program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + ", " + c.refiner);
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(c.problem, "plate"));
            ScopedEnv keep("QUARN_TEST_REFINER_KEEP", "1");
            const AdaptiveRunResult run = RunAdaptive(program.name, "plate.in", c.refiner);
            EXPECT_EQ(run.result.exitCode, c.stop.empty() ? 1 : 0) << run.console;
            if (c.stop.empty()) {
                EXPECT_EQ(run.console.find("Refinement process is stopped"), std::string::npos) << run.console;
            } else {
                EXPECT_NE(run.console.find(program.stopHeading + c.stop + "Ending Time: <time>\n"), std::string::npos)
                    << run.console;
            }
            EXPECT_NE(run.console.find(c.lines), std::string::npos) << run.console;
            EXPECT_EQ(StepLines(run.console), c.passes) << run.console;
            EXPECT_EQ(RefinerCalls(), c.calls);
            EXPECT_EQ(FileExists("refiner-called"), c.calls > 0);

            const AdaptiveResults results = ReadAdaptiveResults("plate.out");
            ASSERT_TRUE(results.valid) << results.fault;
            EXPECT_EQ(results.count, c.stored);
            const Step& first = results.steps.at(0);
            EXPECT_EQ(first.nodes, 25);
            EXPECT_EQ(first.points, 3 * first.cells);
            if (c.stop.empty()) {
                EXPECT_EQ(FileSize("plate.out"),
                          kResultHeaderBytes + StepBytes(first));
            }
            if (c.stop == "maximum node number is reached.\n") {
                EXPECT_GT(results.steps.at(1).nodes, 3 * first.nodes);
            }
        }
    }
}

// An estimate that is not finite would pass for one within the allowable error: a modulus
// of 1e-100 under a traction of 1e110 keeps the displacements, strains and stresses
// finite, and the energy of the estimate overflows. The run fails before anything is stored.
TEST(EfgProgram, AnEstimateThatIsNotFiniteIsAFailure) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        Problem p = HeldRectangle(3.0, 3, 3);
        p.analysis.material = "Vapour Elastic 1.0e-100 0.3 1.0";
        for (LoadRow& row : p.analysis.loadLines[0]) row.tx = 1.0e110;
        ASSERT_TRUE(WriteProblem(p, "grid"));
        const AdaptiveRunResult run = RunAdaptive(program.name, "grid.in", "identity");
        EXPECT_EQ(run.result.exitCode, 1) << run.console;
        EXPECT_NE(run.console.find("Error: the error estimate of block Block1 is not finite ("),
                  std::string::npos)
            << run.console;
        EXPECT_EQ(run.console.find("Refinement process is stopped"), std::string::npos) << run.console;
        EXPECT_FALSE(FileExists("refiner-called"));
        EXPECT_FALSE(FileExists("grid.out"));
    }
}

// Each step of the result file is that step's mesh file with its results, each step writes
// its text results, the refiner's report of every refinement is the next step's mesh, and
// the block mesh handed to the refiner is written at step 0 only: every later refinement is
// given the one the refiner left at the one before.
TEST(EfgProgram, EveryStepIsStoredAsItsMeshFile) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(PlateWithHole(2, 4), "plate"));
        ScopedEnv keep("QUARN_TEST_REFINER_KEEP", "1");
        const AdaptiveRunResult run = RunAdaptive(program.name, "plate.in", "refine");
        ASSERT_EQ(run.result.exitCode, 0) << run.console;

        const AdaptiveResults results = ReadAdaptiveResults("plate.out");
        ASSERT_TRUE(results.valid) << results.fault;
        ASSERT_GE(results.count, 3) << run.console;
        EXPECT_EQ(StepLines(run.console), results.count);
        EXPECT_EQ(RefinerCalls(), results.count - 1);
        const std::string label = "New mesh has ";
        std::size_t at = run.console.find(label);
        for (int k = 0; k < results.count; ++k) {
            const std::string stem = k == 0 ? "plate" : "plate_" + std::to_string(k);
            SCOPED_TRACE(stem);
            const Step mesh = ReadMeshText(stem + ".tem");
            const Step& stored = results.steps[static_cast<std::size_t>(k)];
            EXPECT_EQ(stored.nodes, mesh.nodes);
            EXPECT_EQ(stored.cells, mesh.cells);
            EXPECT_EQ(stored.cellNodes, mesh.cellNodes);
            ASSERT_EQ(stored.xy.size(), mesh.xy.size());
            for (std::size_t i = 0; i < mesh.xy.size(); ++i)
                for (std::size_t d = 0; d < 2; ++d)
                    EXPECT_NEAR(stored.xy[i][d], mesh.xy[i][d], 1e-12 * (1.0 + std::fabs(mesh.xy[i][d])));
            EXPECT_TRUE(FileExists(stem + ".msg"));
            if (k == 0) continue;
            ASSERT_NE(at, std::string::npos) << run.console;
            EXPECT_EQ(run.console.substr(at, run.console.find('\n', at) - at),
                      label + std::to_string(mesh.nodes) + " nodes and " + std::to_string(mesh.cells) + " cells.");
            EXPECT_GT(stored.nodes, results.steps[static_cast<std::size_t>(k - 1)].nodes);
            at = run.console.find(label, at + 1);
        }
        EXPECT_EQ(at, std::string::npos) << "a refinement more than the steps stored";
        EXPECT_FALSE(FileExists("plate_" + std::to_string(results.count) + ".msg"));
        ASSERT_TRUE(FileExists("given-1.msh"));
        EXPECT_FALSE(ReadFile("given-1.msh") == ReadFile("left-1.msh"));
        for (int call = 2; call <= RefinerCalls(); ++call)
            EXPECT_TRUE(ReadFile("given-" + std::to_string(call) + ".msh") ==
                        ReadFile("left-" + std::to_string(call - 1) + ".msh"))
                << "refinement " << call;
    }
}

// The console of a run of two passes, all but its time stamps: every node listed refines the
// plate's 25 nodes past three times as many at once, so the second pass stops the loop.
TEST(EfgProgram, ConsoleOfATwoStepRun) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteProblem(PlateWithHole(2, 4), "plate"));
    const AdaptiveRunResult run = RunAdaptive("QuarnAppEFGNew", "plate.in", "uniform");
    EXPECT_EQ(run.result.exitCode, 0);
    // The estimate's figures stand in their "%13.4e" fields; the lines around them are the
    // program's own, byte for byte.
    const std::vector<std::string> labels = {"\t\tBlock relative error: ", "\t\tBlock energy error: ",
                                             "\t\tBlock energy: "};
    std::vector<std::vector<double>> figures(labels.size());
    std::string console = run.console;
    for (std::size_t l = 0; l < labels.size(); ++l)
        for (std::size_t at = console.find(labels[l]); at != std::string::npos;
             at = console.find(labels[l], at + 1)) {
            const std::size_t from = at + labels[l].size();
            const std::string field = console.substr(from, 13);
            const double v = std::strtod(field.c_str(), nullptr);
            char again[32];
            std::snprintf(again, sizeof again, "%13.4e", v);
            EXPECT_EQ(field, again);
            figures[l].push_back(v);
            console.replace(from, 13, "<figure>");
        }
    EXPECT_EQ(console, R"(Starting Time: <time>
Refinement step: 0 ...
	Block1
		Block relative error: <figure>
		Block energy error: <figure>
		Block energy: <figure>
Mesh refining...... completed.
New mesh has 315 nodes and 559 cells.

Refinement step: 1 ...
	Block1
		Block relative error: <figure>
		Block energy error: <figure>
		Block energy: <figure>

Refinement process is stopped maximum node number is reached.
Ending Time: <time>
)");
    // The figures of each pass: the ratio is the energy error over the energy, and the
    // energy that of the finite-element solution on the same mesh, QuarnAppFEM's, to within
    // the difference of the two methods (measured 2.9 % and 7.8 %: the candidate lists'
    // supports change from cell to cell, and a refinement can move this program away).
    ASSERT_EQ(figures[2].size(), 2u);
    WriteFile("first.tem", ReadFile("plate.tem"));
    WriteFile("first.in", ReadFile("plate.in"));
    for (std::size_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const double ratio = figures[0][pass], error = figures[1][pass], energy = figures[2][pass];
        EXPECT_NEAR(ratio, error / energy, 2e-4 * ratio);
        // QuarnAppFEM takes the last step's mesh after an adaptive run on the project.
        const RunResult fem = RunProgram(BinaryPath("QuarnAppFEM"), {pass == 0 ? "first.in" : "plate.in"}, 60);
        ASSERT_EQ(fem.exitCode, 0) << fem.output;
        const std::size_t at = fem.output.find("Block energy: ");
        ASSERT_NE(at, std::string::npos) << fem.output;
        const double femEnergy = std::strtod(fem.output.c_str() + at + 14, nullptr);
        std::printf("[ console   ] pass %zu: energy %.4e, QuarnAppFEM %.4e\n", pass, energy, femEnergy);
        EXPECT_NEAR(energy, femEnergy, 0.1 * femEnergy);
    }
}
