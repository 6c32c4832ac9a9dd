/*
 * Gives the traction at a point of a segment, either interpolated from the end values or built as
 * a benchmark stress times the segment's unit normal.
 */
#include "kernel/DistributedLoad.h"

#include <cmath>

#include "kernel/Node.h"

namespace quarn {

int DistributedLoad::InterpolateLinear(double x, double y, double& vx, double& vy) const {
    return LinearBetween(x, y, tx0, ty0, tx1, ty1, vx, vy);
}

void DistributedLoad::InterpolateNearest(double x, double y, double& vx, double& vy) const {
    NearestBetween(x, y, tx0, ty0, tx1, ty1, vx, vy);
}

int DistributedLoad::PrescribedTraction(double x, double y, double& vx, double& vy, int functionType) const {
    if (functionType < 1 || functionType > 3) return InterpolateLinear(x, y, vx, vy);
    // The normal is the chord turned clockwise: a segment from (0, 0) to (0, 12) gives n = (1, 0).
    const double dx = end_->x - start_->x, dy = end_->y - start_->y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double nx = dy / length, ny = -dx / length;
    if (functionType == 3) {
        // r and theta come from y alone, with theta taking the sign of d; g is half of theta, and
        // f falls off as one over the square root of r.
        const double yc = y - 25.0, d = 25.0 - yc;
        const double r = std::sqrt(yc * yc + d * d);
        const double theta = d > 0.0 ? std::acos(yc / r) : -std::acos(yc / r);
        const double g = theta / 2.0;
        const double f = std::sqrt(78.5398163375) / std::sqrt(6.283185307 * r);
        const double s = std::sin(g) * std::sin(3.0 * g);
        const double a = -f * std::sin(g) * std::cos(g) * std::cos(3.0 * g);
        vx = f * std::cos(g) * (1.0 + s) * nx + a * ny;
        vy = a * nx + f * std::cos(g) * (1.0 - s) * ny;
        return 1;
    }
    double sxx, syy, sxy;
    if (functionType == 1) {
        // yc measures y from the mid-depth 6 of the 12-deep beam, so sxy is largest there and zero
        // at y = 0 and y = 12.
        const double yc = y - 6.0;
        sxx = -6.944444444444444 * (48.0 - x) * yc;
        syy = 0.0;
        sxy = 3.472222222222222 * (36.0 - yc * yc);
    } else {
        const double r = std::sqrt(x * x + y * y);
        const double theta = std::asin(y / r);
        // h is (10 / r)^2 for the hole of radius 10: at the hole edge r = 10, so h = 1 and l =
        // 1.5.
        const double h = 100.0 / (r * r), l = 1.5 * h * h;
        const double c2 = std::cos(2.0 * theta), c4 = std::cos(4.0 * theta);
        const double s2 = std::sin(2.0 * theta), s4 = std::sin(4.0 * theta);
        sxx = 1.0 - h * (1.5 * c2 + c4) + l * c4;
        syy = -h * (0.5 * c2 - c4) - l * c4;
        sxy = -h * (0.5 * s2 + s4) + l * s4;
    }
    vx = sxx * nx + sxy * ny;
    vy = sxy * nx + syy * ny;
    return 1;
}

}  // namespace quarn
