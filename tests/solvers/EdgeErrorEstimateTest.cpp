// The edge-based error estimate in its two forms: the three indicators on two cells of
// known domain states, the ".err" and ".adp" files, the result rule, fields of uniform
// strain and of no strain at all, the kernel form's plate error against the exact field,
// files that cannot be written, and the spacing factor of the refiner's mesh.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/EdgeDomain.h"
#include "kernel/BenchmarkSolutions.h"
#include "kernel/RefineMeshFile.h"
#include "kernel/Reporter.h"
#include "solvers/smoothed/EdgeSmoothedBlock.h"
#include "solvers/smoothed/EdgeSmoothedModel.h"
#include "solvers/smoothed/SmoothedPrograms.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/EstimateFiles.h"
#include "tests/support/TestSupport.h"
#include "tools/refine/Refiner.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

std::string Format(const char* format, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// The console lines of an estimate with `format` for its numbers.
std::string ConsoleLines(const char* format, double ratio, double error, double energy) {
    return "\t\tBlock relative error: " + Format(format, ratio) + "\n\t\tBlock energy error: " +
           Format(format, error) + "\n\t\tBlock energy: " + Format(format, energy) + "\n";
}

// The three closing lines of the ".adp" file for the block's stored figures.
std::string ClosingLines(const quarn::BlockAnalysis& b) {
    return "Global Energy in Block: " + Format("%15.5E", b.BlockEnergyValue) + "\nGlobal Error in Block: " +
           Format("%15.5E", b.BlockError) + "\nError Ratio in Block: " + Format("%15.5E", b.ErrorRatio) + "\n";
}

bool HasNonFinite(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// A problem read and set up as the adaptive program does, its block prepared; the nodal
// displacements are then set by hand and the domains' states follow as after a solve.
struct EdgeBlock {
    ScopedTempDir dir;
    quarn::EdgeSmoothedModel model;
    quarn::EdgeSmoothedBlock block;
    std::string output;  // what the last step reported

    bool Load(const Problem& p) {
        if (!WriteProblem(p, "t")) return false;
        quarn::ReportCapture report;
        quarn::EdgeSmoothedLinearProgram().settings(model);
        model.SetBaseName("t.in");
        model.MakeStepFileNames();
        block.SetModel(&model);
        const bool ok = model.ReadInput() == 1 && model.SetUp() && block.PrepareSmoothed();
        output = report.Text();
        return ok;
    }

    void Displace(const std::function<void(double x, double y, double& ux, double& uy)>& field) {
        for (quarn::Node& n : model.Nodes) field(n.x, n.y, n.ux, n.uy);
        block.ComputeEdgeDomainStresses();
        block.BuildNodeEdgeLists();
    }

    // The program's form, or the kernel's.
    int Estimate(double& ratio, bool kernelForm = false) {
        quarn::ReportCapture report;
        const int result = kernelForm ? block.BlockAnalysis::ErrorEstimateEdge(ratio) : block.ErrorEstimateEdge(ratio);
        output = report.Text();
        return result;
    }

    std::string ErrName() const { return block.BlockFileNames[quarn::BlockAnalysis::kError]; }
    std::string AdpName() const { return block.BlockFileNames[quarn::BlockAnalysis::kAdapt]; }
};

// A 4 x 4 square of 25 nodes.
Problem Square() {
    Problem p;
    p.mesh = RectangleMesh(4.0, 4.0, 4, 4);
    return p;
}

// A field whose strain grows towards the corner (4, 4).
void Growing(double x, double y, double& ux, double& uy) {
    ux = 1e-4 * x * x * y;
    uy = 2e-4 * y * y + 1e-4 * x * y;
}

// ---------------------------------------------------------------------------------------
// The three indicators on two cells of known domain states. Cell A (nodes 1, 2, 3) has the
// area 3, cell B (nodes 2, 4, 3) the area 9, so the nodal areas are 1, 4, 4 and 3 and an
// estimate that weighs by the wrong area, or by none, is seen. Domains in construction
// order: d0 = 1-2, d1 = 2-3 (shared), d2 = 3-1 of A, then d3 = 2-4, d4 = 4-3 of B; each
// holds only exx and sxx, and the domain area 1:
//   d0 (1, 2), d1 (2, 4), d2 (1, 5), d3 (2, 4), d4 (4, 6): energies 1, 4, 2.5, 4, 12;
//   jumps J(d1, d0) = 1, J(d2, d1) = -0.5 (taken as 0.5), J(d0, d2) = 0, J(d4, d3) = 2,
//   J(d1, d4) = 2, J(d3, d1) = 0, J(d4, d2) = 1.5, J(d0, d3) = 1.

TEST(EdgeErrorEstimate, IndicatorsOnTwoCellsOfKnownDomainStates) {
    EdgeBlock t;
    Problem p;
    p.mesh.nodes = {{0.0, 0.0}, {2.0, 0.0}, {0.0, 3.0}, {4.0, 6.0}};
    p.mesh.loops = {{0, 1, 3, 2}};
    p.mesh.cells = {{0, 1, 2}, {1, 3, 2}};
    ASSERT_TRUE(t.Load(p)) << t.output;
    ASSERT_EQ(t.model.EdgeDomainList.size(), 5u);
    const double nodalArea[4] = {1.0, 4.0, 4.0, 3.0};
    for (int k = 0; k < 4; ++k) ASSERT_DOUBLE_EQ(t.model.Nodes[static_cast<std::size_t>(k)].area, nodalArea[k]);
    const double states[5][2] = {{1.0, 2.0}, {2.0, 4.0}, {1.0, 5.0}, {2.0, 4.0}, {4.0, 6.0}};  // exx, sxx
    for (int j = 0; j < 5; ++j) {
        quarn::EdgeDomain& d = *t.model.EdgeDomainList[static_cast<std::size_t>(j)];
        d.exx = states[j][0];
        d.sxx = states[j][1];
        d.eyy = d.gxy = d.syy = d.sxy = 0.0;
        d.area = 1.0;
    }
    ASSERT_EQ(t.model.Cells[0].edges[1], t.model.EdgeDomainList[1].get());
    ASSERT_EQ(t.model.Cells[1].edges[2], t.model.EdgeDomainList[1].get());
    t.block.BuildNodeEdgeIndex();
    const double energy = 1.0 + 4.0 + 2.5 + 4.0 + 12.0;

    const struct {
        int mode;
        double nodeSums[4];  // before the square root over the nodal area
        double error;
    } table[] = {
        // e_A = 4 - 1, e_B = 12 - 4; a third of each to its vertices; E = 3 e_A + 9 e_B.
        {1, {1.0, 1.0 + 8.0 / 3, 1.0 + 8.0 / 3, 8.0 / 3}, 3.0 * 3.0 + 9.0 * 8.0},
        // e_A = 1, e_B = 2.
        {2, {1.0 / 3, 1.0 / 3 + 2.0 / 3, 1.0 / 3 + 2.0 / 3, 2.0 / 3}, 3.0 * 1.0 + 9.0 * 2.0},
        // Node 1: d0, d2; node 2: d0, d1, d3; node 3: d1, d2, d4; node 4: d3, d4. E weighs
        // each by its nodal area.
        {3, {0.0, 1.0, 2.0, 2.0}, 4.0 * 1.0 + 4.0 * 2.0 + 3.0 * 2.0},
        {0, {0.0, 0.0, 0.0, 0.0}, 0.0},
        {4, {0.0, 0.0, 0.0, 0.0}, 0.0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        t.model.IndicatorMode = c.mode;
        for (bool kernelForm : {false, true}) {
            SCOPED_TRACE(kernelForm ? "kernel form" : "program form");
            for (quarn::Node& n : t.model.Nodes) n.ay = -1.0;
            double ratio = -1.0;
            const int result = t.Estimate(ratio, kernelForm);
            EXPECT_EQ(result, c.error / energy > t.model.AllowableError ? 1 : 0);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(t.model.Nodes[static_cast<std::size_t>(k)].ax, std::sqrt(c.nodeSums[k] / nodalArea[k]),
                            1e-15)
                    << "node " << k + 1;
            EXPECT_NEAR(t.block.BlockError, c.error, 1e-13);
            EXPECT_EQ(t.block.BlockEnergyValue, energy);
            EXPECT_EQ(ratio, t.block.BlockError / energy);
            EXPECT_EQ(t.block.ErrorRatio, ratio);
            // The program's form leaves ay alone and prints eight digits; the kernel's fills ay
            // and prints four.
            EXPECT_EQ(t.model.Nodes[0].ay == -1.0, !kernelForm);
            EXPECT_EQ(t.output, ConsoleLines(kernelForm ? "%13.4e" : "%13.8e", ratio, t.block.BlockError, energy));
        }
    }
}

// ---------------------------------------------------------------------------------------
// The files on the 25-node square.

// The program's list ranks the nodes by their error energy, sqrt(error sum x nodal area),
// which is the nodal error times the nodal area; the kernel's by the nodal error itself. The
// nodal areas of the square differ (corners of one or two cells, edges, the interior), so
// the two orders differ too.
TEST(EdgeErrorEstimate, RefinementListOfTheLargestErrorsWithRatiosOrTheUniformValue) {
    EdgeBlock s;
    ASSERT_TRUE(s.Load(Square())) << s.output;
    ASSERT_EQ(s.block.GetNodeCount(), 25);
    s.Displace(Growing);

    const struct {
        const char* name;
        double fraction;
        int scalingMode;
        int count;
        bool uniform;
        bool kernelForm;
    } table[] = {
        {"ratios", 0.1, 0, 2, false, false},
        {"more ratios", 0.3, 0, 7, false, false},
        {"uniform value for nodes", 0.1, 1, 2, true, false},
        {"element area", 0.1, 2, 2, true, false},
        {"none listed", 0.03, 0, 0, false, false},
        {"none listed, uniform", 0.03, 2, 0, true, false},
        {"kernel form, ratios", 0.3, 0, 7, false, true},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        s.model.RefineFraction = c.fraction;
        s.model.ScalingUpdateMode = c.scalingMode;
        s.model.ScalingUpdateValue = 0.5;
        double ratio = 0.0;
        ASSERT_EQ(s.Estimate(ratio, c.kernelForm), 1) << s.output;
        ASSERT_GT(ratio, s.model.AllowableError);

        // The ".err" file: every node in block order with the nodal error stored in ax.
        std::string err = "Nodal energy error converted from cell energy error: numerical - exact\n";
        for (int k = 0; k < 25; ++k) {
            const quarn::Node* n = s.block.GetNode(k);
            char line[64];
            std::snprintf(line, sizeof line, "%6d%15.5E\n", n->number + 1, n->ax);
            err += line;
        }
        EXPECT_EQ(ReadFile(s.ErrName()), err);

        auto rank = [&](const quarn::Node& n) { return c.kernelForm ? n.ax : n.ax * n.area; };
        const AdaptList a = ReadAdaptList(s.AdpName());
        ASSERT_EQ(a.count, c.count);
        ASSERT_EQ(a.nodes.size(), static_cast<std::size_t>(c.count));
        std::vector<double> sorted;
        for (const quarn::Node& n : s.model.Nodes) sorted.push_back(rank(n));
        std::sort(sorted.begin(), sorted.end());
        const double kept = sorted[static_cast<std::size_t>(25 - c.count - 1)];
        if (c.count > 0) {
            ASSERT_LT(kept, sorted[static_cast<std::size_t>(25 - c.count)] * (1.0 - 1e-9));  // no tie at the cut
        }
        for (int i = 0; i < c.count; ++i) {
            const double e = rank(s.model.Nodes.at(static_cast<std::size_t>(a.nodes[static_cast<std::size_t>(i)] - 1)));
            // The largest, ascending: the largest last.
            EXPECT_NEAR(e, sorted[static_cast<std::size_t>(25 - c.count + i)], 1e-14 * e);
            if (c.uniform) {
                EXPECT_EQ(a.values[static_cast<std::size_t>(i)], "5.00000E-01");
            } else {
                // Six digits of the largest unlisted value over the node's own.
                EXPECT_NEAR(a.factors[static_cast<std::size_t>(i)], kept / e, 6e-6 * kept / e);
            }
        }
        // The closing lines and the console show the same energy, error and ratio.
        EXPECT_EQ(a.closing, ClosingLines(s.block));
        EXPECT_EQ(s.output, ConsoleLines(c.kernelForm ? "%13.4e" : "%13.8e", ratio, s.block.BlockError,
                                         s.block.BlockEnergyValue));
        if (c.count == 0) {
            EXPECT_EQ(ReadFile(s.AdpName()), "     0\n" + ClosingLines(s.block));
        }
    }
}

// 1 above the allowable error, 0 at or below it; from step 1 on -1 when the ratio grew,
// whatever the allowable error; never -1 at step 0.
TEST(EdgeErrorEstimate, ResultCodes) {
    EdgeBlock s;
    ASSERT_TRUE(s.Load(Square())) << s.output;
    s.Displace(Growing);
    double ratio = 0.0;
    s.Estimate(ratio);
    ASSERT_GT(ratio, 0.0);
    quarn_test::CheckEstimateResultRule(s, ratio);
}

// A field of uniform strain: every domain has the same state, so every jump and every
// energy difference vanishes to round-off (to first order for the energy differences of
// mode 1, to second for the jumps), in every mode and on a distorted mesh; nothing there
// may turn into a NaN.
TEST(EdgeErrorEstimate, UniformStrainGivesNoErrorInAnyMode) {
    EdgeBlock s;
    Problem p;
    p.mesh = RectangleMesh(4.0, 3.0, 8, 6, 0.3);
    ASSERT_TRUE(s.Load(p)) << s.output;
    s.Displace([](double x, double y, double& ux, double& uy) {
        ux = 1e-3 * x + 2e-4 * y;
        uy = -3e-4 * y + 1e-4 * x;
    });
    const struct {
        int mode;
        double ratio, nodal;  // bounds of the ratio and of the nodal errors over sqrt(U / area)
    } table[] = {{1, 1e-12, 1e-5}, {2, 1e-20, 1e-10}, {3, 1e-20, 1e-10}};
    for (const auto& c : table) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        s.model.IndicatorMode = c.mode;
        for (int step : {0, 1}) {
            s.model.RefinementStep = step;
            double ratio = -1.0;
            EXPECT_EQ(s.Estimate(ratio), 0) << s.output;
            EXPECT_LT(ratio, c.ratio);
            EXPECT_GT(s.block.BlockEnergyValue, 0.0);
            double largest = 0.0;
            for (const quarn::Node& n : s.model.Nodes) largest = std::max(largest, n.ax);
            EXPECT_LT(largest, c.nodal * std::sqrt(s.block.BlockEnergyValue / 12.0));
            EXPECT_FALSE(HasNonFinite(ReadFile(s.ErrName())));
            EXPECT_FALSE(HasNonFinite(s.output)) << s.output;
        }
    }
}

// No strain at all: U = 0 gives eta 0, the nodal errors are 0, and the listed nodes' ratios
// are 0/0, written as a NaN. The files and console stay free of NaN except for
// those ratios, which the refiner reads as a plain refinement.
TEST(EdgeErrorEstimate, NoStrainGivesRatioZeroAndAListTheRefinerTakes) {
    EdgeBlock s;
    ASSERT_TRUE(s.Load(Square())) << s.output;
    s.Displace([](double, double, double& ux, double& uy) { ux = uy = 0.0; });
    s.model.IndicatorMode = 2;
    for (int step : {0, 1}) {
        SCOPED_TRACE("step " + std::to_string(step));
        s.model.RefinementStep = step;
        double ratio = -1.0;
        EXPECT_EQ(s.Estimate(ratio), 0) << s.output;
        EXPECT_EQ(ratio, 0.0);
        EXPECT_EQ(s.block.BlockEnergyValue, 0.0);
        EXPECT_EQ(s.block.BlockError, 0.0);
        EXPECT_FALSE(HasNonFinite(ReadFile(s.ErrName())));
        EXPECT_FALSE(HasNonFinite(s.output)) << s.output;
        const AdaptList a = ReadAdaptList(s.AdpName());
        ASSERT_EQ(a.count, 2);
        for (const std::string& v : a.values) EXPECT_TRUE(std::isnan(std::strtod(v.c_str(), nullptr))) << v;
        EXPECT_EQ(a.closing, ClosingLines(s.block));
        EXPECT_FALSE(HasNonFinite(a.closing));
    }
    // The refiner takes the list as it stands and refines around the two nodes.
    ASSERT_TRUE(s.block.WriteMeshBinary(s.model.UnrefinementScaling));
    const std::string mesh = s.block.BlockFileNames[quarn::BlockAnalysis::kMesh];
    std::ostringstream refinerMessages;
    ASSERT_EQ(quarn::refine::Run({mesh, s.AdpName(), "next.tem", mesh}, refinerMessages), 0) << refinerMessages.str();
    int nodes = 0, loops = 0, cells = 0;
    std::string error;
    ASSERT_TRUE(quarn::RefineMeshFile::ReadCounts(mesh, nodes, loops, cells, error)) << error;
    EXPECT_GT(nodes, 25);
}

// ---------------------------------------------------------------------------------------
// The kernel's form on the plate with a hole: ay against the exact field evaluated here
// from the exact stresses and Hooke's law (plane stress, E 3e7, nu 0.3).

TEST(EdgeErrorEstimate, KernelFormStoresThePlateErrorAgainstTheExactField) {
    EdgeBlock s;
    Problem p = PlateWithHole(4, 6);
    p.analysis.material = "Steel Elastic 3.0e7 0.3 1.0";
    ASSERT_TRUE(s.Load(p)) << s.output;
    {
        quarn::ReportCapture report;
        ASSERT_TRUE(s.block.Solve()) << report.Text();
    }
    // The program's estimate in mode 3 with the solve's node lists, then the kernel's with
    // none: it builds them itself and finds the same.
    s.model.IndicatorMode = 3;
    double programRatio = 0.0, kernelRatio = 0.0;
    ASSERT_GE(s.Estimate(programRatio), 0) << s.output;
    std::vector<double> programErrors;
    for (const quarn::Node& n : s.model.Nodes) programErrors.push_back(n.ax);
    s.block.NodeEdgeLists.clear();
    ASSERT_GE(s.Estimate(kernelRatio, true), 0) << s.output;
    EXPECT_EQ(kernelRatio, programRatio);
    EXPECT_EQ(s.block.NodeEdgeLists.size(), s.model.Nodes.size());

    const double e = 3.0e7, nu = 0.3;
    double largest = 0.0, largestRadius = 0.0;
    for (std::size_t k = 0; k < s.model.Nodes.size(); ++k) {
        const quarn::Node& n = s.model.Nodes[k];
        EXPECT_EQ(n.ax, programErrors[k]);
        double stress[3];
        quarn::ExactPlateStress(n.x, n.y, stress);
        const double strain[3] = {(stress[0] - nu * stress[1]) / e, (stress[1] - nu * stress[0]) / e,
                                  2.0 * (1.0 + nu) * stress[2] / e};
        const double w = 0.5 * ((n.exx - strain[0]) * (n.sxx - stress[0]) + (n.eyy - strain[1]) * (n.syy - stress[1]) +
                                (n.gxy - strain[2]) * (n.sxy - stress[2]));
        const double expected = std::sqrt(std::fabs(w) / n.area);
        EXPECT_NEAR(n.ay, expected, 1e-9 * expected + 1e-300) << "node " << n.number + 1;
        if (n.ay > largest) largest = n.ay, largestRadius = std::hypot(n.x, n.y);
    }
    // The stress concentrates at the hole, and so does the error against the exact field.
    EXPECT_LT(largestRadius, 2.0);
}

// ---------------------------------------------------------------------------------------
// Failures: a message, kEstimateFailed, and the stored figures of the last estimate kept.

TEST(EdgeErrorEstimate, FilesThatCannotBeWrittenAndNonFiniteStatesAreRefused) {
    EdgeBlock s;
    ASSERT_TRUE(s.Load(Square())) << s.output;
    s.Displace(Growing);
    s.block.BlockEnergyValue = 7.0;
    s.block.BlockError = 3.0;
    s.block.ErrorRatio = 0.25;
    auto expectKept = [&] {
        EXPECT_EQ(s.block.BlockEnergyValue, 7.0);
        EXPECT_EQ(s.block.BlockError, 3.0);
        EXPECT_EQ(s.block.ErrorRatio, 0.25);
    };
    for (const std::string& taken : {s.ErrName(), s.AdpName()}) {
        SCOPED_TRACE(taken);
        ASSERT_TRUE(std::filesystem::create_directory(taken));
        double ratio = 0.5;
        EXPECT_EQ(s.Estimate(ratio), quarn::BlockAnalysis::kEstimateFailed);
        EXPECT_EQ(s.output, "Error: cannot write the file \"" + taken + "\".\n");
        EXPECT_EQ(ratio, 0.5);
        expectKept();
        std::filesystem::remove(taken);
    }

    // A domain whose state is not a number gives neither a nodal error nor a ratio.
    s.model.EdgeDomainList[5]->sxx = std::numeric_limits<double>::infinity();
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        s.model.IndicatorMode = mode;
        std::filesystem::remove(s.ErrName());
        double ratio = 0.5;
        EXPECT_EQ(s.Estimate(ratio), quarn::BlockAnalysis::kEstimateFailed);
        EXPECT_NE(s.output.find("the error cannot be estimated"), std::string::npos) << s.output;
        EXPECT_EQ(s.output.rfind("Error: ", 0), 0u) << s.output;
        EXPECT_EQ(ratio, 0.5);
        EXPECT_FALSE(FileExists(s.ErrName()));
        expectKept();
    }
}

// ---------------------------------------------------------------------------------------
// The refiner's mesh: a node of nodal area 0.5 at three cells has the spacing sqrt(1/3);
// the model's UnrefinementScaling scales it.

TEST(EdgeErrorEstimate, RefinerMeshSpacingFollowsUnrefinementScaling) {
    EdgeBlock s;
    Problem p;
    p.mesh.nodes = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {-1.0, 1.0}};
    p.mesh.loops = {{0, 1, 2, 3, 4}};
    p.mesh.cells = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    ASSERT_TRUE(s.Load(p)) << s.output;
    ASSERT_DOUBLE_EQ(s.model.Nodes[0].area, 0.5);
    EXPECT_EQ(s.model.UnrefinementScaling, 1.0);
    for (double scaling : {1.0, 2.0}) {
        SCOPED_TRACE("scaling " + std::to_string(scaling));
        s.model.UnrefinementScaling = scaling;
        ASSERT_TRUE(s.block.WriteMeshBinary(s.model.UnrefinementScaling));
        quarn::RefineMeshFile f;
        std::string error;
        ASSERT_TRUE(f.Read(s.block.BlockFileNames[quarn::BlockAnalysis::kMesh], error)) << error;
        ASSERT_EQ(f.nodes.size(), 5u);
        EXPECT_EQ(f.nodes[0].number, 1);
        EXPECT_DOUBLE_EQ(f.nodes[0].spacing, scaling * 0.5773502691896257);
    }
}

}  // namespace
