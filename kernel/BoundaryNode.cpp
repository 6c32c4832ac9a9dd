#include "kernel/BoundaryNode.h"

#include <algorithm>
#include <cmath>

#include "kernel/Node.h"

namespace quarn {

namespace {

constexpr double kPi = 3.141592653589793;

// The counter-clockwise angle from the unit vector a to the unit vector b, in (0, 2 pi]:
// a direction that coincides with a is a whole turn away.
double TurnFrom(double ax, double ay, double bx, double by) {
    const double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    return turn > 0.0 ? turn : turn + 2.0 * kPi;
}

// The counter-clockwise angle from e_p to e_n as the corner geometry measures it. Edges that
// run the same way to a sine of 1e-10 (the faces of a crack at its tip) leave no angle at all,
// in whatever direction they run: the rounding of their product, which can exceed 1, does
// not decide.
double OutsideAngle(double epx, double epy, double enx, double eny) {
    const double d = epx * enx + epy * eny;
    if (d > 0.0 && std::fabs(epx * eny - epy * enx) <= 1e-10) return 0.0;
    const double angle = d > -0.999999999999999 ? std::acos(std::min(d, 1.0)) : kPi;
    return epx * eny - epy * enx < 0.0 ? 2.0 * kPi - angle : angle;
}

}  // namespace

int CornerSector::Holds(double dx, double dy, const MaterialSide* side) const {
    // The side of each edge's line a direction lies on: 1 towards the sector, -1 away from it,
    // 0 on the line. An edge holds the directions within a sine of 1e-10 of it, whatever the
    // unit of length.
    auto sides = [this](double x, double y, int& previous, int& next) {
        const double tolerance = 1e-10 * std::sqrt(x * x + y * y);
        const double c1 = x * epy - y * epx;  // cross(d, e_p)
        const double c2 = enx * y - eny * x;  // cross(e_n, d)
        previous = c1 > tolerance ? 1 : c1 < -tolerance ? -1 : 0;
        next = c2 > tolerance ? 1 : c2 < -tolerance ? -1 : 0;
    };
    int previous = 0, next = 0;
    sides(dx, dy, previous, next);
    if (side && (previous == 0 || next == 0)) {
        int leanPrevious = 0, leanNext = 0;
        sides(side->x, side->y, leanPrevious, leanNext);
        if (previous == 0) previous = leanPrevious;
        if (next == 0) next = leanNext;
    }
    if (angle < kPi) return (previous >= 0 || next >= 0) ? 1 : 0;
    return (previous >= 0 && next >= 0) ? 1 : 0;
}

int CornerSector::CastsShadow(double dx, double dy) const {
    const double cp = dx * epy - dy * epx;  // cross(d, e_p)
    const double cn = dx * eny - dy * enx;  // cross(d, e_n)
    // Within a sine of 1e-10 a source lies on the line of an edge: on the edges of the sector
    // that sees past the corner, which count as its own, or, where both edges run the same
    // way (the tip of a crack), on their line; the rounding of its coordinates decides nothing.
    const double tolerance = 1e-10 * std::sqrt(dx * dx + dy * dy);
    if (cp < -tolerance || cn > tolerance) return 1;
    if (std::fabs(cp) > tolerance || std::fabs(cn) > tolerance) return 0;
    if (!(dx * enx + dy * eny > 0.0)) return 0;
    return epx * enx + epy * eny > 0.0 ? 2 : 1;
}

MaterialSide CornerSector::Middle() const {
    // The sector runs counter-clockwise from e_n to e_p, through the whole turn less the
    // outside angle.
    const double half = kPi - angle / 2.0;
    const double c = std::cos(half), s = std::sin(half);
    return {c * enx - s * eny, s * enx + c * eny};
}

void JoinLoopsAtNode(const std::vector<BoundaryNode*>& members) {
    std::vector<CornerSector> sectors;
    for (const BoundaryNode* from : members) {
        // The sector runs from this member's edge towards its next node counter-clockwise to
        // the nearest edge towards a previous node.
        const BoundaryNode* to = nullptr;
        double nearest = 0.0;
        for (const BoundaryNode* m : members) {
            const double turn = TurnFrom(from->enx, from->eny, m->epx, m->epy);
            if (!to || turn < nearest) {
                to = m;
                nearest = turn;
            }
        }
        CornerSector s;
        s.previous = to->previous;
        s.next = from->next;
        s.epx = to->epx;
        s.epy = to->epy;
        s.enx = from->enx;
        s.eny = from->eny;
        s.angle = OutsideAngle(s.epx, s.epy, s.enx, s.eny);
        s.corner = s.angle < kPi ? 1 : 0;
        sectors.push_back(s);
    }
    int corner = 0;
    for (const CornerSector& s : sectors) corner |= s.corner;
    for (BoundaryNode* m : members) {
        m->sectors = sectors;
        m->corner = corner;
    }
}

void BoundaryNode::CornerGeometry() {
    double px = previous->x - node->x, py = previous->y - node->y;
    double nx = next->x - node->x, ny = next->y - node->y;
    const double lp = std::sqrt(px * px + py * py);
    const double ln = std::sqrt(nx * nx + ny * ny);
    epx = px / lp;
    epy = py / lp;
    enx = nx / ln;
    eny = ny / ln;
    angle = OutsideAngle(epx, epy, enx, eny);
    corner = angle < kPi ? 1 : 0;
    sectors.clear();
}

CornerSector BoundaryNode::OwnSector() const {
    CornerSector s;
    s.previous = previous;
    s.next = next;
    s.epx = epx;
    s.epy = epy;
    s.enx = enx;
    s.eny = eny;
    s.angle = angle;
    s.corner = angle < kPi ? 1 : 0;
    return s;
}

bool BoundaryNode::SectorToward(double x, double y, CornerSector& sector) const {
    if (sectors.empty()) {
        sector = OwnSector();
        return true;
    }
    const double dx = x - node->x, dy = y - node->y;
    for (const CornerSector& s : sectors)
        if (s.Holds(dx, dy)) {
            sector = s;
            return true;
        }
    return false;
}

bool BoundaryNode::ShadowingSector(double x, double y, CornerSector& sector) const {
    return SectorToward(x, y, sector) && (sectors.empty() || sector.corner);
}

int BoundaryNode::CastsShadowFromPoint(double x, double y) const {
    CornerSector s;
    if (!ShadowingSector(x, y, s)) return 0;
    // A point on the line of a crack's faces behind its tip sees both sides of the crack.
    return s.CastsShadow(x - node->x, y - node->y) == 1 ? 1 : 0;
}

int BoundaryNode::CastsShadowFromNode(const Node& n) const { return CastsShadowFromPoint(n.x, n.y); }

int BoundaryNode::CastsShadowFromBoundaryNode(const BoundaryNode& source) const {
    const double x = source.node->x, y = source.node->y;
    const double dx = x - node->x, dy = y - node->y;
    CornerSector s;
    if (!ShadowingSector(x, y, s)) return 0;
    const int shadow = s.CastsShadow(dx, dy);
    if (shadow != 2) return shadow;
    // On the faces of a crack behind its tip, a source sees one side and the tip hides the
    // other; a source whose material lies on both sides of the faces' line (the tip of the
    // other end) sees both.
    const double nx = -s.eny * std::sqrt(dx * dx + dy * dy), ny = s.enx * std::sqrt(dx * dx + dy * dy);
    return source.InMaterialSector(x + nx, y + ny) && source.InMaterialSector(x - nx, y - ny) ? 0 : 1;
}

int BoundaryNode::InMaterialSector(double x, double y) const { return MaterialHolds(x - node->x, y - node->y); }

int BoundaryNode::MaterialHolds(double dx, double dy, const MaterialSide* side) const {
    if (sectors.empty()) return OwnSector().Holds(dx, dy, side);
    for (const CornerSector& s : sectors)
        if (s.Holds(dx, dy, side)) return 1;
    return 0;
}

bool BoundaryNode::ReachesStraight(double x, double y, const MaterialSides& sides) const {
    const double dx = x - node->x, dy = y - node->y;
    if (sides.empty()) return MaterialHolds(dx, dy) != 0;
    for (const MaterialSide& side : sides)
        if (MaterialHolds(dx, dy, &side)) return true;
    return false;
}

MaterialSides BoundaryNode::Middles() const {
    if (sectors.empty()) return {OwnSector().Middle()};
    MaterialSides middles;
    for (const CornerSector& s : sectors) middles.push_back(s.Middle());
    return middles;
}

bool BoundaryNode::IsLoopNeighbour(const Node* n) const {
    if (n == previous || n == next) return true;
    for (const CornerSector& s : sectors)
        if (n == s.previous || n == s.next) return true;
    return false;
}

}  // namespace quarn
