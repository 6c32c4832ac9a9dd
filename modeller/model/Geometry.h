// Plane-geometry helpers of the modeller's entities and mesher. Tolerances are part of the
// behaviour: the mesher's choices depend on them.
#pragma once

namespace brisel::model {

struct GeoPoint {
    double x = 0.0;
    double y = 0.0;
};

// The yardstick of the mesher's tolerances. They are lengths and areas whose written values
// suit a drawing of everyday size, one whose boundary is kReferenceLength long (a square of
// side 10, the size of the bundled plate). A model drawn in another unit takes them in
// proportion to the length of its boundary, the length a loop's default node spacing is
// taken from, so that it meshes the same whatever its unit. A scale made without a length
// keeps the written values.
class LengthScale {
public:
    static constexpr double kReferenceLength = 40.0;

    LengthScale() = default;
    // The scale of a model, or of one loop, whose boundary has this length; a length that is
    // 0, negative or not finite gives the written values.
    static LengthScale OfBoundaryLength(double length);

    // The model's length that stands for one unit of a drawing of reference size.
    double Unit() const { return unit_; }
    double Length(double tolerance) const { return tolerance * unit_; }
    double Area(double tolerance) const { return tolerance * unit_ * unit_; }

private:
    explicit LengthScale(double unit) : unit_(unit) {}

    double unit_ = 1.0;
};

// Intersection of the infinite lines P1P2 and P3P4; false when they are parallel
// (|determinant| below the area 1e-10).
bool LineIntersection(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3,
                      const GeoPoint& p4, double& x, double& y, const LengthScale& scale = {});

// Common point of a x + b y + c = 0 and d x + e y + f = 0; false when |a e - b d| < 1e-10.
bool SolveLinePair(double a, double b, double c, double d, double e, double f, double& x,
                   double& y);

// Whether Q lies within the coordinate ranges of both segments P1P2 and P3P4 (tolerance the
// area 1e-6 on the products).
bool OnBothSegments(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3,
                    const GeoPoint& p4, const GeoPoint& q, const LengthScale& scale = {});

// Cosine of the angle A-C-B at C.
double AngleCosine(const GeoPoint& c, const GeoPoint& a, const GeoPoint& b);

// The line a x + b y + c = 0 through the midpoint of P1P2, perpendicular to it; a chord
// whose rise (or run) is below the length 1e-10 counts as level (or upright).
void PerpendicularBisector(const GeoPoint& p1, const GeoPoint& p2, double& a, double& b,
                           double& c, const LengthScale& scale = {});

// Centre and squared radius of the circle through three points; false when collinear.
bool Circumcircle(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3, double& cx,
                  double& cy, double& r2, const LengthScale& scale = {});

// P3 strictly to the left of the directed line P1 -> P2; the "or on" form allows twice a
// triangle's area of 1e-6 on the other side.
bool IsLeft(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3);
bool IsLeftOrOn(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3,
                const LengthScale& scale = {});

// Moves Q to the foot of its perpendicular on the line P1P2. For a nearly vertical line
// (|x2 - x1| < 1e-5) only x changes, to the mean of the end x; for a nearly horizontal one
// only y changes.
void ProjectOntoLine(const GeoPoint& p1, const GeoPoint& p2, GeoPoint& q);

// Distance of Q from the infinite line P1P2.
double PointLineDistance(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& q);

}  // namespace brisel::model
