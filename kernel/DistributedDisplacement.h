// A prescribed displacement varying linearly along one boundary segment.
#pragma once

#include "kernel/Segment.h"

namespace quarn {

class DistributedDisplacement : public Segment {
public:
    DistributedDisplacement() = default;
    DistributedDisplacement(Node* start, Node* end) : Segment(start, end) {}
    DistributedDisplacement(const DistributedDisplacement&) = default;
    DistributedDisplacement& operator=(const DistributedDisplacement&) = default;

    static DistributedDisplacement CopyConstruct(const DistributedDisplacement& r) { return r; }

    void SetType(int t) { type = t; }
    void SetEndValues(double sx, double sy, double ex, double ey) { ux0 = sx; uy0 = sy; ux1 = ex; uy1 = ey; }
    void SetLineValues(double a, double b) { h1 = a; h2 = b; }
    void SetStartValue(double vx, double vy) { ux0 = vx; uy0 = vy; }
    void SetEndValue(double vx, double vy) { ux1 = vx; uy1 = vy; }

    // Displacement at a point of the segment by its distance from the start node. Outside
    // the segment's coordinate box returns 0 with both outputs 0.0.
    int InterpolateLinear(double x, double y, double& vx, double& vy) const;
    // Displacement at the chord point nearest to (x, y); defined everywhere.
    void InterpolateNearest(double x, double y, double& vx, double& vy) const;
    // Displacement at (x, y) of a benchmark by function type: 1 the exact displacement of
    // the cantilever of DistributedLoad::PrescribedTraction (E 3.0e7, nu 0.3), 2 and 3 zero;
    // 1. Any other type: InterpolateLinear of the record's own values.
    int PrescribedDisplacement(double x, double y, double& vx, double& vy, int functionType) const;

    int type = 0;
    double ux0 = 0.0, uy0 = 0.0;  // at the start node
    double ux1 = 0.0, uy1 = 0.0;  // at the end node
    double h1 = 0.0, h2 = 0.0;    // read from the file, not used
};

}  // namespace quarn
