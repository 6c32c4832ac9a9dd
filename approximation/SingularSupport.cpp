// Why a support's moment matrix could not be inverted, said in terms of the model: the
// inversion itself only knows that a pivot vanished.
#include <algorithm>
#include <cmath>

#include "kernel/BlockAnalysis.h"
#include "kernel/Node.h"
#include "kernel/Reporter.h"
#include "approximation/PlaneGeometry.h"
#include "approximation/ShapeFunctions.h"

namespace quarn {

namespace {

// Nodes this close to one line, as a part of the support's size, leave the linear terms of
// the basis undetermined: the pivot that then fails is of the order of its square.
constexpr double kOnOneLine = 1e-6;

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
    std::vector<const Node*> weighted;
    for (int i = 0; i < n; ++i)
        if (w[i] > 0.0) weighted.push_back(block.GetNode(nodes[i]));
    const int k = static_cast<int>(weighted.size());
    const char* const advice = "cells much longer than wide leave such supports: refine across them";
    if (k < m)
        Reportf("Error: the support of the point (%g, %g) holds %d nodes with a weight, fewer than the %d terms of "
                "the basis; %s.\n",
                x, y, k, m, advice);
    else if (m >= 3 && OnOneLine(weighted, SupportLength(block, x, y, nodes, n)))
        Reportf("Error: the support of the point (%g, %g) holds %d nodes with a weight, and they lie on one line; "
                "%s.\n",
                x, y, k, advice);
    else
        Reportf("Error: the support of the point (%g, %g) holds %d nodes with a weight, which do not determine the "
                "%d terms of the basis; %s.\n",
                x, y, k, m, advice);
}

}  // namespace quarn
