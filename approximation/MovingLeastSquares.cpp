// Moving-least-squares shape functions of the block, with the monomial basis they share
// with the point interpolation and the symmetric inversion of the moment matrix.

#include "kernel/BlockAnalysis.h"
#include "kernel/Codes.h"
#include "kernel/Reporter.h"
#include "approximation/ShapeFunctions.h"
#include "kernel/DenseInverse.h"

namespace quarn {

using namespace approx;

namespace {

// Powers of x and y of the tabulated monomials: by total degree, within a degree the most
// balanced term first, then pairs towards x^d and y^d with the higher power of x first.
constexpr int kBasisPowers[BlockAnalysis::kMaxBasisTerms][2] = {
    {0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {2, 1}, {1, 2}, {3, 0}, {0, 3},
    {2, 2}, {3, 1}, {1, 3}, {4, 0}, {0, 4}, {3, 2}, {2, 3}, {4, 1}, {1, 4}, {5, 0},
    {0, 5}, {3, 3}, {4, 2}, {2, 4}, {5, 1}, {1, 5}, {6, 0}, {0, 6}, {4, 3}, {3, 4},
    {5, 2}, {2, 5}, {6, 1}, {1, 6}, {7, 0}, {0, 7}, {4, 4}, {5, 3}, {3, 5}, {6, 2},
    {2, 6}, {7, 1}, {1, 7}, {8, 0}, {0, 8}, {5, 4}, {4, 5}, {6, 3}, {3, 6}, {7, 2},
};
constexpr int kMaxPower = 9;

// Writes the first m monomials (derivative 0 plain, 1 along x, 2 along y); terms past the
// table are zero.
void EvaluateBasis(double x, double y, int m, int derivative, double* out) {
    for (int k = 0; k < m; ++k) out[k] = 0.0;
    double px[kMaxPower + 1], py[kMaxPower + 1];
    px[0] = py[0] = 1.0;
    for (int k = 1; k <= kMaxPower; ++k) {
        px[k] = px[k - 1] * x;
        py[k] = py[k - 1] * y;
    }
    const int terms = m < BlockAnalysis::kMaxBasisTerms ? m : BlockAnalysis::kMaxBasisTerms;
    for (int k = 0; k < terms; ++k) {
        const int a = kBasisPowers[k][0], b = kBasisPowers[k][1];
        if (derivative == 0)
            out[k] = px[a] * py[b];
        else if (derivative == 1)
            out[k] = a > 0 ? a * px[a - 1] * py[b] : 0.0;
        else
            out[k] = b > 0 ? b * px[a] * py[b - 1] : 0.0;
    }
}

// c = a b for m x m row-major matrices.
void Multiply(const double* a, const double* b, double* c, int m) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double sum = 0.0;
            for (int k = 0; k < m; ++k) sum += a[i * m + k] * b[k * m + j];
            c[i * m + j] = sum;
        }
}

// d(A^-1) = -(A^-1 dA A^-1), the product scaled by -1.0.
void InverseDerivative(const double* ainv, const double* da, double* product, double* out, int m) {
    Multiply(ainv, da, product, m);
    Multiply(product, ainv, out, m);
    for (int k = 0; k < m * m; ++k) out[k] *= -1.0;
}

// r = p^T M (+ q^T N when N is given) for vectors of m and m x m matrices.
void RowTimes(const double* p, const double* mat, const double* q, const double* nat, double* r, int m) {
    for (int j = 0; j < m; ++j) {
        double sum = 0.0;
        for (int k = 0; k < m; ++k) sum += p[k] * mat[k * m + j];
        if (nat)
            for (int k = 0; k < m; ++k) sum += q[k] * nat[k * m + j];
        r[j] = sum;
    }
}

}  // namespace

void BlockAnalysis::PolynomialBasis(double x, double y, int m, double* out) { EvaluateBasis(x, y, m, 0, out); }
void BlockAnalysis::PolynomialBasisDx(double x, double y, int m, double* out) { EvaluateBasis(x, y, m, 1, out); }
void BlockAnalysis::PolynomialBasisDy(double x, double y, int m, double* out) { EvaluateBasis(x, y, m, 2, out); }

int BlockAnalysis::MlsFromWeights(double x, double y, double ox, double oy, const int* nodes, int n, const double* w,
                                  const double* wx, const double* wy, double* phi, double* phix, double* phiy, int m,
                                  SingularTail tail) {
    ShapeScratch& s = shapeScratch_;
    const bool derivatives = phix != nullptr;
    // Without a basis term there is no moment matrix to invert: reported as singular.
    const bool noBasis = m < 1;
    if (noBasis) m = 0;
    const std::size_t mm = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
    const std::size_t mv = static_cast<std::size_t>(m);
    s.basis.resize(static_cast<std::size_t>(n) * mv);
    for (auto* v : {&s.a, &s.ainv, &s.ax, &s.ay, &s.ainvx, &s.ainvy, &s.product}) v->assign(mm, 0.0);
    for (auto* v : {&s.inverseWork, &s.p0, &s.p0x, &s.p0y, &s.g, &s.gx, &s.gy}) v->resize(mv);
    double* const P = s.basis.data();
    // Offsets in the support's own length: the span of the basis is the same, and the moment
    // matrix no longer holds powers of the unit of length.
    const double length = SupportLength(*this, ox, oy, nodes, n);

    // Moment matrix A = B P with B[k][i] = w_i P[i][k]; the derivative forms also A_x, A_y.
    for (int i = 0; i < n; ++i) {
        const Node* node = GetNode(nodes[i]);
        const double* row = P + i * m;
        PolynomialBasis((node->x - ox) / length, (node->y - oy) / length, m, P + i * m);
        for (int k = 0; k < m; ++k) {
            const double b = w[i] * row[k];
            for (int l = 0; l < m; ++l) s.a[static_cast<std::size_t>(k * m + l)] += b * row[l];
            if (!derivatives) continue;
            const double bx = wx[i] * row[k], by = wy[i] * row[k];
            for (int l = 0; l < m; ++l) {
                s.ax[static_cast<std::size_t>(k * m + l)] += bx * row[l];
                s.ay[static_cast<std::size_t>(k * m + l)] += by * row[l];
            }
        }
    }
    s.ainv = s.a;
    if (noBasis || !InvertSymmetric(s.ainv.data(), m, s.inverseWork.data())) {
        Reportf("Error: not invertible\n");
        if (tail == SingularTail::kWeights)
            for (int i = 0; i < n; ++i) Reportf("%lg\n", w[i]);
        else if (tail == SingularTail::kMatrixLine)
            Reportf("matrix not invertible\n");
        else if (tail == SingularTail::kCapitalMatrixLine)
            Reportf("Matrix not invertible\n");
        if (!noBasis) ReportSingularSupport(*this, x, y, nodes, n, w, m);
        for (int i = 0; i < n; ++i) {
            phi[i] = 0.0;
            if (derivatives) phix[i] = phiy[i] = 0.0;
        }
        return 0;
    }

    // phi_j = p0^T A^-1 B_j, and its derivatives by the product rule, with g = p0^T A^-1
    // and g_x = p0_x^T A^-1 + p0^T (A^-1)_x.
    const double px = (x - ox) / length, py = (y - oy) / length;
    PolynomialBasis(px, py, m, s.p0.data());
    RowTimes(s.p0.data(), s.ainv.data(), nullptr, nullptr, s.g.data(), m);
    if (derivatives) {
        // The slopes of the basis in the scaled offsets, per unit of the model's length.
        PolynomialBasisDx(px, py, m, s.p0x.data());
        PolynomialBasisDy(px, py, m, s.p0y.data());
        for (int k = 0; k < m; ++k) {
            s.p0x[static_cast<std::size_t>(k)] /= length;
            s.p0y[static_cast<std::size_t>(k)] /= length;
        }
        InverseDerivative(s.ainv.data(), s.ax.data(), s.product.data(), s.ainvx.data(), m);
        InverseDerivative(s.ainv.data(), s.ay.data(), s.product.data(), s.ainvy.data(), m);
        RowTimes(s.p0x.data(), s.ainv.data(), s.p0.data(), s.ainvx.data(), s.gx.data(), m);
        RowTimes(s.p0y.data(), s.ainv.data(), s.p0.data(), s.ainvy.data(), s.gy.data(), m);
    }
    for (int j = 0; j < n; ++j) {
        const double* row = P + j * m;
        double v = 0.0, vx = 0.0, vy = 0.0;
        for (int k = 0; k < m; ++k) {
            const double b = w[j] * row[k];
            v += s.g[static_cast<std::size_t>(k)] * b;
            if (!derivatives) continue;
            vx += s.gx[static_cast<std::size_t>(k)] * b + s.g[static_cast<std::size_t>(k)] * (wx[j] * row[k]);
            vy += s.gy[static_cast<std::size_t>(k)] * b + s.g[static_cast<std::size_t>(k)] * (wy[j] * row[k]);
        }
        phi[j] = v;
        if (derivatives) {
            phix[j] = vx;
            phiy[j] = vy;
        }
    }
    return 1;
}

int BlockAnalysis::MlsEvaluate(double x, double y, const Node* at, const int* nodes, int n, double* phi, double* phix,
                               double* phiy, int m, WeightRule rule, bool linearShapeAtPoint,
                               const MaterialSides& sides) {
    ShapeScratch& s = shapeScratch_;
    const std::size_t size = static_cast<std::size_t>(n);
    s.w.resize(size);
    s.wx.resize(size);
    s.wy.resize(size);
    // The plain weights follow each node's own radius; the scaled ones also reach the
    // candidates of the mesh lists that lie beyond it.
    const bool scaled = rule == WeightRule::kBySearchMode && SearchMode == SearchModes::kCandidateLists;
    SupportWeights(x, y, at, sides, nodes, n, s.w.data(), s.wx.data(), s.wy.data(), scaled);
    // The candidate-list program words a singular moment matrix in a line of its own.
    const SingularTail tail = !Model->CandidateEfgShapes ? SingularTail::kWeights
                              : linearShapeAtPoint       ? SingularTail::kCapitalMatrixLine
                                                         : SingularTail::kMatrixLine;
    if (!MlsFromWeights(x, y, x, y, nodes, n, s.w.data(), s.wx.data(), s.wy.data(), phi, phix, phiy, m, tail))
        return 0;
    // A moment matrix that can be inverted, but only just, leaves shape functions that miss
    // the fields they are built to reproduce.
    if (m < 3 || ReproducesLinearField(*this, x, y, nodes, n, s.w.data(), phi, phix, phiy,
                                       SupportLength(*this, x, y, nodes, n)))
        return 1;
    for (int i = 0; i < n; ++i) {
        phi[i] = 0.0;
        if (phix) phix[i] = phiy[i] = 0.0;
    }
    return 0;
}

int BlockAnalysis::MlsShapeAtPoint(double x, double y, const int* nodes, int n, double* phi, double* phix,
                                   double* phiy, int m) {
    // The integration points of a candidate-list support reach nodes beyond their own radius,
    // which only the scaled weights see; the kernel keeps the plain ones at a point unless
    // the program asks for the rule of the other forms.
    return MlsEvaluate(x, y, nullptr, nodes, n, phi, phix, phiy, m,
                       Model->CandidateEfgShapes ? WeightRule::kBySearchMode : WeightRule::kPlain);
}

int BlockAnalysis::MlsValuesAtPoint(double x, double y, const int* nodes, int n, double* phi, int m,
                                    const MaterialSides& sides) {
    return MlsEvaluate(x, y, nullptr, nodes, n, phi, nullptr, nullptr, m, WeightRule::kBySearchMode, false, sides);
}

int BlockAnalysis::MlsShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix, double* phiy,
                                  int m) {
    return MlsEvaluate(node.x, node.y, &node, nodes, n, phi, phix, phiy, m, WeightRule::kBySearchMode);
}

int BlockAnalysis::MlsValuesAtNode(const Node& node, const int* nodes, int n, double* phi, int m) {
    return MlsEvaluate(node.x, node.y, &node, nodes, n, phi, nullptr, nullptr, m, WeightRule::kBySearchMode);
}

// The linear forms are the three-term basis (1, x, y) itself, so they share the m-term path.
int BlockAnalysis::MlsLinearShapeAtPoint(double x, double y, const int* nodes, int n, double* phi, double* phix,
                                         double* phiy) {
    return MlsEvaluate(x, y, nullptr, nodes, n, phi, phix, phiy, 3, WeightRule::kBySearchMode, true);
}

int BlockAnalysis::MlsLinearValuesAtPoint(double x, double y, const int* nodes, int n, double* phi) {
    return MlsEvaluate(x, y, nullptr, nodes, n, phi, nullptr, nullptr, 3, WeightRule::kBySearchMode);
}

int BlockAnalysis::MlsLinearShapeAtNode(const Node& node, const int* nodes, int n, double* phi, double* phix,
                                        double* phiy) {
    return MlsEvaluate(node.x, node.y, &node, nodes, n, phi, phix, phiy, 3, WeightRule::kBySearchMode);
}

int BlockAnalysis::MlsLinearValuesAtNode(const Node& node, const int* nodes, int n, double* phi) {
    return MlsEvaluate(node.x, node.y, &node, nodes, n, phi, nullptr, nullptr, 3, WeightRule::kBySearchMode);
}

}  // namespace quarn
