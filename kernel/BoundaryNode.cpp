#include "kernel/BoundaryNode.h"

#include <cmath>

#include "kernel/Node.h"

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

int BoundaryNode::CastsShadowFromPoint(double x, double y) const {
    const double dx = x - node->x, dy = y - node->y;
    const double cp = dx * epy - dy * epx;  // cross(d, e_p)
    const double cn = dx * eny - dy * enx;  // cross(d, e_n)
    if (cp < 0.0 || cn > 0.0) return 1;
    if (cp == 0.0 && cn == 0.0) return dx * enx + dy * eny > 0.0 ? 1 : 0;
    return 0;
}

int BoundaryNode::CastsShadowFromNode(const Node& n) const { return CastsShadowFromPoint(n.x, n.y); }

int BoundaryNode::InMaterialSector(double x, double y) const {
    const double pi = 3.141592653589793;
    const double dx = x - node->x, dy = y - node->y;
    const double c1 = dx * epy - dy * epx;  // cross(d, e_p)
    const double c2 = enx * dy - eny * dx;  // cross(e_n, d)
    // An edge holds the directions within a sine of 1e-10 of it, whatever the unit of length.
    const double tolerance = -1e-10 * std::sqrt(dx * dx + dy * dy);
    if (angle < pi) return (c1 >= tolerance || c2 >= tolerance) ? 1 : 0;
    return (c1 >= tolerance && c2 >= tolerance) ? 1 : 0;
}

}  // namespace quarn
