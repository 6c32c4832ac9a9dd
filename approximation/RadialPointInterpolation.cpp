// Radial point interpolation with a multiquadric basis centred at the support nodes.
#include <cmath>
#include <utility>

#include "approximation/ShapeFunctions.h"
#include "kernel/DenseInverse.h"
#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"

namespace quarn {

using namespace approx;

// With r = 0 this is (c*c)^RbfExponent, the same value the Gram diagonal takes below, so a point
// on a node gets that node's own basis row.
double BlockAnalysis::Multiquadric(double r, double c) const { return std::pow(r * r + c * c, RbfExponent); }

int BlockAnalysis::RpimShape(double x, double y, const int* nodes, int n, double* phi, double* phix, double* phiy) {
    return RpimEvaluate(x, y, nodes, n, phi, phix, phiy);
}

// Passing null for phix and phiy makes RpimEvaluate skip the slope terms; phiy is only touched
// when phix is non-null.
int BlockAnalysis::RpimValues(double x, double y, const int* nodes, int n, double* phi) {
    return RpimEvaluate(x, y, nodes, n, phi, nullptr, nullptr);
}

int BlockAnalysis::RpimShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix,
                                   double* phiy) {
    return RpimEvaluate(node.x, node.y, nodes, n, phi, phix, phiy);
}

int BlockAnalysis::RpimValuesAtNode(const Node& node, const int* nodes, int n, double* phi) {
    return RpimEvaluate(node.x, node.y, nodes, n, phi, nullptr, nullptr);
}

int BlockAnalysis::RpimEvaluate(double x, double y, const int* nodes, int n, double* phi, double* phix,
                                double* phiy) {
    ShapeScratch& s = shapeScratch_;
    const bool derivatives = phix != nullptr;
    // Outputs are zeroed before any early return, so a failed call leaves all n weights and slopes
    // at 0.
    for (int i = 0; i < n; ++i) {
        phi[i] = 0.0;
        if (derivatives) phix[i] = phiy[i] = 0.0;
    }
    if (n < 1) return 0;
    const std::size_t size = static_cast<std::size_t>(n);
    // The scratch buffers are members reused by every call on this object; assign clears the Gram
    // matrix because only its entries are written below.
    s.gram.assign(size * size, 0.0);
    s.radius.resize(size);
    s.rbf.resize(size);
    s.rbfx.resize(size);
    s.rbfy.resize(size);
    s.pivotRow.resize(size);
    s.pivotColumn.resize(size);

    const Node* first = GetNode(nodes[0]);
    // The bounding box of the support nodes gives the area that sets the shape parameter.
    double x0 = first->x, x1 = first->x, y0 = first->y, y1 = first->y;
    for (int i = 0; i < n; ++i) {
        const Node* node = GetNode(nodes[i]);
        s.radius[static_cast<std::size_t>(i)] =
            std::sqrt((x - node->x) * (x - node->x) + (y - node->y) * (y - node->y));
        if (node->x < x0) x0 = node->x;
        if (node->x > x1) x1 = node->x;
        if (node->y < y0) y0 = node->y;
        if (node->y > y1) y1 = node->y;
    }
    // The shape parameter comes from the area the support spans: one node, or nodes on a
    // line parallel to an axis, give none, and the basis would degenerate into NaN slopes.
    const double spacing = std::sqrt((x1 - x0) * (y1 - y0)) / (std::sqrt(static_cast<double>(n)) - 1.0);
    const double c = RbfShapeParameter * spacing;
    if (!(c > 0.0) || !std::isfinite(c)) {
        Reportf("Err: Interpolation domain of point (%g,%g) with %d nodes spans no area for the radial "
                "basis.\n",
                x, y, n);
        return 0;
    }

    const double q = RbfExponent;
    auto gram = [&s, n](int i, int j) -> double& { return s.gram[static_cast<std::size_t>(i * n + j)]; };
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const Node* node = GetNode(nodes[i]);
        const double r = s.radius[k];
        s.rbf[k] = Multiquadric(r, c);
        if (derivatives) {
            // d/dx of (r*r + c*c)^q is q (r*r + c*c)^(q-1) * 2 (x - node x), split into the factor
            // e and the offsets.
            const double e = 2.0 * q * std::pow(r * r + c * c, q - 1.0);
            s.rbfx[k] = e * (x - node->x);
            s.rbfy[k] = e * (y - node->y);
        }
        gram(i, i) = std::pow(c * c, q);
        // The matrix is symmetric, so each pair is computed once and mirrored.
        for (int j = i + 1; j < n; ++j) {
            const Node* other = GetNode(nodes[j]);
            const double rij =
                std::sqrt((node->x - other->x) * (node->x - other->x) + (node->y - other->y) * (node->y - other->y));
            gram(i, j) = gram(j, i) = Multiquadric(rij, c);
        }
    }
    // The inversion works in place: from here on s.gram holds the inverse, and gram(i, j) reads
    // its entries.
    if (!GaussJordanInvert(s.gram.data(), n, s.pivotRow.data(), s.pivotColumn.data())) {
        Reportf("Error: not invertible\n");
        return 0;
    }
    // Shape value j is the basis row at the point times column j of the inverse; the slopes use
    // the differentiated basis row the same way.
    for (int j = 0; j < n; ++j) {
        double v = 0.0, vx = 0.0, vy = 0.0;
        for (int i = 0; i < n; ++i) {
            const double g = gram(i, j);
            v += s.rbf[static_cast<std::size_t>(i)] * g;
            if (!derivatives) continue;
            vx += s.rbfx[static_cast<std::size_t>(i)] * g;
            vy += s.rbfy[static_cast<std::size_t>(i)] * g;
        }
        phi[j] = v;
        if (derivatives) {
            phix[j] = vx;
            phiy[j] = vy;
        }
    }
    return 1;
}

}  // namespace quarn
