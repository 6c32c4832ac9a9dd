#include "solvers/efg/BucketEfgBlock.h"

#include <cstddef>

#include "approximation/ShapeFunctions.h"
#include "kernel/Node.h"
#include "kernel/Reporter.h"

namespace quarn {

namespace {

// A matrix of the given size for reuse: kept when it has that size already, its values
// left for the caller to overwrite.
void Shape(Matrix& matrix, int rows, int cols) {
    if (matrix.Rows() != rows || matrix.Cols() != cols) matrix = Matrix(rows, cols);
}

// out = a b, sums in increasing index as in the matrix's own product.
void Product(const Matrix& a, const Matrix& b, Matrix& out) {
    Shape(out, a.Rows(), b.Cols());
    for (int i = 0; i < a.Rows(); ++i)
        for (int j = 0; j < b.Cols(); ++j) {
            double sum = 0.0;
            for (int k = 0; k < a.Cols(); ++k) sum += a[i][k] * b[k][j];
            out[i][j] = sum;
        }
}

// d(A^-1) = -(A^-1 dA A^-1).
void InverseDerivative(const Matrix& ainv, const Matrix& da, Matrix& product, Matrix& out) {
    Product(ainv, da, product);
    Product(product, ainv, out);
    out *= -1.0;
}

}  // namespace

int BucketEfgBlock::MlsAt(double x, double y, const Node* at, const int* nodes, int n, double* phi, double* phix,
                          double* phiy, int m, const MaterialSides& sides) {
    MlsScratch& s = mls_;
    const bool derivatives = phix != nullptr && phiy != nullptr;
    for (int i = 0; i < n; ++i) {
        phi[i] = 0.0;
        if (derivatives) phix[i] = phiy[i] = 0.0;
    }
    // No basis term leaves no moment matrix to invert.
    if (m < 1) {
        Reportf("Error: not invertible\n");
        return 0;
    }
    const std::size_t nn = static_cast<std::size_t>(n), mm = static_cast<std::size_t>(m);

    // The weights always follow each node's own radius, whatever the search mode.
    s.w.resize(nn);
    s.wx.resize(nn);
    s.wy.resize(nn);
    if (at)
        ComputeWeightsAtNode(*at, nodes, n, s.w.data(), s.wx.data(), s.wy.data());
    else
        ComputeWeights(x, y, nodes, n, s.w.data(), s.wx.data(), s.wy.data(), sides);

    // The basis relative to the evaluation point, which stays fixed for the derivatives, in
    // offsets measured by the support's own length, so that the moment matrix and the pivot
    // test of its inversion do not depend on the unit of length.
    const double length = approx::SupportLength(*this, x, y, nodes, n);
    Shape(s.basis, n, m);
    for (int i = 0; i < n; ++i) {
        const Node* node = GetNode(nodes[i]);
        PolynomialBasis((node->x - x) / length, (node->y - y) / length, m, s.basis[i]);
    }
    Shape(s.b, m, n);
    if (derivatives) {
        Shape(s.bx, m, n);
        Shape(s.by, m, n);
    }
    for (int k = 0; k < m; ++k)
        for (int i = 0; i < n; ++i) {
            const std::size_t ii = static_cast<std::size_t>(i);
            s.b[k][i] = s.basis[i][k] * s.w[ii];
            if (!derivatives) continue;
            s.bx[k][i] = s.basis[i][k] * s.wx[ii];
            s.by[k][i] = s.basis[i][k] * s.wy[ii];
        }
    Product(s.b, s.basis, s.a);
    bool inverted = false;
    s.ainv = s.a.MatrixInverse(1, &inverted);
    if (!inverted) {
        approx::ReportSingularSupport(*this, x, y, nodes, n, s.w.data(), m);
        return 0;
    }

    // gamma = p0^T A^-1, with p0 = p(0, 0) = (1, 0, ..., 0).
    s.p0.resize(mm);
    s.gamma.resize(mm);
    PolynomialBasis(0.0, 0.0, m, s.p0.data());
    for (int c = 0; c < m; ++c) {
        double sum = 0.0;
        for (int r = 0; r < m; ++r) sum += s.p0[static_cast<std::size_t>(r)] * s.ainv[r][c];
        s.gamma[static_cast<std::size_t>(c)] = sum;
    }
    if (derivatives) {
        Product(s.bx, s.basis, s.ax);
        Product(s.by, s.basis, s.ay);
        InverseDerivative(s.ainv, s.ax, s.product, s.ainvX);
        InverseDerivative(s.ainv, s.ay, s.product, s.ainvY);
        s.p0x.resize(mm);
        s.p0y.resize(mm);
        s.gammaX.resize(mm);
        s.gammaY.resize(mm);
        PolynomialBasisDx(0.0, 0.0, m, s.p0x.data());
        PolynomialBasisDy(0.0, 0.0, m, s.p0y.data());
        for (int k = 0; k < m; ++k) {
            s.p0x[static_cast<std::size_t>(k)] /= length;
            s.p0y[static_cast<std::size_t>(k)] /= length;
        }
        for (int c = 0; c < m; ++c) {
            double sx = 0.0, sy = 0.0;
            for (int r = 0; r < m; ++r) {
                sx += s.p0x[static_cast<std::size_t>(r)] * s.ainv[r][c];
                sy += s.p0y[static_cast<std::size_t>(r)] * s.ainv[r][c];
            }
            for (int r = 0; r < m; ++r) {
                sx += s.p0[static_cast<std::size_t>(r)] * s.ainvX[r][c];
                sy += s.p0[static_cast<std::size_t>(r)] * s.ainvY[r][c];
            }
            s.gammaX[static_cast<std::size_t>(c)] = sx;
            s.gammaY[static_cast<std::size_t>(c)] = sy;
        }
    }

    for (int i = 0; i < n; ++i) {
        double v = 0.0, vx = 0.0, vy = 0.0;
        for (int k = 0; k < m; ++k) {
            const std::size_t kk = static_cast<std::size_t>(k);
            v += s.gamma[kk] * s.b[k][i];
            if (!derivatives) continue;
            vx += s.gammaX[kk] * s.b[k][i] + s.gamma[kk] * s.bx[k][i];
            vy += s.gammaY[kk] * s.b[k][i] + s.gamma[kk] * s.by[k][i];
        }
        phi[i] = v;
        if (derivatives) {
            phix[i] = vx;
            phiy[i] = vy;
        }
    }
    // A moment matrix that can be inverted, but only just, leaves shape functions that miss
    // the fields they are built to reproduce.
    if (m < 3 || approx::ReproducesLinearField(*this, x, y, nodes, n, s.w.data(), phi, derivatives ? phix : nullptr,
                                               derivatives ? phiy : nullptr, length))
        return 1;
    for (int i = 0; i < n; ++i) {
        phi[i] = 0.0;
        if (derivatives) phix[i] = phiy[i] = 0.0;
    }
    return 0;
}

int BucketEfgBlock::MlsShapeAtPoint(double x, double y, const int* nodes, int n, double* phi, double* phix,
                                    double* phiy, int m) {
    return MlsAt(x, y, nullptr, nodes, n, phi, phix, phiy, m);
}

int BucketEfgBlock::MlsValuesAtPoint(double x, double y, const int* nodes, int n, double* phi, int m,
                                     const MaterialSides& sides) {
    return MlsAt(x, y, nullptr, nodes, n, phi, nullptr, nullptr, m, sides);
}

int BucketEfgBlock::MlsShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix, double* phiy,
                                   int m) {
    return MlsAt(node.x, node.y, &node, nodes, n, phi, phix, phiy, m);
}

}  // namespace quarn
