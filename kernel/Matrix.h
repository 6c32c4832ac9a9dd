// Small dense matrices of the kernel: element stiffness, material matrices, moment matrices.
#pragma once

#include <vector>

namespace quarn {

class Matrix {
public:
    Matrix() = default;
    // The values start at 0.0.
    Matrix(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    bool Empty() const { return data_.empty(); }

    // Row i as a pointer to its first element (row-major storage).
    double* operator[](int i) { return data_.data() + static_cast<long>(i) * cols_; }
    const double* operator[](int i) const { return data_.data() + static_cast<long>(i) * cols_; }

    // Product; the caller guarantees Cols() == other.Rows(). Sums run in increasing index.
    Matrix operator*(const Matrix& other) const;
    Matrix& operator*=(double factor);

    // Inverses of a square matrix, each worked on a copy: the operand stays as it is.
    // A pivot p with 1.0 + p == 1.0 (or not finite) ends the inversion at once with
    // "Error: not invertible\n" reported; the result is then all zeros and *ok, when given,
    // false. A matrix that is not square is refused the same way. *ok is true otherwise.
    // Method 1: InverseSymmetric; any other value: InverseFullPivot.
    Matrix MatrixInverse(int method, bool* ok = nullptr) const;
    // Symmetric positive definite matrices by cyclic Gauss-Jordan sweeps over the lower
    // triangle (diagonal included), without a pivot search; the upper triangle is not read
    // and the result is exactly symmetric.
    Matrix InverseSymmetric(bool* ok = nullptr) const;
    // Any square matrix, by Gauss-Jordan elimination with complete pivoting: the first
    // entry of strictly largest magnitude, rows scanned outermost, is the pivot.
    Matrix InverseFullPivot(bool* ok = nullptr) const;

    double* Data() { return data_.data(); }
    const double* Data() const { return data_.data(); }

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<double> data_;
};

class IntMatrix {
public:
    IntMatrix() = default;
    IntMatrix(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int* operator[](int i) { return data_.data() + static_cast<long>(i) * cols_; }
    const int* operator[](int i) const { return data_.data() + static_cast<long>(i) * cols_; }

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<int> data_;
};

}  // namespace quarn
