// One linear edge-smoothed pass run in process through the shared solver run: patch tests on
// a jittered mesh in plane stress and plane strain, and the files the pass writes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/EdgeDomain.h"
#include "solvers/smoothed/SmoothedPrograms.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

constexpr double kE = 2.0e5;
constexpr double kNu = 0.25;
constexpr double kLength = 4.0;
constexpr double kHeight = 3.0;
constexpr int kNx = 8;
constexpr int kNy = 6;

// Strain and stress as three components (xx, yy, engineering xy).
using Triple = std::array<double, 3>;

struct NodeValues {
    int number;
    double x, y, ux, uy;
    Triple strain, stress;
};
struct DomainValues {
    Triple strain, stress;
};

// What a pass left in the model before the run released it.
struct Pass {
    int status = -1;
    std::string transcript;
    std::vector<NodeValues> nodes;
    std::vector<DomainValues> domains;
    double energyAfterRelease = 0.0;
};

Pass RunPass(quarn::SolverProgram program, std::string argument) {
    Pass out;
    program.followOn = [&out](quarn::SolverRun& run) {
        for (const quarn::Node& n : run.Model().Nodes)
            out.nodes.push_back({n.number, n.x, n.y, n.ux, n.uy, {n.exx, n.eyy, n.gxy}, {n.sxx, n.syy, n.sxy}});
        for (const auto& e : run.Model().EdgeDomainList)
            out.domains.push_back({{e->exx, e->eyy, e->gxy}, {e->sxx, e->syy, e->sxy}});
        // The block was released at the end of its pass.
        out.energyAfterRelease = run.Blocks().front()->BlockEnergy();
        return true;
    };
    std::string name = "es";
    char* argv[] = {name.data(), argument.data(), nullptr};
    testing::internal::CaptureStdout();
    out.status = quarn::SolverRun(program, [] {}).Run(2, argv);
    out.transcript = MaskTimeStamps(testing::internal::GetCapturedStdout());
    return out;
}

// The plane-stress (problem type 1) or plane-strain (2) elastic matrix applied to a strain.
Triple Stress(int problemType, const Triple& e) {
    const double k = problemType == 2 ? kE / ((1.0 + kNu) * (1.0 - 2.0 * kNu)) : kE / (1.0 - kNu * kNu);
    const double d00 = problemType == 2 ? k * (1.0 - kNu) : k;
    const double d01 = k * kNu;
    const double d22 = problemType == 2 ? k * (1.0 - 2.0 * kNu) / 2.0 : k * (1.0 - kNu) / 2.0;
    return {d00 * e[0] + d01 * e[1], d01 * e[0] + d00 * e[1], d22 * e[2]};
}

double Largest(const Triple& t) { return std::max({std::fabs(t[0]), std::fabs(t[1]), std::fabs(t[2])}); }

// Largest component difference, relative to the largest exact component.
double RelativeError(const Triple& value, const Triple& exact) {
    return Largest({value[0] - exact[0], value[1] - exact[1], value[2] - exact[2]}) / Largest(exact);
}

// The largest relative errors of a pass against a field of constant strain.
struct Errors {
    double displacement = 0.0, domainStrain = 0.0, domainStress = 0.0, nodalStrain = 0.0, nodalStress = 0.0;
};

template <class Field>
Errors Compare(const Pass& pass, Field exactDisplacement, const Triple& strain, const Triple& stress) {
    Errors err;
    double scale = 0.0;
    for (const NodeValues& n : pass.nodes) {
        double ux, uy;
        exactDisplacement(n.x, n.y, ux, uy);
        scale = std::max({scale, std::fabs(ux), std::fabs(uy)});
    }
    for (const NodeValues& n : pass.nodes) {
        double ux, uy;
        exactDisplacement(n.x, n.y, ux, uy);
        err.displacement = std::max({err.displacement, std::fabs(n.ux - ux) / scale, std::fabs(n.uy - uy) / scale});
        err.nodalStrain = std::max(err.nodalStrain, RelativeError(n.strain, strain));
        err.nodalStress = std::max(err.nodalStress, RelativeError(n.stress, stress));
    }
    for (const DomainValues& d : pass.domains) {
        err.domainStrain = std::max(err.domainStrain, RelativeError(d.strain, strain));
        err.domainStress = std::max(err.domainStress, RelativeError(d.stress, stress));
    }
    return err;
}

void ExpectExact(const Errors& e, const std::string& what) {
    for (double v : {e.displacement, e.domainStrain, e.domainStress, e.nodalStrain, e.nodalStress})
        EXPECT_LT(v, 1e-10) << what;
}

std::string Material() {
    char line[80];
    std::snprintf(line, sizeof line, "Steel Elastic %.17g %.17g 1.0", kE, kNu);
    return line;
}

double PrintedEnergy(const std::string& transcript) {
    const std::string label = " Block energy: ";
    const std::size_t at = transcript.find(label);
    return at == std::string::npos ? -1.0 : std::strtod(transcript.c_str() + at + label.size(), nullptr);
}

// ux = 0.5 + a x + b y, uy = -0.2 + e x + f y: strain (a, f, b + e).
constexpr double kA = 2.0e-3, kB = 5.0e-4, kEx = -7.0e-4, kF = -1.0e-3;
void LinearField(double x, double y, double& ux, double& uy) {
    ux = 0.5 + kA * x + kB * y;
    uy = -0.2 + kEx * x + kF * y;
}

// The field prescribed on every boundary node of the jittered mesh.
Problem LinearFieldProblem(int problemType) {
    Problem p;
    p.mesh = RectangleMesh(kLength, kHeight, kNx, kNy, 0.3);
    p.analysis.problemType = problemType;
    p.analysis.material = Material();
    for (int n : p.mesh.loops[0]) {
        double ux, uy;
        LinearField(p.mesh.nodes[static_cast<std::size_t>(n)][0], p.mesh.nodes[static_cast<std::size_t>(n)][1], ux, uy);
        p.analysis.fixedNodes.push_back({n, 3, ux, uy});
    }
    return p;
}

}  // namespace

TEST(EdgeSmoothedPass, ALinearFieldOnTheBoundaryIsReproducedInside) {
    ScopedTempDir dir;
    const Triple strain = {kA, kF, kB + kEx};
    for (int problemType : {1, 2}) {
        const std::string what = problemType == 1 ? "plane stress" : "plane strain";
        ASSERT_TRUE(WriteProblem(LinearFieldProblem(problemType), "patch"));
        const Pass pass = RunPass(quarn::EdgeSmoothedLinearProgram(), "patch.in");
        ASSERT_EQ(pass.status, 0) << pass.transcript;
        ASSERT_EQ(pass.nodes.size(), static_cast<std::size_t>((kNx + 1) * (kNy + 1)));
        // 2 nx ny cells: 3 nx ny + nx + ny edges.
        ASSERT_EQ(pass.domains.size(), static_cast<std::size_t>(3 * kNx * kNy + kNx + kNy));
        ExpectExact(Compare(pass, LinearField, strain, Stress(problemType, strain)), what);
        // U = 1/2 sigma . eps over the area.
        const Triple s = Stress(problemType, strain);
        const double energy = 0.5 * (s[0] * strain[0] + s[1] * strain[1] + s[2] * strain[2]) * kLength * kHeight;
        EXPECT_NEAR(pass.energyAfterRelease, energy, 1e-10 * energy) << what;
        EXPECT_NEAR(PrintedEnergy(pass.transcript), energy, 1e-8 * energy) << what;
    }
}

TEST(EdgeSmoothedPass, AUniformTensionGivesTheUniformStressAndItsEnergy) {
    ScopedTempDir dir;
    const double sigma = 40.0;
    for (int problemType : {1, 2}) {
        const std::string what = problemType == 1 ? "plane stress" : "plane strain";
        // A pin at the origin and a roller above it stop the rigid motions and carry no load.
        Problem p = PulledRectangle(kLength, kHeight, kNx, kNy, sigma, 0.3);
        p.analysis.problemType = problemType;
        p.analysis.material = Material();
        ASSERT_TRUE(WriteProblem(p, "bar"));
        const Pass pass = RunPass(quarn::EdgeSmoothedLinearProgram(), "bar.in");
        ASSERT_EQ(pass.status, 0) << pass.transcript;

        // Plane strain holds ezz at 0, which stiffens the in-plane response by 1 / (1 - nu^2).
        const double fx = problemType == 2 ? 1.0 - kNu * kNu : 1.0;
        const double fy = problemType == 2 ? kNu * (1.0 + kNu) : kNu;
        const Triple strain = {fx * sigma / kE, -fy * sigma / kE, 0.0};
        const Triple stress = {sigma, 0.0, 0.0};
        auto exact = [&](double x, double y, double& ux, double& uy) {
            ux = strain[0] * x;
            uy = strain[1] * y;
        };
        ExpectExact(Compare(pass, exact, strain, stress), what);
        const double energy = fx * sigma * sigma * kLength * kHeight / (2.0 * kE);
        EXPECT_NEAR(pass.energyAfterRelease, energy, 1e-10 * energy) << what;
        EXPECT_NEAR(PrintedEnergy(pass.transcript), energy, 1e-8 * energy) << what;
    }
}

TEST(EdgeSmoothedPass, FilesFollowTheStepAndCarryTheNodalResults) {
    ScopedTempDir dir;
    const Problem p = LinearFieldProblem(1);
    WriteFile("plate_3.tem", p.mesh.TemText());
    WriteFile("plate.a.in", p.analysis.InText());
    quarn::SolverProgram program = quarn::EdgeSmoothedLinearProgram();
    const auto settings = program.settings;
    program.settings = [settings](quarn::AnalysisModel& m) {
        settings(m);
        m.RefinementStep = 3;
    };
    const Pass pass = RunPass(program, "plate.a.in");
    ASSERT_EQ(pass.status, 0) << pass.transcript;
    EXPECT_EQ(pass.transcript.rfind("ES-PIM (Linear)\nStarting Time: <time>\n\n Solver Starting Time: ", 0), 0u)
        << pass.transcript;

    // One result file for every step, the text results under the step's stem.
    EXPECT_TRUE(FileExists("plate.out"));
    EXPECT_TRUE(FileExists("plate_3.msg"));
    EXPECT_FALSE(FileExists("plate.msg"));
    EXPECT_FALSE(FileExists("plate_3.out"));
    EXPECT_FALSE(FileExists("plate.log"));

    // The binary node results are the values the pass left in the nodes, to the bit.
    const ResultFile results = ReadResultFile("plate.out");
    ASSERT_EQ(results.nodeResults.size(), 1u);
    ASSERT_EQ(results.nodeResults[0].size(), pass.nodes.size());
    for (std::size_t i = 0; i < pass.nodes.size(); ++i) {
        const NodeValues& n = pass.nodes[i];
        const std::array<double, 8> expected = {n.ux,        n.uy,        n.strain[0], n.strain[1],
                                                n.strain[2], n.stress[0], n.stress[1], n.stress[2]};
        EXPECT_EQ(results.nodeResults[0][i], expected) << "node " << i + 1;
    }

    // The text results: the strain section carries ax and ay (0.0 in a single pass) where
    // the finite-element file has exx and eyy, then gxy; the stresses are the nodes'.
    const std::vector<std::string> t = Tokens(ReadFile("plate_3.msg"));
    std::size_t at = 0;
    auto next = [&]() -> const std::string& { return t.at(at++); };
    const int nodes = std::stoi(next());
    const int loops = std::stoi(next());
    next(), next(), next();
    const int cells = std::stoi(next());
    ASSERT_EQ(static_cast<std::size_t>(nodes), pass.nodes.size());
    at += 3 * static_cast<std::size_t>(nodes);
    for (int l = 0; l < loops; ++l) {
        next();
        at += 2 * static_cast<std::size_t>(std::stoi(next()));
    }
    at += 4 * static_cast<std::size_t>(cells) + 4 * static_cast<std::size_t>(nodes);
    auto near = [](const std::string& token, double value) {
        return std::fabs(std::stod(token) - value) <= 5e-5 * std::fabs(value) + 1e-300;
    };
    for (int k = 0; k < nodes; ++k) {
        const NodeValues& n = pass.nodes[static_cast<std::size_t>(std::stoi(next()) - 1)];
        EXPECT_EQ(next(), "0.0000E+00");
        EXPECT_EQ(next(), "0.0000E+00");
        EXPECT_TRUE(near(next(), n.strain[2])) << "node " << n.number + 1;
    }
    for (int k = 0; k < nodes; ++k) {
        const NodeValues& n = pass.nodes[static_cast<std::size_t>(std::stoi(next()) - 1)];
        for (double s : n.stress) EXPECT_TRUE(near(next(), s)) << "node " << n.number + 1;
        at += 2;
    }
    EXPECT_EQ(at, t.size());
}

TEST(EdgeSmoothedPass, AnUnreadableInputEchoesTheArgument) {
    ScopedTempDir dir;
    const Pass pass = RunPass(quarn::EdgeSmoothedLinearProgram(), "missing.a.in");
    EXPECT_EQ(pass.status, 1);
    EXPECT_EQ(pass.transcript,
              "ES-PIM (Linear)\n"
              "Starting Time: <time>\n"
              "Error: cannot open the mesh file \"missing.tem\".\n"
              "Please input the correct file!\n"
              "missing.a.in");
    EXPECT_FALSE(FileExists("missing.out"));
}
