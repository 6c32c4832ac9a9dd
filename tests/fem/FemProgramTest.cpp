// QuarnAppFEM run as a program in a temporary folder, checked against exact solutions.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/generators/ModelExamples.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// Runs the finite-element program on one argument, with a limit of 120 given to RunProgram.
RunResult RunFem(const std::string& argument) { return RunProgram(BinaryPath("QuarnAppFEM"), {argument}, 120); }

// Runs the problem as base.in and returns its result file.
ResultFile Solve(const Problem& p, const std::string& base, RunResult* run = nullptr) {
    // EXPECT rather than ASSERT lets the caller go on. The result file is read even after a failed
    // run, so a missing file shows up through the caller's own checks.
    EXPECT_TRUE(WriteProblem(p, base));
    RunResult r = RunFem(base + ".in");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The run is copied out only when the caller asks for it; tests that read the console text
    // pass a RunResult.
    if (run) *run = r;
    return ReadResultFile(base + "FEM.out");
}

// Reads the number after the first " Block energy: " label. For example, " Block energy:
// 2.00000000e-01" gives 0.2. If the label is missing it records a failure and returns 0.0, so a
// later comparison fails instead of throwing.
double BlockEnergyOf(const std::string& output) {
    const std::string label = " Block energy: ";
    const std::size_t at = output.find(label);
    EXPECT_NE(at, std::string::npos) << output;
    return at == std::string::npos ? 0.0 : std::stod(output.substr(at + label.size()));
}

// The tests take the mesh's first loop as the rectangle's outer boundary.
std::vector<int> BoundaryNodes(const PlaneMesh& mesh) { return mesh.loops[0]; }

// A 2 x 1 strip (E 2000, nu 0) stretched by 1% along x through its whole boundary: the
// uniform strain of an exact solution, whose energy 0.5 E eps^2 A is 0.2.
Problem StretchedStrip(int nx, int ny) {
    // The rectangle is 2 wide and 1 high, meshed with nx by ny divisions.
    Problem p;
    p.mesh = RectangleMesh(2.0, 1.0, nx, ny);
    p.analysis.material = "Steel Elastic 2000.0 0.0 1.0";
    // Every boundary node gets code 3 with ux = 0.01 x and uy = 0. With nu 0 the strain is 0.01 in
    // x and nothing else, so the energy is 0.5 × 2000 × 1e-4 × 2 = 0.2. The transcript test
    // expects this value.
    for (int n : p.mesh.loops[0]) p.analysis.fixedNodes.push_back({n, 3, 0.01 * p.mesh.nodes[static_cast<std::size_t>(n)][0], 0.0});
    return p;
}

}  // namespace

// A patch test. A linear displacement is imposed on the boundary of an irregular mesh, and the
// program must give that same field at every inner node, along with its constant strains and
// stresses.
TEST(FemProgram, LinearFieldOnAnIrregularMeshIsReproducedExactly) {
    ScopedTempDir dir;
    Problem p;
    p.mesh = RectangleMesh(4.0, 3.0, 8, 6, 0.3, 7);
    auto field = [](double x, double y, double& u, double& v) {
        u = 1e-3 * (1.0 + 2.0 * x + 3.0 * y);
        v = 1e-3 * (-2.0 + x - 4.0 * y);
    };
    for (int n : BoundaryNodes(p.mesh)) {
        double u, v;
        field(p.mesh.nodes[static_cast<std::size_t>(n)][0], p.mesh.nodes[static_cast<std::size_t>(n)][1], u, v);
        // Code 3 prescribes both u and v, here from the field at the node's own position.
        p.analysis.fixedNodes.push_back({n, 3, u, v});
    }
    ResultFile r = Solve(p, "patch");
    ASSERT_EQ(r.nodeResults.size(), 1u);
    const double e = 3.0e7, nu = 0.3, k = e / (1 - nu * nu);
    // These are the derivatives of the field. exx is du/dx, 2e-3; eyy is dv/dy, -4e-3; gxy is
    // du/dy plus dv/dx, 3e-3 + 1e-3 = 4e-3.
    const double exx = 2e-3, eyy = -4e-3, gxy = 4e-3;
    // These are plane-stress stresses with k = 3e7 / 0.91. They give sxx ≈ 2.64e4, syy ≈ -1.12e5
    // and sxy ≈ 4.62e4.
    const double sxx = k * (exx + nu * eyy), syy = k * (nu * exx + eyy), sxy = k * (1 - nu) / 2 * gxy;
    for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
        const auto& res = r.nodeResults[0][i];
        double u, v;
        field(p.mesh.nodes[i][0], p.mesh.nodes[i][1], u, v);
        // The tolerance is relative 1e-10 plus 1e-16, so a node where u is exactly zero still has
        // a nonzero margin.
        EXPECT_NEAR(res[0], u, 1e-10 * std::fabs(u) + 1e-16) << i;
        EXPECT_NEAR(res[1], v, 1e-10 * std::fabs(v) + 1e-16) << i;
        // Columns 2 to 4 are the strains. Their tolerance is scaled by 4e-3, the largest strain
        // magnitude.
        EXPECT_NEAR(res[2], exx, 1e-10 * 4e-3);
        EXPECT_NEAR(res[3], eyy, 1e-10 * 4e-3);
        EXPECT_NEAR(res[4], gxy, 1e-10 * 4e-3);
        // Columns 5 to 7 are the stresses. All three are scaled by |syy|, the largest of them, at
        // about 1.12e5.
        EXPECT_NEAR(res[5], sxx, 1e-10 * std::fabs(syy));
        EXPECT_NEAR(res[6], syy, 1e-10 * std::fabs(syy));
        EXPECT_NEAR(res[7], sxy, 1e-10 * std::fabs(syy));
    }
}

TEST(FemProgram, UniformTensionWithMinimalSupports) {
    ScopedTempDir dir;
    const double length = 4.0, height = 3.0, sigma = 50.0, e = 3.0e7, nu = 0.3;
    const int nx = 8, ny = 6;
    // Problem type 1 is plane stress and 2 is plane strain. The same pulled block is solved once
    // as each.
    for (int type : {1, 2}) {
        Problem p = PulledRectangle(length, height, nx, ny, sigma, 0.3, 11);
        p.analysis.problemType = type;
        RunResult run;
        ResultFile r = Solve(p, "tension", &run);
        // Plane strain: the modulus and the contraction of a strip that cannot thin out of plane.
        const double ex = type == 1 ? sigma / e : sigma * (1 - nu * nu) / e;
        const double ey = type == 1 ? -nu * sigma / e : -nu * (1 + nu) * sigma / e;
        for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
            const auto& res = r.nodeResults[0][i];
            // The displacements are expected to be ex·x and ey·y, so the supports must hold the
            // origin fixed. The tolerance is scaled by ex × length, the largest displacement.
            EXPECT_NEAR(res[0], ex * p.mesh.nodes[i][0], 1e-10 * ex * length) << type << " node " << i;
            EXPECT_NEAR(res[1], ey * p.mesh.nodes[i][1], 1e-10 * ex * length) << type << " node " << i;
            // The stress is a uniform sigma in x with none in y.
            EXPECT_NEAR(res[5], sigma, 1e-9 * sigma);
            EXPECT_NEAR(res[6], 0.0, 1e-9 * sigma);
        }
        // The energy is the strain energy density sigma·ex/2 over the area 4 × 3. For plane stress
        // this is 50 × 1.667e-6 / 2 × 12 = 5e-4.
        const double energy = sigma * ex / 2.0 * length * height;
        EXPECT_NEAR(BlockEnergyOf(run.output), energy, 1e-8 * energy) << type;
    }
}

TEST(FemProgram, TwoRollerLinesHoldTheirCommonCornerInBothDirections) {
    ScopedTempDir dir;
    const double length = 4.0, height = 3.0, sigma = 50.0, e = 3.0e7, nu = 0.3;
    const int nx = 8, ny = 6;
    // Rollers uy = 0 along the bottom and ux = 0 along the left edge, each line listing all
    // its nodes in loop order, so both name the corner (0, 0); either may come first.
    AnalysisSpec::Line bottom{2, {}}, left{1, {}};
    // Code 2 holds uy on the bottom row, from i = 0 to nx.
    for (int i = 0; i <= nx; ++i) bottom.rows.push_back({GridIndex(nx, i, 0), 2, 0.0, 0.0});
    // Code 1 holds ux on the left column. It runs from the top down to j = 0, so the corner (0, 0)
    // is the last node of this line and the first node of the bottom line.
    for (int j = ny; j >= 0; --j) left.rows.push_back({GridIndex(nx, 0, j), 1, 0.0, 0.0});
    for (bool bottomFirst : {true, false}) {
        Problem p;
        p.mesh = RectangleMesh(length, height, nx, ny, 0.3, 5);
        std::vector<LoadRow> right;
        // A traction of sigma in x is applied along the right edge.
        for (int j = 0; j <= ny; ++j) right.push_back({GridIndex(nx, nx, j), sigma, 0.0});
        p.analysis.loadLines = {right};
        // Both orders of the two lines are tried. The corner must end up held in x and in y, with
        // no warning, whichever line comes first.
        p.analysis.fixedLines = bottomFirst ? std::vector<AnalysisSpec::Line>{bottom, left}
                                            : std::vector<AnalysisSpec::Line>{left, bottom};
        RunResult run;
        ResultFile r = Solve(p, "rollers", &run);
        EXPECT_EQ(run.output.find("Warning"), std::string::npos) << run.output;
        // The largest displacement is ux at x = 4, which is 50 / 3e7 × 4 ≈ 6.67e-6. It scales both
        // tolerances.
        const double largest = sigma / e * length;
        for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
            const auto& res = r.nodeResults[0][i];
            EXPECT_NEAR(res[0], sigma / e * p.mesh.nodes[i][0], 1e-10 * largest) << bottomFirst << " node " << i;
            EXPECT_NEAR(res[1], -nu * sigma / e * p.mesh.nodes[i][1], 1e-10 * largest) << bottomFirst << " node " << i;
        }
    }
}

// For a linear elastic body the strain energy is half the work of the loads. The printed block
// energy must therefore equal half the sum of f·u over the loaded nodes.
TEST(FemProgram, BlockEnergyIsHalfTheWorkOfTheLoads) {
    ScopedTempDir dir;
    Problem p;
    const int nx = 10, ny = 4;
    p.mesh = RectangleMesh(10.0, 4.0, nx, ny, 0.25, 3);
    // The whole left edge is clamped with code 3 and zero values, so the block cannot move as a
    // rigid body.
    for (int j = ny; j >= 0; --j) p.analysis.fixedNodes.push_back({GridIndex(nx, 0, j), 3, 0.0, 0.0});
    p.analysis.pointLoads = {{GridIndex(nx, nx, ny), 100.0, -400.0}, {GridIndex(nx, 5, 2), -250.0, 75.0},
                             {GridIndex(nx, nx, 0), 0.0, -300.0}};
    RunResult run;
    ResultFile r = Solve(p, "work", &run);
    double work = 0.0;
    for (const PointLoad& l : p.analysis.pointLoads) {
        const auto& res = r.nodeResults[0][static_cast<std::size_t>(l.node)];
        work += l.fx * res[0] + l.fy * res[1];
    }
    // Checking that the work is positive guards the next line. With zero work, the relative
    // tolerance would vanish.
    EXPECT_GT(work, 0.0);
    EXPECT_NEAR(BlockEnergyOf(run.output), 0.5 * work, 1e-8 * work);
}

TEST(FemProgram, CantileverTipDeflectionConverges) {
    ScopedTempDir dir;
    double previousError = 0.0;
    // The mesh has nx = 4 ny, so each pass halves the cell size.
    for (int ny : {4, 8, 16}) {
        const Problem p = Cantilever(ny);
        ResultFile r = Solve(p, "beam" + std::to_string(ny));
        // The tip is column 4 ny, row ny / 2: mid-height at the free end, which the next two lines
        // pin to (48, 6).
        const int tip = GridIndex(4 * ny, 4 * ny, ny / 2);
        ASSERT_EQ(r.nodeMesh[static_cast<std::size_t>(tip)].x, 48.0);
        ASSERT_EQ(r.nodeMesh[static_cast<std::size_t>(tip)].y, 6.0);
        const double uy = r.nodeResults[0][static_cast<std::size_t>(tip)][1];
        // -0.0089 is the reference tip deflection.
        const double error = std::fabs(uy - (-0.0089));
        EXPECT_LT(uy, 0.0);
        // The first pass only records its error. After that, each halving must cut the error at
        // least threefold.
        if (previousError > 0.0) {
            EXPECT_GE(previousError / error, 3.0) << "ny " << ny;
        }
        previousError = error;
    }
    // After 16 rows the error must be below 2% of 0.0089, which is 1.78e-4.
    EXPECT_LT(previousError, 0.02 * 0.0089);
}

TEST(FemProgram, BinaryAndTextResultFilesAgree) {
    ScopedTempDir dir;
    const Problem p = Cantilever(4);
    RunResult run;
    ResultFile r = Solve(p, "beam", &run);
    // n, k and s count nodes, cells and boundary segments; g is the number of points, one here.
    const int n = static_cast<int>(p.mesh.nodes.size()), k = static_cast<int>(p.mesh.cells.size());
    const int s = static_cast<int>(p.mesh.loops[0].size()), g = 1;
    // The binary file's size is a fixed 64 + 16, plus a record per node, cell, segment and point,
    // plus a node result and a point result. The record sizes are the same numbers that the header
    // below lists.
    EXPECT_EQ(r.size, static_cast<std::size_t>(64 + 16 + 20 * n + 24 * k + 16 * s + 28 * g + 64 * n + 108 * g));
    EXPECT_EQ(r.magic, "{QuarnCenterForTovi}");
    // The header's last six values are the record sizes: 20, 24, 16, 28, 64 and 108.
    const std::array<int, 11> header{1, 0, 1, 0, 1, 20, 24, 16, 28, 64, 108};
    EXPECT_EQ(r.header, header);
    EXPECT_EQ(r.nodes, n);
    EXPECT_EQ(r.cells, k);
    EXPECT_EQ(r.segments, s);
    EXPECT_EQ(r.points, 1);
    EXPECT_EQ(r.nodeMesh[5].x, p.mesh.nodes[5][0]);
    EXPECT_EQ(r.cellMesh[3].v[1], p.mesh.cells[3][1]);
    // The last segment closes the boundary loop, running from the loop's last node back to its
    // first.
    EXPECT_EQ(r.segmentMesh.back().a, p.mesh.loops[0].back());
    EXPECT_EQ(r.segmentMesh.back().b, p.mesh.loops[0].front());
    EXPECT_EQ(r.segmentMesh.back().c, 0);
    EXPECT_EQ(r.segmentMesh.back().d, -1);
    EXPECT_EQ(r.pointMesh[0].block, 1);
    EXPECT_EQ(r.pointMesh[0].phase, 1);
    EXPECT_EQ(r.pointResults[0][0].first, 0);
    // One block: one energy line, one result block.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), 'B'), 1) << run.output;
    ASSERT_EQ(r.nodeResults.size(), 1u);

    // The text file, read as tokens, carries the same results to its 5 digits.
    ExpectMessageFileMatches("beam.msg", r);
}

// The mesh of the last step of an earlier adaptive run, named on the console; a file of the
// adaptive result file's name that is no result file leaves the mesh file of the base name.
TEST(FemProgram, MeshOfTheLastAdaptiveStepIsUsed) {
    // The cantilever is written twice, as beam and as beam_2. Which .msg file appears shows which
    // mesh the run read.
    ScopedTempDir dir;
    const Problem p = Cantilever(2);
    ASSERT_TRUE(WriteProblem(p, "beam_2"));
    ASSERT_TRUE(WriteProblem(p, "beam"));
    const struct {
        const char* name;
        std::string earlier;  // beam.out
        const char* stem;
        const char* line;     // after "Starting Time: "
    } cases[] = {
        {"three steps", "", "beam_2",
         "The earlier adaptive run's result file \"beam.out\" holds 3 refinement steps; the mesh file read is "
         "\"beam_2.tem\".\n"},
        {"text", "beam_1819636580\n", "beam",
         "Warning: \"beam.out\" is not a result file (it is shorter than a result file's header); the mesh file read "
         "is \"beam.tem\".\n"},
    };
    // The same beam.in is run in each case; only the earlier beam.out differs between them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Old .msg files are removed so the existence checks below see only this case's output.
        std::remove("beam.msg");
        std::remove("beam_2.msg");
        // An empty earlier means beam.out is written as a result file with 3 steps. Otherwise
        // beam.out is the given text, which is shorter than a result file's header.
        if (c.earlier.empty())
            WriteStepCountFile("beam.out", 3);
        else
            WriteFile("beam.out", c.earlier);
        const std::string out = ReadFile("beam.out");
        const RunResult r = RunFem("beam.in");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // MaskTimeStamps turns each time into <time>, so the note about the mesh file can be
        // matched right after the start line.
        EXPECT_NE(MaskTimeStamps(r.output).find(std::string("FEM\nStarting Time: <time>\n") + c.line),
                  std::string::npos)
            << r.output;
        EXPECT_TRUE(FileExists(std::string(c.stem) + ".msg"));
        EXPECT_EQ(FileExists("beam_2.msg"), std::string(c.stem) == "beam_2");
        // The results always go to beamFEM.out, whichever mesh was read.
        EXPECT_TRUE(FileExists("beamFEM.out"));
        EXPECT_EQ(ReadFile("beam.out"), out);  // the adaptive program's file is left alone
    }
}

TEST(FemProgram, FailuresEndWithTheirMessageAndStatus) {
    ScopedTempDir dir;
    // With no argument the program gives exit status 2 and the usage text, and nothing else.
    RunResult usage = RunProgram(BinaryPath("QuarnAppFEM"), {}, 30);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.output, "Error: No input datafile.\nUsage: quarn datafile\n");

    // A missing mesh file gives status 1 and no result file.
    RunResult missing = RunFem("nothing.in");
    EXPECT_EQ(missing.exitCode, 1);
    // The reader's message stands between the start stamp and the program's own last word.
    const std::size_t stamp = missing.output.find("Starting Time: ");
    const std::size_t reason = missing.output.find("cannot open the mesh file \"nothing.tem\"");
    const std::size_t verdict = missing.output.find("Please input the correct file!\n");
    ASSERT_NE(reason, std::string::npos) << missing.output;
    ASSERT_NE(verdict, std::string::npos) << missing.output;
    EXPECT_LT(stamp, reason);
    EXPECT_LT(reason, verdict);
    EXPECT_FALSE(FileExists("nothingFEM.out"));

    Problem p = Cantilever(2);
    // A hyperelastic material is refused with status 1.
    p.analysis.material = "Rubber Hyperelastic 1.0e3 0.45 1.0";
    ASSERT_TRUE(WriteProblem(p, "rubber"));
    RunResult material = RunFem("rubber.in");
    EXPECT_EQ(material.exitCode, 1);
    EXPECT_NE(material.output.find("Material model can not be recognized.\n"), std::string::npos);

    ASSERT_TRUE(WriteProblem(Cantilever(2), "two"));
    std::string mesh = ReadFile("two.tem");
    // The last two characters of the written mesh are replaced with text that gives the mesh two
    // blocks, A and B. The program refuses this with status 1.
    mesh.replace(mesh.size() - 2, 2, "2\nA 1 1 1 0\n1\n1\nB 1 1 1 0\n2\n2\n");
    WriteFile("two.tem", mesh);
    RunResult blocks = RunFem("two.in");
    EXPECT_EQ(blocks.exitCode, 1);
    EXPECT_NE(blocks.output.find("has 2 blocks"), std::string::npos) << blocks.output;
}

// Each whole console transcript is compared exactly after the times are masked. A changed word,
// blank line or number format fails the test.
TEST(FemProgram, ConsoleTranscriptsAreExact) {
    ScopedTempDir dir;
    ASSERT_TRUE(WriteProblem(StretchedStrip(4, 2), "strip"));
    const struct {
        std::vector<std::string> args;
        int status;
        const char* transcript;
    } cases[] = {
        {{"strip.in"}, 0,
         "FEM\n"
         "Starting Time: <time>\n"
         "\n"
         " Solver Starting Time: <time>\n"
         " Solver End Time: <time>\n"
         "\n"
         " Block energy: 2.00000000e-01\n"
         "\n"
         "Ending Time: <time>\n"},
        {{}, 2,
         "Error: No input datafile.\n"
         "Usage: quarn datafile\n"},
        {{"missing.in"}, 1,
         "FEM\n"
         "Starting Time: <time>\n"
         "Error: cannot open the mesh file \"missing.tem\".\n"
         "Please input the correct file!\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunProgram(BinaryPath("QuarnAppFEM"), c.args, 60);
        EXPECT_EQ(r.exitCode, c.status) << r.output;
        EXPECT_EQ(MaskTimeStamps(r.output), c.transcript);
    }
}

TEST(FemProgram, EmptyModelIsRefusedWithoutAResultFile) {
    ScopedTempDir dir;
    struct Case { const char* base; const char* mesh; const char* message; };
    const Case cases[] = {
        {"empty", "0 0 0\n", "the mesh has no nodes"},
        {"bare", "3 0 0\n1 0 0\n2 1 0\n3 0 1\n", "the mesh has no cells"},
    };
    for (const Case& c : cases) {
        const std::string base = c.base;
        WriteFile(base + ".tem", c.mesh);
        // A minimal analysis file with one elastic material, so that only the mesh can be at
        // fault.
        WriteFile(base + ".in", "1 0\n1\nM Elastic 1.0 0.3 1.0\n0\n0\n0\n0\n0\n");
        const RunResult r = RunFem(base + ".in");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("Error: file \"" + base + ".tem\", line 1: " + c.message + ".\n"), std::string::npos)
            << r.output;
        EXPECT_FALSE(FileExists(base + "FEM.out")) << base;
        EXPECT_FALSE(FileExists(base + ".msg")) << base;
    }
}

TEST(FemProgram, ModelsFreeToMoveAsARigidBodyAreRefused) {
    ScopedTempDir dir;
    // The cantilever's mesh (48 x 12, 8 x 2 squares) under its end shear, with supports that
    // leave it free to move.
    const int nx = 8;
    // The cantilever's grid has 8 columns of cells and 2 rows. Each roller line uses code 1, which
    // holds only ux.
    AnalysisSpec::Line leftRollers{1, {}}, bottomRollers{1, {}};
    for (int j = 2; j >= 0; --j) leftRollers.rows.push_back({GridIndex(nx, 0, j), 1, 0.0, 0.0});
    for (int i = 0; i <= nx; ++i) bottomRollers.rows.push_back({GridIndex(nx, i, 0), 1, 0.0, 0.0});
    const struct {
        const char* name;
        std::vector<FixRow> nodes;
        std::vector<AnalysisSpec::Line> lines;
        const char* motion;
    } cases[] = {
        {"none", {}, {}, "is free to translate in x and y and to rotate"},
        {"pin", {{GridIndex(nx, 0, 0), 3, 0.0, 0.0}}, {}, "is free to rotate about (0, 0)"},
        {"xrollers", {}, {leftRollers}, "is free to translate in y"},
        {"xline", {{GridIndex(nx, nx, 0), 2, 0.0, 0.0}}, {bottomRollers}, "is free to rotate about (48, 0)"},
    };
    for (const auto& c : cases) {
        Problem p = Cantilever(2);
        p.analysis.fixedNodes = c.nodes;
        p.analysis.fixedLines = c.lines;
        ASSERT_TRUE(WriteProblem(p, c.name));
        const RunResult run = RunFem(std::string(c.name) + ".in");
        EXPECT_EQ(run.exitCode, 1) << c.name;
        const std::string message =
            "Error: the model can move as a rigid body: the part holding node 1 " + std::string(c.motion) + ".\n";
        EXPECT_NE(run.output.find(message), std::string::npos) << c.name << "\n" << run.output;
        // The check must come before the solver: "Solver Starting Time" never appears, and neither
        // result file is written.
        EXPECT_EQ(run.output.find("Solver Starting Time"), std::string::npos) << c.name;
        EXPECT_FALSE(FileExists(std::string(c.name) + "FEM.out")) << c.name;
        EXPECT_FALSE(FileExists(std::string(c.name) + ".msg")) << c.name;
    }
}

TEST(FemProgram, ResultsThatAreNotFiniteAreAFailure) {
    ScopedTempDir dir;
    // A traction of 1e308 on a modulus of 1e-307 overflows the displacements. A prescribed
    // displacement of 1e153 over cells 1e-150 wide keeps displacements and strains finite
    // and overflows the stresses; one of 1e150 on a modulus of 3e7 keeps the stresses below
    // 1e157 and overflows the principal stresses the text result file shows; one of 1e181
    // on a modulus of 1e-50 keeps all of them finite and overflows the energy.
    const struct {
        const char* name;
        const char* material;
        double traction, prescribed, scale;
        const char* what;
    } cases[] = {
        {"displacement", "Vapour Elastic 1.0e-307 0.3 1.0", -1.0e308, 0.0, 1.0, "the displacement u"},
        {"stress", "Steel Elastic 3.0e7 0.3 1.0", 0.0, 1.0e153, 1.0e-150, "the stress s"},
        {"principal", "Steel Elastic 3.0e7 0.3 1.0", 0.0, 1.0e150, 1.0, "the principal stress s"},
        {"energy", "Soft Elastic 1.0e-50 0.3 1.0", 0.0, 1.0e181, 1.0, "the block energy is "},
    };
    for (const auto& c : cases) {
        Problem p = Cantilever(2);
        // Scaling every node by the case's factor shrinks the cells for the stress case. A factor
        // of 1.0 leaves the mesh as it is.
        for (auto& node : p.mesh.nodes) node = {node[0] * c.scale, node[1] * c.scale};
        p.analysis.material = c.material;
        // Only rows that already carry a y traction get the case's traction, so cases with a
        // traction of 0 have no loads at all.
        for (LoadRow& row : p.analysis.loadLines[0]) row.ty = row.ty == 0.0 ? 0.0 : c.traction;
        // Every prescribed value is zeroed first, so only the first fixed node's ux carries the
        // case's displacement.
        for (FixRow& row : p.analysis.fixedNodes) row.ux = row.uy = 0.0;
        p.analysis.fixedNodes[0].ux = c.prescribed;
        ASSERT_TRUE(WriteProblem(p, c.name));
        const RunResult run = RunFem(std::string(c.name) + ".in");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("Error: the results are not finite: " + std::string(c.what)), std::string::npos)
            << run.output;
        // A non-finite result stops the run before the energy line is printed.
        EXPECT_EQ(run.output.find("Block energy"), std::string::npos) << run.output;
        EXPECT_FALSE(FileExists(std::string(c.name) + "FEM.out")) << c.name;
        EXPECT_FALSE(FileExists(std::string(c.name) + ".msg")) << c.name;
    }
}

// A stiff beam held at its support by a softer layer: well posed, but the solution loses
// digits as the layer softens. Below a relative residual of 1e-3 the solve goes on and says
// so after its end time; above it the displacements are no solution, and the run fails
// without results.
TEST(FemProgram, SmallPivotsAndALargeResidualAreReported) {
    ScopedTempDir dir;
    const Problem p = Cantilever(2);
    ASSERT_TRUE(WriteProblem(p, "beam"));
    std::string soft, stiff;
    int softCount = 0;
    // Cells with any vertex on x = 0 become the soft layer. Their 1-based numbers are collected in
    // soft and the rest in stiff.
    for (std::size_t c = 0; c < p.mesh.cells.size(); ++c) {
        bool atSupport = false;
        for (int v : p.mesh.cells[c]) atSupport = atSupport || p.mesh.nodes[static_cast<std::size_t>(v)][0] == 0.0;
        (atSupport ? soft : stiff) += " " + std::to_string(c + 1);
        softCount += atSupport;
    }
    const int cells = static_cast<int>(p.mesh.cells.size());
    // The mesh gets two cell groups, stiff and soft. Each group gives its count and its cell
    // numbers.
    const std::string mesh = ReadFile("beam.tem") + "2\n1 " + std::to_string(cells - softCount) + " 1" + stiff +
                             "\n2 " + std::to_string(softCount) + " 2" + soft + "\n";
    const std::string materials = "\n1\n" + p.analysis.material + "\n";
    const std::string analysis = ReadFile("beam.in");
    // The analysis file's single material entry is located here, so each case can swap it for two
    // materials: the beam's, then the layer's.
    const std::size_t at = analysis.find(materials);
    ASSERT_NE(at, std::string::npos);

    // Each line after the end time is read back and written again in its own format: the
    // same text.
    auto pivotLine = [](const std::string& line) {
        int node = 0;
        char direction[2] = {};
        double ratio = 0.0;
        if (std::sscanf(line.c_str(), "Warning: the pivot of node %d, %1[xy] direction is %lf", &node, direction,
                        &ratio) != 3)
            return false;
        char text[200];
        std::snprintf(text, sizeof text,
                      "Warning: the pivot of node %d, %s direction is %.3e of its diagonal; the results may be "
                      "inaccurate.",
                      node, direction, ratio);
        return line == text && ratio < 1e-12;
    };
    // Finds the residual after its opening words and rebuilds the line with the given format. The
    // result is true only if the rebuilt line equals the original.
    auto residualLine = [](const std::string& line, const char* format, double& residual) {
        const std::string opening = "the relative residual of the solution is ";
        const std::size_t number = line.find(opening);
        if (number == std::string::npos) return false;
        residual = std::strtod(line.c_str() + number + opening.size(), nullptr);
        char text[300];
        std::snprintf(text, sizeof text, format, residual);
        return line == text;
    };
    const char* const warning = "Warning: the relative residual of the solution is %.3e.";
    const char* const failure =
        "Error: the relative residual of the solution is %.3e, more than 1e-03: the displacements do not solve the "
        "equations; a part of the model may hinge on a single node or be held by a material far softer than the "
        "rest.";
    const struct {
        const char* base;
        const char* modulus;  // of the layer; the beam's is 3e7
        bool solved;
        int pivots;           // warning lines of small pivots
    } cases[] = {
        {"soft", "1.0e-1", true, 0},
        {"softer", "1.0e-7", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        const std::string base = c.base;
        WriteFile(base + ".tem", mesh);
        std::string in = analysis;
        in.replace(at, materials.size(), "\n2\n" + p.analysis.material + "\nSoft Elastic " + c.modulus + " 0.3 1.0\n");
        WriteFile(base + ".in", in);
        const RunResult r = RunFem(base + ".in");
        EXPECT_EQ(r.exitCode, c.solved ? 0 : 1) << r.output;
        EXPECT_EQ(FileExists(base + "FEM.out"), c.solved);
        EXPECT_EQ(FileExists(base + ".msg"), c.solved);
        EXPECT_EQ(r.output.find("Block energy") != std::string::npos, c.solved) << r.output;
        const std::size_t end = r.output.find(" Solver End Time: ");
        ASSERT_NE(end, std::string::npos) << r.output;
        // Reading starts at the line after " Solver End Time: ", because the warnings follow the
        // end time.
        std::istringstream lines(r.output.substr(r.output.find('\n', end) + 1));
        std::string line;
        int pivots = 0;
        while (std::getline(lines, line) && pivotLine(line)) ++pivots;
        EXPECT_EQ(pivots, c.pivots) << r.output;
        double residual = 0.0;
        ASSERT_TRUE(residualLine(line, c.solved ? warning : failure, residual)) << r.output;
        // A solved run must report a residual in the range (1e-6, 1e-3]. A failed run must report
        // more than 1e-3.
        EXPECT_GT(residual, c.solved ? 1e-6 : 1e-3);
        if (c.solved) {
            EXPECT_LE(residual, 1e-3);
        }
        // After a solved run's residual warning, the blank line before the block energy follows.
        // After a failure nothing follows.
        EXPECT_EQ(std::getline(lines, line) ? line : "<end>", c.solved ? "" : "<end>");
    }
}
