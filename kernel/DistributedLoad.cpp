#include "DistributedLoad.h"

namespace quarn {

int DistributedLoad::InterpolateLinear(double x, double y, double& vx, double& vy) const {
    if (OutsideBox(x, y)) return 0;
    const double t = DistanceRatio(x, y);
    vx = tx0 + t * (tx1 - tx0);
    vy = ty0 + t * (ty1 - ty0);
    return 1;
}

void DistributedLoad::InterpolateNearest(double x, double y, double& vx, double& vy) const {
    const double t = NearestChordParameter(x, y);
    vx = tx0 + t * (tx1 - tx0);
    vy = ty0 + t * (ty1 - ty0);
}

}  // namespace quarn
