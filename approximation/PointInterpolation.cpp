// Polynomial point interpolation: as many monomials as support nodes, with the dependent
// nodes and monomials of a degenerate support found and dropped.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "kernel/BlockAnalysis.h"
#include "kernel/Reporter.h"
#include "approximation/PlaneGeometry.h"

namespace quarn {

using namespace approx;

namespace {

// A first-pass pivot below this (coordinates in the support's frame normalised by the
// farthest node, the shorter axis stretched to the longer one's extent) counts the support
// as dependent.
constexpr double kDependentPivot = 0.01;
// An axis along which the support spans less than this part of its farthest node's distance
// holds nothing but the round-off of the coordinates; normalised by that, the round-off would
// pass for an independent monomial.
constexpr double kFlatExtent = 1e-9;
// The independence pass accepts any pivot of at least this size.
constexpr double kIndependentPivot = 1e-10;
// Principal moments that agree to this part of the larger belong to a round support, whose
// axes round-off alone would pick.
constexpr double kRoundSupport = 1e-6;

// The axes a support is measured in: u = (ux, uy) and v = (vx, vy), unit and orthogonal.
struct PimFrame {
    double ux = 1.0, uy = 0.0, vx = 0.0, vy = 1.0;
};

// The principal axes of the n support nodes (the eigenvectors of their second moments about
// their centroid), the major axis u first and v the minor one, u turned a quarter
// counter-clockwise; x and y for a round support. Only supports of 3 or 6 nodes are turned,
// whose bases (linear, quadratic) are complete: such a basis spans the same functions in any
// frame, so only what the dependency test keeps changes, and it now follows the support
// rather than the model's orientation. Other sizes keep x and y.
// Either axis may point either way: turning one round negates the columns of its odd powers,
// which the pivot searches compare by magnitude, and the slopes turned back, so the result
// does not depend on the sign even where monomials are dropped.
PimFrame PrincipalFrame(const BlockAnalysis& block, double x, double y, const int* nodes, int n) {
    PimFrame frame;
    if (n != 3 && n != 6) return frame;
    const SecondMoments m = SecondMomentsOf(n, [&](int i) {
        const Node* node = block.GetNode(nodes[i]);
        return std::array<double, 2>{node->x - x, node->y - y};
    });
    const double mean = 0.5 * (m.uu + m.vv);
    const double half = std::hypot(0.5 * (m.uu - m.vv), m.uv);
    if (!(2.0 * half > kRoundSupport * (mean + half))) return frame;
    // The eigenvector of the larger moment from the row of the larger diagonal entry, so that
    // a support lying along x or y gets that axis exactly.
    double ex, ey;
    if (m.uu >= m.vv) {
        ex = mean + half - m.vv;
        ey = m.uv;
    } else {
        ex = m.uv;
        ey = mean + half - m.uu;
    }
    const double length = std::hypot(ex, ey);
    frame.ux = ex / length;
    frame.uy = ey / length;
    frame.vx = -frame.uy;
    frame.vy = frame.ux;
    return frame;
}

}  // namespace

int BlockAnalysis::PimShape(double x, double y, int* nodes, int& count, double* phi, double* phix, double* phiy) {
    return PimEvaluate(x, y, nodes, count, phi, phix, phiy);
}

int BlockAnalysis::PimValues(double x, double y, int* nodes, int& count, double* phi) {
    return PimEvaluate(x, y, nodes, count, phi, nullptr, nullptr);
}

int BlockAnalysis::PimShapeAtNode(const Node& node, int* nodes, int& count, double* phi, double* phix, double* phiy) {
    return PimEvaluate(node.x, node.y, nodes, count, phi, phix, phiy);
}

int BlockAnalysis::PimValuesAtNode(const Node& node, int* nodes, int& count, double* phi) {
    return PimEvaluate(node.x, node.y, nodes, count, phi, nullptr, nullptr);
}

int BlockAnalysis::PimEvaluate(double x, double y, int* nodes, int& count, double* phi, double* phix, double* phiy) {
    ShapeScratch& s = shapeScratch_;
    const int n = count;
    if (n < 1) return 0;
    if (!phix) {
        s.discardX.resize(static_cast<std::size_t>(n));
        s.discardY.resize(static_cast<std::size_t>(n));
        phix = s.discardX.data();
        phiy = s.discardY.data();
    }
    for (int i = 0; i < n; ++i) phi[i] = phix[i] = phiy[i] = 0.0;
    // One monomial per node: the table bounds the support.
    if (n > kMaxBasisTerms) {
        Reportf("Err: Interpolation domain of point (%g,%g) has too many nodes (%d) for the polynomial basis "
                "of %d terms.\n",
                x, y, n, kMaxBasisTerms);
        return 0;
    }

    SortNodesByDistance(x, y, nodes, n);
    const Node* farthest = GetNode(nodes[n - 1]);
    double scale = std::sqrt((farthest->x - x) * (farthest->x - x) + (farthest->y - y) * (farthest->y - y));
    // Every node sits on the point: all offsets are zero whatever the scale, so the support
    // reduces to one node with zero derivatives instead of dividing by zero.
    if (scale == 0.0) scale = 1.0;
    // One length for both axes would shrink the short side of a slender support below the
    // dependency test and drop its monomials, and which ones would follow the model's
    // orientation. So the support is measured in a frame of its own (PrincipalFrame) and each
    // axis of it in its own extent (the largest offset along it): the longer axis keeps the
    // common length and the shorter one is stretched to span as much. A complete basis spans
    // the same functions in every such frame, so a support that drops nothing keeps its
    // values, and one as wide as it is long along x and y keeps its very numbers.
    const PimFrame frame = PrincipalFrame(*this, x, y, nodes, n);
    double eu = 0.0, ev = 0.0;
    for (int i = 0; i < n; ++i) {
        const Node* node = GetNode(nodes[i]);
        const double dx = node->x - x, dy = node->y - y;
        eu = std::max(eu, std::fabs(dx * frame.ux + dy * frame.uy));
        ev = std::max(ev, std::fabs(dx * frame.vx + dy * frame.vy));
    }
    double su = scale, sv = scale;
    // Without an extent of its own an axis keeps the common length, so that nodes on a line
    // drop that axis's monomials as dependent.
    if (ev < eu && ev > kFlatExtent * scale) sv = scale * (ev / eu);
    if (eu < ev && eu > kFlatExtent * scale) su = scale * (eu / ev);

    const std::size_t size = static_cast<std::size_t>(n);
    s.moment.resize(size * size);
    for (int i = 0; i < n; ++i) {
        const Node* node = GetNode(nodes[i]);
        const double dx = node->x - x, dy = node->y - y;
        PolynomialBasis((dx * frame.ux + dy * frame.uy) / su, (dx * frame.vx + dy * frame.vy) / sv, n,
                        s.moment.data() + i * n);
    }
    InvertMatrix(s.moment.data(), nodes, n, phi, phix, phiy, count);
    // The slopes along the frame's axes, turned back to x and y.
    for (int i = 0; i < count; ++i) {
        const double du = phix[i] / su, dv = phiy[i] / sv;
        phix[i] = du * frame.ux + dv * frame.vx;
        phiy[i] = du * frame.uy + dv * frame.vy;
    }
    return 1;
}

void BlockAnalysis::InvertMatrix(const double* W, int* nodes, int n, double* phi, double* phix, double* phiy,
                                 int& count) {
    ShapeScratch& s = shapeScratch_;
    // Each reduction solves a smaller system taken from the one before; the two buffers take
    // turns holding it.
    const double* input = W;
    int next = 0;
    for (;;) {
        const std::size_t size = static_cast<std::size_t>(n);
        for (int i = 0; i < n; ++i) phi[i] = phix[i] = phiy[i] = 0.0;
        s.work.assign(input, input + size * size);
        auto at = [&s, n](int i, int j) -> double& { return s.work[static_cast<std::size_t>(i * n + j)]; };
        // Three right-hand sides, the basis value and its two slopes at the origin; at least
        // three places, so that one- and two-node systems still have their unit rows.
        const int places = n > 3 ? n : 3;
        s.rhs.assign(static_cast<std::size_t>(3 * places), 0.0);
        auto rhs = [&s, places](int r, int j) -> double& { return s.rhs[static_cast<std::size_t>(r * places + j)]; };
        for (int r = 0; r < 3; ++r) rhs(r, r) = 1.0;
        s.rowOrder.resize(size);
        s.columnOrder.resize(size);
        std::iota(s.rowOrder.begin(), s.rowOrder.end(), 0);
        std::iota(s.columnOrder.begin(), s.columnOrder.end(), 0);

        // First pass by column operations: the constant column (all ones) is the first pivot.
        for (int j = 1; j < n; ++j) {
            const double d = at(0, j);
            if (d == 0.0) continue;
            at(0, j) = 0.0;
            for (int i = 1; i < n; ++i) at(i, j) -= d;
            for (int r = 0; r < 3; ++r) rhs(r, j) -= d * rhs(r, 0);
        }
        int rank = 1;
        bool full = true;
        for (int k = 1; k < n; ++k) {
            double f = std::fabs(at(k, k));
            int pr = k, pc = k;
            for (int l = k; l < n; ++l)
                for (int m = l + 1; m < n; ++m)
                    if (std::fabs(at(m, l)) > f) {
                        f = std::fabs(at(m, l));
                        pr = m;
                        pc = l;
                    }
            if (f < kDependentPivot) {
                full = false;
                break;
            }
            if (k < n - 1) {
                if (pr != k) {
                    for (int j = 1; j < n; ++j) std::swap(at(k, j), at(pr, j));
                    std::swap(s.rowOrder[static_cast<std::size_t>(k)], s.rowOrder[static_cast<std::size_t>(pr)]);
                }
                if (pc != k) {
                    for (int i = k; i < n; ++i) std::swap(at(i, k), at(i, pc));
                    std::swap(s.columnOrder[static_cast<std::size_t>(k)], s.columnOrder[static_cast<std::size_t>(pc)]);
                    for (int r = 0; r < 3; ++r) std::swap(rhs(r, k), rhs(r, pc));
                }
                for (int j = k + 1; j < n; ++j) {
                    const double t = at(k, j) / at(k, k);
                    if (t == 0.0) continue;
                    at(k, j) = 0.0;
                    for (int i = k + 1; i < n; ++i) at(i, j) -= t * at(i, k);
                    for (int r = 0; r < 3; ++r) rhs(r, j) -= t * rhs(r, k);
                }
            }
            ++rank;
        }

        if (full) {
            const int packedSize = n * (n + 1) / 2;
            s.packed.resize(static_cast<std::size_t>(packedSize));
            std::size_t p = 0;
            for (int c = 0; c < n; ++c)
                for (int r = c; r < n; ++r) s.packed[p++] = at(r, c);
            double* outputs[3] = {phi, phix, phiy};
            for (int r = 0; r < 3; ++r)
                BackSubstitute(s.packed.data(), &rhs(r, 0), s.rowOrder.data(), packedSize, n, outputs[r]);
            count = n;
            return;
        }

        // Rank deficient: an independence pass by row operations on a fresh copy names the
        // nodes to drop; the first pass named the monomials.
        const int drop = n - rank;
        s.work.assign(input, input + size * size);
        s.independentOrder.resize(size);
        std::iota(s.independentOrder.begin(), s.independentOrder.end(), 0);
        for (int j = 0; j < rank; ++j) {
            int pr = j, pc = j;
            bool found = j == 0;
            auto firstRowReaching = [&](int q, int from, int to) {
                double best = std::fabs(at(q, from));
                int column = from;
                for (int c = from + 1; c <= to; ++c)
                    if (std::fabs(at(q, c)) > best) {
                        best = std::fabs(at(q, c));
                        column = c;
                    }
                if (best < kIndependentPivot) return false;
                pr = q;
                pc = column;
                return true;
            };
            for (int q = j; q < n && !found; ++q) found = firstRowReaching(q, q, n - 1);
            for (int q = j + 1; q < n && !found; ++q) found = firstRowReaching(q, j, q - 1);
            if (!found) {
                Reportf("Numerical inaccuracy\n");
                continue;
            }
            if (pr != j) {
                for (int c = j; c < n; ++c) std::swap(at(j, c), at(pr, c));
                std::swap(s.independentOrder[static_cast<std::size_t>(j)], s.independentOrder[static_cast<std::size_t>(pr)]);
            }
            if (pc != j)
                for (int i = 0; i < n; ++i) std::swap(at(i, j), at(i, pc));
            for (int i = j + 1; i < n; ++i) {
                const double t = at(i, j) / at(j, j);
                at(i, j) = 0.0;
                for (int q = j + 1; q < n; ++q) at(i, q) -= t * at(j, q);
            }
        }

        s.keepRow.assign(size, 1);
        s.keepColumn.assign(size, 1);
        for (int p = n - drop; p < n; ++p) {
            s.keepRow[static_cast<std::size_t>(s.independentOrder[static_cast<std::size_t>(p)])] = 0;
            s.keepColumn[static_cast<std::size_t>(s.columnOrder[static_cast<std::size_t>(p)])] = 0;
        }
        std::vector<double>& reduced = s.reduced[next];
        reduced.resize(static_cast<std::size_t>(rank) * static_cast<std::size_t>(rank));
        std::size_t e = 0;
        for (int i = 0; i < n; ++i) {
            if (!s.keepRow[static_cast<std::size_t>(i)]) continue;
            for (int j = 0; j < n; ++j)
                if (s.keepColumn[static_cast<std::size_t>(j)]) reduced[e++] = input[i * n + j];
        }
        int kept = 0;
        for (int i = 0; i < n; ++i)
            if (s.keepRow[static_cast<std::size_t>(i)]) nodes[kept++] = nodes[i];
        for (int i = kept; i < n; ++i) nodes[i] = 0;

        input = reduced.data();
        n = rank;
        next = 1 - next;
    }
}

void BlockAnalysis::BackSubstitute(const double* packed, const double* rhs, const int* rowOrder, int packedSize, int n,
                                   double* out) {
    std::vector<double>& z = shapeScratch_.solution;
    z.resize(static_cast<std::size_t>(n));
    // Columns are packed from the diagonal down, so columns c ... n-1 fill the last
    // (n - c)(n - c + 1) / 2 places.
    auto column = [packed, packedSize, n](int c) { return packed + packedSize - (n - c) * (n - c + 1) / 2 - c; };
    for (int i = n - 1; i >= 0; --i) {
        const double* li = column(i);
        double sum = 0.0;
        for (int c = i + 1; c < n; ++c) sum += li[c] * z[static_cast<std::size_t>(c)];
        z[static_cast<std::size_t>(i)] = (rhs[i] - sum) / li[i];
    }
    for (int i = 0; i < n; ++i) out[rowOrder[i]] = z[static_cast<std::size_t>(i)];
}

}  // namespace quarn
