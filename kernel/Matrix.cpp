#include "kernel/Matrix.h"

#include <cmath>
#include <utility>

#include "kernel/Reporter.h"

namespace quarn {

Matrix::Matrix(int rows, int cols)
    : rows_(rows), cols_(cols), data_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0) {}

Matrix Matrix::operator*(const Matrix& other) const {
    Matrix result(rows_, other.cols_);
    for (int i = 0; i < rows_; ++i) {
        const double* a = (*this)[i];
        double* r = result[i];
        for (int j = 0; j < other.cols_; ++j) {
            double s = 0.0;
            for (int m = 0; m < cols_; ++m) s += a[m] * other[m][j];
            r[j] = s;
        }
    }
    return result;
}

Matrix& Matrix::operator*=(double factor) {
    for (double& v : data_) v *= factor;
    return *this;
}

namespace {

// A pivot too small to divide by (1.0 + p == 1.0), or one that is not a number at all.
bool UnusablePivot(double p) { return 1.0 + p == 1.0 || !std::isfinite(p); }

// The failed inversion's answer: the report, a zero matrix of the operand's size and the flag.
Matrix NotInvertible(int rows, int cols, bool* ok) {
    Reportf("Error: not invertible\n");
    if (ok) *ok = false;
    return Matrix(rows, cols);
}

}  // namespace

Matrix Matrix::MatrixInverse(int method, bool* ok) const {
    return method == 1 ? InverseSymmetric(ok) : InverseFullPivot(ok);
}

Matrix Matrix::InverseSymmetric(bool* ok) const {
    if (rows_ != cols_) return NotInvertible(rows_, cols_, ok);
    const int n = rows_;
    Matrix w(*this);
    std::vector<double> h(static_cast<std::size_t>(n), 0.0);
    // Each sweep eliminates the leading row and column and moves the rest up and to the
    // left by one, so the next pivot is again W[0][0]; after n sweeps the lower triangle
    // holds the inverse.
    for (int t = 0; t < n; ++t) {
        const int k = n - t;
        const double p = w[0][0];
        if (UnusablePivot(p)) return NotInvertible(n, n, ok);
        for (int i = 1; i < n; ++i) {
            const double q = w[i][0];
            h[static_cast<std::size_t>(i)] = i < k ? -(q / p) : q / p;
            for (int j = 1; j <= i; ++j) w[i - 1][j - 1] = w[i][j] + q * h[static_cast<std::size_t>(j)];
        }
        w[n - 1][n - 1] = 1.0 / p;
        for (int i = 1; i < n; ++i) w[n - 1][i - 1] = h[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) w[i][j] = w[j][i];
    if (ok) *ok = true;
    return w;
}

Matrix Matrix::InverseFullPivot(bool* ok) const {
    if (rows_ != cols_) return NotInvertible(rows_, cols_, ok);
    const int n = rows_;
    Matrix w(*this);
    std::vector<int> pivotRow(static_cast<std::size_t>(n), 0), pivotColumn(static_cast<std::size_t>(n), 0);
    for (int q = 0; q < n; ++q) {
        double largest = 0.0;
        int r0 = q, s0 = q;
        for (int r = q; r < n; ++r)
            for (int s = q; s < n; ++s)
                if (std::fabs(w[r][s]) > largest) {
                    largest = std::fabs(w[r][s]);
                    r0 = r;
                    s0 = s;
                }
        pivotRow[static_cast<std::size_t>(q)] = r0;
        pivotColumn[static_cast<std::size_t>(q)] = s0;
        if (UnusablePivot(largest)) return NotInvertible(n, n, ok);
        for (int s = 0; s < n; ++s) std::swap(w[q][s], w[r0][s]);
        for (int r = 0; r < n; ++r) std::swap(w[r][q], w[r][s0]);
        w[q][q] = 1.0 / w[q][q];
        for (int s = 0; s < n; ++s)
            if (s != q) w[q][s] = w[q][s] * w[q][q];
        for (int r = 0; r < n; ++r) {
            if (r == q) continue;
            for (int s = 0; s < n; ++s)
                if (s != q) w[r][s] = w[r][s] - w[r][q] * w[q][s];
        }
        for (int r = 0; r < n; ++r)
            if (r != q) w[r][q] = -w[q][q] * w[r][q];
    }
    // The exchanges undone in reverse order, rows by the column pivots and columns by the
    // row pivots: the inverse of a permuted matrix is permuted the other way round.
    for (int q = n - 1; q >= 0; --q) {
        const int c = pivotColumn[static_cast<std::size_t>(q)], r = pivotRow[static_cast<std::size_t>(q)];
        for (int s = 0; s < n; ++s) std::swap(w[q][s], w[c][s]);
        for (int i = 0; i < n; ++i) std::swap(w[i][q], w[i][r]);
    }
    if (ok) *ok = true;
    return w;
}

IntMatrix::IntMatrix(int rows, int cols)
    : rows_(rows), cols_(cols), data_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0) {}

}  // namespace quarn
