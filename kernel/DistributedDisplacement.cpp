#include "DistributedDisplacement.h"

namespace quarn {

int DistributedDisplacement::InterpolateLinear(double x, double y, double& vx, double& vy) const {
    if (OutsideBox(x, y)) {
        vx = vy = 0.0;
        return 0;
    }
    const double t = DistanceRatio(x, y);
    vx = ux0 + t * (ux1 - ux0);
    vy = uy0 + t * (uy1 - uy0);
    return 1;
}

void DistributedDisplacement::InterpolateNearest(double x, double y, double& vx, double& vy) const {
    const double t = NearestChordParameter(x, y);
    vx = ux0 + t * (ux1 - ux0);
    vy = uy0 + t * (uy1 - uy0);
}

}  // namespace quarn
