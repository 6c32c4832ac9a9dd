// Checks around the solve of a block: rigid-body motions that the prescribed displacements
// leave free (found from the constraints before factorising, since slender and
// high-contrast models have tiny pivots and are well posed), and results that are not
// finite.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "kernel/BlockAnalysis.h"
#include "kernel/DisjointSets.h"

namespace quarn {

namespace {

std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Text(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// One set of cells joined through shared edges, and the directions held on it: by its own
// supports and by the pins where it meets a part already held.
struct Part {
    // The node that names the part: its smallest model node number, among the nodes it
    // shares with no other part where it has such nodes.
    int firstModelNode = -1;
    bool ownFirst = false;
    std::vector<int> nodes;   // block-local nodes, each once
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    int heldX = 0, heldY = 0;
    // Range of y over the points held in x, and of x over the points held in y.
    double yOfXmin = 0.0, yOfXmax = 0.0, xOfYmin = 0.0, xOfYmax = 0.0;
    bool held = false;

    void Hold(double x, double y, int bits) {
        if (bits & Node::kConstrainX) Widen(y, heldX++ == 0, yOfXmin, yOfXmax);
        if (bits & Node::kConstrainY) Widen(x, heldY++ == 0, xOfYmin, xOfYmax);
    }
    static void Widen(double v, bool first, double& lo, double& hi) {
        if (first || v < lo) lo = v;
        if (first || v > hi) hi = v;
    }
    double Size() const { return std::max(xmax - xmin, ymax - ymin); }

    // Empty when the held directions leave the part no rigid motion; otherwise the motion.
    std::string FreeMotion() const {
        const std::string part = Text("the part holding node %d", firstModelNode + 1);
        if (heldX == 0 && heldY == 0) return part + " is free to translate in x and y and to rotate";
        if (heldX == 0) return part + " is free to translate in x";
        if (heldY == 0) return part + " is free to translate in y";
        // With both directions held somewhere, the rigid-mode rows [1, 0, -(y - yc)] of the
        // x directions and [0, 1, x - xc] of the y directions fall short of rank 3 exactly
        // when every x direction lies on one line y = y0 and every y direction on one line
        // x = x0: the part then turns about (x0, y0). Both spreads are measured against the
        // part's size, so the test does not depend on the units.
        const double tolerance = BlockAnalysis::kRigidBodyTolerance * Size();
        if (yOfXmax - yOfXmin <= tolerance && xOfYmax - xOfYmin <= tolerance) {
            // + 0.0 prints a centre on an axis as 0 rather than -0.
            const double x0 = 0.5 * (xOfYmin + xOfYmax) + 0.0;
            const double y0 = 0.5 * (yOfXmin + yOfXmax) + 0.0;
            return part + Text(" is free to rotate about (%g, %g)", x0, y0);
        }
        return {};
    }
};

// The span of constraint rows on the rigid motions of several parts, kept as an
// orthonormal basis.
class RowSpan {
public:
    explicit RowSpan(std::size_t columns) : columns_(columns) {}
    std::size_t Rank() const { return basis_.size(); }
    void Add(std::vector<double> row) {
        const double norm = Norm(row);
        if (!(norm > 0.0) || basis_.size() == columns_) return;
        Reduce(row);
        const double rest = Norm(row);
        if (rest <= BlockAnalysis::kRigidBodyTolerance * norm) return;
        for (double& v : row) v /= rest;
        basis_.push_back(std::move(row));
    }
    // Whether the unit row of `column` lies in the span: the motion of that column is then
    // held in every motion the rows leave free.
    bool Holds(std::size_t column) const {
        std::vector<double> unit(columns_, 0.0);
        unit[column] = 1.0;
        Reduce(unit);
        return Norm(unit) <= std::sqrt(BlockAnalysis::kRigidBodyTolerance);
    }

private:
    static double Norm(const std::vector<double>& v) {
        double s = 0.0;
        for (double x : v) s += x * x;
        return std::sqrt(s);
    }
    // Removes the components along the basis, twice over for the digits the first pass loses.
    void Reduce(std::vector<double>& row) const {
        for (int pass = 0; pass < 2; ++pass)
            for (const std::vector<double>& q : basis_) {
                const double d = std::inner_product(q.begin(), q.end(), row.begin(), 0.0);
                for (std::size_t i = 0; i < columns_; ++i) row[i] -= d * q[i];
            }
    }
    std::size_t columns_;
    std::vector<std::vector<double>> basis_;
};

}  // namespace

std::vector<int> BlockAnalysis::EliminatedDirections() const {
    std::vector<int> held(static_cast<std::size_t>(NodeCount), 0);
    for (const IntensiveDisplacement& r : EliminatedConstraints) {
        const int k = EquationOrder[static_cast<std::size_t>(r.node->number)];
        if (r.PrescribesX()) held[static_cast<std::size_t>(k)] |= Node::kConstrainX;
        if (r.PrescribesY()) held[static_cast<std::size_t>(k)] |= Node::kConstrainY;
    }
    return held;
}

std::string BlockAnalysis::FindRigidBodyMotion(const std::vector<int>& held) const {
    const std::size_t n = static_cast<std::size_t>(NodeCount);
    const int xy = Node::kConstrainX | Node::kConstrainY;
    auto heldAt = [&held](std::size_t k) { return k < held.size() ? held[k] : 0; };

    // Parts: cells joined through the edges they share. Two cells that meet at a vertex
    // alone make a hinge, not one body.
    DisjointSets joined(CellCount);
    std::vector<std::array<int, 3>> edges;  // lower node, higher node, cell
    edges.reserve(3 * static_cast<std::size_t>(CellCount));
    std::vector<std::array<int, 3>> cellNodes(static_cast<std::size_t>(CellCount));
    for (int c = 0; c < CellCount; ++c) {
        const Cell* cell = GetCell(c);
        std::array<int, 3>& v = cellNodes[static_cast<std::size_t>(c)];
        for (int i = 0; i < 3; ++i) v[static_cast<std::size_t>(i)] = EquationOrder[static_cast<std::size_t>(cell->vertices[i]->number)];
        for (int i = 0; i < 3; ++i) {
            const int a = v[static_cast<std::size_t>(i)], b = v[static_cast<std::size_t>((i + 1) % 3)];
            edges.push_back({std::min(a, b), std::max(a, b), c});
        }
    }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 1; i < edges.size(); ++i)
        if (edges[i][0] == edges[i - 1][0] && edges[i][1] == edges[i - 1][1]) joined.Join(edges[i][2], edges[i - 1][2]);

    // The parts of every node (a node where parts meet belongs to each of them), the parts
    // in the order of their smallest model node number.
    std::vector<int> partOfRoot(static_cast<std::size_t>(CellCount), -1);
    std::vector<std::vector<int>> nodeParts(n);
    std::vector<Part> parts;
    for (int c = 0; c < CellCount; ++c) {
        int& index = partOfRoot[static_cast<std::size_t>(joined.Root(c))];
        if (index < 0) {
            index = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        for (int k : cellNodes[static_cast<std::size_t>(c)]) {
            std::vector<int>& of = nodeParts[static_cast<std::size_t>(k)];
            if (std::find(of.begin(), of.end(), index) == of.end()) of.push_back(index);
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        for (int index : nodeParts[k]) {
            Part& p = parts[static_cast<std::size_t>(index)];
            const Node* node = GetNode(static_cast<int>(k));
            const bool first = p.nodes.empty(), own = nodeParts[k].size() == 1;
            p.nodes.push_back(static_cast<int>(k));
            if (first || (own && !p.ownFirst) || (own == p.ownFirst && node->number < p.firstModelNode)) {
                p.firstModelNode = node->number;
                p.ownFirst = own;
            }
            Part::Widen(node->x, first, p.xmin, p.xmax);
            Part::Widen(node->y, first, p.ymin, p.ymax);
            p.Hold(node->x, node->y, heldAt(k));
        }
    std::vector<int> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&parts](int a, int b) {
        return parts[static_cast<std::size_t>(a)].firstModelNode < parts[static_cast<std::size_t>(b)].firstModelNode;
    });

    // A part held by its own supports holds every part that meets it at a vertex there, as a
    // pin: both translations of that vertex. Passed on until no further part is held.
    std::vector<int> pending(order.rbegin(), order.rend());
    while (!pending.empty()) {
        Part& p = parts[static_cast<std::size_t>(pending.back())];
        const int index = pending.back();
        pending.pop_back();
        if (p.held || !p.FreeMotion().empty()) continue;
        p.held = true;
        for (int k : p.nodes) {
            const std::vector<int>& of = nodeParts[static_cast<std::size_t>(k)];
            if (of.size() < 2) continue;
            const Node* node = GetNode(k);
            for (int q : of) {
                Part& other = parts[static_cast<std::size_t>(q)];
                if (q == index || other.held) continue;
                other.Hold(node->x, node->y, xy);
                pending.push_back(q);
            }
        }
    }
    std::vector<int> loose;
    for (int index : order)
        if (!parts[static_cast<std::size_t>(index)].held) loose.push_back(index);
    if (loose.empty()) return {};

    // Parts that no held part pins down may still hold each other, as the bars of a
    // triangle do. Their rigid motions (u, v and the turn times the part's size about its
    // centre) under every held direction and every shared vertex decide; the first part
    // whose motion they leave free is named. Past a few hundred such parts the first one
    // is named without this test.
    constexpr std::size_t kMostLooseParts = 300;
    if (loose.size() > kMostLooseParts) return parts[static_cast<std::size_t>(loose.front())].FreeMotion();
    std::vector<int> column(parts.size(), -1);
    for (std::size_t i = 0; i < loose.size(); ++i) column[static_cast<std::size_t>(loose[i])] = static_cast<int>(3 * i);
    RowSpan span(3 * loose.size());
    // The x (bit 1) or y (bit 2) displacement at (x, y) of part a, less that of part b.
    auto row = [&](int bit, double x, double y, int a, int b) {
        std::vector<double> r(3 * loose.size(), 0.0);
        for (int q : {a, b}) {
            if (q < 0) continue;
            const Part& p = parts[static_cast<std::size_t>(q)];
            const double sign = q == a ? 1.0 : -1.0, size = p.Size();
            const std::size_t c = static_cast<std::size_t>(column[static_cast<std::size_t>(q)]);
            if (bit == Node::kConstrainX) {
                r[c] = sign;
                r[c + 2] = -sign * (y - 0.5 * (p.ymin + p.ymax)) / size;
            } else {
                r[c + 1] = sign;
                r[c + 2] = sign * (x - 0.5 * (p.xmin + p.xmax)) / size;
            }
        }
        span.Add(std::move(r));
    };
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<int> free;
        int ground = heldAt(k);
        for (int q : nodeParts[k])
            if (parts[static_cast<std::size_t>(q)].held)
                ground |= xy;
            else
                free.push_back(q);
        const Node* node = GetNode(static_cast<int>(k));
        for (int bit : {Node::kConstrainX, Node::kConstrainY}) {
            for (std::size_t i = 0; i < free.size(); ++i) {
                if (ground & bit) row(bit, node->x, node->y, free[i], -1);
                if (i > 0) row(bit, node->x, node->y, free[0], free[i]);
            }
        }
    }
    if (span.Rank() == 3 * loose.size()) return {};
    for (int index : loose) {
        const std::size_t c = static_cast<std::size_t>(column[static_cast<std::size_t>(index)]);
        if (!span.Holds(c) || !span.Holds(c + 1) || !span.Holds(c + 2))
            return parts[static_cast<std::size_t>(index)].FreeMotion();
    }
    return parts[static_cast<std::size_t>(loose.front())].FreeMotion();
}

std::string BlockAnalysis::FindRigidBodyMotion() const { return FindRigidBodyMotion(EliminatedDirections()); }

std::string BlockAnalysis::FindNonFiniteResult() const {
    // Nodes by model number, so that the message names the first one a reader would meet.
    std::vector<const Node*> nodes;
    for (int k = 0; k < NodeCount; ++k) nodes.push_back(GetNode(k));
    std::sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) { return a->number < b->number; });
    auto word = [](double v) { return std::isnan(v) ? "nan" : v > 0.0 ? "inf" : "-inf"; };
    using Fields = std::initializer_list<std::pair<const char*, double Node::*>>;
    auto scan = [&](const char* what, Fields fields) -> std::string {
        for (const Node* node : nodes)
            for (const auto& f : fields) {
                const double v = node->*f.second;
                if (!std::isfinite(v))
                    return Text("the %s %s of node %d is %s", what, f.first, node->number + 1, word(v));
            }
        return {};
    };
    // Displacements first: a strain or stress that is not finite follows from them.
    std::string found = scan("displacement", {{"ux", &Node::ux}, {"uy", &Node::uy}});
    if (found.empty()) found = scan("strain", {{"exx", &Node::exx}, {"eyy", &Node::eyy}, {"gxy", &Node::gxy}});
    if (found.empty()) found = scan("stress", {{"sxx", &Node::sxx}, {"syy", &Node::syy}, {"sxy", &Node::sxy}});
    if (!found.empty()) return found;
    // The text result file also shows the principal stresses, which overflow before the
    // stresses do.
    for (const Node* node : nodes) {
        double s[2], angle;
        node->PrincipalStress(s[0], s[1], angle);
        for (int i = 0; i < 2; ++i)
            if (!std::isfinite(s[i]))
                return Text("the principal stress s%d of node %d is %s", i + 1, node->number + 1, word(s[i]));
    }
    // The result file also holds the values at the integration points.
    for (int g = 0; g < GaussPointCount && g < static_cast<int>(LocalGaussPointMap.size()); ++g) {
        const GaussPoint* point = GetGaussPoint(g);
        using PointFields = std::initializer_list<std::pair<const char*, double GaussPoint::*>>;
        for (const auto& f : PointFields{{"displacement ux", &GaussPoint::ux}, {"displacement uy", &GaussPoint::uy},
                                         {"strain exx", &GaussPoint::exx}, {"strain eyy", &GaussPoint::eyy},
                                         {"strain gxy", &GaussPoint::gxy}, {"stress sxx", &GaussPoint::sxx},
                                         {"stress syy", &GaussPoint::syy}, {"stress sxy", &GaussPoint::sxy}}) {
            const double v = point->*f.second;
            if (!std::isfinite(v))
                return Text("the %s of integration point %d is %s", f.first, LocalGaussPointMap[static_cast<std::size_t>(g)] + 1,
                            word(v));
        }
    }
    const double energy = BlockEnergy();
    if (!std::isfinite(energy)) return Text("the block energy is %s", word(energy));
    return {};
}

}  // namespace quarn
