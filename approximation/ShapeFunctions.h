// Helpers shared by the weight functions, the moving-least-squares routines of the block and
// the stand-alone interpolant.
#pragma once

namespace quarn::approx {

// Cubic-spline weight W(s) and its slope dW/ds for a scaled distance s >= 0; zero from s > 1.
void CubicSplineWeight(double s, double& w, double& dw);

// Weight of a node at offset (dx, dy) from the point (point minus node) over the straight
// distance scaled by `length`, with its x and y derivatives (zero where the point sits on
// the node).
void StraightWeight(double dx, double dy, double length, double& w, double& wx, double& wy);

// Inverts the symmetric n x n row-major matrix a in place by cyclic elimination on its
// lower triangle, h being a work vector of n doubles. Returns 0, leaving a partly reduced,
// when a pivot p has 1.0 + p == 1.0; 1 otherwise.
int InvertSymmetric(double* a, int n, double* h);

// Inverts the n x n row-major matrix a in place by Gauss-Jordan elimination with full
// pivoting: the pivot is the first entry of strictly largest magnitude, rows scanned
// outermost; the swaps are recorded in pivotRow and pivotColumn (n entries each) and undone
// in reverse order at the end. Returns 0, leaving a partly reduced, when that magnitude F
// has F + 1.0 == 1.0; 1 otherwise.
int GaussJordanInvert(double* a, int n, int* pivotRow, int* pivotColumn);

}  // namespace quarn::approx
