/*
 * Solves the plane problems of the mesher and entities: line intersections by Cramer's rule,
 * segment range tests, bisectors, circumcircles, turn tests and projections. Tests take their
 * tolerance from a LengthScale, so areas grow with the square of the model's unit and lengths with
 * the unit. SolveLinePair, AngleCosine, IsLeft, ProjectOntoLine and PointLineDistance take no
 * scale.
 */
#include "modeller/model/Geometry.h"

#include <cmath>

namespace brisel::model {

LengthScale LengthScale::OfBoundaryLength(double length) {
    // NaN fails length > 0.0 and infinity fails isfinite, so both keep the written values; a
    // boundary of 400 gives unit 10, and Area(1e-6) becomes 1e-4.
    if (!(length > 0.0) || !std::isfinite(length)) return LengthScale();
    return LengthScale(length / kReferenceLength);
}

bool LineIntersection(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3,
                      const GeoPoint& p4, double& x, double& y, const LengthScale& scale) {
    // det is A1 B2 - A2 B1 for lines A x + B y = c through each point pair, an area in model
    // units; P1 (0,0), P2 (2,2), P3 (0,2), P4 (2,0) give det -8, c1 0, c2 4 and the point (1, 1).
    const double det = (p2.y - p1.y) * (p3.x - p4.x) - (p4.y - p3.y) * (p1.x - p2.x);
    if (std::fabs(det) < scale.Area(1e-10)) return false;
    const double c1 = p1.y * (p2.x - p1.x) + p1.x * (p1.y - p2.y);
    const double c2 = p3.y * (p4.x - p3.x) + p3.x * (p3.y - p4.y);
    x = ((p1.x - p2.x) * c2 - c1 * (p3.x - p4.x)) / det;
    y = (c1 * (p4.y - p3.y) - (p2.y - p1.y) * c2) / det;
    return true;
}

bool SolveLinePair(double a, double b, double c, double d, double e, double f, double& x,
                   double& y) {
    const double g = a * e - b * d;
    if (std::fabs(g) < 1e-10) return false;
    x = (b * f - e * c) / g;
    y = (d * c - a * f) / g;
    return true;
}

bool OnBothSegments(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3,
                    const GeoPoint& p4, const GeoPoint& q, const LengthScale& scale) {
    const double tolerance = -scale.Area(1e-6);
    // Each product (q - p1)(p2 - q) is non-negative exactly when q lies between the two ends in
    // that coordinate, whichever end is larger; Q is not checked to lie on either line.
    return (q.x - p1.x) * (p2.x - q.x) >= tolerance && (q.y - p1.y) * (p2.y - q.y) >= tolerance &&
           (q.x - p3.x) * (p4.x - q.x) >= tolerance && (q.y - p3.y) * (p4.y - q.y) >= tolerance;
}

double AngleCosine(const GeoPoint& c, const GeoPoint& a, const GeoPoint& b) {
    const double ax = a.x - c.x, ay = a.y - c.y;
    const double bx = b.x - c.x, by = b.y - c.y;
    // An arm of zero length gives 0/0, a NaN, rather than a cosine.
    return (ax * bx + ay * by) / (std::sqrt(bx * bx + by * by) * std::sqrt(ax * ax + ay * ay));
}

void PerpendicularBisector(const GeoPoint& p1, const GeoPoint& p2, double& a, double& b,
                           double& c, const LengthScale& scale) {
    const double mx = (p1.x + p2.x) / 2.0;
    const double my = (p1.y + p2.y) / 2.0;
    const double level = scale.Length(1e-10);
    if (std::fabs(p2.y - p1.y) < level) {
        a = 1.0;
        b = 0.0;
        c = -mx;
    } else if (std::fabs(p2.x - p1.x) < level) {
        a = 0.0;
        b = 1.0;
        c = -my;
    } else {
        // The negative reciprocal of the chord's slope; with b = -1 the line reads y = a x + c.
        a = -(p2.x - p1.x) / (p2.y - p1.y);
        b = -1.0;
        c = my - a * mx;
    }
}

bool Circumcircle(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3, double& cx,
                  double& cy, double& r2, const LengthScale& scale) {
    double a, b, c, d, e, f;
    PerpendicularBisector(p1, p2, a, b, c, scale);
    PerpendicularBisector(p1, p3, d, e, f, scale);
    // The bisectors' a, b, d and e have no unit, so the pair's own test needs no scale.
    if (!SolveLinePair(a, b, c, d, e, f, cx, cy)) return false;
    // The centre is equally far from all three points, so the radius is measured to P1; P1 (0,0),
    // P2 (2,0), P3 (0,2) give a level and an upright bisector, centre (1,1) and r2 2.
    r2 = (cy - p1.y) * (cy - p1.y) + (cx - p1.x) * (cx - p1.x);
    return true;
}

namespace {

double LeftValue(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3) {
    // Twice the signed area of P1 P2 P3, the cross product (P2 - P1) x (P3 - P1): P1 (0,0), P2
    // (1,0), P3 (0,1) give 1, a left turn.
    return (p3.y - p1.y) * p2.x + (p2.y - p3.y) * p1.x + (p1.y - p2.y) * p3.x;
}

}  // namespace

bool IsLeft(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3) {
    return LeftValue(p1, p2, p3) > 0.0;
}

bool IsLeftOrOn(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& p3, const LengthScale& scale) {
    return LeftValue(p1, p2, p3) >= -scale.Area(1e-6);
}

void ProjectOntoLine(const GeoPoint& p1, const GeoPoint& p2, GeoPoint& q) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // The upright test runs first, so a chord short in both directions ends here and the division
    // below never meets a zero length.
    if (std::fabs(dx) < 0.00001) {
        q.x = (p1.x + p2.x) / 2.0;
        return;
    }
    if (std::fabs(dy) < 0.00001) {
        q.y = (p1.y + p2.y) / 2.0;
        return;
    }
    // s is the foot's place along the line, 0 at P1 and 1 at P2, and may fall outside that range.
    const double s = ((q.x - p1.x) * dx + (q.y - p1.y) * dy) / (dx * dx + dy * dy);
    q.x = p1.x + s * dx;
    q.y = p1.y + s * dy;
}

double PointLineDistance(const GeoPoint& p1, const GeoPoint& p2, const GeoPoint& q) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // The numerator is |dy (qx - p1x) - dx (qy - p1y)|: P1 (0,0), P2 (4,0), Q (1,3) give 12 / 4 =
    // 3; P1 equal to P2 gives 0/0.
    return std::fabs(dx * p1.y - p1.x * dy + dy * q.x - dx * q.y) / std::sqrt(dx * dx + dy * dy);
}

}  // namespace brisel::model
