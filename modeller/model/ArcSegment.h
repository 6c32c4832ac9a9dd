// A circular arc as a piece of a boundary loop.
#pragma once

#include "modeller/model/BoundarySegment.h"

namespace brisel::model {

class CArcSegment : public CBoundarySegment {
public:
    // The arc counts as the polygon of 20 equal chords.
    double AreaTerm(double& originX, double& originY, double& vectorX, double& vectorY,
                    bool notFirst) const override;
    // One node per whole 6-degree step of the sweep, but at least a sixth of the arc apart.
    double DefaultSpacing() const override;
    bool GetStartPoint(double& x, double& y) const override;
    bool GetEndPoint(double& x, double& y) const override;
    double GetStartAngle() const override;
    double GetEndAngle() const override;

private:
    // The point at the entity's start angle, or at its end angle.
    bool EndPoint(bool atStart, double& x, double& y) const;
    // Travel direction where the loop passes the entity's start angle, or its end angle.
    double Tangent(bool atStart) const;
};

}  // namespace brisel::model
