/*
 * Builds and owns the value store of a profile matrix and turns it into a compact list of its
 * non-zeros. The addresses come from NodeColumnAddresses or from a caller's vector, and
 * ZeroedStore then provides length_ zeroed doubles: mmap from 4 MiB up, calloc below that.
 * StoreDeleter picks munmap or free by the same threshold, so it must receive the byte size used
 * at allocation. NonZeros splits the columns into thread slices with similar value counts. It
 * counts non-zeros per column in parallel, turns the counts into offsets, then fills rows and
 * values in a second parallel pass.
 */
#include "kernel/SkylineMatrix.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "kernel/ParallelSlices.h"

namespace quarn {

namespace skyline {

long NodeColumnAddresses(int m, const int* p, long* a) {
    long sum = 0;
    for (int k = 0; k < m; ++k) {
        // The two columns of node k start at row 2p[k]: the first holds 2(k - p[k]) + 1 values and
        // the second one more. With m = 2 and p = {0, 0}, the heights 1, 2, 3, 4 give addresses 1,
        // 3, 6, 10 and a length of 10.
        const long h = 2L * (k - p[k]) + 1;
        sum += h;
        a[2 * k] = sum;
        sum += h + 1;
        a[2 * k + 1] = sum;
    }
    return sum;
}

}  // namespace skyline

void SparseSymmetricMatrix::Multiply(const double* x, double* y) const {
    // y is cleared first because later columns add their off-diagonal terms into earlier entries
    // y[r].
    std::fill(y, y + n, 0.0);
    for (int j = 0; j < n; ++j) {
        const std::size_t end = static_cast<std::size_t>(columnStart[static_cast<std::size_t>(j) + 1]);
        double yj = y[j];
        const double xj = x[j];
        for (std::size_t e = static_cast<std::size_t>(columnStart[static_cast<std::size_t>(j)]); e < end; ++e) {
            const int r = rows[e];
            // Each stored entry (r, j) with r < j is used twice, for y[j] and by symmetry for
            // y[r]. The diagonal entry is used once.
            if (r == j) {
                yj += values[e] * xj;
            } else {
                yj += values[e] * x[r];
                y[r] += values[e] * xj;
            }
        }
        y[j] = yj;
    }
}

namespace {

// Below this a store comes from the ordinary heap.
constexpr std::size_t kMappedBytes = std::size_t{4} << 20;
// Above this the pages of a new store are touched by several threads at once: the system
// zeroes a page when it is first written, and one thread would zero a large store at a
// fraction of the machine's speed.
constexpr std::size_t kSharedTouchBytes = std::size_t{64} << 20;

void TouchPages(double* p, std::size_t count) {
    // Writing one double per 4096-byte page is enough to make the system provide and zero that
    // page.
    constexpr std::size_t kStride = 4096 / sizeof(double);
    const int threads =
        static_cast<int>(std::min<std::size_t>(HardwareThreads(), count * sizeof(double) / kSharedTouchBytes + 1));
    // Slices of whole pages, one per thread.
    const std::size_t pages = (count + kStride - 1) / kStride;
    const std::size_t slices = static_cast<std::size_t>(threads);
    RunSlices(threads, [p, count, pages, slices](int t) {
        const std::size_t s = static_cast<std::size_t>(t);
        // Slice s covers pages pages * s / slices up to pages * (s + 1) / slices, so no two slices
        // share a page and together they cover all pages. The end is clipped to count so the last,
        // partial page is not overrun.
        const std::size_t end = std::min(count, pages * (s + 1) / slices * kStride);
        for (std::size_t i = pages * s / slices * kStride; i < end; i += kStride) p[i] = 0.0;
    });
}

}  // namespace

void skyline::StoreDeleter::operator()(double* p) const {
    // The byte count decides the freeing call, so it must equal the one ZeroedStore used.
    if (bytes >= kMappedBytes)
        munmap(p, bytes);
    else
        std::free(p);
}

SkylineMatrix::Store SkylineMatrix::ZeroedStore(long count) {
    // A count below 1 still allocates one double, so even an empty profile gets a non-null store.
    const std::size_t bytes = static_cast<std::size_t>(std::max(count, 1L)) * sizeof(double);
    if (bytes >= kMappedBytes) {
        // Anonymous pages arrive zeroed.
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        // The result is not checked: huge pages are only requested.
        madvise(p, bytes, MADV_HUGEPAGE);
        Store store(static_cast<double*>(p), skyline::StoreDeleter{bytes});
        // Stores from 4 MiB up to 64 MiB are left for the system to zero page by page when first
        // used.
        if (bytes >= kSharedTouchBytes) TouchPages(store.get(), bytes / sizeof(double));
        return store;
    }
    void* p = std::calloc(bytes / sizeof(double), sizeof(double));
    if (!p) throw std::bad_alloc();
    return Store(static_cast<double*>(p), skyline::StoreDeleter{bytes});
}

SkylineMatrix::SkylineMatrix(const SkylineMatrix& other)
    : n_(other.n_), length_(other.length_), diag_(other.diag_) {
    if (other.values_) {
        // A source without values gives a copy that has the same profile and no store.
        values_ = ZeroedStore(length_);
        std::memcpy(values_.get(), other.values_.get(), static_cast<std::size_t>(length_) * sizeof(double));
    }
}

SkylineMatrix::SkylineMatrix(SkylineMatrix&& other) noexcept
    : n_(std::exchange(other.n_, 0)), length_(std::exchange(other.length_, 0L)), diag_(std::move(other.diag_)),
      values_(std::move(other.values_)) {
    // The source vector is cleared so that the moved-from matrix is left empty, with n_ and
    // length_ at 0.
    other.diag_.clear();
}

SkylineMatrix& SkylineMatrix::operator=(SkylineMatrix&& other) noexcept {
    if (this != &other) {
        n_ = std::exchange(other.n_, 0);
        length_ = std::exchange(other.length_, 0L);
        diag_ = std::move(other.diag_);
        other.diag_.clear();
        values_ = std::move(other.values_);
    }
    return *this;
}

SkylineMatrix& SkylineMatrix::operator=(const SkylineMatrix& other) {
    if (this != &other) {
        // The copy is built first, so if its allocation throws, *this is unchanged.
        SkylineMatrix copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void SkylineMatrix::SetNodeProfile(int m, const int* p) {
    // The old values are dropped because their layout does not fit the new profile.
    values_.reset();
    n_ = 2 * m;
    diag_.assign(static_cast<std::size_t>(n_), 0);
    length_ = skyline::NodeColumnAddresses(m, p, diag_.data());
}

void SkylineMatrix::Allocate(int m, const int* p) {
    SetNodeProfile(m, p);
    values_ = ZeroedStore(length_);
}

void SkylineMatrix::Allocate(std::vector<long> diagonalAddresses) {
    values_.reset();
    diag_ = std::move(diagonalAddresses);
    n_ = static_cast<int>(diag_.size());
    // The last diagonal address is the number of stored values. An empty vector gives a length of
    // 0.
    length_ = n_ > 0 ? diag_.back() : 0;
    values_ = ZeroedStore(length_);
}

void SkylineMatrix::ReleaseValues() { values_.reset(); }

void SkylineMatrix::ClearValues() {
    // A fresh store is zero already.
    values_.reset();
    // The old store is released before the new one is requested, so the two are never held at the
    // same time.
    values_ = ZeroedStore(length_);
}

void SkylineMatrix::Release() {
    values_.reset();
    diag_ = {};
    n_ = 0;
    length_ = 0;
}

SparseSymmetricMatrix SkylineMatrix::NonZeros() const {
    SparseSymmetricMatrix s;
    s.n = n_;
    s.columnStart.assign(static_cast<std::size_t>(n_) + 1, 0);
    // A matrix without values or without equations gives n + 1 zero offsets and no entries.
    if (!values_ || n_ == 0) return s;
    const double* v = values_.get();
    const long* a = diag_.data();
    // Slices of whole columns with about the same number of values; each counts its
    // entries, then writes them at its place in column order.
    constexpr long kValuesPerSlice = 1L << 22;
    // Roughly one slice per 4M stored values, up to the hardware threads.
    const int slices = static_cast<int>(std::min<long>(HardwareThreads(), length_ / kValuesPerSlice + 1));
    std::vector<int> bound(static_cast<std::size_t>(slices) + 1, n_);
    bound[0] = 0;
    for (int t = 1; t < slices; ++t) {
        // Bound t is the first column whose address reaches t / slices of the length: a length of
        // 12M with 3 slices gives targets 4M and 8M. lower_bound keeps the bounds non-decreasing,
        // so each column falls in exactly one slice.
        const long target = length_ / slices * t;
        bound[static_cast<std::size_t>(t)] = static_cast<int>(std::lower_bound(a, a + n_, target) - a);
    }
    RunSlices(slices, [&](int t) {
        for (int j = bound[static_cast<std::size_t>(t)]; j < bound[static_cast<std::size_t>(t) + 1]; ++j) {
            const long base = skyline::ColumnBase(a, j);
            long cj = 0;
            // A NaN counts as non-zero, because NaN != 0.0 is true.
            for (int r = skyline::FirstRow(a, j); r <= j; ++r) cj += v[base + r] != 0.0;
            s.columnStart[static_cast<std::size_t>(j) + 1] = cj;
        }
    });
    // The prefix sum turns the per-column counts, stored at j + 1, into start offsets. It runs
    // serially because each offset depends on the one before.
    for (int j = 0; j < n_; ++j) s.columnStart[static_cast<std::size_t>(j) + 1] += s.columnStart[static_cast<std::size_t>(j)];
    const std::size_t total = static_cast<std::size_t>(s.columnStart.back());
    s.rows.resize(total);
    s.values.resize(total);
    RunSlices(slices, [&](int t) {
        for (int j = bound[static_cast<std::size_t>(t)]; j < bound[static_cast<std::size_t>(t) + 1]; ++j) {
            const long base = skyline::ColumnBase(a, j);
            // Each column writes only its own range of entries, so slices write disjoint parts.
            // Rows come out in increasing order with the diagonal last, because r runs up to j.
            std::size_t e = static_cast<std::size_t>(s.columnStart[static_cast<std::size_t>(j)]);
            for (int r = skyline::FirstRow(a, j); r <= j; ++r) {
                const double x = v[base + r];
                if (x != 0.0) {
                    s.rows[e] = r;
                    s.values[e++] = x;
                }
            }
        }
    });
    return s;
}

}  // namespace quarn
