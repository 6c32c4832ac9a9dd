// Why a support's moment matrix could not be inverted, said in terms of the model: the
// inversion itself only knows that a pivot vanished.
#include <algorithm>
#include <cmath>

#include "kernel/BlockAnalysis.h"
#include "kernel/Cell.h"
#include "kernel/Node.h"
#include "kernel/Reporter.h"
#include "approximation/PlaneGeometry.h"
#include "approximation/ShapeFunctions.h"

namespace quarn {

namespace {

// Nodes this close to one line, as a part of the support's size, leave the linear terms of
// the basis undetermined: the pivot that then fails is of the order of its square.
constexpr double kOnOneLine = 1e-6;

// A cell whose longest edge is this many times its height onto that edge is slender: a
// rectangle of about 2.6 : 1 cut along its diagonal, where a square's halves give 2 and an
// equilateral triangle 1.15. Supports that reach a few widths of such cells along a
// boundary and not one length across them hold nodes on one line.
constexpr double kSlenderCell = 3.0;

const char* const kSlenderAdvice = "cells much longer than wide leave such supports: refine across them";
const char* const kHiddenAdvice = "the boundary hides the rest of the point's support: refine around the point";

// A point on a cell's edge or vertex belongs to the cell: barycentric coordinates down to
// this part below zero count.
constexpr double kOnCell = 1e-9;

bool HoldsPoint(const Cell& cell, double x, double y) {
    const Node& a = *cell.GetNode(0);
    const Node& b = *cell.GetNode(1);
    const Node& c = *cell.GetNode(2);
    const double twiceArea = approx::Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    if (twiceArea == 0.0) return false;
    const double u = approx::Cross(b.x - x, b.y - y, c.x - x, c.y - y) / twiceArea;
    const double v = approx::Cross(c.x - x, c.y - y, a.x - x, a.y - y) / twiceArea;
    return u >= -kOnCell && v >= -kOnCell && 1.0 - u - v >= -kOnCell;
}

// Whether the cells of the block around (x, y) leave room for the slender-cell cause: some
// cell that holds the point is slender, or no cell holds it (a block of nodes alone).
bool AmongSlenderCells(const BlockAnalysis& block, double x, double y) {
    bool held = false;
    return approx::HeldBySlenderCell(block, x, y, &held) || !held;
}

}  // namespace

bool approx::OnOneLine(const std::vector<const Node*>& nodes, double size) {
    if (nodes.empty()) return true;
    const Node& a = *nodes.front();
    // The line through the first node and the one farthest from it: at least half the
    // spread of the nodes, so a direction well defined whenever they are not all at a point.
    const Node* far = &a;
    double reach = 0.0;
    for (const Node* n : nodes) {
        const double d = Length(n->x - a.x, n->y - a.y);
        if (d > reach) {
            reach = d;
            far = n;
        }
    }
    const double tolerance = kOnOneLine * size;
    if (reach <= tolerance) return true;
    const double ux = (far->x - a.x) / reach, uy = (far->y - a.y) / reach;
    return std::all_of(nodes.begin(), nodes.end(), [&](const Node* n) {
        return std::fabs(Cross(ux, uy, n->x - a.x, n->y - a.y)) <= tolerance;
    });
}

void approx::ReportSingularSupport(const BlockAnalysis& block, double x, double y, const int* nodes, int n,
                                   const double* w, int m) {
    // The nodes with a weight, and the nodes the search found that the boundary took every
    // weight from: no path round it reaches the point within their radius.
    std::vector<const Node*> weighted, found;
    for (int i = 0; i < n; ++i) {
        const Node* node = block.GetNode(nodes[i]);
        if (w[i] > 0.0) weighted.push_back(node);
        if (w[i] > 0.0 || node->IsIrregular()) found.push_back(node);
    }
    const int k = static_cast<int>(weighted.size());
    const double size = SupportLength(block, x, y, nodes, n);
    const bool onOneLine = OnOneLine(weighted, size);
    // Slender cells leave a support on one line by themselves; where the hidden nodes would
    // have spread it over the plane, the boundary has taken them, however the cells are
    // shaped.
    const bool hidden = found.size() > weighted.size() && !OnOneLine(found, size);
    // Neither: the supports there reach no further than these nodes.
    const char* const advice = hidden                           ? kHiddenAdvice
                               : AmongSlenderCells(block, x, y) ? kSlenderAdvice
                                                                : "no other node reaches the point: refine around it";
    if (k < m)
        Reportf("Error: the support of the point (%g, %g) holds %d nodes with a weight, fewer than the %d terms of "
                "the basis; %s.\n",
                x, y, k, m, advice);
    else if (m >= 3 && onOneLine)
        Reportf("Error: the support of the point (%g, %g) holds %d nodes with a weight, and they lie on one line; "
                "%s.\n",
                x, y, k, advice);
    else
        Reportf("Error: the support of the point (%g, %g) holds %d nodes with a weight, which do not determine the "
                "%d terms of the basis; %s.\n",
                x, y, k, m, advice);
}

bool approx::HeldBySlenderCell(const BlockAnalysis& block, double x, double y, bool* held) {
    for (int k = 0; k < block.CellCount; ++k) {
        const Cell& cell = *block.GetCell(k);
        if (!HoldsPoint(cell, x, y)) continue;
        if (Slenderness(cell) >= kSlenderCell) return true;
        if (held) *held = true;
    }
    return false;
}

const char* approx::SlenderCellsAdvice() { return kSlenderAdvice; }

double approx::LinearFieldMiss(const BlockAnalysis& block, double x, double y, const int* nodes, int n,
                              const double* phi, const double* phix, const double* phiy, double length) {
    // Sums of phi, phi dx and phi dy, and of the derivatives the same, with the offsets dx,
    // dy of the nodes from the point in `length`; the derivatives in that length too.
    double sums[3][3] = {};
    for (int i = 0; i < n; ++i) {
        const Node* node = block.GetNode(nodes[i]);
        const double terms[3] = {1.0, (node->x - x) / length, (node->y - y) / length};
        const double f[3] = {phi[i], phix ? phix[i] * length : 0.0, phiy ? phiy[i] * length : 0.0};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) sums[r][c] += f[r] * terms[c];
    }
    // Values give 1, 0, 0; the x derivatives 0, 1, 0; the y derivatives 0, 0, 1.
    double miss = 0.0;
    for (int r = 0; r < (phix ? 3 : 1); ++r)
        for (int c = 0; c < 3; ++c) {
            const double d = std::fabs(sums[r][c] - (r == c ? 1.0 : 0.0));
            // Not a number misses as much as anything.
            if (std::isnan(d)) return HUGE_VAL;
            miss = std::max(miss, d);
        }
    return miss;
}

bool approx::ReproducesLinearField(const BlockAnalysis& block, double x, double y, const int* nodes, int n,
                                   const double* w, const double* phi, const double* phix, const double* phiy,
                                   double length) {
    // One array given for both slopes is a caller's scratch for slopes it does not want (each
    // overwrites the other there): only the values are checked then.
    if (phix == phiy) phix = phiy = nullptr;
    const double miss = LinearFieldMiss(block, x, y, nodes, n, phi, phix, phiy, length);
    if (miss <= kReproductionLimit) return true;
    const int weighted = static_cast<int>(std::count_if(w, w + n, [](double v) { return v > 0.0; }));
    Reportf("Error: the support of the point (%g, %g) holds %d nodes with a weight, whose shape functions reproduce "
            "a linear field only to %.1e; %s.\n",
            x, y, weighted, miss, kSlenderAdvice);
    return false;
}

}  // namespace quarn
