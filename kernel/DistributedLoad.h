// A traction varying linearly along one boundary segment.
#pragma once

#include "kernel/Segment.h"

namespace quarn {

class DistributedLoad : public Segment {
public:
    DistributedLoad() = default;
    DistributedLoad(Node* start, Node* end) : Segment(start, end) {}
    DistributedLoad(const DistributedLoad&) = default;
    DistributedLoad& operator=(const DistributedLoad&) = default;

    static DistributedLoad CopyConstruct(const DistributedLoad& r) { return r; }

    void SetEndValues(double sx, double sy, double ex, double ey) { tx0 = sx; ty0 = sy; tx1 = ex; ty1 = ey; }
    void SetLineValues(double a, double b) { h1 = a; h2 = b; }
    void SetStartValue(double vx, double vy) { tx0 = vx; ty0 = vy; }
    void SetEndValue(double vx, double vy) { tx1 = vx; ty1 = vy; }

    // Traction at a point of the segment by its distance from the start node. Outside the
    // segment's coordinate box returns 0 and leaves the outputs unchanged.
    int InterpolateLinear(double x, double y, double& vx, double& vy) const;
    // Traction at the chord point nearest to (x, y); defined everywhere.
    void InterpolateNearest(double x, double y, double& vx, double& vy) const;
    // Traction at (x, y) of a benchmark's exact stress on the segment's normal (dy, -dx) / L
    // (outward along a counter-clockwise loop), by function type: 1 the cantilever 0 <= x
    // <= 48, 0 <= y <= 12 under a tip load of 1000, 2 the infinite plate with a hole of
    // radius 10 at the origin under unit tension along x, 3 the field near a crack tip; 1.
    // Any other type: InterpolateLinear of the record's own values.
    int PrescribedTraction(double x, double y, double& vx, double& vy, int functionType) const;

    double tx0 = 0.0, ty0 = 0.0;  // at the start node
    double tx1 = 0.0, ty1 = 0.0;  // at the end node
    double h1 = 0.0, h2 = 0.0;    // read from the file, not used
};

}  // namespace quarn
