#include "BoundaryNode.h"

#include <cmath>

#include "Node.h"

namespace quarn {

void BoundaryNode::CornerGeometry() {
    const double pi = 3.141592653589793;
    double px = previous->x - node->x, py = previous->y - node->y;
    double nx = next->x - node->x, ny = next->y - node->y;
    const double lp = std::sqrt(px * px + py * py);
    const double ln = std::sqrt(nx * nx + ny * ny);
    epx = px / lp;
    epy = py / lp;
    enx = nx / ln;
    eny = ny / ln;
    const double d = epx * enx + epy * eny;
    angle = d > -0.999999999999999 ? std::acos(d) : pi;
    if (epx * eny - epy * enx < 0.0) angle = 2.0 * pi - angle;
    corner = angle < pi ? 1 : 0;
}

}  // namespace quarn
