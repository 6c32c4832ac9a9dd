// Plane-geometry helpers of the modeller's entities and mesher. Tolerances are part of the
// behaviour: the mesher's choices depend on them.
#pragma once

namespace brisel::model {

struct GeoPoint {
    double x = 0.0;
    double y = 0.0;
};

// Intersection of the infinite lines P1P2 and P3P4; false when they are parallel
// (|determinant| < 1e-10).
bool LineIntersection(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3,
                      const GeoPoint& p4, double& x, double& y);

// Common point of a x + b y + c = 0 and d x + e y + f = 0; false when |a e - b d| < 1e-10.
bool SolveLinePair(double a, double b, double c, double d, double e, double f, double& x,
                   double& y);

// Whether Q lies within the coordinate ranges of both segments P1P2 and P3P4 (tolerance 1e-6
// on the products).
bool OnBothSegments(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3,
                    const GeoPoint& p4, const GeoPoint& q);

// Cosine of the angle A-C-B at C.
double AngleCosine(const GeoPoint& c, const GeoPoint& a, const GeoPoint& b);

// The line a x + b y + c = 0 through the midpoint of P1P2, perpendicular to it.
void PerpendicularBisector(const GeoPoint& p1, const GeoPoint& p2, double& a, double& b,
                           double& c);

// Centre and squared radius of the circle through three points; false when collinear.
bool Circumcircle(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3, double& cx,
                  double& cy, double& r2);

// P3 strictly to the left of the directed line P1 -> P2; the "or on" form allows -1e-6.
bool IsLeft(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3);
bool IsLeftOrOn(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3);

// Moves Q to the foot of its perpendicular on the line P1P2. For a nearly vertical line
// (|x2 - x1| < 1e-5) only x changes, to the mean of the end x; for a nearly horizontal one
// only y changes.
void ProjectOntoLine(const GeoPoint& p1, const GeoPoint& p2, GeoPoint& q);

// Distance of Q from the infinite line P1P2.
double PointLineDistance(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& q);

}  // namespace brisel::model
