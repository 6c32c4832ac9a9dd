/*
 * Gives a triangle's signed area, tests whether a point lies in it, and interpolates nodal
 * quantities linearly at that point. Contains and Interpolate share Weights, which rejects outside
 * points and triangles of zero area. The vertices must point at nodes before any call.
 */
#include "QuarnPost/core/Cell.h"

#include "QuarnPost/core/Node.h"

namespace quarn::post {

void Cell::ComputeArea() {
    const Node& a = *vertices[0];
    const Node& b = *vertices[1];
    const Node& c = *vertices[2];
    // Example: vertices (0,0), (1,0), (0,1) in that order give area 0.5; the reverse order gives
    // -0.5.
    area = 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

bool Cell::Weights(double x, double y, double w[3]) const {
    const Node& v0 = *vertices[0];
    const Node& v1 = *vertices[1];
    const Node& v2 = *vertices[2];
    w[0] = (v1.x - x) * (v2.y - y) - (v2.x - x) * (v1.y - y);
    // Written as !(w >= 0) so that a NaN weight also rejects the point.
    if (!(w[0] >= 0.0)) return false;
    w[1] = (x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (y - v0.y);
    if (!(w[1] >= 0.0)) return false;
    w[2] = (v1.x - v0.x) * (y - v0.y) - (x - v0.x) * (v1.y - v0.y);
    if (!(w[2] >= 0.0)) return false;
    // A triangle of zero area has all three weights 0 at any point of its line: it holds
    // no point, so that no interpolation divides by zero.
    return w[0] + w[1] + w[2] > 0.0;
}

bool Cell::Contains(double x, double y) const {
    double w[3];
    return Weights(x, y, w);
}

bool Cell::Interpolate(double x, double y, Node& out) const {
    double w[3];
    if (!Weights(x, y, w)) return false;
    const double t = w[0] + w[1] + w[2];
    // The weights normalised to sum 1: at vertex 0 the other two weights are 0, so l = (1, 0, 0)
    // and out takes vertex 0's values.
    const double l[3] = {w[0] / t, w[1] / t, w[2] / t};
    const Node& a = *vertices[0];
    const Node& b = *vertices[1];
    const Node& c = *vertices[2];
    out.x = x;
    out.y = y;
    // Only these fourteen quantities, the position and the cell's block, material and phase are
    // written; other members of out keep their values.
    double Node::*const fields[] = {&Node::fx,  &Node::fy,  &Node::ax,  &Node::ay,  &Node::vx,
                                    &Node::vy,  &Node::ux,  &Node::uy,  &Node::exx, &Node::eyy,
                                    &Node::exy, &Node::sxx, &Node::syy, &Node::sxy};
    for (double Node::*f : fields) out.*f = l[0] * a.*f + l[1] * b.*f + l[2] * c.*f;
    out.block = block;
    out.material = material;
    out.phase = phase;
    return true;
}

}  // namespace quarn::post
