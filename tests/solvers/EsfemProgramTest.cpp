// QuarnAppESFEM run as a program with the test refiner and the stand-in refiner: every stop
// reason with its lines and the steps the result file holds, the files of each step, the
// failures inside the loop and the adaptive parameter file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "kernel/RefineMeshFile.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

std::string Text(double v) {
    char s[40];
    std::snprintf(s, sizeof s, "%.17g", v);
    return s;
}

void WritePa(const std::string& base, double fraction, int mode, double value, double scaling, double error,
             int steps) {
    WriteFile(base + ".pa", Text(fraction) + "\n" + std::to_string(mode) + "\n" + Text(value) + "\n" + Text(scaling) +
                                "\n" + Text(error) + "\n" + std::to_string(steps) + "\n");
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

// A loaded plate under uniform tension: every edge domain has the same strain.
Problem UniformTension() {
    Problem p;
    p.mesh = RectangleMesh(4.0, 2.0, 4, 2, 0.25, 3);
    const int nx = 4, ny = 2;
    for (int j = 0; j <= ny; ++j) p.analysis.fixedNodes.push_back({GridIndex(nx, 0, j), j == 0 ? 3 : 1, 0.0, 0.0});
    std::vector<LoadRow> rows;
    for (int j = 0; j <= ny; ++j) rows.push_back({GridIndex(nx, nx, j), 1.0, 0.0});
    p.analysis.loadLines.push_back(rows);
    return p;
}

}  // namespace

// Every stop reason: its lines byte for byte, exit status 0, and as many meshes stored as
// the count at byte 20 says and the console announced.
TEST(EsfemProgram, StopReasons) {
    struct Case {
        const char* name;
        Problem problem;
        double allowable;
        int maxSteps;
        std::string refiner;
        const char* stop;
        int steps;
    };
    const std::string divergent =
        "solution is divergent.\nPlease make sure the quality of initial mesh is proper.\n"
        "suggest modify the adptive parameters.\n";
    std::vector<Case> cases = {
        {"accurate", UniformTension(), 0.02, 4, "identity", "accuracy requirement is achieved.\n", 1},
        {"steps", PlateWithHole(2, 4), 0.0, 4, "stand-in", "maximum refinement step is reached.\n", 4},
        {"one", PlateWithHole(2, 4), 0.0, 1, "identity", "maximum refinement step is reached.\n", 1},
        {"none", PlateWithHole(2, 4), 0.0, 0, "identity", "maximum refinement step is reached.\n", 1},
        {"most negative", PlateWithHole(2, 4), 0.0, INT_MIN, "stand-in", "maximum refinement step is reached.\n", 1},
        {"divergent", PlateWithHole(2, 4), 0.0, 10, "refine,first", divergent.c_str(), 3},
        // The interior nodes moved at refinement 1, back at 2: the error grows, is refined,
        // and falls again.
        {"grown", Cantilever(2), 0.0, 3, "jittered.msh,first", "maximum refinement step is reached.\n", 3},
        // Every node listed: 25 nodes give more than 9 x 25 at once.
        {"nodes", PlateWithHole(2, 4), 0.0, 4, "uniform", "maximum node number is reached.\n", 2},
        {"nodes-and-steps", PlateWithHole(2, 4), 0.0, 2, "uniform", "maximum refinement step is reached.\n", 2},
        {"identity", PlateWithHole(2, 4), 0.0, 4, "identity", "because the refined mesh has no new node.\n", 1},
    };
    for (Case& c : cases) {
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(c.problem, "plate"));
        WritePa("plate", 0.1, 0, 0.5, 1.0, c.allowable, c.maxSteps);
        WriteBlockMesh(Cantilever(2, 0.4).mesh, "jittered.msh");
        const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "plate.in", c.refiner);
        EXPECT_EQ(run.result.exitCode, 0) << c.name << "\n" << run.console;
        EXPECT_EQ(StopLinesOf(run.console), c.stop) << c.name << "\n" << run.console;
        const AdaptiveResults results = ReadAdaptiveResults("plate.out");
        EXPECT_TRUE(results.valid) << c.name << ": " << results.fault;
        EXPECT_EQ(results.count, c.steps) << c.name;
        EXPECT_EQ(StepLines(run.console), c.steps) << c.name;
        if (std::string(c.name) == "accurate") {
            EXPECT_FALSE(FileExists("refiner-called")) << "the refiner ran";
            // Zero but for the rounding of the smoothed strains.
            const std::string label = "\t\tBlock relative error: ";
            const std::size_t at = run.console.find(label);
            ASSERT_NE(at, std::string::npos);
            EXPECT_LT(std::strtod(run.console.c_str() + at + label.size(), nullptr), 1e-20) << run.console;
        }
        if (std::string(c.name) == "nodes") {
            // The step above the target was analysed before the stop.
            ASSERT_EQ(results.steps.size(), 2u);
            EXPECT_GT(results.steps[1].nodes, 9 * results.steps[0].nodes);
        }
    }
}

namespace {

// A 2 x 1 rectangle held on its left edge and pulled on its right one.
Problem HeldRectangle() {
    Problem p;
    p.mesh = RectangleMesh(2.0, 1.0, 4, 2);
    for (int j = 0; j <= 2; ++j) p.analysis.fixedNodes.push_back({GridIndex(4, 0, j), 3, 0.0, 0.0});
    std::vector<LoadRow> rows;
    for (int j = 0; j <= 2; ++j) rows.push_back({GridIndex(4, 4, j), 1.0, 0.5});
    p.analysis.loadLines.push_back(rows);
    return p;
}

// The rectangle with a triangle of its own beside it, which nothing holds.
PlaneMesh WithLooseTriangle(PlaneMesh m) {
    const int n = static_cast<int>(m.nodes.size());
    m.nodes.push_back({3.0, 0.0});
    m.nodes.push_back({4.0, 0.0});
    m.nodes.push_back({3.0, 1.0});
    m.loops.push_back({n, n + 1, n + 2});
    m.cells.push_back({n, n + 1, n + 2});
    return m;
}

}  // namespace

// Failures inside the loop: a message, status 1, and the result file cut back to the steps
// complete before the failure, with their count (removed when there is none).
TEST(EsfemProgram, FailuresKeepTheCompleteSteps) {
    struct Case {
        const char* refiner;
        const char* message;  // a part of the console the failure must show
        int steps;            // complete steps kept; 0: no result file
        bool errFolder = false;
    };
    const Case cases[] = {
        {"fail", "failed with exit status 1", 1},
        {"none", "left no mesh file \"plate_1.tem\"", 1},
        {"malformed", "plate_1.tem", 1},
        {"mismatch", "with different counts", 1},
        {"twoblocks", "Error: the refined mesh file \"plate_1.tem\" has 2 blocks", 1},
        {"badpa", "Error: plate.pa, line 2: \"7\" is not 0, 1 or 2.\n", 1},
        {"loose.msh", "Error: the model can move as a rigid body", 1},
        {"identity", "Block1.err", 0, true},
    };
    for (const Case& c : cases) {
        ScopedTempDir dir;
        const Problem p = HeldRectangle();
        ASSERT_TRUE(WriteProblem(p, "plate"));
        WritePa("plate", 0.2, 0, 0.5, 1.0, 0.0, 6);
        WriteBlockMesh(WithLooseTriangle(p.mesh), "loose.msh");
        if (c.errFolder) std::filesystem::create_directory("Block1.err");
        const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "plate.in", c.refiner);
        EXPECT_EQ(run.result.exitCode, 1) << c.refiner << "\n" << run.console;
        EXPECT_NE(run.console.find(c.message), std::string::npos) << c.refiner << "\n" << run.console;
        EXPECT_EQ(run.console.find("Refinement process is stopped"), std::string::npos) << run.console;
        if (c.steps == 0) {
            EXPECT_FALSE(FileExists("plate.out")) << c.refiner;
            continue;
        }
        const std::string kept = "the result file \"plate.out\" keeps steps 0 to " + std::to_string(c.steps - 1) + ".\n";
        EXPECT_NE(run.console.find(kept), std::string::npos) << c.refiner << "\n" << run.console;
        const AdaptiveResults results = ReadAdaptiveResults("plate.out");
        EXPECT_TRUE(results.valid) << c.refiner << ": " << results.fault;
        EXPECT_EQ(results.count, c.steps) << c.refiner;
    }
}

// The solver reads the parameter file with its own rules: a short file keeps the values it
// does not hold, a value the loop cannot run with stops the run before anything is written.
TEST(EsfemProgram, AdaptiveParameterFile) {
    {
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(HeldRectangle(), "plate"));
        WriteFile("plate.pa", "0.25\n-1\n");
        const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "plate.in", "identity");
        EXPECT_EQ(run.result.exitCode, 1);
        EXPECT_NE(run.console.find("Error: plate.pa, line 2: \"-1\" is not 0, 1 or 2.\nPlease input the correct file!\n"),
                  std::string::npos)
            << run.console;
        EXPECT_FALSE(FileExists("plate.out"));
    }
    {
        // Three lines: mode 1 lists the uniform value; the error 0.02 and the four steps of
        // the program stay.
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(HeldRectangle(), "plate"));
        WriteFile("plate.pa", "0.1\n1\n0.5\n\n");
        const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "plate.in", "refine");
        EXPECT_EQ(run.result.exitCode, 0) << run.console;
        EXPECT_EQ(StopLinesOf(run.console), "maximum refinement step is reached.\n") << run.console;
        EXPECT_EQ(ReadAdaptiveResults("plate.out").count, 4);
        const std::vector<std::string> adp = Tokens(ReadFile("Block1.adp"));
        const int k = std::stoi(adp.at(0));
        EXPECT_GT(k, 0);
        for (int i = 0; i < k; ++i) EXPECT_EQ(adp.at(2 + 2 * static_cast<std::size_t>(i)), "5.00000E-01");
    }
}

// Each step of the result file is that step's mesh file with its results; each step writes
// its own text results; the refiner's block mesh is written at every step in mode 2 and at
// steps 0 and 1 otherwise.
TEST(EsfemProgram, EveryStepIsStoredAsItsMeshFile) {
    for (int mode : {0, 2}) {
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(PlateWithHole(2, 4), "plate"));
        WriteFile("plate.a.in", ReadFile("plate.in"));
        WritePa("plate", 0.1, mode, 0.5, 1.0, 0.0, 4);
        ScopedEnv keep("QUARN_TEST_REFINER_KEEP", "1");
        const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "plate.a.in", "refine");
        ASSERT_EQ(run.result.exitCode, 0) << run.console;

        const AdaptiveResults results = ReadAdaptiveResults("plate.out");
        ASSERT_TRUE(results.valid) << results.fault;
        ASSERT_EQ(results.count, 4);
        for (int k = 0; k < 4; ++k) {
            const std::string stem = k == 0 ? "plate" : "plate_" + std::to_string(k);
            const Step mesh = ReadMeshText(stem + ".tem");
            const Step& stored = results.steps[static_cast<std::size_t>(k)];
            EXPECT_EQ(stored.nodes, mesh.nodes) << stem;
            EXPECT_EQ(stored.cells, mesh.cells) << stem;
            EXPECT_EQ(stored.cellNodes, mesh.cellNodes) << stem;
            for (std::size_t i = 0; i < mesh.xy.size() && i < stored.xy.size(); ++i)
                for (int d = 0; d < 2; ++d)
                    EXPECT_NEAR(stored.xy[i][static_cast<std::size_t>(d)], mesh.xy[i][static_cast<std::size_t>(d)],
                                1e-12 * (1.0 + std::fabs(mesh.xy[i][static_cast<std::size_t>(d)])))
                        << stem;
            EXPECT_EQ(stored.nodeResults.size(), static_cast<std::size_t>(mesh.nodes));
            EXPECT_TRUE(FileExists(stem + ".msg")) << stem;
        }
        EXPECT_FALSE(FileExists("plate_4.msg"));
        EXPECT_FALSE(FileExists("plate_1.out"));
        // Refinement k hands the refiner the block mesh of step k - 1: the loop's own, or
        // the one the refiner left at refinement k - 1.
        EXPECT_NE(ReadFile("given-2.msh"), ReadFile("left-1.msh")) << "mode " << mode;
        if (mode == 2)
            EXPECT_NE(ReadFile("given-3.msh"), ReadFile("left-2.msh"));
        else
            EXPECT_EQ(ReadFile("given-3.msh"), ReadFile("left-2.msh"));
    }
}

// With the stand-in refiner on the bundled plate with a hole: the relative error falls at
// every step; QuarnAppNSFEM then analyses the last refined mesh.
TEST(EsfemProgram, BundledPlateRefinesAndTheErrorFalls) {
    ScopedTempDir dir;
    for (const char* f : {"plate.in", "plate.tem"})
        WriteFile(f, ReadFile(std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/" + f));
    WritePa("plate", 0.1, 0, 0.5, 1.0, 0.0, 4);
    const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "plate.in", "stand-in");
    ASSERT_EQ(run.result.exitCode, 0) << run.console;
    EXPECT_EQ(StopLinesOf(run.console), "maximum refinement step is reached.\n");
    std::vector<double> eta;
    const std::string label = "\t\tBlock relative error: ";
    for (std::size_t at = run.console.find(label); at != std::string::npos; at = run.console.find(label, at + 1))
        eta.push_back(std::strtod(run.console.c_str() + at + label.size(), nullptr));
    ASSERT_EQ(eta.size(), 4u) << run.console;
    for (std::size_t k = 1; k < eta.size(); ++k) EXPECT_LT(eta[k], eta[k - 1]) << "step " << k;
    const AdaptiveResults results = ReadAdaptiveResults("plate.out");
    ASSERT_TRUE(results.valid) << results.fault;
    ASSERT_EQ(results.count, 4);

    const RunResult ns = RunProgram(BinaryPath("QuarnAppNSFEM"), {"plate.in"}, 60);
    ASSERT_EQ(ns.exitCode, 0) << ns.output;
    EXPECT_EQ(ReadMeshText("plate_3.tem").nodes, results.steps[3].nodes);
    const std::string bytes = ReadFile("plateNSFEM.out");
    ASSERT_GT(bytes.size(), 68u);
    EXPECT_EQ(quarn::GetInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + 64), results.steps[3].nodes);
}

// The L-shaped plate (0, 0) to (2, 2) without the square above and right of (1, 1), `m`
// divisions a unit, cut into right triangles; one loop, counter-clockwise from the origin.
struct LShape {
    int m;
    Problem p;
    std::vector<std::vector<int>> id;  // node of grid point (i, j), -1 outside

    explicit LShape(int divisions) : m(divisions) {
        const int n = 2 * m;
        id.assign(static_cast<std::size_t>(n + 1), std::vector<int>(static_cast<std::size_t>(n + 1), -1));
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                if (i <= m || j <= m) {
                    id[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = static_cast<int>(p.mesh.nodes.size());
                    p.mesh.nodes.push_back({static_cast<double>(i) / m, static_cast<double>(j) / m});
                }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                if (i < m || j < m) {
                    p.mesh.cells.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                    p.mesh.cells.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
                }
        std::vector<int> loop;
        for (int i = 0; i < n; ++i) loop.push_back(at(i, 0));
        for (int j = 0; j < m; ++j) loop.push_back(at(n, j));
        for (int i = n; i > m; --i) loop.push_back(at(i, m));
        for (int j = m; j < n; ++j) loop.push_back(at(m, j));
        for (int i = m; i > 0; --i) loop.push_back(at(i, n));
        for (int j = n; j > 0; --j) loop.push_back(at(0, j));
        p.mesh.loops.push_back(loop);
        // Held along the bottom, as a line so that the nodes refinement adds to it are held too.
        std::vector<FixRow> bottom;
        for (int i = 0; i <= n; ++i) bottom.push_back({at(i, 0), 3, 0.0, 0.0});
        p.analysis.fixedLines.push_back({3, bottom});
    }
    int at(int i, int j) const { return id[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
};

// The strain energy the last step of a run printed.
double LastBlockEnergy(const std::string& console) {
    const std::string label = "\t\tBlock energy: ";
    const std::size_t at = console.rfind(label);
    return at == std::string::npos ? 0.0 : std::strtod(console.c_str() + at + label.size(), nullptr);
}

// On an L-shaped plate the error concentrates at the re-entrant corner: the node listed
// last (largest error) at step 0 is the corner or a neighbour of it.
TEST(EsfemProgram, LShapeListsTheReentrantCornerLast) {
    ScopedTempDir dir;
    const LShape ell(8);
    const int m = ell.m, n = 2 * m;
    Problem p = ell.p;
    // The top of the upright arm pulled up.
    std::vector<LoadRow> pull;
    for (int i = m; i >= 0; --i) pull.push_back({ell.at(i, n), 0.0, 1.0});
    p.analysis.loadLines.push_back(pull);
    ASSERT_TRUE(WriteProblem(p, "ell"));
    WritePa("ell", 0.1, 0, 0.5, 1.0, 0.0, 1);
    const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "ell.in", "identity");
    ASSERT_EQ(run.result.exitCode, 0) << run.console;
    const std::vector<std::string> adp = Tokens(ReadFile("Block1.adp"));
    const int k = std::stoi(adp.at(0));
    ASSERT_GT(k, 0);
    const int largest = std::stoi(adp.at(1 + 2 * static_cast<std::size_t>(k - 1))) - 1;
    const int corner = ell.at(m, m);
    bool nextToCorner = largest == corner;
    for (const auto& c : p.mesh.cells)
        for (int v : c)
            if (v == corner)
                for (int w : c) nextToCorner = nextToCorner || w == largest;
    EXPECT_TRUE(nextToCorner) << "node " << largest + 1 << " at (" << p.mesh.nodes[static_cast<std::size_t>(largest)][0]
                              << ", " << p.mesh.nodes[static_cast<std::size_t>(largest)][1] << ")";
}

// The L-shape held along the bottom and pulled at x = 2 has two singular points: the
// re-entrant corner (1, 1) and the corner (2, 0) where the load meets the support. The loop
// must refine both, not the one it refined first over and over. The smoothed energy lies
// below the exact one and rises towards it, so a larger energy is a smaller error: the
// adaptive meshes must beat a uniform mesh of more nodes than their last.
TEST(EsfemProgram, LShapeRefinesBothSingularPointsAndBeatsUniformRefinement) {
    ScopedTempDir dir;
    auto pulled = [](const LShape& ell) {
        Problem p = ell.p;
        std::vector<LoadRow> pull;
        for (int j = 0; j <= ell.m; ++j) pull.push_back({ell.at(2 * ell.m, j), 1.0, 0.0});
        p.analysis.loadLines.push_back(pull);
        return p;
    };
    const LShape coarse(4);
    ASSERT_TRUE(WriteProblem(pulled(coarse), "ell"));
    WritePa("ell", 0.1, 0, 0.5, 1.0, 0.0, 6);
    const AdaptiveRunResult run = RunAdaptive("QuarnAppESFEM", "ell.in", "stand-in");
    ASSERT_EQ(run.result.exitCode, 0) << run.console;
    const AdaptiveResults results = ReadAdaptiveResults("ell.out");
    ASSERT_TRUE(results.valid) << results.fault;
    ASSERT_GE(results.count, 4) << run.console;
    const Step& last = results.steps.back();

    // The cells at both corners were cut: each has a node nearer than the first spacing 1/4.
    for (const std::array<double, 2>& corner : {std::array<double, 2>{1.0, 1.0}, std::array<double, 2>{2.0, 0.0}}) {
        double nearest = 1.0;
        for (const auto& xy : last.xy) {
            const double d = std::hypot(xy[0] - corner[0], xy[1] - corner[1]);
            if (d > 0.0) nearest = std::min(nearest, d);
        }
        EXPECT_LT(nearest, 0.5 / coarse.m) << "corner (" << corner[0] << ", " << corner[1] << ")";
    }

    const double adaptive = LastBlockEnergy(run.console);
    ScopedTempDir uniformDir;
    const LShape fine(32);
    ASSERT_TRUE(WriteProblem(pulled(fine), "ell"));
    WritePa("ell", 0.1, 0, 0.5, 1.0, 0.0, 1);
    const AdaptiveRunResult uniform = RunAdaptive("QuarnAppESFEM", "ell.in", "stand-in");
    ASSERT_EQ(uniform.result.exitCode, 0) << uniform.console;
    ASSERT_LT(last.nodes, static_cast<int>(fine.p.mesh.nodes.size()));
    EXPECT_GT(adaptive, LastBlockEnergy(uniform.console))
        << last.nodes << " adaptive nodes against " << fine.p.mesh.nodes.size() << " uniform";
}
