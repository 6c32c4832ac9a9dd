// Loads and prescribed displacements on the faces of a crack in QuarnAppEFGold and
// QuarnAppEFGNew. The two faces have their nodes on the same places, so the support of a
// place holds nodes of both: a load on one face must take its values from the support as
// that face's material sees it, or it pulls both faces alike and a pair of forces that opens
// the crack cancels. Each pass is compared with QuarnAppFEM on the same mesh: a point force's
// energy grows with refinement in every method, so the figures are compared, not converged.
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

const char* const kEfgPrograms[] = {"QuarnAppEFGold", "QuarnAppEFGNew"};

// The two nodes on the place (x, y) of a crack's faces: the one whose cells lie above the
// crack first.
std::pair<int, int> FaceNodes(const PlaneMesh& mesh, double x, double y) {
    std::vector<int> here;
    for (std::size_t k = 0; k < mesh.nodes.size(); ++k)
        if (mesh.nodes[k][0] == x && mesh.nodes[k][1] == y) here.push_back(static_cast<int>(k));
    EXPECT_EQ(here.size(), 2u) << "at (" << x << ", " << y << ")";
    if (here.size() != 2) return {0, 0};
    for (const auto& c : mesh.cells)
        for (int v : c)
            if (v == here[0]) {
                double cy = 0.0;
                for (int w : c) cy += mesh.nodes[static_cast<std::size_t>(w)][1] / 3.0;
                return cy > y ? std::make_pair(here[0], here[1]) : std::make_pair(here[1], here[0]);
            }
    return {here[0], here[1]};
}

// A prescribed line of both directions at zero along the run of the loops that `on` holds.
AnalysisSpec::Line Held(const PlaneMesh& mesh, const std::function<bool(double, double)>& on) {
    AnalysisSpec::Line line{3, {}};
    for (int n : LoopRun(mesh, on)) line.rows.push_back({n, 3, 0.0, 0.0});
    return line;
}

// The two faces of an edge crack along y = yc from the edge x = 0 to its tip at x = tip, as
// load lines in loop order, a pressure p on each: the loop runs from the mouth along one face
// to the tip and back along the other, so the run along the crack splits at the tip.
std::vector<std::vector<LoadRow>> PressedFaces(const PlaneMesh& mesh, double yc, double tip, double p) {
    const std::vector<int> run = LoopRun(mesh, [yc, tip](double x, double y) { return y == yc && x <= tip; });
    std::vector<std::vector<LoadRow>> faces(2);
    std::size_t k = 0;
    for (; k < run.size(); ++k) {
        faces[0].push_back({run[k], 0.0, 0.0});
        if (mesh.nodes[static_cast<std::size_t>(run[k])][0] == tip) break;
    }
    for (; k < run.size(); ++k) faces[1].push_back({run[k], 0.0, 0.0});
    // Pressure pushes each face into its material, which lies to the left of the loop: above
    // the face along which the loop runs towards the tip, below the other.
    const bool firstAbove = mesh.nodes[static_cast<std::size_t>(faces[0].front().node)][0] < tip;
    for (LoadRow& r : faces[0]) r.ty = firstAbove ? p : -p;
    for (LoadRow& r : faces[1]) r.ty = firstAbove ? -p : p;
    return faces;
}

enum class Load { kOpeningPair, kForceOnOneFace, kPressureOnBothFaces, kDisplacementOfOneFace };

struct CrackCase {
    const char* name;
    int n;  // squares a side of the cracked square
    Load load;
};

// The square [0, 2]^2 of n x n squares with its edge crack along y = 1 to the tip (1, 1),
// E 1000, nu 0.3, held along the top and the bottom, and the load of `c` at (0.5, 1).
Problem CrackedSquareLoaded(const CrackCase& c, int& upper, int& lower) {
    Problem p = EdgeCrackedSquare(c.n);
    std::tie(upper, lower) = FaceNodes(p.mesh, 0.5, 1.0);
    p.analysis = AnalysisSpec();
    p.analysis.material = "Soft Elastic 1000 0.3 1.0";
    p.analysis.fixedLines = {Held(p.mesh, [](double, double y) { return y == 0.0; }),
                             Held(p.mesh, [](double, double y) { return y == 2.0; })};
    switch (c.load) {
        case Load::kOpeningPair:
            p.analysis.pointLoads = {{upper, 0.0, 1.0}, {lower, 0.0, -1.0}};
            break;
        case Load::kForceOnOneFace:
            p.analysis.pointLoads = {{upper, 0.0, 1.0}};
            break;
        case Load::kPressureOnBothFaces:
            p.analysis.loadLines = PressedFaces(p.mesh, 1.0, 1.0, 1.0);
            break;
        case Load::kDisplacementOfOneFace:
            p.analysis.fixedNodes = {{upper, 2, 0.0, 0.01}};
            break;
    }
    return p;
}

// What a pass gives at step 0: its energy, and the opening of a crack at a place (the upper
// face's vertical displacement minus the lower face's).
struct Response {
    double energy = 0.0, opening = 0.0;
};

// QuarnAppFEM, then QuarnAppEFGold and QuarnAppEFGNew (or only kEfgPrograms[only]), on `p`
// in the current folder, the opening taken between the nodes `faces` (upper, lower; the same
// node for none). False after a run that failed, which the test is told.
bool Respond(const Problem& p, std::pair<int, int> faces, Response out[3], int only = -1) {
    auto opening = [&faces](const std::vector<std::array<double, 8>>& nodes) {
        return nodes.at(static_cast<std::size_t>(faces.first))[1] - nodes.at(static_cast<std::size_t>(faces.second))[1];
    };
    const MethodRun fem = RunMethod(Method::kFiniteElements, p, "fem");
    EXPECT_EQ(fem.status, 0) << fem.transcript;
    if (fem.status != 0) return false;
    out[0] = {fem.energy, opening(fem.result.nodeResults.at(0))};
    if (!WriteProblem(p, "efg")) return false;
    for (int k = 0; k < 2; ++k) {
        if (only >= 0 && k != only) continue;
        std::string console;
        const Step pass = RunFirstPass(kEfgPrograms[k], "efg.in", &console);
        EXPECT_EQ(pass.nodeResults.size(), pass.xy.size()) << kEfgPrograms[k] << "\n" << console;
        if (pass.nodeResults.size() != pass.xy.size() || pass.xy.empty()) return false;
        out[k + 1] = {StrainEnergy(pass), opening(pass.nodeResults)};
    }
    return true;
}

// Both element-free Galerkin programs' energy (or only kEfgPrograms[only]'s) within `factor`
// of the finite elements'; where the crack opens there, their opening within `factor` of it
// too when `openingFactor`, else of its sign alone.
void ExpectNearTheFiniteElements(const Response r[3], double factor, bool openingFactor, const std::string& what,
                                 int only = -1) {
    for (int k = 1; k < 3; ++k) {
        if (only >= 0 && k - 1 != only) continue;
        SCOPED_TRACE(kEfgPrograms[k - 1]);
        std::printf("[ %-9s ] %s, %s: energy %.4g (QuarnAppFEM %.4g), opening %.4g (%.4g)\n", "faces", kEfgPrograms[k - 1],
                    what.c_str(), r[k].energy, r[0].energy, r[k].opening, r[0].opening);
        EXPECT_GT(r[k].energy, r[0].energy / factor);
        EXPECT_LT(r[k].energy, r[0].energy * factor);
        if (r[0].opening == 0.0) continue;
        const double ratio = r[k].opening / r[0].opening;
        EXPECT_GT(ratio, openingFactor ? 1.0 / factor : 0.0);
        EXPECT_LT(ratio, openingFactor ? factor : HUGE_VAL);
    }
}

// Each case with each program on its own, so that the finer mesh's runs stay well inside the
// time a test is given.
class LoadOnAFace : public ::testing::TestWithParam<std::tuple<CrackCase, int>> {};

}  // namespace

// On the given mesh (16 x 16) and on one refined twice (64 x 64), at step 0: the energy and
// the opening of the crack at the loaded place (the upper face's displacement minus the lower
// face's) within a factor 1.5 of QuarnAppFEM, the opening of its sign; the pressure, which
// converges, within 4 % of the finite elements on the given mesh and 1 % on the finer one.
// Before, a load took the values of both faces: the pair cancelled to energy 0 and no
// opening, a force on one face or a pressure on both opened nothing (QuarnAppEFGold's
// pressures cancelled to 1e-36), and a displacement prescribed on one face held the other
// face with it.
TEST_P(LoadOnAFace, ActsOnItsOwnFaceAsTheFiniteElementsDo) {
    const CrackCase& c = std::get<0>(GetParam());
    const int program = std::get<1>(GetParam());
    ScopedTempDir dir;
    int upper = 0, lower = 0;
    const Problem p = CrackedSquareLoaded(c, upper, lower);
    Response r[3];
    ASSERT_TRUE(Respond(p, {upper, lower}, r, program));
    ExpectNearTheFiniteElements(r, 1.5, true, std::string(c.name) + ", " + std::to_string(c.n) + " squares a side",
                                program);
    if (c.load != Load::kPressureOnBothFaces) return;
    EXPECT_NEAR(r[program + 1].energy, r[0].energy, (c.n < 64 ? 0.04 : 0.01) * r[0].energy) << kEfgPrograms[program];
}

INSTANTIATE_TEST_SUITE_P(
    CrackedSquare, LoadOnAFace,
    ::testing::Combine(::testing::Values(CrackCase{"opening pair", 16, Load::kOpeningPair},
                                         CrackCase{"opening pair", 64, Load::kOpeningPair},
                                         CrackCase{"force on one face", 16, Load::kForceOnOneFace},
                                         CrackCase{"force on one face", 64, Load::kForceOnOneFace},
                                         CrackCase{"pressure on both faces", 16, Load::kPressureOnBothFaces},
                                         CrackCase{"pressure on both faces", 64, Load::kPressureOnBothFaces},
                                         CrackCase{"displacement of one face", 16, Load::kDisplacementOfOneFace},
                                         CrackCase{"displacement of one face", 64, Load::kDisplacementOfOneFace}),
                       ::testing::Values(0, 1)),
    [](const ::testing::TestParamInfo<std::tuple<CrackCase, int>>& info) {
        std::string name = std::get<0>(info.param).name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name + "_" + std::to_string(std::get<0>(info.param).n) + "_" + kEfgPrograms[std::get<1>(info.param)];
    });

// The 8 x 4 plate of unit squares with an edge crack along y = 2, held along x = 8 (E 3e7):
// forces -1 and +1 on the two nodes of the mouth of a crack of two cells, and a pressure of
// 1 on both faces of a crack of one cell. Before, both gave both programs energy 0 or 1e-39
// (QuarnAppFEM 3.85e-7 and 3.65e-8). On this mesh a crack is about as long as a support is
// wide and the approximation round it is coarse: the pressure on the faces of the two-cell
// crack, which no point load carries, gives QuarnAppEFGold 1.6 times the finite elements'
// energy and QuarnAppEFGNew half of it. So here the crack must open the finite elements' way
// within a factor 2 of their energy, and on the plate refined twice (32 x 16 squares) within
// 1.5 of their energy and opening.
TEST(CrackFaceLoads, OpenShortCracksOfAPlate) {
    for (const bool pair : {true, false}) {
        const int cells = pair ? 2 : 1;  // the crack's length in squares of the coarse plate
        for (int refined : {1, 4}) {
            const std::string what = std::string(pair ? "forces on the mouth of a two-cell crack"
                                                      : "pressure on the faces of a one-cell crack") +
                                     (refined > 1 ? ", plate refined twice" : "");
            SCOPED_TRACE(what);
            PlateCuts cuts;
            cuts.nx = 8 * refined;
            cuts.ny = 4 * refined;
            cuts.dx = cuts.dy = 1.0 / refined;
            cuts.cracks = {{2 * refined, 0, cells * refined}};
            Problem p;
            p.mesh = CutPlate(cuts);
            p.analysis.fixedLines = {Held(p.mesh, [](double x, double) { return x == 8.0; })};
            const std::pair<int, int> mouth = FaceNodes(p.mesh, 0.0, 2.0);
            if (pair)
                p.analysis.pointLoads = {{mouth.first, 0.0, 1.0}, {mouth.second, 0.0, -1.0}};
            else
                p.analysis.loadLines = PressedFaces(p.mesh, 2.0, cells, 1.0);
            ScopedTempDir dir;
            Response r[3];
            ASSERT_TRUE(Respond(p, mouth, r));
            ExpectNearTheFiniteElements(r, refined > 1 ? 1.5 : 2.0, refined > 1, what);
        }
    }
}

namespace {

// A half-disk of radius `rings` about (0, 0) on its straight edge, in rings of triangles:
// the first ring a fan of six, the others joining ring r to ring r + 1. The second and fifth
// triangles of the fan are holes, so that the straight edge and the two holes meet at the
// centre: three loops share that node, with no second node on its place. E 3e7, held along
// the arc; a force at the centre.
Problem PinchedHalfDisk(int rings, double fx, double fy) {
    constexpr double kPi = 3.141592653589793;
    Problem p;
    auto& nodes = p.mesh.nodes;
    nodes.push_back({0.0, 0.0});
    std::vector<std::vector<int>> ring(static_cast<std::size_t>(rings) + 1);
    for (int r = 1; r <= rings; ++r)
        for (int k = 0; k <= 6 * r; ++k) {
            const double a = kPi * k / (6 * r);
            ring[static_cast<std::size_t>(r)].push_back(static_cast<int>(nodes.size()));
            nodes.push_back({r * std::cos(a), r * std::sin(a)});
        }
    auto at = [&ring](int r, int k) { return ring[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]; };
    for (int k = 0; k < 6; ++k)
        if (k != 1 && k != 4) p.mesh.cells.push_back({0, at(1, k), at(1, k + 1)});
    for (int r = 1; r < rings; ++r) {
        // Along the two rings by angle: the next step is on the ring whose next node comes first.
        int i = 0, j = 0;
        while (i < 6 * r || j < 6 * (r + 1)) {
            if (i == 6 * r || (j < 6 * (r + 1) && (j + 1) * r <= (i + 1) * (r + 1))) {
                p.mesh.cells.push_back({at(r, i), at(r + 1, j), at(r + 1, j + 1)});
                ++j;
            } else {
                p.mesh.cells.push_back({at(r, i), at(r + 1, j), at(r, i + 1)});
                ++i;
            }
        }
    }
    // The outer loop along the straight edge from (-rings, 0) to (rings, 0), then round the
    // arc; each hole from the centre round its triangle, the material on the left.
    std::vector<int> outer;
    for (int r = rings; r >= 1; --r) outer.push_back(at(r, 6 * r));
    outer.push_back(0);
    for (int r = 1; r <= rings; ++r) outer.push_back(at(r, 0));
    for (int k = 1; k < 6 * rings; ++k) outer.push_back(at(rings, k));
    p.mesh.loops = {outer, {0, at(1, 2), at(1, 1)}, {0, at(1, 5), at(1, 4)}};
    AnalysisSpec::Line arc{3, {}};
    for (int k = 0; k <= 6 * rings; ++k) arc.rows.push_back({at(rings, k), 3, 0.0, 0.0});
    p.analysis.fixedLines = {arc};
    p.analysis.pointLoads = {{0, fx, fy}};
    return p;
}

}  // namespace

// A force at a node that the straight edge and two holes share: the node is one point of
// material, and the force acts on all of its sectors together. The point form took that
// place as lying on the edges of the holes' corners and hid it from almost every support
// node: QuarnAppEFGold refused the model ("the support of the point (0, 0) holds 1 nodes
// with a weight ... the boundary hides the rest of the point's support") and QuarnAppEFGNew
// gave 0.45 of the finite elements' energy. Seen from each of the node's sectors, both lie
// within 1.5 of QuarnAppFEM.
TEST(CrackFaceLoads, AForceWhereThreeLoopsMeetActsOnAllItsSectors) {
    for (const auto& force : {std::pair<double, double>{0.0, -1.0}, std::pair<double, double>{1.0, 0.0}}) {
        const std::string what = "force (" + std::to_string(force.first) + ", " + std::to_string(force.second) + ")";
        SCOPED_TRACE(what);
        ScopedTempDir dir;
        Response r[3];
        ASSERT_TRUE(Respond(PinchedHalfDisk(3, force.first, force.second), {0, 0}, r));
        ExpectNearTheFiniteElements(r, 1.5, false, what);
    }
}

// Loads on the faces follow the geometry alone: the cracked square of 8 x 8 squares with the
// opening pair and the pressure on both faces, renumbered, turned by 30 degrees, mirrored and
// in units of 1e-6, gives the same energy to 1e-7 in both programs.
TEST(CrackFaceLoads, FollowTheGeometryAlone) {
    for (Load load : {Load::kOpeningPair, Load::kPressureOnBothFaces}) {
        int upper = 0, lower = 0;
        const Problem p = CrackedSquareLoaded({"", 8, load}, upper, lower);
        const std::vector<Transformed> variants = FourTransforms(p, 5, 3);
        for (const char* program : kEfgPrograms) {
            SCOPED_TRACE(std::string(program) + (load == Load::kOpeningPair ? ", opening pair" : ", pressure"));
            ScopedTempDir dir;
            ExpectTheSameEnergy(p, variants, [program](const Problem& q) {
                EXPECT_TRUE(WriteProblem(q, "model"));
                return StrainEnergy(RunFirstPass(program, "model.in"));
            }, 1e-7);
        }
    }
}
