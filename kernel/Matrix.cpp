/*
 * Implements the dense matrix's construction, product, scaling and inversion. Both inversion
 * routes copy the operand and hand the copy's row-major buffer to a routine from DenseInverse
 * along with that routine's scratch arrays. Any refusal goes through NotInvertible, so callers get
 * a zero matrix of the operand's size.
 */
#include "kernel/Matrix.h"

#include <vector>

#include "kernel/DenseInverse.h"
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
            // The inner sum walks row i of this matrix against column j of other. For example, a
            // 2x3 times a 3x2 gives a 2x2, with each entry summing three products.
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

// The failed inversion's answer: the report, a zero matrix of the operand's size and the flag.
Matrix NotInvertible(int rows, int cols, bool* ok) {
    Reportf("Error: not invertible\n");
    if (ok) *ok = false;
    // The zero result keeps the operand's shape, so a refused 2x3 comes back as a 2x3 of zeros.
    return Matrix(rows, cols);
}

}  // namespace

Matrix Matrix::MatrixInverse(int method, bool* ok) const {
    // Only the value 1 selects the symmetric route; 0, 2 or any other value takes full pivoting.
    return method == 1 ? InverseSymmetric(ok) : InverseFullPivot(ok);
}

Matrix Matrix::InverseSymmetric(bool* ok) const {
    if (rows_ != cols_) return NotInvertible(rows_, cols_, ok);
    // The copy is inverted in place, which is how the operand stays unchanged.
    Matrix w(*this);
    // Zero-filled scratch of one double per row for InvertSymmetric.
    std::vector<double> h(static_cast<std::size_t>(rows_), 0.0);
    if (!quarn::InvertSymmetric(w.Data(), rows_, h.data())) return NotInvertible(rows_, cols_, ok);
    if (ok) *ok = true;
    return w;
}

Matrix Matrix::InverseFullPivot(bool* ok) const {
    if (rows_ != cols_) return NotInvertible(rows_, cols_, ok);
    Matrix w(*this);
    // One pivot row index and one pivot column index per row, as scratch for GaussJordanInvert.
    std::vector<int> pivotRow(static_cast<std::size_t>(rows_), 0), pivotColumn(static_cast<std::size_t>(rows_), 0);
    if (!GaussJordanInvert(w.Data(), rows_, pivotRow.data(), pivotColumn.data()))
        return NotInvertible(rows_, cols_, ok);
    if (ok) *ok = true;
    return w;
}

IntMatrix::IntMatrix(int rows, int cols)
    : rows_(rows), cols_(cols), data_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0) {}

}  // namespace quarn
