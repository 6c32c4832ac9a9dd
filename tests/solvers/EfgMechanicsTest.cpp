// QuarnAppEFGold and QuarnAppEFGNew run as programs on problems with known mechanics: the
// first pass on the cantilever against its exact tip deflection, the plastic follow-on on
// the cantilever of the limit load (its increments in the result file and where the beam
// yields), and QuarnAppEFGNew with the real refiner on the bundled plate with a hole.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BinaryIO.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

const char* const kPrograms[] = {"QuarnAppEFGold", "QuarnAppEFGNew"};

// The figures after each occurrence of `label` in the console.
std::vector<double> Figures(const std::string& console, const std::string& label) {
    std::vector<double> v;
    for (std::size_t at = console.find(label); at != std::string::npos; at = console.find(label, at + 1))
        v.push_back(std::strtod(console.c_str() + at + label.size(), nullptr));
    return v;
}

}  // namespace

// The first pass alone decides the tip deflection: the end shear as the nodal forces of the
// parabola, the exact displacements along the clamp. QuarnAppEFGold comes within 1 % of the
// exact deflection at 33 x 9 nodes. QuarnAppEFGNew's supports change from cell to cell, and
// its integration points weigh candidates beyond their own radius: it converges, but more
// slowly (measured 10.9 %, 3.5 % and 2.7 % at 17 x 5, 33 x 9 and 65 x 17 nodes).
TEST(EfgMechanics, CantileverTipDeflectionOfTheFirstPass) {
    double ux = 0.0, exact = 0.0;
    CantileverDisplacement(48.0, 6.0, ux, exact);
    const struct {
        const char* program;
        std::vector<int> grids;  // ny, halving the spacing
        double tolerance;        // on the finest grid
    } runs[] = {{"QuarnAppEFGold", {8}, 0.01}, {"QuarnAppEFGNew", {4, 8, 16}, 0.04}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.program);
        std::vector<double> errors;
        for (int ny : run.grids) {
            const int nx = 4 * ny;
            ScopedTempDir dir;
            ASSERT_TRUE(WriteProblem(Cantilever(ny, 0.3, EndShear::kNodalForces), "beam"));
            // The refiner leaves no mesh: the run ends after the first pass, which stays stored.
            const AdaptiveRunResult result = RunAdaptive(run.program, "beam.in", "none");
            EXPECT_EQ(result.result.exitCode, 1) << result.console;
            const AdaptiveResults r = ReadAdaptiveResults("beam.out");
            ASSERT_TRUE(r.valid) << r.fault;
            ASSERT_EQ(r.count, 1);
            const std::size_t tip = static_cast<std::size_t>(GridIndex(nx, nx, ny / 2));
            const Step& s = r.steps[0];
            ASSERT_EQ(s.xy.at(tip)[0], 48.0);
            ASSERT_EQ(s.xy.at(tip)[1], 6.0);
            const double uy = s.nodeResults.at(tip)[1];
            std::printf("[ cantilever] %s, %d x %d nodes: tip deflection %.7g against %.7g\n", run.program, nx + 1,
                        ny + 1, uy, exact);
            errors.push_back(std::fabs(uy - exact) / std::fabs(exact));
        }
        EXPECT_LT(errors.back(), run.tolerance);
        for (std::size_t k = 1; k < errors.size(); ++k) EXPECT_LT(errors[k], errors[k - 1]) << "grid " << k;
    }
}

// A jittered square held all round by a linear displacement field, without load: the exact
// solution is that field with its constant stress. What the programs write as a node's
// displacement, in the result file and in the text result file alike, is the approximated
// field at the node (its shape values there times the nodal parameters), which follows the
// linear field to the accuracy of the method; the parameters themselves, which moving least
// squares do not interpolate, stray farther.
TEST(EfgMechanics, WrittenDisplacementsAreTheFieldAtTheNodes) {
    auto linear = [](double x, double y, double& ux, double& uy) {
        ux = 1.0e-3 * (1.0 + 2.0 * x - 0.5 * y);
        uy = 1.0e-3 * (-0.5 + 0.3 * x + 1.5 * y);
    };
    constexpr int n = 8;
    Problem p;
    p.mesh = RectangleMesh(2.0, 2.0, n, n, 0.3);
    AnalysisSpec::Line all{3, {}};
    for (int corner : {GridIndex(n, 0, 0), GridIndex(n, n, 0), GridIndex(n, n, n), GridIndex(n, 0, n),
                       GridIndex(n, 0, 0)}) {
        const auto& xy = p.mesh.nodes[static_cast<std::size_t>(corner)];
        double ux, uy;
        linear(xy[0], xy[1], ux, uy);
        all.rows.push_back({corner, 3, ux, uy});
    }
    p.analysis.fixedLines.push_back(all);
    // Measured: 6.6e-5 (QuarnAppEFGold, which integrates the slender cells the jitter leaves
    // more finely) and 2.1e-2 (QuarnAppEFGNew, whose supports change from cell to cell) of the
    // largest displacement; the parameters are 1.9e-2 and 1.5e-1 off.
    const double tolerance[] = {5e-3, 4e-2};
    for (std::size_t k = 0; k < 2; ++k) {
        const char* program = kPrograms[k];
        SCOPED_TRACE(program);
        ScopedTempDir dir;
        ASSERT_TRUE(WriteProblem(p, "patch"));
        // The refiner leaves no mesh: the run ends after the first pass, which stays stored
        // (with status 0 where that pass already meets the allowable error).
        const AdaptiveRunResult run = RunAdaptive(program, "patch.in", "none");
        EXPECT_TRUE(run.result.exitCode == 0 || run.result.exitCode == 1) << run.console;
        const ResultFile r = ReadResultFile("patch.out");
        ASSERT_EQ(r.nodeResults.size(), 1u);
        double worst = 0.0, largest = 0.0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(r.nodes); ++i) {
            double ux, uy;
            linear(r.nodeMesh[i].x, r.nodeMesh[i].y, ux, uy);
            const auto& u = r.nodeResults[0][i];
            worst = std::max({worst, std::fabs(u[0] - ux), std::fabs(u[1] - uy)});
            largest = std::max({largest, std::fabs(ux), std::fabs(uy)});
        }
        std::printf("[ patch     ] %s: written displacements %.3g of the largest off the linear field\n", program,
                    worst / largest);
        EXPECT_LT(worst, tolerance[k] * largest);
        ExpectMessageFileMatches("patch.msg", r);
    }
}

namespace {

constexpr double kPlasticLength = 96.0, kPlasticDepth = 12.0;

// The cantilever of the limit load analysed by a program: the loop refines nothing (the
// refiner hands the mesh back unchanged), then the follow-on loads the last step.
struct PlasticRun {
    AdaptiveRunResult run;
    AdaptiveResults results;
};

PlasticRun RunPlastic(const char* program, double loadFactor) {
    PlasticRun r;
    ScopedTempDir dir;
    if (!WriteProblem(PlasticCantilever(4, loadFactor), "beam")) {
        ADD_FAILURE() << "cannot write the cantilever";
        return r;
    }
    r.run = RunAdaptive(program, "beam.in", "identity");
    r.results = ReadAdaptiveResults("beam.out");
    return r;
}

// Steps, then increments of the last step's nodes and three points a cell, each where the
// layout puts it, and no byte beyond.
void ExpectIncrementLayout(const AdaptiveResults& r) {
    ASSERT_TRUE(r.valid) << r.fault;
    ASSERT_FALSE(r.steps.empty());
    std::size_t size = 64;
    for (const Step& s : r.steps) {
        EXPECT_EQ(s.offset, size);
        size += StepBytes(s);
    }
    const Step& last = r.steps.back();
    EXPECT_EQ(last.points, 3 * last.cells);
    size += static_cast<std::size_t>(r.increments) * BlockBytes(last);
    EXPECT_EQ(r.size, size);
    ASSERT_EQ(r.incrementBlocks.size(), static_cast<std::size_t>(r.increments));
    for (const StoredBlock& b : r.incrementBlocks) {
        EXPECT_EQ(b.nodes.size(), static_cast<std::size_t>(last.nodes));
        EXPECT_EQ(b.points.size(), static_cast<std::size_t>(last.points));
    }
}

}  // namespace

// Below the limit load the follow-on carries the whole load: the increments follow the steps
// in the result file, and at the full load the beam has yielded next to the clamp and nowhere
// over the outer 30 % of its span.
TEST(EfgMechanics, PlasticFollowOnBelowTheLimitLoad) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const PlasticRun p = RunPlastic(program, 0.9);
        EXPECT_EQ(p.run.result.exitCode, 0) << p.run.console;
        EXPECT_EQ(p.results.count, StepLines(p.run.console));
        EXPECT_GT(p.results.increments, 0);
        ExpectIncrementLayout(p.results);
        if (p.results.incrementBlocks.empty()) continue;

        const Step& last = p.results.steps.back();
        const StoredBlock& full = p.results.incrementBlocks.back();
        int clamp = 0, outer = 0;
        for (std::size_t i = 0; i < last.pointXy.size(); ++i) {
            const double x = last.pointXy[i][0], d = std::fabs(last.pointXy[i][1] - 0.5 * kPlasticDepth);
            const double ep = full.points[i][kPlasticStrainField];
            if (x < kPlasticLength / 16.0 && d > 0.42 * kPlasticDepth) {
                EXPECT_GT(ep, 0.0) << "point (" << x << ", " << last.pointXy[i][1] << ")";
                ++clamp;
            }
            if (x > 0.7 * kPlasticLength) {
                EXPECT_EQ(ep, 0.0) << "point (" << x << ", " << last.pointXy[i][1] << ")";
                ++outer;
            }
        }
        EXPECT_GT(clamp, 0);
        EXPECT_GT(outer, 0);
    }
}

// The load steps write the field at the nodes as the refinement steps do. The first load
// step scales the elastic solution of the last refinement step's mesh, so every value it
// writes, at the nodes and at the integration points alike, is that step's times one
// factor; nodal parameters written in either place would break the proportion by the
// difference between parameter and field.
TEST(EfgMechanics, LoadStepsWriteTheFieldAtTheNodes) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const PlasticRun p = RunPlastic(program, 0.5);
        ASSERT_TRUE(p.results.valid) << p.results.fault;
        ASSERT_GT(p.results.increments, 0) << p.run.console;
        const StoredBlock& elastic = p.results.steps.back().results;
        const StoredBlock& first = p.results.incrementBlocks.front();
        // The factor from the integration point that moves most.
        std::size_t at = 0;
        for (std::size_t i = 0; i < elastic.points.size(); ++i)
            if (std::fabs(elastic.points[i][1]) > std::fabs(elastic.points[at][1])) at = i;
        const double factor = first.points[at][1] / elastic.points[at][1];
        ASSERT_GT(factor, 0.0);
        ASSERT_LT(factor, 1.0);
        double largest = 0.0, worst = 0.0;
        for (std::size_t i = 0; i < elastic.nodes.size(); ++i)
            for (std::size_t c = 0; c < 2; ++c) {
                largest = std::max(largest, std::fabs(elastic.nodes[i][c]));
                worst = std::max(worst, std::fabs(first.nodes[i][c] - factor * elastic.nodes[i][c]));
            }
        EXPECT_LT(worst, 1e-9 * largest) << "factor " << factor;
    }
}

namespace {

// A plastic analysis past the limit load is the longest run of a program: each program is a
// case of its own.
class EfgPlasticFollowOn : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Past the limit load an increment fails: the message, status 1, and the increments that
// converged stay readable and counted, with the part of the failed one that converged.
TEST_P(EfgPlasticFollowOn, PastTheLimitLoad) {
    const char* program = GetParam();
    const PlasticRun p = RunPlastic(program, 1.2);
    EXPECT_EQ(p.run.result.exitCode, 1) << p.run.console;
    // The increments count from the one to first yield, numbered 0.
    const std::string stop = "Plastic analysis stopped at increment " + std::to_string(p.results.increments - 1) +
                             ": no convergence at load factor ";
    EXPECT_NE(p.run.console.find(stop), std::string::npos) << p.run.console;
    EXPECT_GT(p.results.increments, 0);
    ExpectIncrementLayout(p.results);
}

INSTANTIATE_TEST_SUITE_P(EfgPrograms, EfgPlasticFollowOn, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The real refiner on the bundled plate: every step stored is the mesh file of that step,
// each refinement announces the node count of the next step, the stop agrees with the
// figures printed, and QuarnAppFEM then takes the last step's mesh.
TEST(EfgMechanics, BundledPlateWithTheRealRefiner) {
    ScopedTempDir dir;
    for (const char* f : {"plate.in", "plate.tem"})
        WriteFile(f, ReadFile(std::string(QUARN_SOURCE_DIR) + "/examples/plate-with-hole/" + f));
    const AdaptiveRunResult run = RunAdaptive("QuarnAppEFGNew", "plate.in", "stand-in");
    ASSERT_EQ(run.result.exitCode, 0) << run.console;
    const AdaptiveResults r = ReadAdaptiveResults("plate.out");
    ASSERT_TRUE(r.valid) << r.fault;
    ASSERT_GE(r.count, 2) << run.console;
    EXPECT_EQ(StepLines(run.console), r.count);

    std::size_t size = 64;
    for (int k = 0; k < r.count; ++k) {
        const Step& stored = r.steps[static_cast<std::size_t>(k)];
        EXPECT_EQ(stored.offset, size);
        size += StepBytes(stored);
        const std::string mesh = k == 0 ? "plate.tem" : "plate_" + std::to_string(k) + ".tem";
        SCOPED_TRACE(mesh);
        const Step text = ReadMeshText(mesh);
        ASSERT_EQ(stored.nodes, text.nodes);
        EXPECT_EQ(stored.cells, text.cells);
        EXPECT_EQ(stored.cellNodes, text.cellNodes);
        for (std::size_t i = 0; i < text.xy.size(); ++i)
            for (std::size_t d = 0; d < 2; ++d)
                EXPECT_NEAR(stored.xy[i][d], text.xy[i][d], 1e-12 * (1.0 + std::fabs(text.xy[i][d])));
    }
    EXPECT_EQ(r.size, size);

    // One refinement between two passes; the stop is decided after the last pass.
    const std::vector<double> announced = Figures(run.console, "New mesh has ");
    ASSERT_EQ(announced.size(), static_cast<std::size_t>(r.count - 1));
    for (int k = 1; k < r.count; ++k) {
        EXPECT_EQ(announced[static_cast<std::size_t>(k - 1)], r.steps[static_cast<std::size_t>(k)].nodes);
        EXPECT_GT(r.steps[static_cast<std::size_t>(k)].nodes, r.steps[static_cast<std::size_t>(k - 1)].nodes);
    }

    const std::vector<double> errors = Figures(run.console, "\t\tBlock relative error: ");
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(r.count));
    const std::string stop = StopLinesOf(run.console);
    std::printf("[ plate] %d steps, %d to %d nodes, relative error %.4g to %.4g; stopped %s\n", r.count,
                r.steps.front().nodes, r.steps.back().nodes, errors.front(), errors.back(), stop.c_str());
    const int target = 3 * r.steps.front().nodes;
    if (stop == "accuracy requirement is achieved.") {
        EXPECT_LE(errors.back(), 1e-4);
    } else if (stop == "maximum node number is reached.") {
        // The refinement past the target is analysed before the stop.
        EXPECT_GT(errors.back(), 1e-4);
        EXPECT_GT(announced.back(), target);
        for (std::size_t k = 0; k + 1 < announced.size(); ++k) EXPECT_LE(announced[k], target);
    } else if (stop == "maximum refinement step is reached.") {
        EXPECT_EQ(r.count, 12);
    } else {
        // A growing error after step 2 stops with the bare line end.
        EXPECT_EQ(stop, "") << run.console;
        EXPECT_GT(r.count, 3);
        EXPECT_GT(errors.back(), errors[errors.size() - 2]);
    }

    const RunResult fem = RunProgram(BinaryPath("QuarnAppFEM"), {"plate.in"}, 60);
    ASSERT_EQ(fem.exitCode, 0) << fem.output;
    const std::string bytes = ReadFile("plateFEM.out");
    ASSERT_GT(bytes.size(), 68u);
    EXPECT_EQ(quarn::GetInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + 64), r.steps.back().nodes);
}
