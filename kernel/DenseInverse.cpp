/*
 * Inverts small dense row-major matrices in place by Gauss-Jordan elimination. InvertSymmetric
 * sweeps a symmetric matrix cyclically with no pivot search, while GaussJordanInvert searches
 * complete pivots and undoes its swaps afterwards. Both fail only through UnusablePivot.
 */
#include "kernel/DenseInverse.h"

#include <cmath>
#include <utility>

namespace quarn {

namespace {

// With p = 1e-17, 1.0 + p rounds to 1.0, so a tiny nonzero pivot fails just as zero, NaN or
// infinity does.
bool UnusablePivot(double p) { return 1.0 + p == 1.0 || !std::isfinite(p); }

}  // namespace

int InvertSymmetric(double* a, int n, double* h) {
    auto at = [a, n](int i, int j) -> double& { return a[i * n + j]; };
    for (int s = 0; s < n; ++s) {
        const double p = at(0, 0);
        if (UnusablePivot(p)) return 0;
        for (int i = 1; i < n; ++i) {
            const double t = at(i, 0);
            // The multiplier is -t / p for i < n - s and t / p otherwise; after s sweeps the last
            // s positions hold rows that have already cycled past the end.
            h[i] = i < n - s ? -t / p : t / p;
            for (int j = 1; j <= i; ++j) at(i - 1, j - 1) = at(i, j) + t * h[j];
        }
        // The swept row and column reappear as the last ones with 1/p on the diagonal, so after n
        // sweeps every row is back in its place.
        at(n - 1, n - 1) = 1.0 / p;
        for (int j = 1; j < n; ++j) at(n - 1, j - 1) = h[j];
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) at(i, j) = at(j, i);
    return 1;
}

int GaussJordanInvert(double* a, int n, int* pivotRow, int* pivotColumn) {
    auto at = [a, n](int i, int j) -> double& { return a[i * n + j]; };
    for (int h = 0; h < n; ++h) {
        double big = 0.0;
        int pr = h, pc = h;
        for (int i = h; i < n; ++i)
            for (int j = h; j < n; ++j)
                if (std::fabs(at(i, j)) > big) {
                    big = std::fabs(at(i, j));
                    pr = i;
                    pc = j;
                }
        pivotRow[h] = pr;
        pivotColumn[h] = pc;
        // big is a magnitude, so an all-zero remaining block gives 0 and fails here, with this
        // step's pivots already recorded.
        if (UnusablePivot(big)) return 0;
        if (pr != h)
            for (int j = 0; j < n; ++j) std::swap(at(h, j), at(pr, j));
        if (pc != h)
            for (int i = 0; i < n; ++i) std::swap(at(i, h), at(i, pc));
        at(h, h) = 1.0 / at(h, h);
        for (int k = 0; k < n; ++k)
            if (k != h) at(h, k) *= at(h, h);
        for (int i = 0; i < n; ++i) {
            if (i == h) continue;
            for (int k = 0; k < n; ++k)
                if (k != h) at(i, k) -= at(h, k) * at(i, h);
        }
        for (int i = 0; i < n; ++i)
            if (i != h) at(i, h) = -(at(h, h) * at(i, h));
    }
    // Rows by the column pivots and columns by the row pivots: the inverse of a permuted
    // matrix is permuted the other way round.
    for (int h = n - 1; h >= 0; --h) {
        if (pivotColumn[h] != h)
            for (int j = 0; j < n; ++j) std::swap(at(h, j), at(pivotColumn[h], j));
        if (pivotRow[h] != h)
            for (int i = 0; i < n; ++i) std::swap(at(i, h), at(i, pivotRow[h]));
    }
    return 1;
}

}  // namespace quarn
