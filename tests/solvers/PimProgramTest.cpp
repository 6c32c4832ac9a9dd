// The quadratic and radial point-interpolation programs run in process: patch tests on a
// jittered mesh in plane stress and plane strain, QuarnAppNSPIM against QuarnAppESPIM, the
// files read back and the console.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/EdgeDomain.h"
#include "solvers/smoothed/SmoothedPrograms.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/ResultFileReader.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

constexpr Method kPrograms[] = {Method::kQuadraticPim, Method::kNodeQuadraticPim, Method::kRadialPim};
// The generator's default material.
constexpr double kE = 3.0e7;
constexpr double kNu = 0.3;

using Triple = std::array<double, 3>;

// The plane-stress (problem type 1) or plane-strain (2) elastic matrix applied to a strain.
Triple Stress(int problemType, const Triple& e) {
    const double k = problemType == 2 ? kE / ((1.0 + kNu) * (1.0 - 2.0 * kNu)) : kE / (1.0 - kNu * kNu);
    const double d00 = problemType == 2 ? k * (1.0 - kNu) : k;
    const double d01 = k * kNu;
    const double d22 = problemType == 2 ? k * (1.0 - 2.0 * kNu) / 2.0 : k * (1.0 - kNu) / 2.0;
    return {d00 * e[0] + d01 * e[1], d01 * e[0] + d00 * e[1], d22 * e[2]};
}

// A run with what its edge domains held at the end, and the derivative cache's sizes as the
// cells' support lists give them: a domain's nodes are its first cell's list and the entries
// of its second cell's list that the first lacks.
struct Pass {
    MethodRun run;
    std::vector<std::array<Triple, 2>> domains;  // strain, stress
    long dmBytes = 0, derivativeBytes = 0;
};

Pass Solve(Method m, const Problem& p, const std::string& base) {
    Pass out;
    quarn::SolverProgram program = MethodProgram(m);
    program.followOn = [&out](quarn::SolverRun& run) {
        const quarn::AnalysisModel& model = run.Model();
        auto list = [&model](const quarn::Cell* c) {
            const auto& l = model.CellCandidates.at(static_cast<std::size_t>(c->number));
            return std::vector<int>(l.begin(), l.end());
        };
        for (const auto& e : model.EdgeDomainList) {
            out.domains.push_back({Triple{e->exx, e->eyy, e->gxy}, Triple{e->sxx, e->syy, e->sxy}});
            std::vector<int> nodes = list(e->GetFirstCell());
            if (const quarn::Cell* second = e->GetSecondCell())
                for (int n : list(second))
                    if (std::find(nodes.begin(), nodes.end(), n) == nodes.end()) nodes.push_back(n);
            const long n = static_cast<long>(nodes.size());
            out.dmBytes += 4 + 4 * n;
            out.derivativeBytes += 8 * n;
        }
        return true;
    };
    out.run = RunProgram(program, p, base);
    return out;
}

// Largest |got - want| / scale seen.
struct Worst {
    double value = 0.0;
    void Add(double got, double want, double scale) { value = std::max(value, std::fabs(got - want) / scale); }
    void Add(const Triple& got, const Triple& want, double scale) {
        for (std::size_t i = 0; i < 3; ++i) Add(got[i], want[i], scale);
    }
};

// Relative round-off a patch test allows. The multiquadric moment matrix is far worse
// conditioned than the polynomial one: its shape functions reproduce a linear field to a few
// 1e-10 of the strain on the jittered mesh, the polynomial ones to round-off.
double Tolerance(Method m) { return m == Method::kRadialPim ? 1e-9 : 1e-10; }

// The errors of a pass against a field of constant strain, displacements exact(x, y).
template <class Field>
void ExpectExactField(const Pass& pass, const Problem& p, Field exact, const Triple& strain, const Triple& stress,
                      double displacementScale, double tolerance, const std::string& what) {
    ASSERT_EQ(pass.run.status, 0) << what << "\n" << pass.run.transcript;
    ASSERT_EQ(pass.run.result.nodeResults.size(), 1u) << what;
    const double strainScale = std::max({std::fabs(strain[0]), std::fabs(strain[1]), std::fabs(strain[2])});
    const double stressScale = std::max({std::fabs(stress[0]), std::fabs(stress[1]), std::fabs(stress[2])});
    Worst disp, nodalStrain, nodalStress, domainStrain, domainStress;
    for (std::size_t i = 0; i < p.mesh.nodes.size(); ++i) {
        const auto& r = pass.run.result.nodeResults[0][i];
        double u, v;
        exact(p.mesh.nodes[i][0], p.mesh.nodes[i][1], u, v);
        disp.Add(r[0], u, displacementScale);
        disp.Add(r[1], v, displacementScale);
        nodalStrain.Add({r[2], r[3], r[4]}, strain, strainScale);
        nodalStress.Add({r[5], r[6], r[7]}, stress, stressScale);
    }
    ASSERT_FALSE(pass.domains.empty()) << what;
    for (const auto& d : pass.domains) {
        domainStrain.Add(d[0], strain, strainScale);
        domainStress.Add(d[1], stress, stressScale);
    }
    EXPECT_LT(disp.value, tolerance) << what;
    EXPECT_LT(nodalStrain.value, tolerance) << what;
    EXPECT_LT(nodalStress.value, tolerance) << what;
    EXPECT_LT(domainStrain.value, tolerance) << what;
    EXPECT_LT(domainStress.value, tolerance) << what;
}

std::string Describe(Method m, int problemType) {
    return std::string(MethodName(m)) + (problemType == 1 ? " plane stress" : " plane strain");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text after " Block energy: " on its line; empty when the transcript has none.
std::string PrintedEnergy(const std::string& transcript) {
    const std::string key = " Block energy: ";
    const std::size_t at = transcript.find(key);
    if (at == std::string::npos) return {};
    return transcript.substr(at + key.size(), transcript.find('\n', at) - at - key.size());
}

std::string EnergyText(double energy) {
    char s[40];
    std::snprintf(s, sizeof s, "%13.8e", energy);
    return s;
}

}  // namespace

TEST(PimProgram, LinearBoundaryFieldIsReproducedInside) {
    ScopedTempDir dir;
    // ux = 1e-3 + a x + b y, uy = -2e-3 + c x + f y.
    const double a = 2e-3, b = 3e-3, c = 1e-3, f = -4e-3;
    auto field = [&](double x, double y, double& u, double& v) {
        u = 1e-3 + a * x + b * y;
        v = -2e-3 + c * x + f * y;
    };
    const Triple strain = {a, f, b + c};
    for (Method m : kPrograms)
        for (int type : {1, 2}) {
            Problem p;
            p.mesh = RectangleMesh(4.0, 3.0, 8, 6, 0.3, 7);
            p.analysis.problemType = type;
            for (int n : p.mesh.loops[0]) {
                double u, v;
                field(p.mesh.nodes[static_cast<std::size_t>(n)][0], p.mesh.nodes[static_cast<std::size_t>(n)][1], u, v);
                p.analysis.fixedNodes.push_back({n, 3, u, v});
            }
            const Pass pass = Solve(m, p, "patch");
            // The field's largest displacement over the 4 x 3 rectangle is about 0.02.
            ExpectExactField(pass, p, field, strain, Stress(type, strain), 0.02, Tolerance(m),
                             Describe(m, type));
        }
}

TEST(PimProgram, UniformTensionWithThreeSupports) {
    ScopedTempDir dir;
    const double length = 4.0, height = 3.0, sigma = 50.0;
    for (Method m : kPrograms)
        for (int type : {1, 2}) {
            // A pin at (0, 0) and a roller at (0, H): no rigid motion left, no reaction.
            Problem p = PulledRectangle(length, height, 8, 6, sigma, 0.3, 11);
            p.analysis.problemType = type;
            const Pass pass = Solve(m, p, "tension");
            // Plane strain holds ezz at 0: E / (1 - nu^2) and nu / (1 - nu) in place of E and nu.
            const double ex = type == 1 ? sigma / kE : sigma * (1 - kNu * kNu) / kE;
            const double ey = type == 1 ? -kNu * sigma / kE : -kNu * (1 + kNu) * sigma / kE;
            auto exact = [ex, ey](double x, double y, double& u, double& v) {
                u = ex * x;
                v = ey * y;
            };
            const std::string what = Describe(m, type);
            ExpectExactField(pass, p, exact, {ex, ey, 0.0}, {sigma, 0.0, 0.0}, ex * length, Tolerance(m), what);
            // sigma^2 L H / (2E) in plane stress, with the plane-strain modulus otherwise.
            const double energy = 0.5 * sigma * ex * length * height;
            EXPECT_NEAR(pass.run.energy, energy, Tolerance(m) * energy) << what;
        }
}

TEST(PimProgram, NodeSmoothedQuadraticIsTheEdgeComputationWithItsEnergyScaled) {
    EXPECT_EQ(quarn::kNodeSmoothedQuadraticEnergyFactor, 1.003);
    ScopedTempDir dir;
    const Problem p = Cantilever(4, 0.3, EndShear::kNodalForces);
    // The cache lies in the current folder: each program in its own.
    const std::filesystem::path top = std::filesystem::current_path();
    auto runIn = [&](const char* folder, Method m) {
        std::filesystem::create_directory(top / folder);
        std::filesystem::current_path(top / folder);
        MethodRun run = RunMethod(m, p, "beam");
        std::filesystem::current_path(top);
        return run;
    };
    const MethodRun es = runIn("es", Method::kQuadraticPim);
    const MethodRun ns = runIn("ns", Method::kNodeQuadraticPim);
    ASSERT_EQ(es.status, 0) << es.transcript;
    ASSERT_EQ(ns.status, 0) << ns.transcript;

    const std::pair<const char*, const char*> files[] = {
        {"es/beamESPIM.out", "ns/beamNSPIM.out"}, {"es/beam.msg", "ns/beam.msg"},
        {"es/Block1.dm", "ns/Block1.dm"},         {"es/Block1.dfx", "ns/Block1.dfx"},
        {"es/Block1.dfy", "ns/Block1.dfy"},
    };
    for (const auto& [a, b] : files) {
        ASSERT_TRUE(FileExists(a)) << a;
        EXPECT_GT(FileSize(a), 0) << a;
        EXPECT_TRUE(ReadFile(a) == ReadFile(b)) << a << " and " << b << " differ";
    }
    EXPECT_FALSE(FileExists("ns/beamESPIM.out"));

    // The transcripts differ in the title and the printed energy alone.
    const std::vector<std::string> esLines = Lines(es.transcript), nsLines = Lines(ns.transcript);
    ASSERT_EQ(esLines.size(), nsLines.size()) << es.transcript << ns.transcript;
    for (std::size_t i = 0; i < esLines.size(); ++i) {
        if (esLines[i] == nsLines[i]) continue;
        const bool title = i == 0 && esLines[i] == "ES-PIM (Quadratic)" && nsLines[i] == "NS-PIM (Quadratic)";
        const bool energy = esLines[i].rfind(" Block energy: ", 0) == 0 && nsLines[i].rfind(" Block energy: ", 0) == 0;
        EXPECT_TRUE(title || energy) << esLines[i] << " | " << nsLines[i];
    }
    EXPECT_EQ(ns.energy, es.energy);
    EXPECT_EQ(PrintedEnergy(es.transcript), EnergyText(es.energy));
    EXPECT_EQ(PrintedEnergy(ns.transcript), EnergyText(es.energy * 1.003));
    // Read back, the two printed figures keep the factor to their nine digits.
    const double printedEs = std::stod(PrintedEnergy(es.transcript)), printedNs = std::stod(PrintedEnergy(ns.transcript));
    EXPECT_NEAR(printedNs, 1.003 * printedEs, 1e-8 * printedNs);
}

TEST(PimProgram, ResultAndCacheFilesReadBack) {
    ScopedTempDir dir;
    const Problem p = Cantilever(4, 0.3, EndShear::kNodalForces);
    const long n = static_cast<long>(p.mesh.nodes.size()), k = static_cast<long>(p.mesh.cells.size());
    const long s = static_cast<long>(p.mesh.loops[0].size()), g = 1;
    // Each edge lies in two cells, or on the single boundary loop in one.
    const std::size_t edges = static_cast<std::size_t>((3 * k + s) / 2);
    for (Method m : {Method::kQuadraticPim, Method::kRadialPim}) {
        const std::string name = MethodName(m);
        const Pass pass = Solve(m, p, "beam");
        ASSERT_EQ(pass.run.status, 0) << name << "\n" << pass.run.transcript;
        const ResultFile& r = pass.run.result;
        EXPECT_EQ(FileSize("beam" + name + ".out"), 64 + 16 + 20 * n + 24 * k + 16 * s + 28 * g + 64 * n + 108 * g)
            << name;
        EXPECT_EQ(r.magic, "{QuarnCenterForTovi}");
        EXPECT_EQ(r.header, (std::array<int, 11>{1, 0, 1, 0, 1, 20, 24, 16, 28, 64, 108})) << name;
        EXPECT_EQ(r.nodes, n);
        EXPECT_EQ(r.cells, k);
        EXPECT_EQ(r.segments, s);
        EXPECT_EQ(r.points, g);
        ASSERT_EQ(r.nodeResults.size(), 1u) << name;
        ExpectMessageFileMatches("beam.msg", r);

        // One cache record per edge domain.
        EXPECT_EQ(pass.domains.size(), edges) << name;
        EXPECT_EQ(FileSize("Block1.dm"), pass.dmBytes) << name;
        EXPECT_EQ(FileSize("Block1.dfx"), pass.derivativeBytes) << name;
        EXPECT_EQ(FileSize("Block1.dfy"), pass.derivativeBytes) << name;
        EXPECT_FALSE(FileExists("Block1.fi")) << name;
    }
}

TEST(PimProgram, ConsoleTranscript) {
    ScopedTempDir dir;
    // A strip stretched by 1%: stress 20, energy 0.5 x 20 x 0.01 x 2 = 0.2.
    Problem p;
    p.mesh = RectangleMesh(2.0, 1.0, 4, 2, 0.3, 3);
    p.analysis.material = "Steel Elastic 2000.0 0.0 1.0";
    for (int n : p.mesh.loops[0])
        p.analysis.fixedNodes.push_back({n, 3, 0.01 * p.mesh.nodes[static_cast<std::size_t>(n)][0], 0.0});
    const struct {
        Method method;
        const char* title;
        const char* energy;
    } cases[] = {
        {Method::kQuadraticPim, "ES-PIM (Quadratic)", "2.00000000e-01"},
        {Method::kNodeQuadraticPim, "NS-PIM (Quadratic)", "2.00600000e-01"},
        {Method::kRadialPim, "ES-RPIM", "2.00000000e-01"},
    };
    for (const auto& c : cases) {
        const std::string name = MethodName(c.method);
        const MethodRun run = RunMethod(c.method, p, name);
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.transcript, std::string(c.title) +
                                      "\n"
                                      "Starting Time: <time>\n"
                                      "\n"
                                      " solver Starting Time: <time>\n"
                                      " solver End Time: <time>\n"
                                      "\n"
                                      " Block energy: " +
                                      c.energy +
                                      "\n"
                                      "\n"
                                      "Ending Time: <time>\n");
        EXPECT_TRUE(FileExists(name + name + ".out")) << name;
        EXPECT_TRUE(FileExists(name + ".msg")) << name;
        EXPECT_FALSE(FileExists(name + ".out")) << name;
    }
}
