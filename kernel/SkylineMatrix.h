// Symmetric matrix in profile ("skyline") storage.
//
// Column j stores its rows from its first coupled row f(j) down to the diagonal, in
// increasing row order, and the columns follow one another in one array. The 1-based
// diagonal address a(j) is the number of values stored in columns 0..j, so column j holds
// h(j) = a(j) - a(j - 1) values, f(j) = j - h(j) + 1, and row r of column j lies at the
// 0-based position a(j) - 1 - (j - r). Read by rows, column j is row j of the lower
// triangle: the LDL^T factorisation keeps L(j, r) there.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace quarn {

// The addressing of a profile, on its diagonal addresses alone: every user of a profile,
// owning or not, goes through these.
namespace skyline {

inline long ColumnHeight(const long* a, int j) { return a[j] - (j > 0 ? a[j - 1] : 0); }
inline int FirstRow(const long* a, int j) { return j - static_cast<int>(ColumnHeight(a, j)) + 1; }
// Position of row r of column j is ColumnBase(a, j) + r.
inline long ColumnBase(const long* a, int j) { return a[j] - 1 - j; }
// Position of the symmetric entry (r, s): row min(r, s) of column max(r, s).
inline long Position(const long* a, int r, int s) {
    return r < s ? ColumnBase(a, s) + r : ColumnBase(a, r) + s;
}
// Diagonal addresses of a profile of m nodes with two equations each, node k coupled down
// to node p[k] (0 <= p[k] <= k): both columns of node k start at row 2 p[k]. Writes 2m
// addresses and returns the profile length.
long NodeColumnAddresses(int m, const int* p, long* a);

// Frees a value store of SkylineMatrix.
struct StoreDeleter {
    std::size_t bytes = 0;
    void operator()(double* p) const;
};

}  // namespace skyline

// The non-zero entries of a profile matrix, column by column: enough to multiply by the
// matrix long after its profile has been factorised, at a fraction of its memory.
struct SparseSymmetricMatrix {
    int n = 0;
    std::vector<long> columnStart;  // n + 1 entries; column j is [columnStart[j], columnStart[j + 1])
    std::vector<int> rows;          // increasing within a column, the diagonal last when present
    std::vector<double> values;

    // y = K x (y has n entries).
    void Multiply(const double* x, double* y) const;
};

class SkylineMatrix {
public:
    SkylineMatrix() = default;
    SkylineMatrix(const SkylineMatrix& other);
    SkylineMatrix& operator=(const SkylineMatrix& other);
    // A matrix moved from is left empty.
    SkylineMatrix(SkylineMatrix&& other) noexcept;
    SkylineMatrix& operator=(SkylineMatrix&& other) noexcept;

    // Profile of m nodes with two equations each, node k coupled down to node p[k]; values
    // zeroed.
    void Allocate(int m, const int* p);
    // The addresses of that profile alone, without values.
    void SetNodeProfile(int m, const int* p);
    // Any profile, from its diagonal addresses; values zeroed.
    void Allocate(std::vector<long> diagonalAddresses);
    // Frees the values and keeps the profile.
    void ReleaseValues();
    // Values zeroed, allocated again when they were released.
    void ClearValues();
    // Frees everything.
    void Release();

    int EquationCount() const { return n_; }
    long ProfileLength() const { return length_; }
    const long* DiagonalAddresses() const { return diag_.data(); }
    bool HasValues() const { return values_ != nullptr; }
    double* Values() { return values_.get(); }
    const double* Values() const { return values_.get(); }

    int FirstRow(int j) const { return skyline::FirstRow(diag_.data(), j); }
    long ColumnHeight(int j) const { return skyline::ColumnHeight(diag_.data(), j); }
    // Value of the symmetric pair of equations (r, s).
    double& Entry(int r, int s) { return values_[static_cast<std::size_t>(skyline::Position(diag_.data(), r, s))]; }
    double Entry(int r, int s) const {
        return values_[static_cast<std::size_t>(skyline::Position(diag_.data(), r, s))];
    }

    // The entries that are not 0.0 (a not-a-number counts as non-zero).
    SparseSymmetricMatrix NonZeros() const;

private:
    // Zeroed doubles; a large store is asked for in huge pages, which makes its first touch
    // and every pass over it much cheaper than in small ones.
    using Store = std::unique_ptr<double[], skyline::StoreDeleter>;
    static Store ZeroedStore(long count);

    int n_ = 0;
    long length_ = 0;
    std::vector<long> diag_;
    Store values_;
};

}  // namespace quarn
