// Checks around the solve of a block: rigid-body motions that the prescribed displacements
// leave free (found from the constraints before factorising, since slender and
// high-contrast models have tiny pivots and are well posed), and results that are not
// finite.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "kernel/BlockAnalysis.h"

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

// One connected set of cells and the directions held on it.
struct Part {
    int firstModelNode = -1;  // smallest model node number of the part
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    int heldX = 0, heldY = 0;
    // Range of y over the nodes held in x, and of x over the nodes held in y.
    double yOfXmin = 0.0, yOfXmax = 0.0, xOfYmin = 0.0, xOfYmax = 0.0;
};

void Widen(double v, bool first, double& lo, double& hi) {
    if (first || v < lo) lo = v;
    if (first || v > hi) hi = v;
}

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
    // Parts: nodes joined through the cells they share.
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&parent](int k) {
        while (parent[static_cast<std::size_t>(k)] != k) {
            int& up = parent[static_cast<std::size_t>(k)];
            up = parent[static_cast<std::size_t>(up)];
            k = up;
        }
        return k;
    };
    std::vector<char> inCell(n, 0);
    for (int c = 0; c < CellCount; ++c) {
        const Cell* cell = GetCell(c);
        int local[3];
        for (int i = 0; i < 3; ++i) {
            local[i] = EquationOrder[static_cast<std::size_t>(cell->vertices[i]->number)];
            inCell[static_cast<std::size_t>(local[i])] = 1;
        }
        for (int i = 1; i < 3; ++i) {
            const int a = root(local[0]), b = root(local[i]);
            if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
        }
    }

    std::vector<int> partOf(n, -1);
    std::vector<Part> parts;
    for (int k = 0; k < NodeCount; ++k) {
        if (!inCell[static_cast<std::size_t>(k)]) continue;
        const int r = root(k);
        int& index = partOf[static_cast<std::size_t>(r)];
        const bool firstNode = index < 0;
        if (firstNode) {
            index = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        Part& p = parts[static_cast<std::size_t>(index)];
        const Node* node = GetNode(k);
        if (firstNode || node->number < p.firstModelNode) p.firstModelNode = node->number;
        Widen(node->x, firstNode, p.xmin, p.xmax);
        Widen(node->y, firstNode, p.ymin, p.ymax);
        const int bits = k < static_cast<int>(held.size()) ? held[static_cast<std::size_t>(k)] : 0;
        if (bits & Node::kConstrainX) Widen(node->y, p.heldX++ == 0, p.yOfXmin, p.yOfXmax);
        if (bits & Node::kConstrainY) Widen(node->x, p.heldY++ == 0, p.xOfYmin, p.xOfYmax);
    }
    std::sort(parts.begin(), parts.end(),
              [](const Part& a, const Part& b) { return a.firstModelNode < b.firstModelNode; });

    for (const Part& p : parts) {
        const std::string part = Text("the part holding node %d", p.firstModelNode + 1);
        if (p.heldX == 0 && p.heldY == 0) return part + " is free to translate in x and y and to rotate";
        if (p.heldX == 0) return part + " is free to translate in x";
        if (p.heldY == 0) return part + " is free to translate in y";
        // With both directions held somewhere, the rigid-mode rows [1, 0, -(y - yc)] of the
        // x directions and [0, 1, x - xc] of the y directions fall short of rank 3 exactly
        // when every x direction lies on one line y = y0 and every y direction on one line
        // x = x0: the part then turns about (x0, y0). Both spreads are measured against the
        // part's size, so the test does not depend on the units.
        const double size = std::max(p.xmax - p.xmin, p.ymax - p.ymin);
        const double tolerance = kRigidBodyTolerance * size;
        if (p.yOfXmax - p.yOfXmin <= tolerance && p.xOfYmax - p.xOfYmin <= tolerance) {
            // + 0.0 prints a centre on an axis as 0 rather than -0.
            const double x0 = 0.5 * (p.xOfYmin + p.xOfYmax) + 0.0;
            const double y0 = 0.5 * (p.yOfXmin + p.yOfXmax) + 0.0;
            return part + Text(" is free to rotate about (%g, %g)", x0, y0);
        }
    }
    return {};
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
    const double energy = BlockEnergy();
    if (!std::isfinite(energy)) return Text("the block energy is %s", word(energy));
    return {};
}

}  // namespace quarn
