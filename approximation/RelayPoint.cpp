#include "approximation/RelayPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/BoundaryNode.h"
#include "kernel/Node.h"
#include "approximation/PlaneGeometry.h"
#include "approximation/RelayCurve.h"

namespace quarn::approx {

namespace {

constexpr double kPi = 3.141592653589793;
// Sines of angles between unit vectors: an edge or a leg holds the directions this close to it.
constexpr double kTolerance = 1e-10;
// A point this close to the corner, as a part of the source's support radius, sits on it and
// has no direction from it; relative, so that the unit of length changes nothing.
constexpr double kCoincident = 1e-10;

}  // namespace

RelayPoint& RelayPoint::operator=(const RelayPoint& other) {
    corner = other.corner;
    sector = other.sector;
    upper = other.upper;
    level = other.level;
    sign = other.sign;
    status = other.status;
    directionX = other.directionX;
    directionY = other.directionY;
    edgeX = other.edgeX;
    edgeY = other.edgeY;
    equivalentDistance = other.equivalentDistance;
    remainingRadius = other.remainingRadius;
    sourceRadius = other.sourceRadius;
    sourceX = other.sourceX;
    sourceY = other.sourceY;
    gradientX = other.gradientX;
    gradientY = other.gradientY;
    return *this;
}

Node* RelayPoint::GetNode() const { return corner->node; }
int RelayPoint::CornerFlag() const { return corner->corner; }
int RelayPoint::UpperNodeNumber() const { return upper ? upper->corner->node->number : -1; }

void RelayPoint::FaceTowards(double x, double y) {
    if (!corner->SectorToward(x, y, sector)) sector = corner->OwnSector();
}

void RelayPoint::ChooseEdge(double tolerance, const double* tie, const BoundaryNode* from) {
    const CornerSector& k = sector;
    const double z = directionX * k.epy - directionY * k.epx;  // cross(direction, e_p)
    bool alongPrevious;
    if (z > tolerance) {
        alongPrevious = true;
    } else if (z < -tolerance) {
        alongPrevious = false;
    } else if (k.angle > 0.0 || !tie) {
        alongPrevious = false;
    } else {
        // The leg runs along the faces of a crack to its tip: the tip hides the side of the
        // crack that the material at the leg's start does not reach into (the shadow lies to
        // the right of the faces' direction for the previous edge, to the left for the next).
        // Only where that material reaches both sides or neither does the loop decide.
        const double mx = -k.eny, my = k.enx;
        const bool left = from && from->MaterialHolds(mx, my), right = from && from->MaterialHolds(-mx, -my);
        alongPrevious = left != right ? left : tie[0] * k.enx + tie[1] * k.eny >= 0.0;
    }
    edgeX = alongPrevious ? k.epx : k.enx;
    edgeY = alongPrevious ? k.epy : k.eny;
    sign = alongPrevious ? -1 : 1;
}

void RelayPoint::InitFromPoint(double x, double y, double radius) {
    const Node& k = *corner->node;
    FaceTowards(x, y);
    level = 1;
    upper = nullptr;
    sourceRadius = radius;
    sourceX = x;
    sourceY = y;
    const double d = Length(k.x - x, k.y - y);
    directionX = (k.x - x) / d;
    directionY = (k.y - y) / d;
    equivalentDistance = d;
    remainingRadius = radius - d;
    status = remainingRadius > 0.0 ? 1 : 0;
    gradientX = directionX;
    gradientY = directionY;
    ChooseEdge(0.0, nullptr, nullptr);
}

void RelayPoint::InitFromBoundaryNode(const BoundaryNode& source, double radius) {
    InitFromPoint(source.node->x, source.node->y, radius);
    // A source that loops share looks at the corner from one of its sectors.
    CornerSector from;
    if (!source.SectorToward(corner->node->x, corner->node->y, from)) from = source.OwnSector();
    const double tie[2] = {from.enx, from.eny};
    ChooseEdge(kTolerance, tie, &source);
}

void RelayPoint::InitNextLevel() {
    const Node& k = *corner->node;
    const Node& q = *upper->corner->node;
    FaceTowards(q.x, q.y);
    const double d = Length(k.x - q.x, k.y - q.y);
    directionX = (k.x - q.x) / d;
    directionY = (k.y - q.y) / d;
    const double c = -(directionX * upper->directionX + directionY * upper->directionY);
    const double theta = std::acos(std::clamp(c, -1.0, 1.0));
    double u = 0.0;
    upper->Bend(directionX, directionY, d, theta, equivalentDistance, gradientX, gradientY, u);
    sourceRadius = upper->sourceRadius;
    sourceX = upper->sourceX;
    sourceY = upper->sourceY;
    remainingRadius = u - d;
    status = remainingRadius > 0.0 ? 1 : 0;
    level = upper->level + 1;
    const double tie[2] = {upper->sector.enx, upper->sector.eny};
    ChooseEdge(kTolerance, tie, upper->corner);
}

bool RelayPoint::InSector(double nx, double ny, double tolerance, const BoundaryNode* b,
                          const MaterialSide* side) const {
    double f = nx * directionY - ny * directionX;  // cross(n, direction)
    double g = nx * edgeY - ny * edgeX;            // cross(n, edge)
    // A point on the line of the continued leg or of the edge, seen from its side of the
    // material: the points inside that material beside it decide, as the side leans.
    auto lean = [tolerance, side](double cross, double ux, double uy) {
        if (!side || std::fabs(cross) > tolerance) return cross;
        const double sine = side->x * uy - side->y * ux;
        return std::fabs(sine) > tolerance ? sine : cross;
    };
    f = lean(f, directionX, directionY);
    g = lean(g, edgeX, edgeY);
    const bool inside = sign < 1 ? (f < tolerance && g >= -tolerance) : (f > -tolerance && g <= tolerance);
    if (!inside || !b || std::fabs(g) > kTolerance) return inside;
    // On the edge line: the node's own loop must run away from the shadow. A node that loops
    // share belongs to every side of itself: the loops of its sector that faces the source
    // count (else of the one that faces the corner).
    CornerSector s;
    if (!b->SectorToward(sourceX, sourceY, s) && !b->SectorToward(corner->node->x, corner->node->y, s))
        s = b->OwnSector();
    const double along = sign < 1 ? edgeX * s.enx + edgeY * s.eny : edgeX * s.epx + edgeY * s.epy;
    if (std::fabs(along) > kTolerance) return along < 0.0;
    // Its loop leaves the line square to it (the mouth of a crack): in the shadow when its
    // material reaches into the shadow's side of the line.
    return b->MaterialHolds(sign < 1 ? edgeY : -edgeY, sign < 1 ? -edgeX : edgeX) != 0;
}

int RelayPoint::InShadowOfPoint(double x, double y) const {
    const Node& k = *corner->node;
    const double e = Length(x - k.x, y - k.y);
    if (e <= kCoincident * sourceRadius) return 0;
    return InSector((x - k.x) / e, (y - k.y) / e, kTolerance, nullptr, nullptr) ? 1 : 0;
}

int RelayPoint::InShadowOfBoundaryNode(const BoundaryNode& b) const {
    const Node& k = *corner->node;
    const double e = Length(b.node->x - k.x, b.node->y - k.y);
    if (e <= kCoincident * sourceRadius) return 0;
    return InSector((b.node->x - k.x) / e, (b.node->y - k.y) / e, kTolerance, &b, nullptr) ? 1 : 0;
}

void RelayPoint::Bend(double nx, double ny, double dist, double theta, double& r, double& drdx, double& drdy,
                      double& u) const {
    double du = 0.0;
    curve->SetScale(remainingRadius, kPi);
    curve->Evaluate(theta, u, du);
    const double v = equivalentDistance;
    if (!std::isfinite(v) || !(u + v > 0.0)) {
        // The deformed support does not reach round this corner.
        r = std::numeric_limits<double>::infinity();
        drdx = drdy = 0.0;
        return;
    }
    const double w = 1.0 / (u + v);
    const double rr = sourceRadius;
    r = rr * (v + dist) * w;
    // The angle between the leg and the direction to the point changes by 1/dist per unit
    // of sideways motion, so the curve's slope enters with the factor (v + dist) / dist.
    const double a = w * du * (v + dist) / dist;
    if (sign < 1) {
        drdx = rr * w * (nx - ny * a);
        drdy = rr * w * (ny + nx * a);
    } else {
        drdx = rr * w * (nx + ny * a);
        drdy = rr * w * (ny - nx * a);
    }
}

int RelayPoint::DistanceInSector(double x, double y, double tolerance, const BoundaryNode* b,
                                 const MaterialSide* side, bool testSector, double& r, double& drdx,
                                 double& drdy) const {
    const Node& k = *corner->node;
    const double dist = Length(x - k.x, y - k.y);
    if (dist <= kCoincident * sourceRadius) return 0;
    const double nx = (x - k.x) / dist, ny = (y - k.y) / dist;
    if (testSector && !InSector(nx, ny, tolerance, b, side)) return 0;
    const double q = -(nx * directionX + ny * directionY);
    const double theta = q >= 0.9999999999 ? 0.0 : q <= -0.9999999999 ? kPi : std::acos(q);
    double u = 0.0;
    Bend(nx, ny, dist, theta, r, drdx, drdy, u);
    return 1;
}

int RelayPoint::DistanceToPoint(double x, double y, double& r, double& drdx, double& drdy,
                                const MaterialSide* side) const {
    // A point within a sine of 1e-10 of the continued leg or of the edge lies on the sector's
    // boundary, which belongs to it unless the point's side of the material leans out of it:
    // on the leg the distance round the corner is the straight one, and the rounding of the
    // point's coordinates does not decide.
    return DistanceInSector(x, y, kTolerance, nullptr, side, true, r, drdx, drdy);
}

int RelayPoint::DistanceToBoundaryNode(const BoundaryNode& b, double& r, double& drdx, double& drdy) const {
    return DistanceInSector(b.node->x, b.node->y, kTolerance, &b, nullptr, true, r, drdx, drdy);
}

int RelayPoint::DistanceThroughCorner(double x, double y, double& r, double& drdx, double& drdy) const {
    const Node& k = *corner->node;
    if (Length(x - k.x, y - k.y) <= kCoincident * sourceRadius) {
        r = equivalentDistance;
        drdx = gradientX;
        drdy = gradientY;
        return 1;
    }
    return DistanceInSector(x, y, 0.0, nullptr, nullptr, false, r, drdx, drdy);
}

}  // namespace quarn::approx
