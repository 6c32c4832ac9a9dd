/*
 * Turns the three components of a plane stress or strain state into principal and von Mises
 * equivalent values; the functions share no state.
 */
#include "kernel/StressMeasures.h"

#include <cmath>

namespace quarn {

void PrincipalValues(double xx, double yy, double xy, double& s1, double& s2, double& angle) {
    s1 = ((xx + yy) + std::sqrt(4.0 * xy * xy + (xx - yy) * (xx - yy))) / 2.0;
    // s2 is taken from the trace, so s1 + s2 equals xx + yy; e.g. xx = 3, yy = 1, xy = 0 gives s1
    // = 3, s2 = 1.
    s2 = (xx + yy) - s1;
    angle = xy >= 1e-10 ? std::atan((s1 - xx) / xy) : 0.0;
}

double EquivalentStressOf(double sxx, double syy, double sxy) {
    return std::sqrt(sxx * sxx + syy * syy - sxx * syy + 3.0 * sxy * sxy);
}

double EquivalentStrainOf(double exx, double eyy, double gxy) {
    const double factor = 2.0 / std::sqrt(3.0);
    return factor * std::sqrt((exx * exx + eyy * eyy - exx * eyy) / 3.0 + gxy * gxy);
}

}  // namespace quarn
