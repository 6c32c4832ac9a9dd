/*
 * Turns a straight boundary segment into loop geometry taken from its entity's line. The
 * orientation decides which of the line's two points is the start. Both angles are the line's
 * single direction, kept in [0, 2π). Each segment adds its share of the loop's signed area through
 * AreaTerm.
 */
#include "modeller/model/LineSegment.h"

#include <cmath>

#include "modeller/model/Entity.h"

namespace brisel::model {

double CLineSegment::AreaTerm(double& originX, double& originY, double& vectorX, double& vectorY,
                              bool notFirst) const {
    double sx, sy, ex, ey;
    // Without an entity, or without either point, the segment adds nothing to the area and leaves
    // the origin and vector as they were.
    if (!GetStartPoint(sx, sy) || !GetEndPoint(ex, ey)) return 0.0;
    if (!notFirst) {
        originX = sx;
        originY = sy;
    }
    // The incoming vector is this start point less the origin.
    const double term = 0.5 * ((ey - sy) * vectorX - (ex - sx) * vectorY);
    // The term is half the cross product of the incoming vector with this segment's direction, so
    // the loop's terms add up to the shoelace area; e.g. vector (1,0) with start (1,0) and end
    // (1,1) gives 0.5·(1·1 − 0·0) = 0.5.
    vectorX = ex - originX;
    vectorY = ey - originY;
    return term;
}

double CLineSegment::DefaultSpacing() const { return LoopSpacing(); }

bool CLineSegment::EndPoint(bool first, double& x, double& y) const {
    const CEntity* entity = GetEntity();
    if (!entity) return false;
    double x1, y1, x2, y2;
    ColorRef color;
    entity->GetLine(x1, y1, x2, y2, color);
    x = first ? x1 : x2;
    y = first ? y1 : y2;
    return true;
}

bool CLineSegment::GetStartPoint(double& x, double& y) const {
    // Orientation 0 starts at the entity's first point; any other value starts at its second.
    return EndPoint(GetOrientation() == 0, x, y);
}

bool CLineSegment::GetEndPoint(double& x, double& y) const {
    return EndPoint(GetOrientation() != 0, x, y);
}

double CLineSegment::GetStartAngle() const {
    double sx, sy, ex, ey;
    if (!GetStartPoint(sx, sy) || !GetEndPoint(ex, ey)) return 0.0;
    double angle = std::atan2(ey - sy, ex - sx);
    // atan2 yields (−π, π]; a downward line at −π/2 becomes 3π/2.
    if (angle < 0.0) angle += kTwoPi;
    return angle;
}

// A straight line has one direction, so it leaves at the angle it starts with.
double CLineSegment::GetEndAngle() const { return GetStartAngle(); }

}  // namespace brisel::model
