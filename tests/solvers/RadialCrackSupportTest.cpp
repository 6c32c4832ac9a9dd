// The six-node supports of the radial point-interpolation program beside cracks whose faces
// the refiner split unevenly, at several angles: a support never holds a node that a face
// hides from its cell (the tip, which both faces share, excepted), and the supports are the
// same nodes however the model is turned or in whatever unit it is drawn.
#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solvers/smoothed/QuadraticSmoothedModel.h"
#include "tests/generators/RefinedMeshes.h"
#include "tests/solvers/ProblemTransforms.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;
using Rule = quarn::AnalysisModel::CellSupportRule;

namespace {

constexpr double kPi = 3.141592653589793;

struct Point {
    double x, y;
};

// The side of the line from a to b that c lies on: 1 left, -1 right, 0 on it to a sine of
// 1e-9 (the rounding of a turned model's coordinates moves no point off a line).
int Side(Point a, Point b, Point c) {
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const double tolerance = 1e-9 * std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - a.x, c.y - a.y);
    return cross > tolerance ? 1 : cross < -tolerance ? -1 : 0;
}

// The counter-clockwise angle from direction a to direction b, in [0, 2 pi).
double Turn(Point a, Point b) {
    const double t = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    return t < 0.0 ? t + 2.0 * kPi : t;
}

// A loop member's corner: the material lies from the edge towards the next member
// counter-clockwise to the edge towards the previous one; where both edges run the same way
// (a crack's tip) it takes the whole turn. Directions on the edges count as inside.
struct Corner {
    Point at, previous, next;
    bool Holds(Point d) const {
        const Point en{next.x - at.x, next.y - at.y}, ep{previous.x - at.x, previous.y - at.y};
        double span = Turn(en, ep);
        if (span < 1e-9 || span > 2.0 * kPi - 1e-9) span = 2.0 * kPi;
        const double t = Turn(en, d);
        return t <= span + 1e-9 || t >= 2.0 * kPi - 1e-9;
    }
};

// What a crack hides, worked out from the boundary alone: the straight way from a point in
// the material to a node lies in the material when it crosses no boundary segment, passes
// every boundary node on its way inside one corner there, and reaches the node inside one of
// the node's corners.
class Sight {
public:
    explicit Sight(const PlaneMesh& mesh) : mesh_(mesh), corners_(mesh.nodes.size()) {
        for (const auto& loop : mesh.loops)
            for (std::size_t k = 0; k < loop.size(); ++k) {
                const int v = loop[k];
                corners_[static_cast<std::size_t>(v)].push_back(
                    {P(v), P(loop[(k + loop.size() - 1) % loop.size()]), P(loop[(k + 1) % loop.size()])});
            }
    }

    bool Reaches(Point g, int w) const {
        const Point to = P(w);
        const double length = std::hypot(to.x - g.x, to.y - g.y);
        auto here = [&](Point p) { return p.x == to.x && p.y == to.y; };
        for (const auto& loop : mesh_.loops)
            for (std::size_t k = 0; k < loop.size(); ++k) {
                const Point p = P(loop[k]), q = P(loop[(k + 1) % loop.size()]);
                if (here(p) || here(q)) continue;
                if (Side(g, to, p) * Side(g, to, q) < 0 && Side(p, q, g) * Side(p, q, to) < 0) return false;
            }
        // Boundary nodes on the way: the way must pass inside the material there.
        for (std::size_t v = 0; v < corners_.size(); ++v) {
            if (corners_[v].empty()) continue;
            const Point p = P(static_cast<int>(v));
            if (here(p)) continue;
            const double t = ((p.x - g.x) * (to.x - g.x) + (p.y - g.y) * (to.y - g.y)) / (length * length);
            if (t <= 0.0 || t >= 1.0 || Side(g, to, p) != 0) continue;
            bool inside = false;
            for (std::size_t u = 0; u < corners_.size(); ++u)
                for (const Corner& c : corners_[u])
                    if (c.at.x == p.x && c.at.y == p.y && c.Holds({g.x - p.x, g.y - p.y}) &&
                        c.Holds({to.x - p.x, to.y - p.y}))
                        inside = true;
            if (!inside) return false;
        }
        const std::vector<Corner>& own = corners_[static_cast<std::size_t>(w)];
        return own.empty() ||
               std::any_of(own.begin(), own.end(), [&](const Corner& c) { return c.Holds({g.x - to.x, g.y - to.y}); });
    }

private:
    Point P(int v) const { return {mesh_.nodes[static_cast<std::size_t>(v)][0], mesh_.nodes[static_cast<std::size_t>(v)][1]}; }
    const PlaneMesh& mesh_;
    std::vector<std::vector<Corner>> corners_;
};

// Every cell's support list of the radial program, sorted.
std::vector<std::vector<int>> SupportLists(const Problem& p) {
    ScopedTempDir dir;
    quarn::QuadraticSmoothedModel m(Rule::kGrownToSix);
    EXPECT_TRUE(WriteProblem(p, "crack"));
    m.SetBaseName("crack.in");
    m.MakeStepFileNames();
    EXPECT_EQ(m.ReadInput(), 1);
    std::vector<std::vector<int>> lists;
    for (const quarn::IndexList& list : m.CellCandidates) {
        lists.emplace_back(list.begin(), list.end());
        std::sort(lists.back().begin(), lists.back().end());
    }
    return lists;
}

// The nodes as drawn, for a message.
std::string Listed(const PlaneMesh& mesh, const std::vector<int>& nodes) {
    std::string s;
    for (int n : nodes) {
        const auto& xy = mesh.nodes[static_cast<std::size_t>(n)];
        s += (s.empty() ? "" : " ") + std::to_string(n + 1) + " (" + std::to_string(xy[0]) + ", " + std::to_string(xy[1]) + ")";
    }
    return s;
}

struct CrackCase {
    const char* name;
    double mouthY;
    std::array<double, 2> tip;  // an edge crack from (0, mouthY); mouthY < 0: the centre crack
    int face, splits;           // face 0 the upper, 1 the lower; split that many times
};

void PrintTo(const CrackCase& c, std::ostream* os) { *os << c.name; }

Problem Model(const CrackCase& c) {
    const bool centre = c.mouthY < 0.0;
    const std::array<double, 2> a = centre ? std::array<double, 2>{0.5, 1.0} : std::array<double, 2>{0.0, c.mouthY};
    Problem p = centre ? CentreCrack(16, false) : EdgeCrackTo(16, c.mouthY, c.tip, false);
    std::string error;
    EXPECT_TRUE(RefinedAround(p.mesh, 2.0 / 16, c.splits, CrackFace(a, c.tip, c.face), error)) << error;
    return p;
}

class RadialCrackSupports : public testing::TestWithParam<CrackCase> {};

// Each cell's support, as drawn, turned by 30 and by 90 degrees (with the floating-point
// cosine and sine, which leave the faces a rounding step off their line) and in units of 1e3
// and 1e-3: the same nodes, none of them one that the crack hides from the cell's centroid.
void ExpectSupportsKeepToTheirSide(const Problem& drawn) {
    const std::vector<std::vector<int>> given = SupportLists(drawn);
    ASSERT_EQ(given.size(), drawn.mesh.cells.size());
    const struct {
        const char* name;
        Problem problem;
    } variants[] = {{"as drawn", drawn},
                    {"turned by 30 degrees", Rotated(drawn, 30.0)},
                    {"turned by 90 degrees", Rotated(drawn, 90.0)},
                    {"unit 1e3", Scaled(drawn, 1e3)},
                    {"unit 1e-3", Scaled(drawn, 1e-3)}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        const std::vector<std::vector<int>> lists = SupportLists(v.problem);
        ASSERT_EQ(lists.size(), given.size());
        for (std::size_t c = 0, told = 0; c < lists.size() && told < 3; ++c)
            if (lists[c] != given[c]) {
                ++told;
                ADD_FAILURE() << "cell " << c + 1 << " takes " << Listed(drawn.mesh, lists[c]) << " in place of "
                              << Listed(drawn.mesh, given[c]);
            }
        const Sight sight(v.problem.mesh);
        int hidden = 0;
        for (std::size_t c = 0; c < lists.size() && hidden < 5; ++c) {
            Point g{0.0, 0.0};
            for (int k : v.problem.mesh.cells[c]) {
                g.x += v.problem.mesh.nodes[static_cast<std::size_t>(k)][0] / 3.0;
                g.y += v.problem.mesh.nodes[static_cast<std::size_t>(k)][1] / 3.0;
            }
            for (int n : lists[c])
                if (!sight.Reaches(g, n)) {
                    ++hidden;
                    const auto& xy = drawn.mesh.nodes[static_cast<std::size_t>(n)];
                    ADD_FAILURE() << "cell " << c + 1 << " takes node " << n + 1 << " (" << xy[0] << ", " << xy[1]
                                  << " as drawn), which the crack hides from its centroid";
                }
        }
    }
}

}  // namespace

TEST_P(RadialCrackSupports, KeepToTheirSideHoweverTurned) { ExpectSupportsKeepToTheirSide(Model(GetParam())); }

INSTANTIATE_TEST_SUITE_P(
    FacesSplitUnevenly, RadialCrackSupports,
    testing::Values(CrackCase{"horizontal_lower_once", 1.0, {1.0, 1.0}, 1, 1},
                    CrackCase{"horizontal_upper_twice", 1.0, {1.0, 1.0}, 0, 2},
                    CrackCase{"degrees30_upper_twice", 0.5, {0.8660254037844386, 1.0}, 0, 2},
                    CrackCase{"degrees30_lower_once", 0.5, {0.8660254037844386, 1.0}, 1, 1},
                    CrackCase{"degrees15_lower_three_times", 0.75, {0.9659258262890683, 1.0088190451025207}, 1, 3},
                    CrackCase{"degrees60_upper_once", 0.5, {0.5, 1.3660254037844386}, 0, 1},
                    CrackCase{"minus30_lower_twice", 1.5, {0.8660254037844386, 1.0}, 1, 2},
                    CrackCase{"centre_upper_twice", -1.0, {1.5, 1.0}, 0, 2},
                    CrackCase{"centre_lower_three_times", -1.0, {1.5, 1.0}, 1, 3}),
    [](const testing::TestParamInfo<CrackCase>& info) { return std::string(info.param.name); });

namespace {

struct FanCase {
    const char* name;
    CrackModel::Shape shape;
    double degrees;
    std::array<int, 2> fans;  // the pieces of each segment of the upper and the lower face
    CrackModel::Part part;    // of both faces; the opposite halves where kMouthHalf
};

void PrintTo(const FanCase& c, std::ostream* os) { *os << c.name; }

class RadialFanSupports : public testing::TestWithParam<FanCase> {};

}  // namespace

// Faces cut into fans of slender cells: the cells of a fan take runs of nodes along their own
// face, never a node of the other face, which lies on their face's line.
TEST_P(RadialFanSupports, KeepToTheirSideHoweverTurned) {
    const FanCase& c = GetParam();
    CrackModel m;
    m.shape = c.shape;
    m.degrees = c.degrees;
    for (std::size_t f = 0; f < 2; ++f) {
        m.faces[f].fan = c.fans[f];
        m.faces[f].part = c.part == CrackModel::Part::kMouthHalf && f == 1 ? CrackModel::Part::kTipHalf : c.part;
    }
    ExpectSupportsKeepToTheirSide(CrackedPlate(m));
}

INSTANTIATE_TEST_SUITE_P(
    FacesCutIntoFans, RadialFanSupports,
    testing::Values(FanCase{"edge30_upper16", CrackModel::Shape::kEdge, 30.0, {16, 1}, CrackModel::Part::kWhole},
                    FanCase{"edge_minus30_lower16", CrackModel::Shape::kEdge, -30.0, {1, 16}, CrackModel::Part::kWhole},
                    FanCase{"centre30_halves16", CrackModel::Shape::kCentre, 30.0, {16, 16}, CrackModel::Part::kMouthHalf},
                    FanCase{"kinked45_upper20", CrackModel::Shape::kKinked, 45.0, {20, 1}, CrackModel::Part::kWhole},
                    FanCase{"round_hole30_lower5", CrackModel::Shape::kRoundHole, 30.0, {1, 5}, CrackModel::Part::kWhole}),
    [](const testing::TestParamInfo<FanCase>& info) { return std::string(info.param.name); });
