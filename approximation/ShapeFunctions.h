// Helpers shared by the weight functions, the moving-least-squares routines of the block and
// the stand-alone interpolant.
#pragma once

namespace quarn::approx {

// Cubic-spline weight W(s) and its slope dW/ds for a scaled distance s >= 0; zero from s > 1.
void CubicSplineWeight(double s, double& w, double& dw);

// Weight of a node at offset (dx, dy) from the point (point minus node) over the straight
// distance scaled by `length`, with its x and y derivatives (zero where the point sits on
// the node).
void StraightWeight(double dx, double dy, double length, double& w, double& wx, double& wy);

}  // namespace quarn::approx
