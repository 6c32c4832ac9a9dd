// Principal and equivalent values of plane stress and strain states, shared by nodes and
// integration points. Strains carry the engineering shear gxy.
#pragma once

namespace quarn {

// s1 = ((xx + yy) + sqrt(4 xy^2 + (xx - yy)^2)) / 2, s2 = (xx + yy) - s1.
// The angle is atan((s1 - xx) / xy) for xy >= 1e-10 and 0 otherwise: the test is on the
// signed shear, so every negative shear gives 0.
void PrincipalValues(double xx, double yy, double xy, double& s1, double& s2, double& angle);

// von Mises equivalent stress sqrt(sxx^2 + syy^2 - sxx syy + 3 sxy^2).
double EquivalentStressOf(double sxx, double syy, double sxy);

// (2 / sqrt 3) sqrt((exx^2 + eyy^2 - exx eyy) / 3 + gxy^2).
double EquivalentStrainOf(double exx, double eyy, double gxy);

// 0.5 (sxx exx + syy eyy + sxy gxy).
inline double EnergyDensityOf(double sxx, double syy, double sxy, double exx, double eyy, double gxy) {
    return 0.5 * (sxx * exx + syy * eyy + sxy * gxy);
}

}  // namespace quarn
