// In-place inverses of small dense row-major matrices: the two eliminations that the
// interpolation routines and the matrix class share. A pivot p is unusable when
// 1.0 + p == 1.0 or p is not finite; the inversion then stops at once, leaving the matrix
// partly reduced, and returns 0. Both return 1 otherwise. Neither reports anything.
#pragma once

namespace quarn {

// Symmetric positive definite matrices: cyclic Gauss-Jordan sweeps over the lower triangle
// (diagonal included), no pivot search; each sweep eliminates the leading row and column and
// moves the rest up and to the left by one. The upper triangle is not read and ends as a
// copy of the lower. h is a work vector of n doubles.
int InvertSymmetric(double* a, int n, double* h);

// Any square matrix: Gauss-Jordan elimination with complete pivoting. The pivot is the first
// entry of strictly largest magnitude, rows scanned outermost; the exchanges are recorded in
// pivotRow and pivotColumn (n entries each) and undone in reverse order at the end.
int GaussJordanInvert(double* a, int n, int* pivotRow, int* pivotColumn);

}  // namespace quarn
