// Symmetric profile ("skyline") equation solver: LDL^T factorisation in place, with the
// forward reduction of the right-hand side in the same pass, then back substitution.
// The profile's layout and addressing are SkylineMatrix's.
#pragma once

#include <limits>
#include <vector>

#include "kernel/SkylineMatrix.h"

namespace quarn {

// A pivot that came out much smaller than its column's diagonal: the factorisation went on,
// but the digits lost there may spoil the solution.
struct SmallPivot {
    int equation;
    double ratio;  // |pivot| / |original diagonal|
};

// What the solve of a block found.
struct SolveReport {
    int failedEquation = -1;  // equation of a zero or non-finite pivot; -1 when solved
    std::vector<SmallPivot> smallPivots;
    // ||K u - f|| / ||f|| of the system solved (||K u - f|| itself when f = 0); not a number
    // when there is no solution.
    double relativeResidual = 0.0;
    // The largest magnitude of the solution (not a number when there is none): below the
    // smallest normal double the displacements have underflowed.
    double largestSolution = 0.0;
    // False, after a failed solve, when an entry of the stiffness is not finite: it
    // overflowed before the factorisation.
    bool stiffnessFinite = true;
    // The largest nodal displacement by which the solved system misses a uniform strain,
    // over the largest displacement of that strain about the block's centre; not a number
    // where the block does not measure it.
    double uniformStrainError = std::numeric_limits<double>::quiet_NaN();
};

class SkylineSolver {
public:
    // Pivots below this fraction of their column's original diagonal are reported.
    static constexpr double kSmallPivotRatio = 1.0e-12;

    SkylineSolver() = default;
    SkylineSolver(double* values, double* rhs, const long* diagonalAddresses, long profileLength, int n) {
        Init(values, rhs, diagonalAddresses, profileLength, n);
    }
    virtual ~SkylineSolver() = default;
    SkylineSolver(const SkylineSolver&) = delete;
    SkylineSolver& operator=(const SkylineSolver&) = delete;

    void Init(double* values, double* rhs, const long* diagonalAddresses, long profileLength, int n);
    void Init(SkylineMatrix& matrix, double* rhs) {
        Init(matrix.Values(), rhs, matrix.DiagonalAddresses(), matrix.ProfileLength(), matrix.EquationCount());
    }
    void SetRightHandSide(double* rhs) { rhs_ = rhs; }
    // Threads of the factorisation; 0 (the default) chooses by the size of the system and
    // the processors the process may run on. The results are the same bit for bit whatever
    // the count.
    void SetThreadCount(int threads) { threads_ = threads < 0 ? 0 : threads; }

    // Factorises in place and overwrites the right-hand side with the solution. Returns 1,
    // or 0 at a zero or non-finite pivot (FailedEquation names it); the arrays are then left
    // partly processed.
    int Solve();
    // Factorisation alone; same result rule.
    int Factorize();
    // Forward reduction and back substitution with a factorised store; the same solution
    // as Solve to the last bit.
    void Resolve();
    // The same for `count` right-hand sides at once, each overwritten with its solution
    // exactly as Resolve would leave it; the factors are read once for them all.
    void Resolve(double* const* rhs, int count);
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
    // Small pivots of the last factorisation, by equation.
    const std::vector<SmallPivot>& SmallPivots() const { return smallPivots_; }
    // The groups of rows each thread of the last factorisation finished, the calling
    // thread's first: how the work was shared out.
    const std::vector<int>& ThreadShares() const { return threadShares_; }

    // y = K x over the symmetric profile.
    void Multiply(const double* x, double* y) const;

private:
    int Factor(bool withRightHandSide);
    int WorkerCount() const;
    void BackSubstitute();
    int CG(double* x, double* r, int maxIterations, double tolerance);

    int n_ = 0;
    long length_ = 0;
    const long* diag_ = nullptr;
    double* values_ = nullptr;
    double* rhs_ = nullptr;
    int threads_ = 0;
    int failed_ = -1;
    std::vector<SmallPivot> smallPivots_;
    std::vector<int> threadShares_;
    SkylineMatrix own_;
    std::vector<double> ownRhs_;
};

}  // namespace quarn
