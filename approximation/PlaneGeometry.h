// Small plane-vector helpers of the support and visibility geometry.
#pragma once

#include <cmath>

namespace quarn::approx {

inline double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
// a.x b.y - a.y b.x: positive when b lies counter-clockwise of a.
inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
inline double Dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

}  // namespace quarn::approx
