// How far a support node reaches past the faces of a crack, whatever the splits of the two
// faces: a node's weight at an integration point never exceeds the weight that the shortest
// way from the point to the node inside the material would give, measured here on its own,
// over the visibility graph of the loops' re-entrant corners. A node the faces hide is
// reached round the tip or not at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/MeshfreeSetUp.h"
#include "approximation/ShapeFunctions.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Codes.h"
#include "kernel/Reporter.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn;
using quarn_gen::CrackModel;
using quarn_gen::PlaneMesh;

namespace {

using Point = std::array<double, 2>;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The shortest ways inside the material of a mesh whose loops have the body on their left:
// straight where no part of the boundary lies between, else round the loops' re-entrant
// corners. Where the test is in doubt (a way that grazes the boundary, to a part in 1e9) the
// way counts as open: the lengths are never longer than the true ones.
class MaterialPaths {
public:
    explicit MaterialPaths(const PlaneMesh& mesh) : mesh_(mesh) {
        for (const std::vector<int>& loop : mesh.loops)
            for (std::size_t j = 0; j < loop.size(); ++j) {
                Member m;
                m.node = loop[j];
                const Point& at = At(m.node);
                const Point& previous = At(loop[(j + loop.size() - 1) % loop.size()]);
                const Point& next = At(loop[(j + 1) % loop.size()]);
                m.sector.from = std::atan2(next[1] - at[1], next[0] - at[0]);
                // The material runs counter-clockwise from the edge towards the next member to
                // the edge towards the previous one; edges that run the same way (a crack's
                // tip) leave the whole turn.
                const double span = std::atan2(previous[1] - at[1], previous[0] - at[0]) - m.sector.from;
                m.sector.span = span > 1e-12 ? span : span + 2.0 * kPi;
                members_.push_back(m);
                segments_.push_back({m.node, loop[(j + 1) % loop.size()]});
            }
        // The segments by the cells of a grid over the mesh that their boxes overlap.
        for (const Point& p : mesh.nodes) {
            low_ = {std::min(low_[0], p[0]), std::min(low_[1], p[1])};
            high_ = {std::max(high_[0], p[0]), std::max(high_[1], p[1])};
        }
        cell_ = std::max(high_[0] - low_[0], high_[1] - low_[1]) / kCells;
        cells_.assign(kCells * kCells, {});
        for (std::size_t k = 0; k < segments_.size(); ++k) {
            const Point& a = At(segments_[k].first);
            const Point& b = At(segments_[k].second);
            ForCells(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1]),
                     [&](std::size_t c) { cells_[c].push_back(static_cast<int>(k)); });
        }
        stamp_.assign(segments_.size(), 0);
        for (std::size_t k = 0; k < members_.size(); ++k) {
            membersAt_[members_[k].node].push_back(k);
            if (members_[k].sector.span > kPi + 1e-9) reflex_.push_back(k);
        }
        // The reflex corners' ways to each other.
        const std::size_t r = reflex_.size();
        between_.assign(r * r, kInfinity);
        for (std::size_t a = 0; a < r; ++a) {
            between_[a * r + a] = 0.0;
            for (std::size_t b = a + 1; b < r; ++b) {
                const Place pa = OfMember(reflex_[a]), pb = OfMember(reflex_[b]);
                if (Open(pa, pb)) between_[a * r + b] = between_[b * r + a] = Distance(pa.at, pb.at);
            }
        }
        for (std::size_t k = 0; k < r; ++k)
            for (std::size_t a = 0; a < r; ++a)
                for (std::size_t b = 0; b < r; ++b)
                    between_[a * r + b] = std::min(between_[a * r + b], between_[a * r + k] + between_[k * r + b]);
    }

    // A sector of material at a place: counter-clockwise from the direction `from` by `span`.
    struct Sector {
        double from, span;
    };
    // The sector of material beside a point of the segment from node a to node b: the half of
    // the plane on the left of the way its loop runs along it.
    Sector Beside(int a, int b) const {
        for (const std::vector<int>& loop : mesh_.loops)
            for (std::size_t j = 0; j < loop.size(); ++j) {
                const int next = loop[(j + 1) % loop.size()];
                if ((loop[j] == a && next == b) || (loop[j] == b && next == a)) {
                    const Point& p = At(loop[j]);
                    const Point& q = At(next);
                    return {std::atan2(q[1] - p[1], q[0] - p[0]), kPi};
                }
            }
        ADD_FAILURE() << "no loop runs along the segment from node " << a + 1 << " to node " << b + 1;
        return {0.0, 2.0 * kPi};
    }

    // The shortest way from a point to a node: from an interior point, or from a point on the
    // boundary within its sectors of material.
    double Way(const Point& p, int node, const std::vector<Sector>& sides = {}) {
        const Place from{p, sides};
        const Place to = OfNode(node);
        if (Open(from, to)) return Distance(p, to.at);
        const std::vector<double>& fromCorners = ToCorners(node);
        double best = kInfinity;
        for (std::size_t u = 0; u < reflex_.size(); ++u) {
            const Place corner = OfMember(reflex_[u]);
            if (Distance(p, corner.at) >= best || !Open(from, corner)) continue;
            best = std::min(best, Distance(p, corner.at) + fromCorners[u]);
        }
        return best;
    }

private:
    struct Member {
        int node;
        Sector sector;  // from the edge towards the next member
    };
    // A point, with the sectors of material it is seen from (none: interior).
    struct Place {
        Point at;
        std::vector<Sector> sectors;
    };

    const Point& At(int node) const { return mesh_.nodes[static_cast<std::size_t>(node)]; }
    static double Distance(const Point& a, const Point& b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }
    Place OfMember(std::size_t k) const { return {At(members_[k].node), {members_[k].sector}}; }
    Place OfNode(int node) const {
        Place place{At(node), {}};
        const auto found = membersAt_.find(node);
        if (found != membersAt_.end())
            for (std::size_t k : found->second) place.sectors.push_back(members_[k].sector);
        return place;
    }

    // Whether the direction (dx, dy) leaves into the sector, edges included.
    static bool Leaves(const Sector& sector, double dx, double dy) {
        double turn = std::atan2(dy, dx) - sector.from;
        while (turn < 0.0) turn += 2.0 * kPi;
        while (turn >= 2.0 * kPi) turn -= 2.0 * kPi;
        return turn <= sector.span + 1e-9 || turn >= 2.0 * kPi - 1e-9;
    }
    static bool LeavesAny(const Place& place, const Point& towards) {
        if (place.sectors.empty()) return true;
        for (const Sector& sector : place.sectors)
            if (Leaves(sector, towards[0] - place.at[0], towards[1] - place.at[1])) return true;
        return false;
    }

    // Whether the straight way from a to b stays in the material.
    bool Open(const Place& a, const Place& b) const {
        if (!LeavesAny(a, b.at) || !LeavesAny(b, a.at)) return false;
        const double ex = b.at[0] - a.at[0], ey = b.at[1] - a.at[1], length = std::hypot(ex, ey);
        if (!(length > 0.0)) return true;
        std::vector<int> touched;
        ++visit_;
        std::vector<int> near;
        ForCells(std::min(a.at[0], b.at[0]), std::min(a.at[1], b.at[1]), std::max(a.at[0], b.at[0]),
                 std::max(a.at[1], b.at[1]), [&](std::size_t c) {
                     for (int k : cells_[c])
                         if (stamp_[static_cast<std::size_t>(k)] != visit_) {
                             stamp_[static_cast<std::size_t>(k)] = visit_;
                             near.push_back(k);
                         }
                 });
        for (int k : near) {
            const auto& [s, t] = segments_[static_cast<std::size_t>(k)];
            const Point& ps = At(s);
            const Point& pt = At(t);
            const double span = std::max(length, Distance(ps, pt)), near = 1e-9 * span;
            // Signed distances of each segment's ends from the other's line.
            const double ds = Cross(ex, ey, ps[0] - a.at[0], ps[1] - a.at[1]) / length;
            const double dt = Cross(ex, ey, pt[0] - a.at[0], pt[1] - a.at[1]) / length;
            const double fx = pt[0] - ps[0], fy = pt[1] - ps[1], flength = std::hypot(fx, fy);
            const double da = Cross(fx, fy, a.at[0] - ps[0], a.at[1] - ps[1]) / flength;
            const double db = Cross(fx, fy, b.at[0] - ps[0], b.at[1] - ps[1]) / flength;
            const bool crossesLine = (ds > near && dt < -near) || (ds < -near && dt > near);
            const bool crossedByLine = (da > near && db < -near) || (da < -near && db > near);
            if (crossesLine && crossedByLine) return false;
            // A member on the way between its ends: the way passes through its place.
            for (int v : {s, t}) {
                const Point& pv = At(v);
                const double along = ((pv[0] - a.at[0]) * ex + (pv[1] - a.at[1]) * ey) / length;
                const double across = Cross(ex, ey, pv[0] - a.at[0], pv[1] - a.at[1]) / length;
                if (std::fabs(across) <= near && along > near && along < length - near) touched.push_back(v);
            }
        }
        // Through a node's place the way must keep to the sector of one member there (the two
        // faces of a crack each hold one side of it).
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (int v : touched) {
            const Point& pv = At(v);
            bool through = false;
            for (const auto& [node, ks] : membersAt_) {
                if (At(node) != pv) continue;
                for (std::size_t k : ks)
                    through = through || (Leaves(members_[k].sector, a.at[0] - pv[0], a.at[1] - pv[1]) &&
                                          Leaves(members_[k].sector, b.at[0] - pv[0], b.at[1] - pv[1]));
            }
            if (!through) return false;
        }
        return true;
    }

    // For each reflex corner, the shortest way from it to the node over the corners.
    const std::vector<double>& ToCorners(int node) {
        auto found = toCorners_.find(node);
        if (found != toCorners_.end()) return found->second;
        const std::size_t r = reflex_.size();
        const Place to = OfNode(node);
        std::vector<double> direct(r, kInfinity);
        for (std::size_t v = 0; v < r; ++v) {
            const Place corner = OfMember(reflex_[v]);
            if (Open(corner, to)) direct[v] = Distance(corner.at, to.at);
        }
        std::vector<double> ways(r, kInfinity);
        for (std::size_t u = 0; u < r; ++u)
            for (std::size_t v = 0; v < r; ++v) ways[u] = std::min(ways[u], between_[u * r + v] + direct[v]);
        return toCorners_[node] = ways;
    }

    // Calls f with every cell that the box, widened by a little, meets.
    template <class F>
    void ForCells(double x0, double y0, double x1, double y1, F f) const {
        const double pad = 1e-6 * cell_ * kCells;
        auto index = [this](double v, double origin) {
            return std::min(kCells - 1, static_cast<std::size_t>(std::max(0.0, (v - origin) / cell_)));
        };
        for (std::size_t i = index(x0 - pad, low_[0]); i <= index(x1 + pad, low_[0]); ++i)
            for (std::size_t j = index(y0 - pad, low_[1]); j <= index(y1 + pad, low_[1]); ++j)
                f(i * kCells + j);
    }

    static constexpr std::size_t kCells = 64;
    const PlaneMesh& mesh_;
    Point low_{kInfinity, kInfinity}, high_{-kInfinity, -kInfinity};
    double cell_ = 1.0;
    std::vector<std::vector<int>> cells_;
    mutable std::vector<unsigned> stamp_;
    mutable unsigned visit_ = 0;
    std::vector<Member> members_;
    std::vector<std::pair<int, int>> segments_;
    std::map<int, std::vector<std::size_t>> membersAt_;
    std::vector<std::size_t> reflex_;
    std::vector<double> between_;
    std::map<int, std::vector<double>> toCorners_;
};

// The crack models of the property: every face split unevenly, by the refiner or into fans
// of slender cells, along the whole face or half of it, at several angles.
std::vector<CrackModel> UnevenCracks() {
    using Shape = CrackModel::Shape;
    using Part = CrackModel::Part;
    std::vector<CrackModel> models;
    auto add = [&models](Shape shape, double degrees, CrackModel::Split upper, CrackModel::Split lower) {
        CrackModel m;
        m.shape = shape;
        m.n = 16;
        m.degrees = degrees;
        m.faces = {upper, lower};
        models.push_back(m);
    };
    add(Shape::kEdge, 30.0, {2, 1, Part::kWhole}, {});
    add(Shape::kEdge, 0.0, {}, {3, 1, Part::kWhole});
    add(Shape::kEdge, -30.0, {1, 1, Part::kWhole}, {3, 1, Part::kTipHalf});
    add(Shape::kEdge, 60.0, {}, {2, 1, Part::kWhole});
    add(Shape::kEdge, 15.0, {0, 8, Part::kMouthHalf}, {0, 8, Part::kTipHalf});
    add(Shape::kKinked, 45.0, {2, 1, Part::kWhole}, {});
    add(Shape::kSquareHole, 0.0, {3, 1, Part::kWhole}, {});
    add(Shape::kCentre, 20.0, {}, {0, 12, Part::kWhole});
    return models;
}

std::string Describe(const CrackModel& m) {
    static const char* const shapes[] = {"edge", "centre", "kinked", "square-hole", "round-hole"};
    std::ostringstream s;
    s << shapes[static_cast<int>(m.shape)] << " crack at " << m.degrees << " degrees";
    for (int f = 0; f < 2; ++f) {
        const CrackModel::Split& split = m.faces[static_cast<std::size_t>(f)];
        s << (f == 0 ? ", upper face " : ", lower face ") << split.rounds << " rounds, fans of " << split.fan;
    }
    return s.str();
}

// A crack model read as the bucket search reads it (six nodes at least in a node's support,
// at most `maxNodes`), its nodes' supports and relay records prepared, in a folder of its own.
struct CrackBlock {
    quarn_test::ScopedTempDir dir;
    quarn_gen::Problem problem;
    AnalysisModel model;
    BlockAnalysis block;
    bool ready = false;

    explicit CrackBlock(const CrackModel& crack, int maxNodes = 200) : problem(quarn_gen::CrackedPlate(crack)) {
        if (!quarn_gen::WriteProblem(problem, "crack")) return;
        approx::MeshfreeSettings s;
        s.methodCode = MethodCodes::kMlsScan;
        s.searchMode = SearchModes::kBucketRadius;
        s.minNodes = 6;
        s.maxNodes = maxNodes;
        ReportCapture quiet;
        if (!approx::ReadMeshfreeModel(model, "crack.in", s)) return;
        block.SetModel(&model);
        ready = block.PrepareSupports(true);
    }

    // The support of (x, y) as the integration points take it, and its plain weights seen
    // from `sides`.
    std::vector<int> Support(double x, double y, int phase, std::vector<double>& w, const MaterialSides& sides = {},
                             bool anyPhase = false) {
        std::vector<int> nodes(static_cast<std::size_t>(block.MaxNodes));
        int count = 0;
        const int found = anyPhase ? block.FindSupportNodesOfPoint(x, y, nodes.data(), count)
                                   : block.FindSupportNodesOfPointInPhase(x, y, phase, nodes.data(), count);
        EXPECT_TRUE(found) << "at (" << x << ", " << y << ")";
        nodes.resize(static_cast<std::size_t>(count));
        w.assign(nodes.size(), 0.0);
        std::vector<double> wx(w), wy(w);
        block.ComputeWeights(x, y, nodes.data(), count, w.data(), wx.data(), wy.data(), sides);
        return nodes;
    }
};

}  // namespace

// The bucket search's supports and plain weights at every integration point of each mesh, and
// at the points of the pressure on the faces seen from their material. No node weighs more
// than its shortest way inside the material allows; and a node seen in a straight line, well
// within its radius, keeps its weight.
TEST(CrackFaceReach, NoNodeWeighsMoreThanItsWayInsideTheMaterialAllows) {
    for (const CrackModel& crack : UnevenCracks()) {
        SCOPED_TRACE(Describe(crack));
        CrackBlock c(crack);
        ASSERT_TRUE(c.ready);
        MaterialPaths paths(c.problem.mesh);
        int faults = 0;
        // A point seen from `beside` (none: inside the material).
        const auto check = [&](double x, double y, const std::vector<int>& nodes, const std::vector<double>& w,
                               const std::vector<MaterialPaths::Sector>& beside) {
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                const Node& n = *c.block.GetNode(nodes[k]);
                const double straight = std::hypot(x - n.x, y - n.y);
                if (w[k] <= 0.0) {
                    if (beside.empty() && straight < 0.9 * n.radius &&
                        paths.Way({x, y}, n.number) <= straight * (1.0 + 1e-9) && ++faults <= 5)
                        ADD_FAILURE() << "the point (" << x << ", " << y << ") does not take the node " << n.number + 1
                                      << " at (" << n.x << ", " << n.y << "), which it sees in a straight line "
                                      << straight << " long within its radius " << n.radius;
                    continue;
                }
                const double way = paths.Way({x, y}, n.number, beside);
                double allowed = 0.0, slope = 0.0;
                approx::CubicSplineWeight(std::max(0.0, way / n.radius - 1e-9), allowed, slope);
                if (w[k] <= allowed + 1e-12 || ++faults > 5) continue;
                ADD_FAILURE() << "the point (" << x << ", " << y << ")" << (beside.empty() ? "" : " on a face")
                              << " takes the node " << n.number + 1 << " at (" << n.x << ", " << n.y
                              << ") with the weight " << w[k] << " (radius " << n.radius
                              << "), though its way inside the material is " << way << " long";
            }
        };
        std::vector<double> w;
        for (const GaussPoint& g : c.model.GaussPoints) {
            const std::vector<int> nodes = c.Support(g.x, g.y, g.phase, w);
            check(g.x, g.y, nodes, w, {});
        }
        std::vector<double> xs, ys, ws;
        for (const DistributedLoad& load : c.block.DistributedLoads) {
            const std::array<LoadSite, 2> sites = c.block.SegmentSites(load);
            const std::vector<MaterialPaths::Sector> beside = {
                paths.Beside(load.GetStartNode()->number, load.GetEndNode()->number)};
            const int points = load.GaussPoints(4, c.block.SegmentPieces(load), xs, ys, ws);
            for (int j = 0; j < points; ++j) {
                const double x = xs[static_cast<std::size_t>(j)], y = ys[static_cast<std::size_t>(j)];
                const std::vector<int> nodes = c.Support(x, y, 0, w, sites[2 * j < points ? 0 : 1].sides, true);
                check(x, y, nodes, w, beside);
            }
        }
        EXPECT_EQ(faults, 0);
    }
}

// The horizontal crack whose lower face the refiner split four times round its nodes: the
// radius of a node of the upper face at the old grid's spacing holds more than the 200 nodes a
// support keeps. The search kept the first 200 it met, which broke the lower face into pieces,
// and a piece that ends short of the node's place, on the crack's line, hid the node's own
// side from it: no integration point took the node, and the stiffness was singular there.
// Every node now weighs at integration points on its own side, and with a support of 60
// nodes at most too.
TEST(CrackFaceReach, ANodeWhoseRadiusHoldsMoreThanASupportKeepsItsSide) {
    CrackModel crack;
    crack.degrees = -30.0;
    crack.faces[1].rounds = 4;
    for (const int maxNodes : {200, 60}) {
        SCOPED_TRACE("at most " + std::to_string(maxNodes) + " nodes in a support");
        CrackBlock c(crack, maxNodes);
        ASSERT_TRUE(c.ready);
        std::vector<int> points(static_cast<std::size_t>(c.block.GetNodeCount()), 0);
        int full = 0;
        std::vector<double> w;
        for (const GaussPoint& g : c.model.GaussPoints) {
            const std::vector<int> nodes = c.Support(g.x, g.y, g.phase, w);
            for (std::size_t k = 0; k < nodes.size(); ++k)
                if (w[k] > 0.0) ++points[static_cast<std::size_t>(nodes[k])];
        }
        std::vector<int> scratch(static_cast<std::size_t>(maxNodes));
        for (int k = 0; k < c.block.GetNodeCount(); ++k) {
            const Node& n = *c.block.GetNode(k);
            Node copy = n;
            int count = 0;
            c.block.FindSupportNodesByRadius(&copy, count, scratch.data());
            full += count == maxNodes;
            EXPECT_GE(points[static_cast<std::size_t>(k)], 3)
                << "node " << n.number + 1 << " at (" << n.x << ", " << n.y << ")";
        }
        EXPECT_GT(full, 0) << "no support is cut short";
    }
}
