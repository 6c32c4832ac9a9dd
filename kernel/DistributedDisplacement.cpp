#include "kernel/DistributedDisplacement.h"

namespace quarn {

int DistributedDisplacement::InterpolateLinear(double x, double y, double& vx, double& vy) const {
    if (LinearBetween(x, y, ux0, uy0, ux1, uy1, vx, vy)) return 1;
    vx = vy = 0.0;
    return 0;
}

void DistributedDisplacement::InterpolateNearest(double x, double y, double& vx, double& vy) const {
    NearestBetween(x, y, ux0, uy0, ux1, uy1, vx, vy);
}

}  // namespace quarn
