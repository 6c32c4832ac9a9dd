// QuarnAppNSFEM run as a program (and in process where the unrounded energy is wanted):
// patch tests on an irregular mesh, its files, and the inputs it refuses.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "solvers/smoothed/SmoothedPrograms.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// Every run of the built program goes through here, with the same limit of 120 passed to
// RunProgram.
RunResult RunNs(const std::vector<std::string>& args) { return RunProgram(BinaryPath("QuarnAppNSFEM"), args, 120); }

// The problem is written as base.in plus its mesh file, and the program is run on base.in. The
// exit code is only EXPECTed, so the result file is read even when the run fails. A caller that
// passes run gets a copy of the console output.
ResultFile Solve(const Problem& p, const std::string& base, RunResult* run = nullptr) {
    EXPECT_TRUE(WriteProblem(p, base));
    RunResult r = RunNs({base + ".in"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    if (run) *run = r;
    return ReadResultFile(base + "NSFEM.out");
}

// The program run in this process, its block energy taken before the console rounds it.
int RunInProcess(const std::string& argument, double& energy) {
    quarn::SolverProgram program = quarn::NodeSmoothedLinearProgram();
    // The lambda stores the block energy into the caller's variable and also returns it, so the
    // program still gets the value it would otherwise print.
    program.blockEnergy = [&energy](const quarn::BlockAnalysis& b) { return energy = b.BlockEnergy(); };
    quarn::SolverRun run(program, [] {});
    std::string name = "QuarnAppNSFEM", arg = argument;
    // The strings are kept as named objects so that argv points at writable characters that stay
    // alive through Run.
    char* argv[] = {name.data(), arg.data()};
    return run.Run(2, argv);
}

// Largest |got - want| / scale seen, for the report of a patch test.
struct Worst {
    double value = 0.0;
    // This keeps the largest scaled error seen so far. The scale turns each difference into a
    // relative error.
    void Add(double got, double want, double scale) { value = std::max(value, std::fabs(got - want) / scale); }
};

}  // namespace

TEST(NsfemProgram, LinearBoundaryFieldIsReproducedInside) {
    ScopedTempDir dir;
    const double e = 3.0e7, nu = 0.3;
    // The strains are constant: exx = a, eyy = f and gxy = b + c. The constant terms 1e-3 and
    // -2e-3 are a translation and add no strain.
    const double a = 2e-3, b = 3e-3, c = 1e-3, f = -4e-3;  // ux = a x + b y, uy = c x + f y
    for (int type : {1, 2}) {
        Problem p;
        p.mesh = RectangleMesh(4.0, 3.0, 8, 6, 0.3, 7);
        p.analysis.problemType = type;
        auto field = [&](std::size_t n, double& u, double& v) {
            const double x = p.mesh.nodes[n][0], y = p.mesh.nodes[n][1];
            u = 1e-3 + a * x + b * y;
            v = -2e-3 + c * x + f * y;
        };
        // Only the nodes of the outer loop are held to the field. Every interior node has to
        // reproduce it through the solve.
        for (int n : p.mesh.loops[0]) {
            double u, v;
            field(static_cast<std::size_t>(n), u, v);
            p.analysis.fixedNodes.push_back({n, 3, u, v});
        }
        ResultFile r = Solve(p, "patch" + std::to_string(type));
        ASSERT_EQ(r.nodeResults.size(), 1u);
        // Plane strain stiffens the plane-stress matrix: E / (1 - nu^2) and nu / (1 - nu).
        const double ee = type == 1 ? e : e / (1 - nu * nu), nn = type == 1 ? nu : nu / (1 - nu);
        // For plane strain with nu = 0.3, ee = 3e7 / 0.91 ≈ 3.297e7 and nn = 0.3 / 0.7 ≈ 0.4286.
        // The isotropic factor k then uses these converted values.
        const double k = ee / (1 - nn * nn);
        const double exx = a, eyy = f, gxy = b + c;
        const double sxx = k * (exx + nn * eyy), syy = k * (nn * exx + eyy), sxy = k * (1 - nn) / 2 * gxy;
        Worst disp, strain, stress;
        for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
            const auto& res = r.nodeResults[0][i];
            double u, v;
            field(i, u, v);
            // Adding 1e-16 to the scale keeps the division finite at a node where the exact
            // displacement is zero.
            disp.Add(res[0], u, std::fabs(u) + 1e-16);
            disp.Add(res[1], v, std::fabs(v) + 1e-16);
            // Strains are measured against 4e-3, the largest of the four coefficients in size
            // (|f|).
            strain.Add(res[2], exx, 4e-3);
            strain.Add(res[3], eyy, 4e-3);
            strain.Add(res[4], gxy, 4e-3);
            // All three stresses are scaled by |syy|, so the shear error is relative to a normal
            // stress.
            stress.Add(res[5], sxx, std::fabs(syy));
            stress.Add(res[6], syy, std::fabs(syy));
            stress.Add(res[7], sxy, std::fabs(syy));
        }
        EXPECT_LT(disp.value, 1e-10) << type;
        EXPECT_LT(strain.value, 1e-10) << type;
        EXPECT_LT(stress.value, 1e-10) << type;
        std::printf("patch type %d: displacement %.2e, strain %.2e, stress %.2e\n", type, disp.value, strain.value,
                    stress.value);
    }
}

TEST(NsfemProgram, UniformTensionWithThreeSupports) {
    ScopedTempDir dir;
    const double length = 4.0, height = 3.0, sigma = 50.0, e = 3.0e7, nu = 0.3;
    const int nx = 8, ny = 6;
    for (int type : {1, 2}) {
        // Three supports, no rigid motion left and no reaction.
        Problem p = PulledRectangle(length, height, nx, ny, sigma, 0.3, 11);
        p.analysis.problemType = type;
        const std::string base = "tension" + std::to_string(type);
        ASSERT_TRUE(WriteProblem(p, base));
        double energy = 0.0;
        // The run happens in process so that the energy arrives unrounded for the 1e-10 comparison
        // below.
        ASSERT_EQ(RunInProcess(base + ".in", energy), 0);
        const ResultFile r = ReadResultFile(base + "NSFEM.out");
        // Type 1 takes the plane-stress strains and type 2 the plane-strain ones. With type 1, ex
        // = 50 / 3e7 ≈ 1.667e-6 and ey = -0.3 ex.
        const double ex = type == 1 ? sigma / e : sigma * (1 - nu * nu) / e;
        const double ey = type == 1 ? -nu * sigma / e : -nu * (1 + nu) * sigma / e;
        Worst disp, stress;
        for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
            const auto& res = r.nodeResults[0][i];
            // Both displacement components are scaled by ex * length, the largest x displacement.
            disp.Add(res[0], ex * p.mesh.nodes[i][0], ex * length);
            disp.Add(res[1], ey * p.mesh.nodes[i][1], ex * length);
            stress.Add(res[5], sigma, sigma);
            stress.Add(res[6], 0.0, sigma);
            stress.Add(res[7], 0.0, sigma);
        }
        EXPECT_LT(disp.value, 1e-10) << type;
        EXPECT_LT(stress.value, 1e-10) << type;
        // The energy is the density sigma * ex / 2 over the area L * H. With type 1, 50 * 1.667e-6
        // / 2 * 12 = 5.0e-4.
        const double exact = sigma * ex / 2.0 * length * height;  // sigma^2 L H / (2E) in plane stress
        EXPECT_NEAR(energy, exact, 1e-10 * exact) << type;
        std::printf("tension type %d: displacement %.2e, stress %.2e, energy %.2e\n", type, disp.value, stress.value,
                    std::fabs(energy - exact) / exact);
    }
}

TEST(NsfemProgram, BinaryAndTextResultFilesAgree) {
    ScopedTempDir dir;
    const Problem p = Cantilever(4, 0.3);
    RunResult run;
    ResultFile r = Solve(p, "beam", &run);
    const int n = static_cast<int>(p.mesh.nodes.size()), k = static_cast<int>(p.mesh.cells.size());
    const int s = static_cast<int>(p.mesh.loops[0].size()), g = 1;
    // The expected size is a fixed 80 bytes plus, for each record kind, its byte size times its
    // count. For example, each node costs 20 bytes in the mesh part and 64 in the results.
    EXPECT_EQ(r.size, static_cast<std::size_t>(64 + 16 + 20 * n + 24 * k + 16 * s + 28 * g + 64 * n + 108 * g));
    EXPECT_EQ(FileSize("beamNSFEM.out"), static_cast<long>(r.size));
    EXPECT_EQ(r.magic, "{QuarnCenterForTovi}");
    // The last six entries equal the per-record byte sizes used in the size formula above.
    const std::array<int, 11> header{1, 0, 1, 0, 1, 20, 24, 16, 28, 64, 108};
    EXPECT_EQ(r.header, header);
    EXPECT_EQ(r.nodes, n);
    EXPECT_EQ(r.cells, k);
    EXPECT_EQ(r.segments, s);
    EXPECT_EQ(r.points, g);
    for (int i = 0; i < n; ++i) {
        // Exact equality means the coordinates come back from the file without any rounding.
        EXPECT_EQ(r.nodeMesh[static_cast<std::size_t>(i)].x, p.mesh.nodes[static_cast<std::size_t>(i)][0]);
        EXPECT_EQ(r.nodeMesh[static_cast<std::size_t>(i)].y, p.mesh.nodes[static_cast<std::size_t>(i)][1]);
    }
    for (int c = 0; c < k; ++c)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(r.cellMesh[static_cast<std::size_t>(c)].v[j], p.mesh.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)]);
    ASSERT_EQ(r.nodeResults.size(), 1u);
    EXPECT_NE(run.output.find(" Block energy: "), std::string::npos);
    // A successful run leaves no log file.
    EXPECT_FALSE(FileExists("beam.log"));

    // The text file, read as tokens, carries the same nodal results to its 5 digits.
    ExpectMessageFileMatches("beam.msg", r);
}

TEST(NsfemProgram, FileNames) {
    ScopedTempDir dir;
    // An earlier adaptive run on the same base stored 3 steps: the last refined mesh is base_2.
    const Problem p = Cantilever(2);
    ASSERT_TRUE(WriteProblem(p, "beam_2"));
    // beam.in holds only the analysis. The mesh exists only under beam_2, so the run can succeed
    // only by following the step count in beam.out.
    WriteFile("beam.in", p.analysis.InText());
    WriteStepCountFile("beam.out", 3);
    const std::string out = ReadFile("beam.out");
    RunResult r = RunNs({"beam.in"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(FileExists("beam_2.msg"));
    EXPECT_FALSE(FileExists("beam.msg"));
    EXPECT_TRUE(FileExists("beamNSFEM.out"));
    // The step-count file is read but never rewritten, since the results go to beamNSFEM.out.
    EXPECT_EQ(ReadFile("beam.out"), out);

    // A '.' in a folder name does not cut the base name.
    std::filesystem::create_directory("v1.2");
    ASSERT_TRUE(WriteProblem(p, "v1.2/plate"));
    r = RunNs({"v1.2/plate.in"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(FileExists("v1.2/plateNSFEM.out"));
    EXPECT_TRUE(FileExists("v1.2/plate.msg"));
    // The base name is cut at the final extension, not at the first dot in the path.
    EXPECT_FALSE(FileExists("v1NSFEM.out"));
}

TEST(NsfemProgram, ConsoleTranscript) {
    ScopedTempDir dir;
    Problem p;
    p.mesh = RectangleMesh(2.0, 1.0, 4, 2);
    p.analysis.material = "Steel Elastic 2000.0 0.0 1.0";
    for (int n : p.mesh.loops[0])
        p.analysis.fixedNodes.push_back({n, 3, 0.01 * p.mesh.nodes[static_cast<std::size_t>(n)][0], 0.0});
    ASSERT_TRUE(WriteProblem(p, "strip"));
    const RunResult r = RunNs({"strip.in"});
    EXPECT_EQ(r.exitCode, 0);
    // MaskTimeStamps replaces every time with <time>. The energy is 0.2 because a stretch of 0.01
    // gives 2000 × 0.01² / 2 × area 2 = 0.2.
    EXPECT_EQ(MaskTimeStamps(r.output),
              "NS-PIM (Linear)\n"
              "Starting Time: <time>\n"
              "\n"
              " solver Starting Time: <time>\n"
              " solver End Time: <time>\n"
              "\n"
              " Block energy:    2.0000e-01\n"
              "\n"
              "Ending Time: <time>\n");
}

TEST(NsfemProgram, MalformedInputIsRefused) {
    ScopedTempDir dir;
    // Triangles over the edge from node 1 (0, 0) to node 2 (1, 0): the nodes and cells given.
    auto smallMesh = [](std::vector<std::array<double, 2>> below, std::vector<std::array<int, 3>> cells) {
        Problem p;
        // Node 1 is (0, 0), node 2 is (1, 0) and node 3 is (0.5, 1). Any nodes given in below
        // follow from node 4 on.
        p.mesh.nodes = {{0.0, 0.0}, {1.0, 0.0}, {0.5, 1.0}};
        p.mesh.nodes.insert(p.mesh.nodes.end(), below.begin(), below.end());
        p.mesh.loops = {{0, 1, 2}};
        p.mesh.cells = std::move(cells);
        p.analysis.fixedNodes = {{0, 3, 0.0, 0.0}, {1, 3, 0.0, 0.0}};
        p.analysis.pointLoads = {{2, 0.0, -1.0}};
        return p;
    };

    ASSERT_TRUE(WriteProblem(Cantilever(2), "good"));
    Problem rubber = Cantilever(2);
    rubber.analysis.material = "Rubber Hyperelastic 1.0e3 0.45 1.0";
    ASSERT_TRUE(WriteProblem(rubber, "rubber"));
    Problem loose = Cantilever(2);
    loose.analysis.fixedNodes.clear();
    loose.analysis.fixedLines.clear();
    ASSERT_TRUE(WriteProblem(loose, "loose"));
    ASSERT_TRUE(WriteProblem(Cantilever(2), "two"));
    std::string mesh = ReadFile("two.tem");
    // The last two characters of the mesh file are replaced with text that gives it two blocks,
    // which the two.in case expects to be refused.
    mesh.replace(mesh.size() - 2, 2, "2\nA 1 1 1 0\n1\n1\nB 1 1 1 0\n2\n2\n");
    WriteFile("two.tem", mesh);
    // A third cell on the edge, and a cell folded back over the first.
    ASSERT_TRUE(WriteProblem(smallMesh({{0.5, -1.0}, {0.5, -2.0}}, {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}}), "three"));
    // Node 3 at (0.5, 0.5) lies on the same side as node 2, so both cells run from node 1 to node
    // 2 and overlap.
    ASSERT_TRUE(WriteProblem(smallMesh({{0.5, 0.5}}, {{0, 1, 2}, {0, 1, 3}}), "folded"));

    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "Error: No input datafile.\nUsage: quarn datafile\n"},
        {{"missing.in"}, 1, "Error: cannot open the mesh file \"missing.tem\".\nPlease input the correct file!\n"},
        {{"rubber.in"}, 1, "Material model can not be recognized.\n"},
        {{"loose.in"}, 1, "Error: the model can move as a rigid body"},
        {{"two.in"}, 1, "has 2 blocks"},
        {{"three.in"}, 1,
         "Error: file \"three.tem\": the edge from node 1 to node 2 belongs to cells 1, 2 and 3; an edge may belong "
         "to one or two cells."},
        {{"folded.in"}, 1,
         "Error: file \"folded.tem\": cells 1 and 2 both run from node 1 to node 2: they overlap along that edge."},
    };
    for (const auto& c : cases) {
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        const RunResult r = RunNs(c.args);
        EXPECT_FALSE(r.timedOut) << name;
        EXPECT_EQ(r.exitCode, c.status) << name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << name << "\n" << r.output;
        if (!c.args.empty()) {
            // Dropping the last three characters removes ".in" and leaves the base of the output
            // names.
            const std::string base = c.args[0].substr(0, c.args[0].size() - 3);
            // A refused input must leave behind no result file and no message file.
            EXPECT_FALSE(FileExists(base + "NSFEM.out")) << name;
            EXPECT_FALSE(FileExists(base + ".msg")) << name;
        }
    }
    // The good problem still runs afterwards, so the refusals above come from the inputs and not
    // from the program or the test setup.
    EXPECT_EQ(RunNs({"good.in"}).exitCode, 0);
}

TEST(NsfemProgram, CellsOfTheSecondMaterialUseItsMatrix) {
    ScopedTempDir dir;
    const Problem p = Cantilever(4, 0.3);
    const ResultFile one = Solve(p, "one");
    // The same cells, all of material 2 in two phase groups, behind a softer material 1.
    ASSERT_TRUE(WriteProblem(p, "second"));
    std::string mesh = ReadFile("second.tem");
    const std::size_t half = p.mesh.cells.size() / 2;
    // The first group takes the first half of the cells and the second group the rest. Every cell
    // is numbered from 1.
    std::string groups = "1\n2\n1 " + std::to_string(half) + " 2\n";
    for (std::size_t c = 0; c < half; ++c) groups += std::to_string(c + 1) + "\n";
    groups += "2 " + std::to_string(p.mesh.cells.size() - half) + " 2\n";
    for (std::size_t c = half; c < p.mesh.cells.size(); ++c) groups += std::to_string(c + 1) + "\n";
    mesh.replace(mesh.size() - 2, 2, groups);
    WriteFile("second.tem", mesh);
    std::string analysis = ReadFile("second.in");
    // The material count of 1 becomes 2, and the soft material is placed first as material 1.
    const std::size_t at = analysis.find(" 0\n1\n");
    ASSERT_NE(at, std::string::npos);
    analysis.replace(at, 5, " 0\n2\nSoft Elastic 1.0e5 0.1 1.0\n");
    WriteFile("second.in", analysis);
    RunResult run = RunNs({"second.in"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const ResultFile second = ReadResultFile("secondNSFEM.out");
    ASSERT_EQ(second.nodeResults.size(), 1u);
    // Results matching the single-material run to 1e-12 show that every cell used material 2, not
    // the softer material 1. The 1e-300 keeps the tolerance positive where a result is zero.
    for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i)
        for (std::size_t q = 0; q < 8; ++q) {
            const double want = one.nodeResults[0][i][q];
            EXPECT_NEAR(second.nodeResults[0][i][q], want, 1e-12 * std::fabs(want) + 1e-300) << i << " " << q;
        }
}
