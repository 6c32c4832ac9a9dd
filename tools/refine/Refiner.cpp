#include "tools/refine/Refiner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "kernel/BoundaryLoopCheck.h"
#include "kernel/TokenReader.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"

namespace quarn::refine {

namespace {

using EdgeKey = std::uint64_t;

// Undirected edge between two 0-based nodes.
EdgeKey Key(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (static_cast<EdgeKey>(lo) << 32) | hi;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Twice the signed area, as the kernel's cells compute it: positive when counter-clockwise.
double SignedArea(double x0, double y0, double x1, double y1, double x2, double y2) {
    return 0.5 * ((y2 - y0) * (x1 - x0) - (y1 - y0) * (x2 - x0));
}

double Midpoint(double a, double b) {
    const double s = a + b;
    return std::isfinite(s) ? 0.5 * s : 0.5 * a + 0.5 * b;
}

// A spacing is a length the next step divides and compares: it stays a positive normal
// number however small the factors that shrink it.
double PositiveSpacing(double s) { return std::max(s, std::numeric_limits<double>::min()); }

// The boundary is taken for a curve along an edge where it turns the same way, and by less
// than this, at both ends of the edge: well above the turn per chord of the arcs and holes
// meshes carry (a few degrees) and well below any corner drawn as one.
constexpr double kCurveTurnDegrees = 12.0;
constexpr double kCurveTurn = kCurveTurnDegrees * 3.14159265358979323846 / 180.0;
// A turn below this (radians) is a straight run that rounding has bent.
constexpr double kStraightTurn = 1e-8;

// The signed angle by which the path a, b, c turns at b: positive to the left.
double Turn(double ax, double ay, double bx, double by, double cx, double cy) {
    const double ux = bx - ax, uy = by - ay, vx = cx - bx, vy = cy - by;
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// The midpoint of the arc from a to b of the circle through a, b and c, c not on that arc:
// the chord's midpoint moved across the chord away from c by the arc's height. False when
// the three points give no circle.
bool ArcMidpoint(double ax, double ay, double bx, double by, double cx, double cy, double& mx, double& my) {
    const double dx = bx - ax, dy = by - ay;
    const double chord = std::hypot(dx, dy);
    const double cross = dx * (cy - ay) - dy * (cx - ax);  // twice the signed area of a, b, c
    if (!(chord > 0.0) || cross == 0.0 || !std::isfinite(cross)) return false;
    const double radius = chord * std::hypot(cx - bx, cy - by) * std::hypot(cx - ax, cy - ay) / (2.0 * std::fabs(cross));
    const double half = 0.5 * chord;
    // The height of the arc over its chord, in the form that keeps its digits when small.
    const double height = half * half / (radius + std::sqrt(std::max(radius * radius - half * half, 0.0)));
    if (!std::isfinite(height)) return false;
    // The left normal of a-b; c lies on the centre's side, the arc on the other.
    const double side = cross > 0.0 ? -1.0 : 1.0;
    mx = Midpoint(ax, bx) + side * height * (-dy / chord);
    my = Midpoint(ay, by) + side * height * (dx / chord);
    return std::isfinite(mx) && std::isfinite(my);
}

// Both take the whole token: a NUL inside it would end the conversion early and pass unseen.
bool ParseInt(const std::string& t, int& v) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long l = std::strtol(t.c_str(), &end, 10);
    if (end != t.c_str() + t.size() || errno == ERANGE || l < INT_MIN || l > INT_MAX) return false;
    v = static_cast<int>(l);
    return true;
}

bool ParseReal(const std::string& t, double& v) {
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size();
}

// The working mesh of a refinement: 0-based nodes and cells with the adjacency that
// bisection needs.
class Mesh {
public:
    std::vector<double> x, y, spacing;
    std::vector<std::array<int, 3>> cells;
    std::vector<std::vector<int>> nodeCells;
    std::vector<char> split;  // the cell in this slot has been bisected in this call

    explicit Mesh(const RefineMeshFile& in, std::size_t nodeLimit) : nodeLimit_(nodeLimit) {
        const std::size_t n = in.nodes.size();
        x.reserve(n);
        y.reserve(n);
        spacing.reserve(n);
        for (const RefineMeshFile::NodeRecord& r : in.nodes) {
            x.push_back(r.x);
            y.push_back(r.y);
            spacing.push_back(r.spacing);
        }
        nodeCells.resize(n);
        edges_.reserve(3 * in.cells.size());
        for (const RefineMeshFile::CellRecord& c : in.cells) {
            const int k = static_cast<int>(cells.size());
            cells.push_back({c.vertices[0] - 1, c.vertices[1] - 1, c.vertices[2] - 1});
            for (int j = 0; j < 3; ++j) {
                nodeCells[static_cast<std::size_t>(cells.back()[j])].push_back(k);
                AddEdgeCell(cells.back()[j], cells.back()[(j + 1) % 3], k);
            }
        }
        split.assign(cells.size(), 0);
        loops_.resize(in.loops.size());
        for (std::size_t l = 0; l < in.loops.size(); ++l) {
            const auto& members = in.loops[l].members;
            Loop& loop = loops_[l];
            loop.first = members.front().node - 1;
            for (std::size_t i = 0; i < members.size(); ++i) {
                const int a = members[i].node - 1, b = members[(i + 1) % members.size()].node - 1;
                loop.next[a] = b;
                loop.previous[b] = a;
                boundary_[Key(a, b)] = static_cast<int>(l);
            }
        }
    }

    bool Overflowed() const { return overflowed_; }

    // Bisects the edge a-b, first bisecting, cell by cell, every longer edge that a cell at
    // it has, so that the mesh stays conforming and no cell is cut across a shorter edge.
    void Bisect(int a, int b) {
        std::vector<std::pair<int, int>> stack{{a, b}};
        while (!stack.empty() && !overflowed_) {
            const auto [p, q] = stack.back();
            const auto it = edges_.find(Key(p, q));
            if (it == edges_.end()) {  // cut already on the way
                stack.pop_back();
                continue;
            }
            const std::array<int, 2> at = Sorted(it->second);
            bool deferred = false;
            for (int c : at) {
                if (c < 0) continue;
                const auto [s, t] = LongestEdge(c);
                if (Key(s, t) != Key(p, q)) {
                    stack.emplace_back(s, t);
                    deferred = true;
                    break;
                }
            }
            if (deferred) continue;
            SplitEdge(p, q, at);
            stack.pop_back();
        }
    }

    // The longest edge of a cell; equal lengths are told apart by the node numbers.
    std::pair<int, int> LongestEdge(int c) const {
        const auto& v = cells[static_cast<std::size_t>(c)];
        int best = 0;
        for (int j = 1; j < 3; ++j)
            if (Longer(v[j], v[(j + 1) % 3], v[best], v[(best + 1) % 3])) best = j;
        return {v[best], v[(best + 1) % 3]};
    }

    double Length(int a, int b) const {
        return std::hypot(x[static_cast<std::size_t>(a)] - x[static_cast<std::size_t>(b)],
                          y[static_cast<std::size_t>(a)] - y[static_cast<std::size_t>(b)]);
    }

    // Each loop from its first member, in its direction.
    std::vector<std::vector<int>> LoopMembers() const {
        std::vector<std::vector<int>> out;
        for (const Loop& loop : loops_) {
            std::vector<int> m{loop.first};
            for (int at = loop.next.at(loop.first); at != loop.first && m.size() <= x.size(); at = loop.next.at(at))
                m.push_back(at);
            out.push_back(std::move(m));
        }
        return out;
    }

private:
    struct Loop {
        int first = 0;
        std::unordered_map<int, int> next, previous;
    };
    std::unordered_map<EdgeKey, std::array<int, 2>> edges_;  // the one or two cells at an edge
    std::unordered_map<EdgeKey, int> boundary_;              // loop of a boundary segment
    std::vector<Loop> loops_;
    std::size_t nodeLimit_;
    bool overflowed_ = false;

    static std::array<int, 2> Sorted(std::array<int, 2> a) {
        if (a[1] >= 0 && (a[0] < 0 || a[1] < a[0])) std::swap(a[0], a[1]);
        return a;
    }

    double Length2(int a, int b) const {
        const double dx = x[static_cast<std::size_t>(a)] - x[static_cast<std::size_t>(b)];
        const double dy = y[static_cast<std::size_t>(a)] - y[static_cast<std::size_t>(b)];
        return dx * dx + dy * dy;
    }

    // A strict order of edges: by length, then by the node pair.
    bool Longer(int a, int b, int c, int d) const {
        const double l1 = Length2(a, b), l2 = Length2(c, d);
        if (l1 != l2) return l1 > l2;
        return Key(a, b) > Key(c, d);
    }

    void AddEdgeCell(int a, int b, int cell) {
        auto [it, inserted] = edges_.try_emplace(Key(a, b), std::array<int, 2>{cell, -1});
        if (!inserted) it->second[1] = cell;
    }

    void ReplaceEdgeCell(int a, int b, int from, int to) {
        auto& at = edges_.at(Key(a, b));
        for (int& c : at)
            if (c == from) {
                c = to;
                return;
            }
    }

    static void Replace(std::vector<int>& list, int from, int to) {
        for (int& c : list)
            if (c == from) {
                c = to;
                return;
            }
    }

    double SignedAreaOf(int a, double px, double py, int b) const {
        const auto as = static_cast<std::size_t>(a), bs = static_cast<std::size_t>(b);
        return SignedArea(x[as], y[as], px, py, x[bs], y[bs]);
    }

    // The turn of the loop at member v.
    double TurnAt(const Loop& loop, int v) const {
        const auto p = static_cast<std::size_t>(loop.previous.at(v)), n = static_cast<std::size_t>(loop.next.at(v));
        const auto s = static_cast<std::size_t>(v);
        return Turn(x[p], y[p], x[s], y[s], x[n], y[n]);
    }

    // The first member beyond `end`, walking away from the edge (along the loop when
    // `forward`), at which the boundary turns: a member where it runs straight on was cut
    // onto a chord, or lies on a straight stretch, and tells nothing of a curve.
    int TurningBeyond(const Loop& loop, int end, bool forward) const {
        int v = forward ? loop.next.at(end) : loop.previous.at(end);
        for (std::size_t steps = 0; steps < loop.next.size() && std::fabs(TurnAt(loop, v)) <= kStraightTurn; ++steps)
            v = forward ? loop.next.at(v) : loop.previous.at(v);
        return v;
    }

    // Where the boundary edge from `from` to `to` (in its loop's direction) is cut: on the
    // arc when the boundary turns the same way by less than kCurveTurn at both ends, the arc
    // of the circle through the edge's ends and the neighbouring member beyond the end where
    // it turns less (passing over members where it runs straight); else, at corners, on
    // straight stretches and on an edge with a corner at one end, the chord's midpoint. When
    // the curve does not go on beyond that end (the member there is a corner or where a line
    // leaves the curve), the member beyond the other end takes its place if the curve goes
    // on there. The arc point is taken only while each half of every cell at the edge keeps
    // at least half the area the midpoint would give it, so that a thin cell is neither
    // inverted nor made degenerate.
    void BoundaryCut(const Loop& loop, int from, int to, const std::array<int, 2>& at, double& mx, double& my) const {
        const double atFrom = TurnAt(loop, from), atTo = TurnAt(loop, to);
        auto alongCurve = [&](double turn) {
            return turn * atFrom > 0.0 && std::fabs(turn) > kStraightTurn && std::fabs(turn) < kCurveTurn;
        };
        if (!alongCurve(atFrom) || !alongCurve(atTo)) return;
        const bool fromSmoother = std::fabs(atFrom) <= std::fabs(atTo);
        int beyond = TurningBeyond(loop, fromSmoother ? from : to, !fromSmoother);
        const int other = TurningBeyond(loop, fromSmoother ? to : from, fromSmoother);
        if (!alongCurve(TurnAt(loop, beyond)) && alongCurve(TurnAt(loop, other))) beyond = other;
        const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
        const auto c = static_cast<std::size_t>(beyond);
        double px = 0.0, py = 0.0;
        if (!ArcMidpoint(x[f], y[f], x[t], y[t], x[c], y[c], px, py)) return;
        for (int cell : at) {
            if (cell < 0) continue;
            const std::array<int, 3>& v = cells[static_cast<std::size_t>(cell)];
            int j = 0;
            while (Key(v[j], v[(j + 1) % 3]) != Key(from, to)) ++j;
            const int s = v[j], e = v[(j + 1) % 3], r = v[(j + 2) % 3];
            const auto es = static_cast<std::size_t>(e);
            const double quarter = 0.25 * SignedAreaOf(s, x[es], y[es], r);
            // The halves (s, point, r) and (point, e, r), the second as (r, point, e).
            if (!(SignedAreaOf(s, px, py, r) >= quarter) || !(SignedAreaOf(r, px, py, e) >= quarter)) return;
        }
        mx = px;
        my = py;
    }

    // Cuts the edge p-q and each of its cells (given in ascending order) in two: the cell
    // keeps its slot with the half at its first end, the other half is added. An interior
    // edge is cut at its midpoint, a boundary edge where BoundaryCut says.
    void SplitEdge(int p, int q, const std::array<int, 2>& at) {
        if (x.size() >= nodeLimit_) {
            overflowed_ = true;
            return;
        }
        const auto m = static_cast<int>(x.size());
        const auto ps = static_cast<std::size_t>(p), qs = static_cast<std::size_t>(q);
        double mx = Midpoint(x[ps], x[qs]), my = Midpoint(y[ps], y[qs]);
        const auto b = boundary_.find(Key(p, q));
        bool forward = true;
        if (b != boundary_.end()) {
            const Loop& loop = loops_[static_cast<std::size_t>(b->second)];
            const auto nextP = loop.next.find(p);
            forward = nextP != loop.next.end() && nextP->second == q;
            BoundaryCut(loop, forward ? p : q, forward ? q : p, at, mx, my);
        }
        const double half = 0.5 * Length(p, q);
        x.push_back(mx);
        y.push_back(my);
        spacing.push_back(PositiveSpacing(half));
        nodeCells.emplace_back();
        edges_.erase(Key(p, q));
        for (int c : at) {
            if (c < 0) continue;
            const auto cs = static_cast<std::size_t>(c);
            std::array<int, 3> v = cells[cs];
            int j = 0;
            while (Key(v[j], v[(j + 1) % 3]) != Key(p, q)) ++j;
            const int s = v[j], t = v[(j + 1) % 3], r = v[(j + 2) % 3];
            const auto added = static_cast<int>(cells.size());
            cells[cs] = {s, m, r};
            cells.push_back({m, t, r});
            split[cs] = 1;
            split.push_back(1);
            ReplaceEdgeCell(t, r, c, added);
            AddEdgeCell(s, m, c);
            AddEdgeCell(m, t, added);
            AddEdgeCell(m, r, c);
            AddEdgeCell(m, r, added);
            Replace(nodeCells[static_cast<std::size_t>(t)], c, added);
            nodeCells[static_cast<std::size_t>(r)].push_back(added);
            nodeCells[static_cast<std::size_t>(m)].push_back(c);
            nodeCells[static_cast<std::size_t>(m)].push_back(added);
        }
        if (b != boundary_.end()) {
            const int l = b->second;
            boundary_.erase(b);
            Loop& loop = loops_[static_cast<std::size_t>(l)];
            const int from = forward ? p : q, to = forward ? q : p;
            loop.next[from] = m;
            loop.next[m] = to;
            loop.previous[to] = m;
            loop.previous[m] = from;
            boundary_[Key(from, m)] = l;
            boundary_[Key(m, to)] = l;
        }
    }
};

}  // namespace

bool CheckMesh(const RefineMeshFile& mesh, const std::string& path, std::string& error) {
    const std::string file = Quoted(path);
    const int n = static_cast<int>(mesh.nodes.size());
    if (mesh.nodes.empty() || mesh.cells.empty() || mesh.loops.empty()) {
        error = file + " has " + std::to_string(n) + " nodes, " + std::to_string(mesh.loops.size()) + " loops and " +
                std::to_string(mesh.cells.size()) + " cells; a mesh needs at least one of each";
        return false;
    }
    const std::string range = ", outside 1.." + std::to_string(n);
    for (int i = 0; i < n; ++i) {
        const RefineMeshFile::NodeRecord& r = mesh.nodes[static_cast<std::size_t>(i)];
        const std::string node = file + " node " + std::to_string(i + 1);
        if (r.number != i + 1) {
            error = file + " node record " + std::to_string(i + 1) + " has number " + std::to_string(r.number) +
                    "; the nodes must be numbered 1.." + std::to_string(n) + " in order";
            return false;
        }
        if (!std::isfinite(r.x) || !std::isfinite(r.y)) {
            error = node + " has the coordinates " + Num(r.x) + ", " + Num(r.y) + ", not finite numbers";
            return false;
        }
        if (!(r.spacing > 0.0) || !std::isfinite(r.spacing)) {
            error = node + " has the spacing " + Num(r.spacing) + "; a spacing must be positive and finite";
            return false;
        }
    }
    std::vector<std::vector<int>> loops(mesh.loops.size());
    for (std::size_t l = 0; l < mesh.loops.size(); ++l) {
        const auto& members = mesh.loops[l].members;
        const std::string loop = file + " loop " + std::to_string(l + 1);
        if (members.size() < 3) {
            error = loop + " has " + std::to_string(members.size()) + " members; a loop needs at least 3";
            return false;
        }
        for (std::size_t j = 0; j < members.size(); ++j) {
            const int v = members[j].node;
            if (v < 1 || v > n) {
                error = loop + " member " + std::to_string(j + 1) + " names node " + std::to_string(v) + range;
                return false;
            }
            loops[l].push_back(v - 1);
        }
    }
    struct EdgeUse {
        int count = 0;
        int cell = 0;   // 1-based, the first cell at the edge
        int first = 0;  // the node the first cell runs the edge from
    };
    std::unordered_map<EdgeKey, EdgeUse> edges;
    edges.reserve(3 * mesh.cells.size());
    std::vector<char> used(static_cast<std::size_t>(n), 0);
    for (std::size_t k = 0; k < mesh.cells.size(); ++k) {
        const int* v = mesh.cells[k].vertices;
        const std::string cell = file + " cell " + std::to_string(k + 1);
        for (int j = 0; j < 3; ++j)
            if (v[j] < 1 || v[j] > n) {
                error = cell + " names node " + std::to_string(v[j]) + range;
                return false;
            }
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
            error = cell + " repeats a vertex (nodes " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " +
                    std::to_string(v[2]) + ")";
            return false;
        }
        const auto& p0 = mesh.nodes[static_cast<std::size_t>(v[0] - 1)];
        const auto& p1 = mesh.nodes[static_cast<std::size_t>(v[1] - 1)];
        const auto& p2 = mesh.nodes[static_cast<std::size_t>(v[2] - 1)];
        const double area = SignedArea(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
        const std::string nodes =
            " (nodes " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + ")";
        if (!std::isfinite(area)) {
            error = cell + nodes + " has an area that is not a finite number";
            return false;
        }
        if (area == 0.0) {
            error = cell + nodes + " has zero area";
            return false;
        }
        if (area < 0.0) {
            error = cell + nodes + " is clockwise";
            return false;
        }
        for (int j = 0; j < 3; ++j) {
            used[static_cast<std::size_t>(v[j] - 1)] = 1;
            const int a = v[j], b = v[(j + 1) % 3];
            EdgeUse& e = edges[Key(a - 1, b - 1)];
            const std::string edge = " the edge " + std::to_string(a) + "-" + std::to_string(b);
            if (e.count == 2) {
                error = file + " has more than two cells at" + edge + " (cell " + std::to_string(k + 1) + ")";
                return false;
            }
            if (e.count == 1 && e.first == a) {
                error = file + " cells " + std::to_string(e.cell) + " and " + std::to_string(k + 1) + " overlap at" + edge;
                return false;
            }
            if (e.count == 0) {
                e.cell = static_cast<int>(k + 1);
                e.first = a;
            }
            ++e.count;
        }
    }
    for (int i = 0; i < n; ++i)
        if (!used[static_cast<std::size_t>(i)]) {
            error = file + " node " + std::to_string(i + 1) + " belongs to no cell";
            return false;
        }
    std::vector<CellEdge> boundaryEdges;
    for (std::size_t k = 0; k < mesh.cells.size(); ++k) {
        const int* v = mesh.cells[k].vertices;
        for (int j = 0; j < 3; ++j) {
            const int a = v[j] - 1, b = v[(j + 1) % 3] - 1;
            if (edges[Key(a, b)].count == 1) boundaryEdges.push_back({a, b, static_cast<int>(k)});
        }
    }
    const auto cellsAt = [&edges](int a, int b) {
        const auto e = edges.find(Key(a, b));
        return e == edges.end() ? 0 : e->second.count;
    };
    const LoopFault fault = CheckBoundaryLoops(loops, boundaryEdges, cellsAt);
    if (fault) {
        error = file + " " + fault.Text();
        return false;
    }
    return true;
}

bool ReadRefinementList(const std::string& path, int nodeCount, std::vector<ListedNode>& list, std::string& error) {
    list.clear();
    const std::string file = Quoted(path);
    std::string text;
    const platform::InputCheck check = platform::ReadRegularFile(path, text);
    if (check.problem == platform::InputProblem::kCannotOpen) {
        error = "cannot open " + file;
        return false;
    }
    if (!check) {
        error = file + " " + check.Text();
        return false;
    }
    std::size_t at = 0;
    // The next whitespace-separated token; false at the end of the text.
    auto next = [&text, &at](std::string& token) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
        while (at < text.size() && blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !blank(text[at])) ++at;
        token.assign(text, start, at - start);
        return at > start;
    };
    std::string token;
    if (!next(token)) {
        error = file + " holds no count";
        return false;
    }
    int count = 0;
    if (!ParseInt(token, count)) {
        error = file + " count \"" + ShownToken(token) + "\" is not an integer";
        return false;
    }
    if (count < 0) {
        error = file + " gives a negative count " + std::to_string(count);
        return false;
    }
    if (count > nodeCount) {
        error = file + " lists " + std::to_string(count) + " nodes, more than the mesh's " + std::to_string(nodeCount);
        return false;
    }
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const std::string entry = file + " entry " + std::to_string(i);
        ListedNode e;
        std::string factor;
        if (!next(token) || !next(factor)) {
            error = file + " ends within entry " + std::to_string(i) + " of " + std::to_string(count);
            return false;
        }
        if (!ParseInt(token, e.node)) {
            error = entry + ": the node \"" + ShownToken(token) + "\" is not an integer";
            return false;
        }
        if (e.node < 1 || e.node > nodeCount) {
            error = entry + " names node " + std::to_string(e.node) + ", outside 1.." + std::to_string(nodeCount);
            return false;
        }
        if (!ParseReal(factor, e.factor)) {
            error = entry + ": the factor \"" + ShownToken(factor) + "\" is not a number";
            return false;
        }
        list.push_back(e);
    }
    return true;
}

double EffectiveFactor(double factor) {
    if (!std::isfinite(factor) || factor <= 0.0) return 0.5;
    return std::min(factor, 1.0);
}

bool Refine(const RefineMeshFile& in, const std::vector<ListedNode>& list, RefineMeshFile& out, std::string& error) {
    const std::size_t n = in.nodes.size();
    // Each pass at most doubles the nodes near a listed one; this bound only stops a runaway.
    const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(INT_MAX) / 2, 64 * n + 100000);
    Mesh mesh(in, limit);

    constexpr double kUnlisted = std::numeric_limits<double>::infinity();
    std::vector<double> factor(n, kUnlisted);
    for (const ListedNode& e : list) {
        double& f = factor[static_cast<std::size_t>(e.node - 1)];
        f = std::min(f, EffectiveFactor(e.factor));
    }
    std::vector<double> target(n, kUnlisted);
    for (std::size_t i = 0; i < n; ++i)
        if (factor[i] != kUnlisted) target[i] = factor[i] * in.nodes[i].spacing;
    auto targetAt = [&](int v) { return static_cast<std::size_t>(v) < n ? target[static_cast<std::size_t>(v)] : kUnlisted; };

    if (!list.empty()) {
        // Every cell at a listed node is cut once across its longest edge.
        std::vector<char> atListed(mesh.cells.size(), 0);
        for (std::size_t c = 0; c < mesh.cells.size(); ++c)
            for (int v : mesh.cells[c])
                if (targetAt(v) != kUnlisted) atListed[c] = 1;
        for (std::size_t c = 0; c < atListed.size() && !mesh.Overflowed(); ++c) {
            if (!atListed[c] || mesh.split[c]) continue;
            const auto [a, b] = mesh.LongestEdge(static_cast<int>(c));
            mesh.Bisect(a, b);
        }
        // Then edges at a listed node longer than its target spacing, pass by pass.
        for (int pass = 0; pass < 3 && !mesh.Overflowed(); ++pass) {
            bool any = false;
            const std::size_t cellCount = mesh.cells.size();
            for (std::size_t c = 0; c < cellCount && !mesh.Overflowed(); ++c)
                for (int j = 0; j < 3; ++j) {
                    const int a = mesh.cells[c][static_cast<std::size_t>(j)];
                    const int b = mesh.cells[c][static_cast<std::size_t>((j + 1) % 3)];
                    const double t = std::min(targetAt(a), targetAt(b));
                    if (t == kUnlisted || !(mesh.Length(a, b) > t)) continue;
                    mesh.Bisect(a, b);
                    any = true;
                }
            if (!any) break;
        }
    }
    if (mesh.Overflowed()) {
        error = "the refinement would make more than " + std::to_string(limit) + " nodes";
        return false;
    }

    out = RefineMeshFile{};
    out.nodes.resize(mesh.x.size());
    for (std::size_t i = 0; i < mesh.x.size(); ++i) {
        RefineMeshFile::NodeRecord& r = out.nodes[i];
        r.number = static_cast<int>(i + 1);
        r.x = mesh.x[i];
        r.y = mesh.y[i];
        r.spacing = mesh.spacing[i];
        if (i < n && factor[i] != kUnlisted) r.spacing = PositiveSpacing(factor[i] * in.nodes[i].spacing);
    }
    const std::vector<std::vector<int>> loops = mesh.LoopMembers();
    out.loops.resize(loops.size());
    for (std::size_t l = 0; l < loops.size(); ++l) {
        out.loops[l].number = in.loops[l].number;
        for (std::size_t j = 0; j < loops[l].size(); ++j)
            out.loops[l].members.push_back({static_cast<int>(j + 1), loops[l][j] + 1});
    }
    out.cells.resize(mesh.cells.size());
    for (std::size_t k = 0; k < mesh.cells.size(); ++k) {
        const auto& v = mesh.cells[k];
        out.cells[k].number = static_cast<int>(k + 1);
        for (int j = 0; j < 3; ++j) out.cells[k].vertices[j] = v[static_cast<std::size_t>(j)] + 1;
        const auto s = [&](int j) { return static_cast<std::size_t>(v[static_cast<std::size_t>(j)]); };
        if (!(SignedArea(mesh.x[s(0)], mesh.y[s(0)], mesh.x[s(1)], mesh.y[s(1)], mesh.x[s(2)], mesh.y[s(2)]) > 0.0)) {
            error = "the refinement made cell " + std::to_string(k + 1) +
                    " without a positive area: the cells are too small for the coordinates' precision";
            return false;
        }
    }
    return true;
}

std::string MeshText(const RefineMeshFile& mesh) {
    std::string s;
    s.reserve(60 * mesh.nodes.size() + 20 * mesh.cells.size() + 64);
    char b[96];
    std::snprintf(b, sizeof b, "%d\n%d\n%d\n", static_cast<int>(mesh.nodes.size()), static_cast<int>(mesh.loops.size()),
                  static_cast<int>(mesh.cells.size()));
    s += b;
    for (const RefineMeshFile::NodeRecord& r : mesh.nodes) {
        std::snprintf(b, sizeof b, "%d %.17g %.17g\n", r.number, r.x, r.y);
        s += b;
    }
    for (const RefineMeshFile::LoopRecord& l : mesh.loops) {
        std::snprintf(b, sizeof b, "%d %d\n", l.number, static_cast<int>(l.members.size()));
        s += b;
        for (const RefineMeshFile::LoopMember& m : l.members) {
            std::snprintf(b, sizeof b, "%d %d\n", m.position, m.node);
            s += b;
        }
    }
    for (const RefineMeshFile::CellRecord& c : mesh.cells) {
        std::snprintf(b, sizeof b, "%d %d %d %d \n", c.number, c.vertices[0], c.vertices[1], c.vertices[2]);
        s += b;
    }
    s += "1\n";
    return s;
}

namespace {

// What went wrong with the file that replaces `path`.
std::string OutputFault(const std::string& path, const quarn::platform::OutputCheck& check) {
    return Quoted(path) + " " + check.Text();
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 4) {
        err << "Usage: refine <block>.msh <block>.adp <mesh>.tem <block>.msh\n"
               "Refines the block mesh around the nodes the list names and writes the new mesh as a "
               "mesh file and as a block mesh.\n";
        return 2;
    }
    std::string error;
    auto fail = [&]() {
        err << "refine: " << error << "\n";
        return 1;
    };
    RefineMeshFile mesh;
    if (!mesh.Read(args[0], error) || !CheckMesh(mesh, args[0], error)) return fail();
    std::vector<ListedNode> list;
    if (!ReadRefinementList(args[1], static_cast<int>(mesh.nodes.size()), list, error)) return fail();
    RefineMeshFile refined;
    if (!Refine(mesh, list, refined, error)) {
        error = Quoted(args[0]) + ": " + error;
        return fail();
    }

    // Both files are written whole beside their places before either replaces the old one.
    quarn::platform::ReplacingFile text(args[2]);
    const std::string meshText = MeshText(refined);
    if (!text.Write(meshText.data(), meshText.size())) {
        error = OutputFault(args[2], text.Check());
        return fail();
    }
    quarn::platform::ReplacingFile binary(args[3]);
    if (!binary.Check()) {
        error = OutputFault(args[3], binary.Check());
        return fail();
    }
    if (!refined.Write(binary.TemporaryPath(), error)) return fail();
    for (auto [file, path] : {std::pair{&text, &args[2]}, std::pair{&binary, &args[3]}}) {
        const quarn::platform::OutputCheck done = file->Commit();
        if (!done) {
            error = OutputFault(*path, done);
            return fail();
        }
    }
    return 0;
}

}  // namespace quarn::refine
