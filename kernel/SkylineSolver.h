// Symmetric profile ("skyline") equation solver: LDL^T factorisation with forward
// reduction in one column-by-column pass, then back substitution.
//
// Column j stores its rows from its first coupled row f(j) down to the diagonal; the
// 1-based diagonal addresses a(j) count the values stored in columns 0..j, so the value of
// row r of column j lies at 0-based position a(j) - 1 - (j - r).
#pragma once

#include <vector>

namespace quarn {

class SkylineSolver {
public:
    SkylineSolver() = default;
    SkylineSolver(double* values, double* rhs, const long* diagonalAddresses, long profileLength, int n) {
        Init(values, rhs, diagonalAddresses, profileLength, n);
    }
    virtual ~SkylineSolver() = default;
    SkylineSolver(const SkylineSolver&) = delete;
    SkylineSolver& operator=(const SkylineSolver&) = delete;

    void Init(double* values, double* rhs, const long* diagonalAddresses, long profileLength, int n);
    void SetRightHandSide(double* rhs) { rhs_ = rhs; }

    // Factorises in place and overwrites the right-hand side with the solution. Returns 1,
    // or 0 at a zero or non-finite pivot (FailedEquation names it); the arrays
    // are then left partly processed.
    int Solve();
    // Factorisation alone; same result rule.
    int Factorize();
    // Forward reduction and back substitution with a factorised store.
    void Resolve();
    // Conjugate gradients on the unfactorised store; the squared residual norm is compared
    // with the tolerance. Returns the iterations, or 0 when the tolerance was not reached.
    int SolveCG(int maxIterations, double tolerance);
    int SolveCGFromStart(double* x, int maxIterations, double tolerance);

    // Profile of m nodes with two equations each, node k coupled down to node p[k].
    void SetColumnHeights(int m, const int* p);
    // Allocates and binds own arrays (zeroed) for that profile.
    void Allocate(int m, const int* p);
    void Free();

    const long* GetDiagonalAddresses() const { return diag_; }
    double* GetValues() const { return values_; }
    long GetProfileLength() const { return length_; }
    int GetEquationCount() const { return n_; }
    int FailedEquation() const { return failed_; }

    // y = K x over the symmetric profile.
    void Multiply(const double* x, double* y) const;

private:
    long FirstRow(int j) const { return j - (diag_[j] - (j > 0 ? diag_[j - 1] : 0)) + 1; }
    // Position of row r of column j.
    long At(int j, long r) const { return diag_[j] - 1 - (j - r); }
    int Factor(bool withRightHandSide);
    void BackSubstitute();
    int CG(double* x, double* r, int maxIterations, double tolerance);

    int n_ = 0;
    long length_ = 0;
    const long* diag_ = nullptr;
    double* values_ = nullptr;
    double* rhs_ = nullptr;
    int failed_ = -1;
    std::vector<long> ownDiag_;
    std::vector<double> ownValues_;
    std::vector<double> ownRhs_;
};

}  // namespace quarn
