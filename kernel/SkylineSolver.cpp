#include "kernel/SkylineSolver.h"

#include <algorithm>
#include <cmath>

namespace quarn {

void SkylineSolver::Init(double* values, double* rhs, const long* diagonalAddresses, long profileLength, int n) {
    values_ = values;
    rhs_ = rhs;
    diag_ = diagonalAddresses;
    length_ = profileLength;
    n_ = n;
    failed_ = -1;
}

int SkylineSolver::Factor(bool withRhs) {
    failed_ = -1;
    double* k = values_;
    double* b = rhs_;
    for (int j = 0; j < n_; ++j) {
        const long fj = FirstRow(j);
        const long baseJ = diag_[j] - 1 - j;  // K(r, j) = k[baseJ + r]
        // Reduce the column: K(r, j) becomes t(r) = d(r) U(r, j).
        for (long r = fj + 1; r < j; ++r) {
            const int ri = static_cast<int>(r);
            const long lo = std::max(FirstRow(ri), fj);
            const long baseR = diag_[ri] - 1 - r;
            double s = 0.0;
            for (long l = lo; l < r; ++l) s += k[baseR + l] * k[baseJ + l];
            k[baseJ + r] -= s;
        }
        double sumD = 0.0, sumB = 0.0;
        for (long r = fj; r < j; ++r) {
            const double t = k[baseJ + r];
            const double u = t / k[diag_[r] - 1];
            k[baseJ + r] = u;
            sumD += t * u;
            if (withRhs) sumB += t * b[r];
        }
        const double d = k[diag_[j] - 1] - sumD;
        if (!std::isfinite(d) || d == 0.0) {
            failed_ = j;
            return 0;
        }
        k[diag_[j] - 1] = d;
        if (withRhs) b[j] = (b[j] - sumB) / d;
    }
    return 1;
}

void SkylineSolver::BackSubstitute() {
    double* b = rhs_;
    for (int j = n_ - 1; j >= 1; --j) {
        const double bj = b[j];
        const long baseJ = diag_[j] - 1 - j;
        for (long r = FirstRow(j); r < j; ++r) b[r] -= bj * values_[baseJ + r];
    }
}

int SkylineSolver::Solve() {
    if (!Factor(true)) return 0;
    BackSubstitute();
    return 1;
}

int SkylineSolver::Factorize() { return Factor(false); }

void SkylineSolver::Resolve() {
    double* b = rhs_;
    for (int j = 0; j < n_; ++j) {
        const long baseJ = diag_[j] - 1 - j;
        double s = 0.0;
        for (long r = FirstRow(j); r < j; ++r) s += values_[diag_[r] - 1] * b[r] * values_[baseJ + r];
        b[j] = (b[j] - s) / values_[diag_[j] - 1];
    }
    BackSubstitute();
}

void SkylineSolver::Multiply(const double* x, double* y) const {
    std::fill(y, y + n_, 0.0);
    for (int l = 0; l < n_; ++l) {
        const long base = diag_[l] - 1 - l;
        for (long r = FirstRow(l); r < l; ++r) {
            y[l] += x[r] * values_[base + r];
            y[r] += values_[base + r] * x[l];
        }
        y[l] += values_[diag_[l] - 1] * x[l];
    }
}

namespace {
double Dot(const double* a, const double* b, int n) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}
}  // namespace

int SkylineSolver::CG(double* x, double* r, int maxIterations, double tolerance) {
    const std::size_t n = static_cast<std::size_t>(n_);
    std::vector<double> p(r, r + n), q(n);
    double rr = Dot(r, r, n_);
    int count = 0;
    if (tolerance < rr) {
        while (count < maxIterations) {
            Multiply(p.data(), q.data());
            const double alpha = rr / Dot(q.data(), p.data(), n_);
            for (std::size_t i = 0; i < n; ++i) {
                x[i] += alpha * p[i];
                r[i] -= alpha * q[i];
            }
            const double rr2 = Dot(r, r, n_);
            for (std::size_t i = 0; i < n; ++i) p[i] = r[i] + (rr2 / rr) * p[i];
            ++count;
            rr = rr2;
            if (rr <= tolerance) break;
        }
    }
    return rr > tolerance ? 0 : count;
}

int SkylineSolver::SolveCG(int maxIterations, double tolerance) {
    std::vector<double> r(rhs_, rhs_ + n_);
    std::fill(rhs_, rhs_ + n_, 0.0);
    return CG(rhs_, r.data(), maxIterations, tolerance);
}

int SkylineSolver::SolveCGFromStart(double* x, int maxIterations, double tolerance) {
    std::vector<double> r(static_cast<std::size_t>(n_));
    Multiply(x, r.data());
    for (int i = 0; i < n_; ++i) r[static_cast<std::size_t>(i)] = rhs_[i] - r[static_cast<std::size_t>(i)];
    return CG(x, r.data(), maxIterations, tolerance);
}

void SkylineSolver::SetColumnHeights(int m, const int* p) {
    n_ = 2 * m;
    ownDiag_.assign(static_cast<std::size_t>(n_), 0);
    long sum = 0;
    for (int k = 0; k < m; ++k) {
        const long h = 2L * (k - p[k]) + 1;
        sum += h;
        ownDiag_[static_cast<std::size_t>(2 * k)] = sum;
        sum += h + 1;
        ownDiag_[static_cast<std::size_t>(2 * k + 1)] = sum;
    }
    diag_ = ownDiag_.data();
    length_ = n_ > 0 ? ownDiag_.back() : 0;
}

void SkylineSolver::Allocate(int m, const int* p) {
    SetColumnHeights(m, p);
    ownValues_.assign(static_cast<std::size_t>(length_), 0.0);
    ownRhs_.assign(static_cast<std::size_t>(n_), 0.0);
    values_ = ownValues_.data();
    rhs_ = ownRhs_.data();
}

void SkylineSolver::Free() {
    ownDiag_ = {};
    ownValues_ = {};
    ownRhs_ = {};
    diag_ = nullptr;
    values_ = nullptr;
    rhs_ = nullptr;
}

}  // namespace quarn
