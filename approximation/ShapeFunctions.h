// Helpers shared by the weight functions, the moving-least-squares routines of the block and
// the stand-alone interpolant.
#pragma once

namespace quarn {
class BlockAnalysis;
}

namespace quarn::approx {

// Cubic-spline weight W(s) and its slope dW/ds for a scaled distance s >= 0; zero from s > 1.
void CubicSplineWeight(double s, double& w, double& dw);

// Weight of a node at offset (dx, dy) from the point (point minus node) over the straight
// distance scaled by `length`, with its x and y derivatives (zero where the point sits on
// the node).
void StraightWeight(double dx, double dy, double length, double& w, double& wx, double& wy);

// The distance from (ox, oy) to the farthest of the n support nodes (block-local numbers), or
// 1 when every node sits on that point. The moving-least-squares bases measure the nodes'
// offsets in this length, so that their moment matrices hold numbers near 1 whatever the
// unit of length, and the pivot tests stay relative.
double SupportLength(const BlockAnalysis& block, double ox, double oy, const int* nodes, int n);

}  // namespace quarn::approx
