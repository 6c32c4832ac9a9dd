// The arithmetic every smoothing domain over linear triangles shares: each triangle's
// shape-function derivatives weighted by a third of its area, summed per domain node; the
// smoothed strain matrix is those sums over the domain area.
#pragma once

namespace quarn {

class Cell;
class Matrix;

// The double nearest 1/3: a smoothing domain holds a third of each triangle it touches.
constexpr double kSmoothingThird = 0.3333333333333333;

// The derivatives of the cell's three shape functions times a third of its area: divided by
// 2A, then multiplied by A and the factor, so that the area cancels whatever its size or sign.
void ThirdAreaDerivatives(const Cell& cell, double gx[3], double gy[3]);

// K (the leading 2n x 2n part of `k`) = B^T D B for B = scale (bx, by): per node pair the
// 2 x 2 block from rows [bx_i, 0, by_i] and [0, by_i, bx_i] of B^T. A factor that makes
// the entries of B of order one (a length for derivatives, one over a length for sums of
// derivatives times areas) keeps their products from overflowing or underflowing in any
// unit of length.
void SmoothedStiffnessProduct(const double* bx, const double* by, int n, const Matrix& d, Matrix& k,
                              double scale);

// K = B^T D B x area for B = (bx, by) / area: the product above with the factor
// 1 / sqrt(area) on both sides.
void SmoothedStiffnessFromSums(const double* bx, const double* by, int n, double area, const Matrix& d, Matrix& k);

// Strain (exx, eyy, gxy) = B u of the n nodes' displacements (ux[i], uy[i]).
void SmoothedStrainFromSums(const double* bx, const double* by, const double* ux, const double* uy, int n,
                            double area, double strain[3]);

// stress = D strain.
void StressFromStrain(const Matrix& d, const double strain[3], double stress[3]);

}  // namespace quarn
