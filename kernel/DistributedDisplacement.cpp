/*
 * Gives the prescribed displacement at a point of a segment, either interpolated from the record's
 * end values or taken from a benchmark's closed form.
 */
#include "kernel/DistributedDisplacement.h"

namespace quarn {

int DistributedDisplacement::InterpolateLinear(double x, double y, double& vx, double& vy) const {
    if (LinearBetween(x, y, ux0, uy0, ux1, uy1, vx, vy)) return 1;
    // A point outside the box gets zero displacement here, not stale outputs.
    vx = vy = 0.0;
    return 0;
}

void DistributedDisplacement::InterpolateNearest(double x, double y, double& vx, double& vy) const {
    NearestBetween(x, y, ux0, uy0, ux1, uy1, vx, vy);
}

int DistributedDisplacement::PrescribedDisplacement(double x, double y, double& vx, double& vy,
                                                    int functionType) const {
    if (functionType == 2 || functionType == 3) {
        vx = vy = 0.0;
        return 1;
    }
    if (functionType != 1) return InterpolateLinear(x, y, vx, vy);
    // k = P / (6 E I); 2.3 is 2 + nu and 0.9 is 3 nu.
    const double k = 3.858024691358024e-8, yc = y - 6.0;
    vx = -k * yc * (x * (288.0 - 3.0 * x) - 2.3 * (36.0 - yc * yc));
    vy = k * (x * (x * (144.0 - x) + 198.0) + 0.9 * yc * yc * (48.0 - x));
    return 1;
}

}  // namespace quarn
