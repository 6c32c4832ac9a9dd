// The node-based error estimate of a meshfree block, its ".err" and ".adp" files, the block
// mesh for the refiner (".msh") and the exact benchmark solutions.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "kernel/BenchmarkSolutions.h"
#include "kernel/BinaryIO.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/RefineMeshFile.h"
#include "tests/approx/DomainFixtures.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/EstimateFiles.h"

using namespace quarn;
using namespace quarn_test;

namespace {

std::string Format(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// ---------------------------------------------------------------------------------------
// The exact solutions: strains are the derivatives of the displacements (central
// differences) and follow from the stresses by Hooke's law (plane stress, E 3e7, nu 0.3).

TEST(BenchmarkSolutions, StrainsAreTheDerivativesOfTheDisplacementAndMatchTheStresses) {
    const double e = 3.0e7, nu = 0.3;
    struct Case {
        const char* name;
        double x, y;
    };
    const Case beam[] = {{"beam root", 0.0, 5.0}, {"beam middle", 24.0, -3.0}, {"beam tip", 47.0, 6.0}};
    const Case plate[] = {{"plate hole edge", 0.6, 0.8}, {"plate axis", 0.0, 2.5}, {"plate far", 7.0, 3.0}};
    auto check = [&](const Case& c, void (*field)(double, double, double*, double*, double*)) {
        SCOPED_TRACE(c.name);
        double u[2], strain[3], stress[3];
        field(c.x, c.y, u, strain, stress);
        const double h = 1e-4;
        double up[2], um[2], s[3], t[3];
        field(c.x + h, c.y, up, s, t);
        field(c.x - h, c.y, um, s, t);
        const double uxx = (up[0] - um[0]) / (2 * h), uyx = (up[1] - um[1]) / (2 * h);
        field(c.x, c.y + h, up, s, t);
        field(c.x, c.y - h, um, s, t);
        const double uxy = (up[0] - um[0]) / (2 * h), uyy = (up[1] - um[1]) / (2 * h);
        const double scale = std::max({std::fabs(strain[0]), std::fabs(strain[1]), std::fabs(strain[2])});
        EXPECT_NEAR(strain[0], uxx, 1e-6 * scale);
        EXPECT_NEAR(strain[1], uyy, 1e-6 * scale);
        EXPECT_NEAR(strain[2], uxy + uyx, 1e-6 * scale);
        EXPECT_NEAR(strain[0], (stress[0] - nu * stress[1]) / e, 1e-12 * scale);
        EXPECT_NEAR(strain[1], (stress[1] - nu * stress[0]) / e, 1e-12 * scale);
        EXPECT_NEAR(strain[2], 2.0 * (1.0 + nu) * stress[2] / e, 1e-12 * scale);
    };
    for (const Case& c : beam) check(c, ExactBeam);
    for (const Case& c : plate) check(c, ExactPlateDisp);

    // The hole is free of traction, the far field the unit tension, and the stress
    // concentration 3 at the top of the hole.
    for (double t : {0.1, 0.7, 1.3}) {
        double s[3];
        const double c = std::cos(t), sn = std::sin(t);
        ExactPlateStress(c, sn, s);
        EXPECT_NEAR(s[0] * c + s[2] * sn, 0.0, 1e-14);
        EXPECT_NEAR(s[2] * c + s[1] * sn, 0.0, 1e-14);
    }
    double s[3];
    ExactPlateStress(0.0, 1.0, s);
    EXPECT_NEAR(s[0], 3.0, 1e-14);
    ExactPlateStress(1.0e4, 2.0e3, s);
    EXPECT_NEAR(s[0], 1.0, 1e-7);
    EXPECT_NEAR(s[1], 0.0, 1e-7);
    // The beam's end shear: sxy over the depth at x = 48 carries 1000 downwards.
    double sum = 0.0;
    const int n = 1200;
    for (int i = 0; i < n; ++i) {
        double u[2], strain[3], stress[3];
        ExactBeam(48.0, -6.0 + 12.0 * (i + 0.5) / n, u, strain, stress);
        sum += stress[2] * 12.0 / n;
    }
    EXPECT_NEAR(sum, -1000.0, 1e-2);
}

// ---------------------------------------------------------------------------------------
// Solved blocks.

// A problem read with the settings of the adaptive meshfree program, prepared and solved
// in a folder of its own.
struct SolvedBlock {
    ScopedTempDir dir;
    AnalysisModel model;
    BlockAnalysis block;
    std::string output;

    bool Run(const quarn_gen::Problem& p, int code = MethodCodes::kMlsCandidates) {
        WriteFile("t.tem", p.mesh.TemText());
        WriteFile("t.in", p.analysis.InText());
        approx::MeshfreeSettings s;
        s.methodCode = code;
        bool ok = false;
        output = Reported([&] {
            ok = approx::ReadMeshfreeModel(model, "t.in", s);
            if (!ok) return;
            block.SetModel(&model);
            ok = block.PrepareMeshfree() && block.Solve();
        });
        return ok;
    }

    std::string ErrName() const { return block.BlockFileNames[BlockAnalysis::kError]; }
    std::string AdpName() const { return block.BlockFileNames[BlockAnalysis::kAdapt]; }

    int Estimate(double& ratio) {
        int result = 0;
        output = Reported([&] { result = block.ErrorEstimate(ratio); });
        return result;
    }
};

// The cantilever of length 48 and depth 12 with y from -6 to 6 (the exact solution's
// frame), the end shear scaled so that the piecewise-linear traction carries exactly 1000.
quarn_gen::Problem CentredCantilever(int ny) {
    quarn_gen::Problem p = quarn_gen::Cantilever(ny);
    std::vector<quarn_gen::LoadRow>& rows = p.analysis.loadLines.at(0);
    const double resultant = quarn_gen::LoadLineResultant(p.mesh, rows);
    for (quarn_gen::LoadRow& r : rows) r.ty *= -1000.0 / resultant;
    for (auto& n : p.mesh.nodes) n[1] -= 6.0;
    return p;
}

// A 4 x 4 square of 25 nodes held along x = 0 and sheared along x = 4; `load` 0 leaves it
// without any load.
quarn_gen::Problem ShearedSquare(double load = -1.0) {
    quarn_gen::Problem p;
    p.mesh = quarn_gen::RectangleMesh(4.0, 4.0, 4, 4);
    if (load != 0.0) {
        std::vector<quarn_gen::LoadRow> end;
        for (int j = 0; j <= 4; ++j) end.push_back({quarn_gen::GridIndex(4, 4, j), 0.0, load});
        p.analysis.loadLines.push_back(end);
    }
    for (int j = 0; j <= 4; ++j) p.analysis.fixedNodes.push_back({quarn_gen::GridIndex(4, 0, j), 3, 0.0, 0.0});
    return p;
}

// Nodal errors of the ".err" file by node number, after its header.
struct ErrorFile {
    std::string header;
    std::vector<int> nodes;
    std::vector<double> errors;
};

ErrorFile ReadErrorFile(const std::string& path) {
    ErrorFile e;
    std::istringstream in(ReadFile(path));
    std::getline(in, e.header);
    int node;
    std::string value;
    while (in >> node >> value) {
        e.nodes.push_back(node);
        e.errors.push_back(std::strtod(value.c_str(), nullptr));
    }
    return e;
}

// ---------------------------------------------------------------------------------------
// Convergence on the cantilever: 17 x 5, 33 x 9 and 65 x 17 nodes, method code 2 with the
// adaptive program's settings.

TEST(ErrorEstimate, CantileverRatioAndEnergyNormErrorFallAsTheGridIsHalved) {
    struct Level {
        int ny;
        double ratio, energyNorm, seconds;
    };
    std::vector<Level> levels;
    for (int ny : {4, 8, 16}) {
        SCOPED_TRACE("ny " + std::to_string(ny));
        const auto start = std::chrono::steady_clock::now();
        SolvedBlock s;
        ASSERT_TRUE(s.Run(CentredCantilever(ny))) << s.output;
        ASSERT_EQ(s.block.GetNodeCount(), (4 * ny + 1) * (ny + 1));
        double ratio = -1.0;
        const int result = s.Estimate(ratio);
        EXPECT_EQ(result, ratio > s.model.AllowableError ? 1 : 0);
        // The three console lines and nothing else, with the stored values.
        EXPECT_EQ(s.output, "\t\tBlock relative error: " + Format("%13.4e", ratio) + "\n" +
                                "\t\tBlock energy error: " + Format("%13.4e", s.block.BlockError) + "\n" +
                                "\t\tBlock energy: " + Format("%13.4e", s.block.BlockEnergyValue) + "\n");
        EXPECT_EQ(ratio, s.block.ErrorRatio);
        EXPECT_EQ(ratio, s.block.BlockError / s.block.BlockEnergyValue);
        // The block energy is the work of the end shear, 1/2 P |v(48, 0)| = 1/2 1000 0.0089.
        EXPECT_NEAR(s.block.BlockEnergyValue, 4.45, 0.05);
        double displacementError = 0.0, energyNorm = 0.0;
        const std::string report = Reported([&] { s.block.EnergyNormError(1, displacementError, energyNorm); });
        EXPECT_EQ(report, "\n\t\tError estimate for Beam\n\t\tRelative displacement error = " +
                              Format("%lg", displacementError) + "\n\t\tRelative stress/strain error = " +
                              Format("%lg", energyNorm) + "\n");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        levels.push_back({ny, ratio, energyNorm, seconds});
        std::printf("[ estimate ] cantilever %d x %d nodes: ratio %.4e, energy norm error %.4e, displacement error "
                    "%.4e (%.2f s)\n",
                    4 * ny + 1, ny + 1, ratio, energyNorm, displacementError, seconds);
    }
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_LT(levels[1].ratio, levels[0].ratio);
    EXPECT_LT(levels[2].ratio, levels[1].ratio);
    EXPECT_GE(levels[0].ratio / levels[2].ratio, 4.0);
    EXPECT_LT(levels[1].energyNorm, levels[0].energyNorm);
    EXPECT_LT(levels[2].energyNorm, levels[1].energyNorm);
}

// The element-free Galerkin programs print the energy-norm check as the displacement ratio
// and the two energies behind the energy ratio: the exact cantilever's strain energy, bending
// P^2 L^3 / (6 E I) = 4.26667 and shear L / (2 G) (P / 2 I)^2 16 c^5 / 15 = 0.208, and the
// energy of the error, the ratio's square times it.
TEST(ErrorEstimate, EfgEnergyNormLinesGiveTheExactEnergyAndTheErrorEnergy) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(CentredCantilever(8))) << s.output;
    s.model.EfgEnergyNormLines = true;
    double displacementError = 0.0, energyNorm = 0.0;
    const std::string report = Reported([&] { s.block.EnergyNormError(1, displacementError, energyNorm); });
    double ratio = 0.0, energy = 0.0, error = 0.0;
    ASSERT_EQ(std::sscanf(report.c_str(), "\t\tRelativeDispError = %lg\n\t\tGlobalEnergy = %lg\n\t\tGlobalEnergyError = %lg\n",
                          &ratio, &energy, &error),
              3)
        << report;
    EXPECT_EQ(report, "\t\tRelativeDispError = " + Format("%lg", displacementError) + "\n\t\tGlobalEnergy = " +
                          Format("%lg", energy) + "\n\t\tGlobalEnergyError = " + Format("%lg", error) + "\n");
    std::printf("[ estimate ] cantilever 33 x 9 nodes: exact energy %.6g, error energy %.4g\n", energy, error);
    const double exact = 1.0e6 * 48.0 * 48.0 * 48.0 / (6.0 * 3.0e7 * 144.0) + 48.0 * 2.6 / (2.0 * 3.0e7) * 1.0e5;
    EXPECT_NEAR(energy, exact, 1e-3 * exact);
    EXPECT_NEAR(std::sqrt(error / energy), energyNorm, 1e-5 * energyNorm);
    EXPECT_GT(error, 0.0);
}

// The quarter plate with a hole under remote tension: the stress concentrates at the hole,
// and so do the nodes listed for refinement.
TEST(ErrorEstimate, PlateWithHoleListsNodesNearTheHole) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(quarn_gen::PlateWithHole(6, 8))) << s.output;
    double ratio = 0.0;
    ASSERT_GE(s.Estimate(ratio), 0) << s.output;
    const AdaptList a = ReadAdaptList(s.AdpName());
    ASSERT_EQ(a.count, static_cast<int>(std::floor(s.block.GetNodeCount() * 0.1)));
    ASSERT_EQ(static_cast<int>(a.nodes.size()), a.count);
    int near = 0;
    for (int n : a.nodes) {
        const Node& node = s.model.Nodes.at(static_cast<std::size_t>(n - 1));
        if (std::hypot(node.x, node.y) <= 2.0) ++near;
    }
    std::printf("[ estimate ] plate with a hole, %d nodes: ratio %.4e, %d of %d listed nodes within two radii\n",
                s.block.GetNodeCount(), ratio, near, a.count);
    EXPECT_GT(2 * near, a.count);
}

// ---------------------------------------------------------------------------------------
// The two files on the 25-node square.

TEST(ErrorEstimate, ErrorFileListsEveryNodeInBlockOrder) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(ShearedSquare())) << s.output;
    double ratio = 0.0;
    ASSERT_GE(s.Estimate(ratio), 0) << s.output;
    const std::string text = ReadFile(s.ErrName());
    std::string expected = "Nodal energy error converted from cell energy error: numerical - exact\n";
    bool ordered = true;  // block order differs from number order after the renumbering
    double spread = 0.0;  // the cell errors given back by the nodes: at least the global error
    for (int k = 0; k < s.block.GetNodeCount(); ++k) {
        const Node* n = s.block.GetNode(k);
        spread += n->ax * n->ax * n->area;
        char line[64];
        std::snprintf(line, sizeof line, "%6d%15.5E\n", n->number + 1, n->ax);
        expected += line;
        if (k > 0 && n->number < s.block.GetNode(k - 1)->number) ordered = false;
        EXPECT_TRUE(std::isfinite(n->ax) && n->ax >= 0.0);
    }
    EXPECT_FALSE(ordered);
    EXPECT_EQ(text, expected);
    EXPECT_GE(spread, s.block.BlockError * (1.0 - 1e-12));
    EXPECT_GT(s.block.BlockError, 0.0);
}

TEST(ErrorEstimate, AdaptListHoldsTheLargestErrorsAscendingScaledByTheLargestLeftOut) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(ShearedSquare())) << s.output;
    ASSERT_EQ(s.block.GetNodeCount(), 25);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double fraction;
        int count;
    } table[] = {{0.1, 2}, {0.5, 12}, {1.0, 24}, {3.0, 24}, {0.0, 0}, {-0.5, 0}, {nan, 0}, {HUGE_VAL, 0}};
    for (const auto& t : table) {
        SCOPED_TRACE("fraction " + std::to_string(t.fraction));
        s.model.RefineFraction = t.fraction;
        double ratio = 0.0;
        ASSERT_GE(s.Estimate(ratio), 0) << s.output;
        const ErrorFile e = ReadErrorFile(s.ErrName());
        ASSERT_EQ(e.nodes.size(), 25u);
        const AdaptList a = ReadAdaptList(s.AdpName());
        ASSERT_EQ(a.count, t.count);
        ASSERT_EQ(a.nodes.size(), static_cast<std::size_t>(t.count));
        // The nodal errors sorted: the list holds the t.count largest, ascending.
        std::vector<double> sorted = e.errors;
        std::sort(sorted.begin(), sorted.end());
        auto errorOf = [&e](int node) {
            const auto at = std::find(e.nodes.begin(), e.nodes.end(), node);
            return at == e.nodes.end() ? -1.0 : e.errors[static_cast<std::size_t>(at - e.nodes.begin())];
        };
        const double kept = sorted[static_cast<std::size_t>(25 - t.count - 1)];
        for (int i = 0; i < t.count; ++i) {
            const double err = errorOf(a.nodes[static_cast<std::size_t>(i)]);
            EXPECT_EQ(err, sorted[static_cast<std::size_t>(25 - t.count + i)]);
            EXPECT_LE(a.factors[static_cast<std::size_t>(i)], 1.0);
            EXPECT_NEAR(a.factors[static_cast<std::size_t>(i)], kept / err, 1e-4 * kept / err);
        }
        const std::vector<std::string> summary = {
            "Global Energy in Block: " + Format("%15.5E", s.block.BlockEnergyValue),
            "Global Error in Block: " + Format("%15.5E", s.block.BlockError),
            "Error Ratio in Block: " + Format("%15.5E", ratio)};
        EXPECT_EQ(a.summary, summary);
    }
}

// 1 above the allowable error, 0 at or below it; from step 1 on -1 when the ratio grew,
// whatever the allowable error; never -1 at step 0.
TEST(ErrorEstimate, ResultCodes) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(ShearedSquare())) << s.output;
    double ratio = 0.0;
    s.Estimate(ratio);
    ASSERT_GT(ratio, 0.0);
    quarn_test::CheckEstimateResultRule(s, ratio);
}

// A block without load has neither energy nor error; its ratio is 0, not 0/0, and it asks
// for no refinement at any step.
TEST(ErrorEstimate, BlockWithoutLoadHasRatioZero) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(ShearedSquare(0.0))) << s.output;
    for (int step : {0, 1}) {
        s.model.RefinementStep = step;
        double ratio = -1.0;
        EXPECT_EQ(s.Estimate(ratio), 0);
        EXPECT_EQ(ratio, 0.0);
        EXPECT_EQ(s.block.BlockEnergyValue, 0.0);
        EXPECT_EQ(s.block.BlockError, 0.0);
        const AdaptList a = ReadAdaptList(s.AdpName());
        EXPECT_EQ(a.count, 2);
        ASSERT_EQ(a.summary.size(), 3u);
        EXPECT_EQ(a.summary[2], "Error Ratio in Block:     0.00000E+00");
    }
}

// The uniform value of the scaling modes belongs to the edge-smoothed estimate: the
// meshfree list keeps its factors whatever the model's mode.
TEST(ErrorEstimate, ListsItsFactorsWhateverTheScalingMode) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(ShearedSquare())) << s.output;
    double ratio = 0.0;
    ASSERT_GE(s.Estimate(ratio), 0) << s.output;
    const std::string factors = ReadFile(s.AdpName());
    for (int mode : {1, 2}) {
        s.model.ScalingUpdateMode = mode;
        ASSERT_GE(s.Estimate(ratio), 0) << s.output;
        EXPECT_EQ(ReadFile(s.AdpName()), factors) << "mode " << mode;
    }
}

TEST(ErrorEstimate, RefusesABlockItCannotEstimateOrFilesItCannotWrite) {
    SolvedBlock s;
    ASSERT_TRUE(s.Run(ShearedSquare())) << s.output;
    s.block.BlockEnergyValue = 7.0;
    s.block.ErrorRatio = 0.25;

    // Without meshfree shape functions there is no solution at the centroids.
    s.block.MethodCode = 0;
    double ratio = 0.5;
    EXPECT_EQ(s.Estimate(ratio), BlockAnalysis::kEstimateFailed);
    EXPECT_NE(s.output.find("method code 0"), std::string::npos) << s.output;
    EXPECT_FALSE(FileExists(s.ErrName()));
    EXPECT_FALSE(FileExists(s.AdpName()));
    s.block.MethodCode = MethodCodes::kMlsCandidates;

    // Integration points not as many per cell as the model says.
    s.model.GaussPointsPerCell = 4;
    EXPECT_EQ(s.Estimate(ratio), BlockAnalysis::kEstimateFailed);
    EXPECT_NE(s.output.find("integration points"), std::string::npos) << s.output;
    s.model.GaussPointsPerCell = 3;

    // The ".adp" name taken by a folder.
    ASSERT_TRUE(std::filesystem::create_directory(s.AdpName()));
    EXPECT_EQ(s.Estimate(ratio), BlockAnalysis::kEstimateFailed);
    EXPECT_NE(s.output.find("\"" + s.AdpName() + "\""), std::string::npos) << s.output;
    EXPECT_EQ(ratio, 0.5);
    EXPECT_EQ(s.block.BlockEnergyValue, 7.0);
    EXPECT_EQ(s.block.ErrorRatio, 0.25);
}

// ---------------------------------------------------------------------------------------
// The block mesh for the refiner.

// A model read and set up from mesh text, its block extracted and renumbered as the
// solvers do.
struct MeshBlock {
    ScopedTempDir dir;
    AnalysisModel model;
    BlockAnalysis block;
    std::string output;

    std::string MshName() const { return block.BlockFileNames[BlockAnalysis::kMesh]; }

    bool Load(const quarn_gen::PlaneMesh& mesh) {
        WriteFile("t.tem", mesh.TemText());
        WriteFile("t.in", quarn_gen::AnalysisSpec().InText());
        bool ok = false;
        output = Reported([&] {
            model.SetBaseName("t.in");
            model.MakeFileNames();
            ok = model.ReadInput() && model.SetUp();
            if (!ok) return;
            block.SetModel(&model);
            block.ExtractBlock();
            block.NodeBoundingBox();
            block.RenumberNodes();
            block.BuildGlobalToLocal();
            block.MakeBlockFileNames();
        });
        return ok;
    }
};

// A 2 x 1 rectangle of two cells, each node at cells of area 1 and two thirds.
quarn_gen::PlaneMesh TwoCellSquare() {
    quarn_gen::PlaneMesh mesh;
    mesh.nodes = {{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}};
    mesh.loops = {{0, 1, 2, 3}};
    mesh.cells = {{0, 1, 2}, {0, 2, 3}};
    return mesh;
}

TEST(WriteMeshBinary, SquareOfTwoCellsReadsBackFieldByField) {
    const quarn_gen::PlaneMesh mesh = TwoCellSquare();
    MeshBlock m;
    ASSERT_TRUE(m.Load(mesh)) << m.output;
    std::vector<int> blockOrder;
    for (int k = 0; k < 4; ++k) blockOrder.push_back(m.block.GetModelNodeNumber(k));
    ASSERT_FALSE(std::is_sorted(blockOrder.begin(), blockOrder.end()));

    ASSERT_TRUE(m.block.WriteMeshBinary());
    const std::string bytes = ReadFile(m.MshName());
    ASSERT_EQ(bytes.size(), 196u);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(GetInt32(b), 4);
    EXPECT_EQ(GetInt32(b + 4), 1);
    EXPECT_EQ(GetInt32(b + 8), 2);

    RefineMeshFile f;
    std::string error;
    ASSERT_TRUE(f.Read(m.MshName(), error)) << error;
    ASSERT_EQ(f.nodes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const RefineMeshFile::NodeRecord& r = f.nodes[static_cast<std::size_t>(i)];
        const Node& n = m.model.Nodes[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.number, i + 1);
        EXPECT_EQ(r.x, n.x);
        EXPECT_EQ(r.y, n.y);
        EXPECT_EQ(r.spacing, n.radius / m.model.SearchRadiusFactor);
        // Cells of area 1: two at nodes 1 and 3, one at nodes 2 and 4.
        EXPECT_DOUBLE_EQ(r.spacing, std::sqrt(2.0 / 3.0));
    }
    ASSERT_EQ(f.loops.size(), 1u);
    EXPECT_EQ(f.loops[0].number, 1);
    ASSERT_EQ(f.loops[0].members.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(f.loops[0].members[static_cast<std::size_t>(j)].position, j + 1);
        EXPECT_EQ(f.loops[0].members[static_cast<std::size_t>(j)].node, j + 1);
    }
    ASSERT_EQ(f.cells.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(f.cells[static_cast<std::size_t>(k)].number, k + 1);
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(f.cells[static_cast<std::size_t>(k)].vertices[v],
                      mesh.cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)] + 1);
    }
    // Written again from the records, the file is the same to the byte.
    ASSERT_TRUE(f.Write("again.msh", error)) << error;
    EXPECT_EQ(ReadFile("again.msh"), bytes);
}

// A node with nodal area 0.5 at three cells has the spacing sqrt(2 x 0.5 / 3); the factor
// scales it.
TEST(WriteMeshBinary, SpacingIsTheNodalSpacingTimesTheFactor) {
    quarn_gen::PlaneMesh mesh;
    mesh.nodes = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {-1.0, 1.0}};
    mesh.loops = {{0, 1, 2, 3, 4}};
    mesh.cells = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    MeshBlock m;
    ASSERT_TRUE(m.Load(mesh)) << m.output;
    ASSERT_DOUBLE_EQ(m.model.Nodes[0].area, 0.5);
    for (double factor : {1.0, 2.0}) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        ASSERT_TRUE(m.block.WriteMeshBinary(factor));
        RefineMeshFile f;
        std::string error;
        ASSERT_TRUE(f.Read(m.MshName(), error)) << error;
        ASSERT_EQ(f.nodes.size(), 5u);
        EXPECT_DOUBLE_EQ(f.nodes[0].spacing, factor * 0.5773502691896257);
    }
}

TEST(WriteMeshBinary, FileThatCannotBeWrittenIsReported) {
    quarn_gen::PlaneMesh mesh;
    mesh.nodes = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
    mesh.loops = {{0, 1, 2}};
    mesh.cells = {{0, 1, 2}};
    MeshBlock m;
    ASSERT_TRUE(m.Load(mesh)) << m.output;
    ASSERT_TRUE(std::filesystem::create_directory(m.MshName()));
    bool ok = true;
    const std::string report = Reported([&] { ok = m.block.WriteMeshBinary(); });
    EXPECT_FALSE(ok);
    EXPECT_NE(report.find(m.MshName()), std::string::npos) << report;
}

// The writers no program calls, on the renumbered square: nodes in number order.
TEST(BlockWriters, MeshTextRawDumpAndDataFile) {
    MeshBlock m;
    ASSERT_TRUE(m.Load(TwoCellSquare())) << m.output;
    ASSERT_TRUE(m.block.WriteMeshText("mesh.txt"));
    EXPECT_EQ(ReadFile("mesh.txt"),
              "     4     1     2\n     1   0.0000E+00   0.0000E+00   8.1650E-01\n     2   2.0000E+00   0.0000E+00"
              "   8.1650E-01\n     3   2.0000E+00   1.0000E+00   8.1650E-01\n     4   0.0000E+00   1.0000E+00   "
              "8.1650E-01\n1  4\n     1     1\n     2     2\n     3     3\n     4     4\n     1     1     2     3\n"
              "     2     1     3     4\n");

    ASSERT_TRUE(m.block.WriteDataFile());
    EXPECT_EQ(ReadFile("t.dat"),
              "0.4       0.4\n     1\n     1     4\n     4\n1     0.0000e+00     0.0000e+00     1.6330e+00\n2     "
              "2.0000e+00     0.0000e+00     1.6330e+00\n3     2.0000e+00     1.0000e+00     1.6330e+00\n4     "
              "0.0000e+00     1.0000e+00     1.6330e+00\nTraction Nodes\nEssential Nodes\n");

    // Counts, four node records of 7 integers and 18 doubles, the loop, two cells.
    ASSERT_TRUE(m.block.WriteMeshRaw());
    const std::string raw = ReadFile(m.model.FileNames[AnalysisModel::kMeshDump]);
    ASSERT_EQ(raw.size(), 12u + 4u * (7u * 4u + 18u * 8u) + (4u + 4u * 4u) + 2u * 12u);
    const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
    const Node& second = m.model.Nodes[1];
    const unsigned char* record = b + 12 + 172;
    EXPECT_EQ(GetInt32(record), 1);
    EXPECT_EQ(GetDouble(record + 28), second.x);
    EXPECT_EQ(GetDouble(record + 28 + 16 * 8), second.area);
    EXPECT_EQ(GetDouble(record + 28 + 17 * 8), second.radius);
    EXPECT_EQ(GetInt32(b + raw.size() - 4), 3);  // the last vertex, 0-based

    ASSERT_TRUE(std::filesystem::create_directory("taken.txt"));
    bool ok = true;
    const std::string report = Reported([&] { ok = m.block.WriteMeshText("taken.txt"); });
    EXPECT_FALSE(ok);
    EXPECT_NE(report.find("\"taken.txt\""), std::string::npos) << report;
}

}  // namespace
