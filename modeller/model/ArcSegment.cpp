/*
 * Adapts an arc entity to the loop's segment interface. End points, travel directions, area and
 * default spacing all read the entity's arc, and they swap its start and end when the orientation
 * is non-zero, so a reversed segment starts at the entity's end angle.
 */
#include "modeller/model/ArcSegment.h"

#include <cmath>

#include "modeller/model/Entity.h"

namespace brisel::model {

namespace {

// Tangent directions are kept in [0, 2pi], both ends included.
double ClampTurn(double angle) {
    // Non-finite input gives NaN. Angles beyond 64 turns are first reduced with fmod so the loops
    // below stay short. For example, -pi/2 becomes 3pi/2, and 2pi stays 2pi.
    if (!std::isfinite(angle)) return std::nan("");
    if (std::fabs(angle) > 64.0 * kTwoPi) angle = std::fmod(angle, kTwoPi);
    while (angle < 0.0) angle += kTwoPi;
    while (angle > kTwoPi) angle -= kTwoPi;
    return angle;
}

}  // namespace

double CArcSegment::AreaTerm(double& originX, double& originY, double& vectorX, double& vectorY,
                             bool notFirst) const {
    const CEntity* entity = GetEntity();
    double ax, ay;
    if (!entity || !GetStartPoint(ax, ay)) return 0.0;
    if (!notFirst) {
        originX = ax;
        originY = ay;
    }
    double term = 0.0;
    // Twenty steps of 0.05 walk the parameter from the travel start to the travel end. Each step
    // adds the signed area of the triangle formed by the origin, the previous point and the next
    // point.
    for (int k = 1; k <= 20; ++k) {
        const double t = GetOrientation() == 0 ? k * 0.05 : 1.0 - k * 0.05;
        double bx = 0.0, by = 0.0;
        entity->PointAt(t, bx, by);
        term += 0.5 * ((ax - originX) * (by - originY) - (ay - originY) * (bx - originX));
        ax = bx;
        ay = by;
    }
    double ex, ey;
    GetEndPoint(ex, ey);
    vectorX = ex - originX;
    vectorY = ey - originY;
    return term;
}

double CArcSegment::DefaultSpacing() const {
    const CEntity* entity = GetEntity();
    if (!entity) return 0.0;
    double cx, cy, r, a1, a2;
    ColorRef color;
    entity->GetArc(cx, cy, r, a1, a2, color);
    const double length = entity->Length();
    // 0.10471975512 is a hair above pi/30, so a sweep of exactly 60 degrees gives 9 steps.
    const int steps = TruncToInt(length / (r * 0.10471975512));
    // Example: a 90-degree arc gives 14 steps and a spacing of length/14. A 30-degree arc gives 4
    // steps, so the sixth-of-length floor applies.
    return steps <= 6 ? length * 0.16666666666666666 : length / steps;
}

bool CArcSegment::EndPoint(bool atStart, double& x, double& y) const {
    const CEntity* entity = GetEntity();
    if (!entity) return false;
    if (atStart)
        entity->GetArcStart(x, y);
    else
        entity->GetArcEnd(x, y);
    return true;
}

bool CArcSegment::GetStartPoint(double& x, double& y) const {
    return EndPoint(GetOrientation() == 0, x, y);
}

bool CArcSegment::GetEndPoint(double& x, double& y) const {
    return EndPoint(GetOrientation() != 0, x, y);
}

double CArcSegment::Tangent(bool atStart) const {
    const CEntity* entity = GetEntity();
    if (!entity) return 0.0;
    double cx, cy, r, a1, a2;
    ColorRef color;
    entity->GetArc(cx, cy, r, a1, a2, color);
    // Counter-clockwise the tangent leads the radius by a quarter turn, clockwise it trails.
    const double radius = atStart ? a1 : a2;
    // Example: counter-clockwise with a start angle of 0 gives pi/2. Run clockwise, the travel
    // start is a2 and the tangent is a2 - pi/2.
    return ClampTurn(GetOrientation() == 0 ? radius + kHalfPi : radius - kHalfPi);
}

double CArcSegment::GetStartAngle() const { return Tangent(GetOrientation() == 0); }

double CArcSegment::GetEndAngle() const { return Tangent(GetOrientation() != 0); }

}  // namespace brisel::model
