#include "kernel/Matrix.h"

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

IntMatrix::IntMatrix(int rows, int cols)
    : rows_(rows), cols_(cols), data_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0) {}

}  // namespace quarn
