#include "kernel/DistributedLoad.h"

namespace quarn {

int DistributedLoad::InterpolateLinear(double x, double y, double& vx, double& vy) const {
    return LinearBetween(x, y, tx0, ty0, tx1, ty1, vx, vy);
}

void DistributedLoad::InterpolateNearest(double x, double y, double& vx, double& vy) const {
    NearestBetween(x, y, tx0, ty0, tx1, ty1, vx, vy);
}

}  // namespace quarn
