// Cubic-spline weights of support nodes, with the distance of an irregular node measured
// along its relay path around the boundary.
#include <algorithm>
#include <cmath>

#include "kernel/BlockAnalysis.h"
#include "approximation/RelayPoints.h"
#include "approximation/ShapeFunctions.h"

namespace quarn {

using namespace approx;

namespace {

// Below this scaled distance a regular node sits on the evaluation point: the direction to
// it is undefined and the spline is flat there anyway.
constexpr double kCoincident = 1e-10;

}  // namespace

void approx::CubicSplineWeight(double s, double& w, double& dw) {
    if (s <= 0.5) {
        w = 2.0 / 3.0 - 4.0 * s * s + 4.0 * s * s * s;
        dw = 12.0 * s * s - 8.0 * s;
    } else if (s <= 1.0) {
        w = 4.0 / 3.0 - 4.0 * s + 4.0 * s * s - 4.0 / 3.0 * s * s * s;
        dw = -4.0 + 8.0 * s - 4.0 * s * s;
    } else {
        w = 0.0;
        dw = 0.0;
    }
}

void approx::StraightWeight(double dx, double dy, double length, double& w, double& wx, double& wy) {
    const double r = std::sqrt(dx * dx + dy * dy);
    const double s = r / length;
    double dw;
    CubicSplineWeight(s, w, dw);
    if (s < kCoincident) {
        wx = wy = 0.0;
        return;
    }
    wx = dw * (dx / (r * length));
    wy = dw * (dy / (r * length));
}

double approx::SupportLength(const BlockAnalysis& block, double ox, double oy, const int* nodes, int n) {
    double far = 0.0;
    for (int i = 0; i < n; ++i) {
        const Node* node = block.GetNode(nodes[i]);
        far = std::max(far, std::sqrt((node->x - ox) * (node->x - ox) + (node->y - oy) * (node->y - oy)));
    }
    return far > 0.0 && std::isfinite(far) ? far : 1.0;
}

int BlockAnalysis::SupportDistance(const Node& support, double x, double y, const Node* at,
                                   const MaterialSides& sides, double& d, double& gx, double& gy) {
    if (support.IsIrregular()) {
        if (const RelayPoints* relay = FindRelayPoints(&support)) {
            if (at || sides.empty()) {
                const int reached =
                    at ? relay->RelayDistance(*at, d, gx, gy) : relay->RelayDistanceToPoint(x, y, d, gx, gy);
                return reached ? kAlongRelay : kUnreached;
            }
            // Seen from several sides, the nearest way from any of them counts.
            int reached = kUnreached;
            for (const MaterialSide& side : sides) {
                double r = 0.0, rx = 0.0, ry = 0.0;
                if (!relay->RelayDistanceToPoint(x, y, r, rx, ry, &side) || (reached && r >= d)) continue;
                reached = kAlongRelay;
                d = r;
                gx = rx;
                gy = ry;
            }
            return reached;
        }
    }
    if (at) {
        x = at->x;
        y = at->y;
    }
    // A straight line from a node on the boundary runs into its own material: a point beyond
    // the node's own edges is hidden from it, across the faces of a crack too where no node
    // of the other face stands near to mark them. A node as the point is seen from its own
    // material.
    if (support.IsOnBoundary())
        if (const BoundaryNode* b = FindBoundaryNode(&support)) {
            const BoundaryNode* target = at && at->IsOnBoundary() ? FindBoundaryNode(at) : nullptr;
            if (target ? !b->ReachesStraight(x, y, target->Middles()) : !b->ReachesStraight(x, y, sides))
                return kUnreached;
        }
    gx = x - support.x;
    gy = y - support.y;
    d = std::sqrt(gx * gx + gy * gy);
    return kStraight;
}

void BlockAnalysis::SupportWeights(double x, double y, const Node* at, const MaterialSides& sides, const int* nodes,
                                   int n, double* w, double* wx, double* wy, bool scaled) {
    ShapeScratch& s = shapeScratch_;
    const std::size_t size = static_cast<std::size_t>(n);
    s.dist.resize(size);
    s.gradX.resize(size);
    s.gradY.resize(size);
    s.reached.resize(size);
    // Distances first: the scaled weights need the farthest one before any weight.
    double dmax = 0.0;
    for (std::size_t k = 0; k < size; ++k) {
        s.reached[k] = SupportDistance(*GetNode(nodes[k]), x, y, at, sides, s.dist[k], s.gradX[k], s.gradY[k]);
        if (s.reached[k] != kUnreached && s.dist[k] > dmax) dmax = s.dist[k];
    }
    const double far = RadiusScale * dmax;
    for (std::size_t k = 0; k < size; ++k) {
        w[k] = wx[k] = wy[k] = 0.0;
        if (s.reached[k] == kUnreached) continue;
        const double d = s.dist[k];
        const double radius = GetNode(nodes[k])->radius;
        // The scaled weights take a candidate at its own radius (WithinRadius) as lying beyond
        // it: where the weight jumps, the geometry decides, not the rounding of the
        // coordinates (a point as far from a node as its radius, mirrored or in another unit).
        const bool within = d < radius * (1.0 - kOnRadius);
        const double length = (!scaled || within) ? radius : far;
        if (s.reached[k] == kStraight) {
            StraightWeight(s.gradX[k], s.gradY[k], length, w[k], wx[k], wy[k]);
            continue;
        }
        double dw;
        CubicSplineWeight(d / length, w[k], dw);
        wx[k] = dw * s.gradX[k] / length;
        wy[k] = dw * s.gradY[k] / length;
    }
}

void BlockAnalysis::ComputeWeights(double x, double y, const int* nodes, int n, double* w, double* wx, double* wy,
                                   const MaterialSides& sides) {
    SupportWeights(x, y, nullptr, sides, nodes, n, w, wx, wy, false);
}

void BlockAnalysis::ComputeScaledWeights(double x, double y, const int* nodes, int n, double* w, double* wx,
                                         double* wy) {
    SupportWeights(x, y, nullptr, {}, nodes, n, w, wx, wy, true);
}

void BlockAnalysis::ComputeWeightsAtNode(const Node& node, const int* nodes, int n, double* w, double* wx,
                                         double* wy) {
    SupportWeights(node.x, node.y, &node, {}, nodes, n, w, wx, wy, false);
}

void BlockAnalysis::ComputeScaledWeightsAtNode(const Node& node, const int* nodes, int n, double* w, double* wx,
                                               double* wy) {
    SupportWeights(node.x, node.y, &node, {}, nodes, n, w, wx, wy, true);
}

}  // namespace quarn
