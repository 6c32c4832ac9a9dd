// Exact solutions of the two benchmark problems of the adaptive programs, for checking
// their results: the cantilever under a parabolic end shear and the infinite plate with a
// circular hole under remote tension.
#pragma once

namespace quarn {

// Cantilever of length 48 and depth 12 (y from -6 to 6), held at x = 0, with a parabolic
// shear of 1000 downwards at x = 48; E 3.0e7, nu 0.3, plane stress. Strains with the
// engineering shear.
void ExactBeam(double x, double y, double u[2], double strain[3], double stress[3]);
// Infinite plate with a hole of radius 1 at the origin under unit tension along x.
void ExactPlateStress(double x, double y, double stress[3]);
// The same plate's displacement (E 3.0e7, nu 0.3, plane stress), its strains (the
// derivatives of the displacement, engineering shear) and its stresses.
void ExactPlateDisp(double x, double y, double u[2], double strain[3], double stress[3]);

}  // namespace quarn
