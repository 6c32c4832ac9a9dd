// A straight piece of a boundary loop.
#pragma once

#include "modeller/model/BoundarySegment.h"

namespace brisel::model {

class CLineSegment : public CBoundarySegment {
public:
    double AreaTerm(double& originX, double& originY, double& vectorX, double& vectorY,
                    bool notFirst) const override;
    double DefaultSpacing() const override;
    bool GetStartPoint(double& x, double& y) const override;
    bool GetEndPoint(double& x, double& y) const override;
    double GetStartAngle() const override;
    double GetEndAngle() const override;

private:
    // The entity's first point when the loop meets it first, else its second.
    bool EndPoint(bool first, double& x, double& y) const;
};

}  // namespace brisel::model
