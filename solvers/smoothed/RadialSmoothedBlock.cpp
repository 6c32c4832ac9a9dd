#include "solvers/smoothed/RadialSmoothedBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "kernel/DenseInverse.h"
#include "kernel/Cell.h"
#include "kernel/Node.h"
#include "kernel/Reporter.h"
#include "approximation/PlaneGeometry.h"
#include "approximation/ShapeFunctions.h"

namespace quarn {

void RadialSmoothedBlock::ExtractBlock() {
    BlockAnalysis::ExtractBlock();
    // A block extracted again (a refined mesh) must not carry the previous mesh's area.
    BlockArea = 0.0;
    for (int k = 0; k < CellCount; ++k) BlockArea += GetCell(k)->ComputeArea();
}

double RadialSmoothedBlock::CharacteristicLength() const {
    const double cells = static_cast<double>(Model->Cells.size());
    return std::sqrt((BlockArea / cells) * 4.0 / std::sqrt(3.0));
}

int RadialSmoothedBlock::RpimValues(double x, double y, const int* nodes, int n, double* phi, double* phix,
                                    double* phiy) {
    return Interpolate(x, y, nodes, n, nullptr, phi, phix, phiy);
}

RadialSmoothedBlock::Frame RadialSmoothedBlock::SupportFrame(const int* nodes, int n) {
    const Node* first = GetNode(nodes[0]);
    double x0 = first->x, x1 = first->x, y0 = first->y, y1 = first->y;
    for (int i = 1; i < n; ++i) {
        const Node* a = GetNode(nodes[i]);
        x0 = std::min(x0, a->x);
        x1 = std::max(x1, a->x);
        y0 = std::min(y0, a->y);
        y1 = std::max(y1, a->y);
    }
    Frame f;
    f.x = 0.5 * x0 + 0.5 * x1;
    f.y = 0.5 * y0 + 0.5 * y1;
    const double dc = CharacteristicLength();
    const bool measured = dc > 0.0 && std::isfinite(dc);
    f.length = measured ? dc : 1.0;
    f.spacing = measured ? 1.0 : dc;
    // The second moments of the nodes about their mean, from the centre in units of dc.
    const approx::SecondMoments m = approx::SecondMomentsOf(n, [&](int i) {
        const Node* a = GetNode(nodes[i]);
        return std::array<double, 2>{f.U(a->x, a->y), f.V(a->x, a->y)};
    });
    const double half = 0.5 * (m.uu - m.vv);
    const double radius = std::sqrt(half * half + m.uv * m.uv);
    const double major = 0.5 * (m.uu + m.vv) + radius, minor = 0.5 * (m.uu + m.vv) - radius;
    // Nodes on one line have no width to stretch nor spacing to measure; the moment matrix
    // tells of them.
    if (!measured || !(minor > 0.0) || !std::isfinite(major)) return f;
    // The product of the principal moments, in the frame the multiquadric measures in.
    double product = major * minor;
    if (major > kLongestSupport * kLongestSupport * minor) {
        const double angle = 0.5 * std::atan2(2.0 * m.uv, m.uu - m.vv);
        const double c = std::cos(angle), s = std::sin(angle);
        const double stretch = std::sqrt(major / minor) / kLongestSupport;
        f.ux = c;
        f.uy = s;
        f.vx = -s * stretch;
        f.vy = c * stretch;
        product *= stretch * stretch;
    }
    // The support's own spacing in units of dc: the side of the equilateral triangles whose
    // six-node support (a cell's vertices and the three nodes across its edges, whose moments
    // are 5/2 of the side squared along any axis) spreads its nodes as far, the geometric
    // mean of the two principal spreads, the same however the support lies; or, where three of
    // its nodes lie closer together than that, the spacing of those three (RunSpacing). Two
    // close nodes alone cost the moment matrix little, as the linear terms take up what their
    // rows differ by first; a run of them along a line does not. Where the spacing is below dc
    // by more than kFinestSpacing, the frame's unit follows it, so that the shape parameter is
    // never more than kFinestSpacing times the one of a support of the block's mean spacing; up
    // to there the frame is the block's.
    const double spread = std::sqrt(std::sqrt(product) * 12.0 / (5.0 * n));
    const double run = RunSpacing(f, nodes, n);
    const double spacing = std::min(spread, run);
    if (kFinestSpacing * spacing < 1.0) f.length *= kFinestSpacing * spacing;
    // A run finer than the support's spread (or than dc, where the spread is wider) by more
    // than kFinestSpacing lies beside a node far off: a face cut into fans of slender cells,
    // the fan's apex a cell's height away. A multiquadric of the run's own spacing still lies
    // flat along it seen from that far, and the values across the fan grow with the distance
    // to hundreds of a node's, the digits of the stiffness with them; the shape parameter falls
    // further, with the square of that ratio, which keeps them within tens.
    const double ratio = kFinestSpacing * run / std::min(spread, 1.0);
    if (ratio < 1.0) f.spacing = ratio * ratio;
    return f;
}

double RadialSmoothedBlock::RunSpacing(const Frame& f, const int* nodes, int n) {
    // Squared distances throughout, in the frame, each node placed once.
    placed_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Node* a = GetNode(nodes[i]);
        placed_[static_cast<std::size_t>(i)] = {f.U(a->x, a->y), f.V(a->x, a->y)};
    }
    const double none = std::numeric_limits<double>::infinity();
    double spacing = none;
    for (const std::array<double, 2>& a : placed_) {
        double nearest = none, second = none;
        for (const std::array<double, 2>& b : placed_) {
            const double d = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]);
            // The node itself, or another on its place, which leaves the moment matrix singular
            // whatever the frame.
            if (!(d > 0.0)) continue;
            if (d < nearest) {
                second = nearest;
                nearest = d;
            } else if (d < second) {
                second = d;
            }
        }
        spacing = std::min(spacing, second);
    }
    return std::sqrt(spacing);
}

bool RadialSmoothedBlock::InvertMoment(const int* nodes, int n, const Frame& f, std::vector<double>& moment) {
    const int d = n + 3;
    const std::size_t size = static_cast<std::size_t>(d);
    moment.assign(size * size, 0.0);
    pivotRow_.resize(size);
    pivotColumn_.resize(size);
    auto g = [&moment, d](int i, int j) -> double& { return moment[static_cast<std::size_t>(i * d + j)]; };
    // Positions from the support's centre in units of dc: the multiquadric terms all scale
    // by one factor and the linear ones change basis, which leaves the shape values as they
    // were, while the matrix holds no power of the unit of length for the pivot test to meet.
    // A slender support's frame also stretches it across; the linear terms still span the
    // linear fields of the model, which the values reproduce as before.
    const double dc = f.spacing;
    const double alpha = RbfShapeParameter;
    const double c = dc * alpha;
    const double q = RbfExponent;
    const double diagonal = std::pow(alpha * alpha * dc * dc, q);
    for (int i = 0; i < n; ++i) {
        const Node* a = GetNode(nodes[i]);
        const double ax = f.U(a->x, a->y), ay = f.V(a->x, a->y);
        g(i, i) = diagonal;
        for (int j = i + 1; j < n; ++j) {
            const Node* b = GetNode(nodes[j]);
            const double bx = f.U(b->x, b->y), by = f.V(b->x, b->y);
            const double rij = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
            g(i, j) = g(j, i) = std::pow(rij * rij + c * c, q);
        }
        g(i, n) = g(n, i) = 1.0;
        g(i, n + 1) = g(n + 1, i) = ax;
        g(i, n + 2) = g(n + 2, i) = ay;
    }
    return GaussJordanInvert(moment.data(), d, pivotRow_.data(), pivotColumn_.data());
}

int RadialSmoothedBlock::Interpolate(double x, double y, const int* nodes, int n, KeptInverse* kept, double* phi,
                                     double* phix, double* phiy) {
    const bool derivatives = phix != nullptr && phiy != nullptr;
    for (int i = 0; i < n; ++i) {
        phi[i] = 0.0;
        if (derivatives) phix[i] = phiy[i] = 0.0;
    }
    // Fewer nodes than linear terms leave the polynomial rows dependent.
    if (n < 3) {
        Reportf("Error: not invertible\n");
        return 0;
    }

    const int d = n + 3;
    const std::size_t size = static_cast<std::size_t>(d);
    const std::vector<double>* inverse = &moment_;
    bool invertible = false;
    Frame own;
    const Frame* frame = &own;
    if (kept && !kept->inverse.empty()) {
        inverse = &kept->inverse;
        invertible = kept->invertible;
        frame = &kept->frame;
    } else if (kept) {
        kept->frame = SupportFrame(nodes, n);
        kept->invertible = invertible = InvertMoment(nodes, n, kept->frame, kept->inverse);
        kept->nodes.assign(nodes, nodes + n);
        inverse = &kept->inverse;
        frame = &kept->frame;
    } else {
        own = SupportFrame(nodes, n);
        invertible = InvertMoment(nodes, n, own, moment_);
    }
    if (!invertible) {
        Reportf("Error: not invertible\n");
        return 0;
    }

    rhs_.resize(size);
    rhsX_.resize(size);
    rhsY_.resize(size);
    // The point in the frame of the moment matrix; the slopes in it are along the frame's
    // axes per unit of its length, and come back along x and y per unit of the model's below.
    const Frame& f = *frame;
    const double px = f.U(x, y), py = f.V(x, y);
    const double c = f.spacing * RbfShapeParameter;
    const double q = RbfExponent;
    for (int i = 0; i < n; ++i) {
        const Node* a = GetNode(nodes[i]);
        const double ax = f.U(a->x, a->y), ay = f.V(a->x, a->y);
        const std::size_t k = static_cast<std::size_t>(i);
        const double r = std::sqrt((ay - py) * (ay - py) + (ax - px) * (ax - px));
        rhs_[k] = std::pow(r * r + c * c, q);
        if (derivatives) {
            const double slope = 2.0 * q * std::pow(r * r + c * c, q - 1.0);
            rhsX_[k] = slope * (px - ax);
            rhsY_[k] = slope * (py - ay);
        }
    }
    rhs_[static_cast<std::size_t>(n)] = 1.0;
    rhs_[static_cast<std::size_t>(n + 1)] = px;
    rhs_[static_cast<std::size_t>(n + 2)] = py;
    rhsX_[static_cast<std::size_t>(n)] = 0.0;
    rhsX_[static_cast<std::size_t>(n + 1)] = 1.0;
    rhsX_[static_cast<std::size_t>(n + 2)] = 0.0;
    rhsY_[static_cast<std::size_t>(n)] = 0.0;
    rhsY_[static_cast<std::size_t>(n + 1)] = 0.0;
    rhsY_[static_cast<std::size_t>(n + 2)] = 1.0;

    const double* g = inverse->data();
    for (int k = 0; k < n; ++k) {
        double v = 0.0, vx = 0.0, vy = 0.0;
        for (int i = 0; i < d; ++i) {
            const std::size_t s = static_cast<std::size_t>(i);
            const double gik = g[s * size + static_cast<std::size_t>(k)];
            v += rhs_[s] * gik;
            if (!derivatives) continue;
            vx += rhsX_[s] * gik;
            vy += rhsY_[s] * gik;
        }
        phi[k] = v;
        if (derivatives) {
            phix[k] = (f.ux * vx + f.vx * vy) / f.length;
            phiy[k] = (f.uy * vx + f.vy * vy) / f.length;
        }
    }
    return 1;
}

bool RadialSmoothedBlock::FindSupportNodesOfGaussPoint(const BoundaryPoint& p, int* nodes, int& count) {
    if (!p.flag) return QuadraticSmoothedBlock::FindSupportNodesOfGaussPoint(p, nodes, count);
    const Cell& cell = Model->Cells[static_cast<std::size_t>(p.cell)];
    for (count = 0; count < 3; ++count) nodes[count] = EquationOrder[static_cast<std::size_t>(cell.vertices[count]->number)];
    return true;
}

int RadialSmoothedBlock::PointRpimValues(double x, double y, int cell, const int* nodes, int n, double* phi) {
    if (RpimValues(x, y, nodes, n, phi)) return 1;
    Reportf("Err: Radial interpolation at Gausspoint (%g,%g) in cell %d failed.\n", x, y, cell + 1);
    return 0;
}

bool RadialSmoothedBlock::PointValues(const BoundaryPoint& p, int* nodes, int& count, double* phi) {
    const long key = SupportKey(p);
    if (key < 0 || static_cast<std::size_t>(key) >= pointsToCome_.size() || pointsToCome_[static_cast<std::size_t>(key)] < 1) {
        if (!PointRpimValues(p.x, p.y, p.cell, nodes, count, phi)) return false;
        return ReproducesLinearField(p, nodes, count, phi);
    }
    KeptInverse& kept = kept_[key];
    // A support that is not the one kept (it cannot be, as the supports follow the cells)
    // is interpolated on its own.
    const bool same = kept.inverse.empty() || std::equal(kept.nodes.begin(), kept.nodes.end(), nodes, nodes + count);
    const int ok = Interpolate(p.x, p.y, nodes, count, same ? &kept : nullptr, phi, nullptr, nullptr);
    if (--pointsToCome_[static_cast<std::size_t>(key)] == 0) kept_.erase(key);
    if (!ok) {
        Reportf("Err: Radial interpolation at Gausspoint (%g,%g) in cell %d failed.\n", p.x, p.y, p.cell + 1);
        return false;
    }
    return ReproducesLinearField(p, nodes, count, phi);
}

bool RadialSmoothedBlock::ReproducesLinearField(const BoundaryPoint& p, const int* nodes, int n, const double* phi) const {
    double reach = 0.0;
    for (int i = 0; i < n; ++i) {
        const Node* a = GetNode(nodes[i]);
        reach = std::max(reach, std::hypot(a->x - p.x, a->y - p.y));
    }
    const double miss = approx::LinearFieldMiss(*this, p.x, p.y, nodes, n, phi, nullptr, nullptr, reach);
    if (miss <= approx::kReproductionLimit) return true;
    Reportf("Error: the radial shape functions at Gausspoint (%g,%g) in cell %d reproduce a linear field only to "
            "%.1e: the moment matrix of the %d nodes of the cell's support is too ill-conditioned; %s.\n",
            p.x, p.y, p.cell + 1, miss, n, approx::SlenderCellsAdvice());
    return false;
}

bool RadialSmoothedBlock::AssembleDomains() {
    pointsToCome_.assign(2 * Model->Cells.size(), 0);
    std::vector<BoundaryPoint> points;
    for (const std::shared_ptr<EdgeDomain>& e : Model->EdgeDomainList) {
        e->BoundaryGaussPoints(kPointsPerSide, points);
        for (const BoundaryPoint& p : points) {
            const long key = SupportKey(p);
            if (key >= 0 && static_cast<std::size_t>(key) < pointsToCome_.size()) ++pointsToCome_[static_cast<std::size_t>(key)];
        }
    }
    const bool ok = AssembleEdgeDomains();
    pointsToCome_ = {};
    kept_ = {};
    return ok;
}

}  // namespace quarn
