#include "kernel/SkylineSolver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "kernel/ParallelSlices.h"
#include "kernel/WorkerPace.h"

namespace quarn {

// The factorisation works by rows of L (= columns of the store), left-looking: row j is
// t(j, r) = K(j, r) - sum over l < r of L(r, l) t(j, l), then L(j, r) = t(j, r) / d(r) and
// d(j) = K(j, j) - sum over r of t(j, r) L(j, r). Rows are taken in groups of kGroupRows
// consecutive rows. A group reduces its rows together against every finished row above it
// (sharing each load of a finished row among its rows), then finishes its own rows one
// after another. Groups go to threads as they become free, and a group waits for a row it
// needs until that row's group has finished; how many helper threads take groups beside
// the calling thread follows how long the calling thread waits (WorkerPace). Every sum is formed in an order fixed by the
// code: each inner product accumulates in kLanes lanes (term i in lane i mod kLanes of its
// range) which are added in a fixed tree at the end. So the results do not depend on the
// number of threads, nor on which thread does what. The tree adds lanes 4 apart, then 2
// apart: a cyclic shift of the lanes only swaps the operands of additions, so a sum does
// not depend on where its range starts, and zeros in front of it change nothing.
namespace {

constexpr int kGroupRows = 4;
constexpr int kLanes = 8;
typedef double Lanes __attribute__((vector_size(kLanes * sizeof(double))));

#define QUARN_INLINE inline __attribute__((always_inline))
// The hot loops are compiled for wider vector units too and chosen at load time. Every
// variant performs the same operations lane for lane (there is no fused multiply-add, and
// nothing is reassociated), so they give the same bits.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define QUARN_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define QUARN_VECTOR_CLONES
#endif

// Vectors are passed by reference only: passing them by value would tie the calling
// convention to the instruction set.
QUARN_INLINE void Load(Lanes& v, const double* p) { std::memcpy(&v, p, sizeof v); }

QUARN_INLINE double Sum(const Lanes& v) {
    return ((v[0] + v[4]) + (v[2] + v[6])) + ((v[1] + v[5]) + (v[3] + v[7]));
}

// Sum of x[l] y[l] for l < len.
QUARN_INLINE double DotInline(const double* x, const double* y, long len) {
    Lanes acc = {};
    long l = 0;
    for (; l + kLanes <= len; l += kLanes) {
        Lanes u, v;
        Load(u, x + l);
        Load(v, y + l);
        acc += u * v;
    }
    for (int t = 0; l < len; ++l, ++t) acc[t] += x[l] * y[l];
    return Sum(acc);
}

QUARN_VECTOR_CLONES double Dot(const double* x, const double* y, long len) { return DotInline(x, y, len); }

// The rows of a group against the finished rows r0..r1-1: w_i[r - lo] -= sum over l in
// [max(f(r), lo), r) of L(r, l) w_i[l - lo], for the group's rows w_i = w + i span. Each
// sum is formed exactly as Dot forms it; the rows share the loads of L(r, .). The last
// terms of a sum take a whole vector with the lanes past the end left as they were: the
// rows w_i must be readable kLanes - 1 values past the sums' ends.
QUARN_VECTOR_CLONES void ReduceGroup(const long* a, const double* k, int r0, int r1, int lo, double* w, long span) {
    Lanes lane;
    for (int t = 0; t < kLanes; ++t) lane[t] = t;
    for (int r = r0; r < r1; ++r) {
        const int start = std::max(skyline::FirstRow(a, r), lo);
        const double* x = k + skyline::ColumnBase(a, r) + start;
        const double* y = w + (start - lo);
        const long len = r - start;
        Lanes acc[kGroupRows] = {};
        long l = 0;
        for (; l + kLanes <= len; l += kLanes) {
            Lanes v;
            Load(v, x + l);
#pragma GCC unroll 8
            for (int i = 0; i < kGroupRows; ++i) {
                Lanes u;
                Load(u, y + i * span + l);
                acc[i] += v * u;
            }
        }
        if (l < len) {
            // The store may end right after the sum's last term.
            Lanes v = {};
            std::memcpy(&v, x + l, static_cast<std::size_t>(len - l) * sizeof(double));
            const Lanes used = lane < static_cast<double>(len - l) ? Lanes{} + 1.0 : Lanes{};
#pragma GCC unroll 8
            for (int i = 0; i < kGroupRows; ++i) {
                Lanes u;
                Load(u, y + i * span + l);
                const Lanes sum = acc[i] + v * u;
                acc[i] = used != 0.0 ? sum : acc[i];
            }
        }
#pragma GCC unroll 8
        for (int i = 0; i < kGroupRows; ++i) w[i * span + (r - lo)] -= Sum(acc[i]);
    }
}

// u[l] = t[l] / d[l] for l < len. With z, returns the sum of u[l] z[l], formed exactly as
// Dot forms it; otherwise 0.
template <bool withZ>
QUARN_INLINE double DivideRowInline(const double* t, const double* d, double* u, const double* z, long len) {
    Lanes acc = {};
    long l = 0;
    for (; l + kLanes <= len; l += kLanes) {
        Lanes tv, dv;
        Load(tv, t + l);
        Load(dv, d + l);
        const Lanes uv = tv / dv;
        std::memcpy(u + l, &uv, sizeof uv);
        if (withZ) {
            Lanes zv;
            Load(zv, z + l);
            acc += uv * zv;
        }
    }
    for (int s = 0; l < len; ++l, ++s) {
        u[l] = t[l] / d[l];
        if (withZ) acc[s] += u[l] * z[l];
    }
    return Sum(acc);
}

QUARN_VECTOR_CLONES double DivideRow(const double* t, const double* d, double* u, const double* z, long len) {
    return z ? DivideRowInline<true>(t, d, u, z, len) : DivideRowInline<false>(t, d, u, z, len);
}

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class Factorisation {
    using Clock = std::chrono::steady_clock;

public:
    // b may be null (factorisation alone); otherwise it is reduced row by row and holds
    // z(j) / d(j) afterwards.
    Factorisation(const long* a, double* k, int n, double* b)
        : a_(a), k_(k), n_(n), b_(b), groups_((n + kGroupRows - 1) / kGroupRows), d_(static_cast<std::size_t>(n)),
          done_(new std::atomic<bool>[static_cast<std::size_t>(groups_)]) {
        if (b_) z_.resize(static_cast<std::size_t>(n));
        for (int g = 0; g < groups_; ++g) done_[g].store(false, std::memory_order_relaxed);
        long tallest = 0;
        for (int j = 0; j < n_; ++j) tallest = std::max(tallest, skyline::ColumnHeight(a_, j));
        // A group's rows, padded in front to the first row of the tallest, and readable a
        // vector past their ends.
        span_ = tallest + kGroupRows + kLanes;
    }

    // Returns the first equation with a zero or non-finite pivot, or -1. `shares` receives
    // the row groups each thread finished, the calling thread's first.
    int Run(int count, std::vector<SmallPivot>& small, std::vector<int>& shares) {
        const Clock::time_point start = Clock::now();
        pace_ = WorkerPace(count - 1, start);
        allowed_.store(count - 1);
        std::vector<Worker> workers(static_cast<std::size_t>(count));
        for (std::size_t t = 0; t < workers.size(); ++t) {
            workers[t].index = static_cast<int>(t);
            workers[t].buffer.resize(static_cast<std::size_t>(kGroupRows * span_));
        }
        std::vector<std::thread> threads;
        for (std::size_t t = 1; t < workers.size(); ++t) {
            try {
                threads.emplace_back([this, &workers, t] { Work(workers[t]); });
            } catch (const std::system_error&) {
                break;  // the groups are shared out among the threads there are
            }
        }
        Work(workers[0]);
        for (std::thread& t : threads) t.join();
        const int failed = failed_.load() == INT_MAX ? -1 : failed_.load();
        small.clear();
        for (const Worker& w : workers)
            for (const SmallPivot& p : w.small)
                if (failed < 0 || p.equation < failed) small.push_back(p);
        std::sort(small.begin(), small.end(),
                  [](const SmallPivot& x, const SmallPivot& y) { return x.equation < y.equation; });
        shares.clear();
        for (std::size_t t = 0; t <= threads.size(); ++t) shares.push_back(workers[t].groups);
        return failed;
    }

private:
    struct Worker {
        int index = 0;               // 0: the calling thread, which works to the end
        std::vector<double> buffer;  // the rows of its group
        std::vector<SmallPivot> small;
        int groups = 0;
    };

    void Work(Worker& worker) {
        for (;;) {
            if (worker.index > allowed_.load(std::memory_order_relaxed) && !StandAside(worker.index)) break;
            const int g = next_.fetch_add(1, std::memory_order_relaxed);
            if (g >= groups_ || g * kGroupRows >= failed_.load(std::memory_order_relaxed)) break;
            if (!Group(g, worker)) return;
            ++worker.groups;
            if (worker.index == 0) {
                const int allowed = pace_.AfterWork(Clock::now());
                if (allowed > allowed_.exchange(allowed)) WakeStandingAside();
            }
        }
        WakeStandingAside();
    }

    // No group is left to take, or a pivot failed.
    bool Over() const { return next_.load() >= groups_ || failed_.load() != INT_MAX; }

    // Helper `index` waits until it may work again; false when the work is over first.
    bool StandAside(int index) {
        std::unique_lock<std::mutex> lock(asideMutex_);
        asideWake_.wait(lock, [this, index] { return Over() || index <= allowed_.load(); });
        return !Over();
    }

    // After more helpers were allowed, or once the work is over.
    void WakeStandingAside() {
        std::lock_guard<std::mutex> lock(asideMutex_);
        asideWake_.notify_all();
    }

    // Waits until group g is finished; false when it never will be (a pivot failed in it
    // or above it). A short wait spins; a longer one sleeps, so that a thread that the
    // system has put aside gets its processor back soon.
    bool WaitFor(int g, Worker& worker) {
        if (done_[g].load(std::memory_order_acquire)) return true;
        const int last = std::min((g + 1) * kGroupRows, n_) - 1;
        auto over = [&] {
            return done_[g].load(std::memory_order_acquire) || failed_.load(std::memory_order_acquire) <= last;
        };
        const Clock::time_point begin = Clock::now();
        const Clock::time_point deadline = begin + kSpinTime;
        for (;;) {
            for (int spins = 0; spins < 64; ++spins) {
                if (over()) {
                    if (worker.index == 0) pace_.Waited(Clock::now() - begin);
                    return done_[g].load(std::memory_order_acquire);
                }
                Relax();
            }
            if (Clock::now() > deadline) break;
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            sleepers_.fetch_add(1);
            wake_.wait(lock, over);
            sleepers_.fetch_sub(1);
        }
        if (worker.index == 0) pace_.Waited(Clock::now() - begin);
        return done_[g].load(std::memory_order_acquire);
    }

    // Publishes a finished group, or a failure, to the waiting threads.
    void Publish() {
        if (sleepers_.load() > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            wake_.notify_all();
        }
    }

    void Fail(int j) {
        int current = failed_.load();
        while (j < current && !failed_.compare_exchange_weak(current, j)) {
        }
        Publish();
        WakeStandingAside();
    }

    bool Group(int g, Worker& worker) {
        double* buffer = worker.buffer.data();
        const int g0 = g * kGroupRows;
        const int g1 = std::min(g0 + kGroupRows, n_);
        int first[kGroupRows];
        int lo = g0;
        for (int i = 0; i < kGroupRows; ++i) {
            const int j = g0 + i;
            first[i] = j < g1 ? skyline::FirstRow(a_, j) : g1;
            lo = std::min(lo, first[i]);
        }
        // w[i][l - lo] = t(g0 + i, l), zero left of the row's first entry (rows past the
        // end of the matrix stay zero).
        double* w[kGroupRows];
        for (int i = 0; i < kGroupRows; ++i) {
            const int j = g0 + i;
            w[i] = buffer + static_cast<long>(i) * span_;
            const long length = std::max(j, g1 - 1) - lo + 1;
            std::fill(w[i], w[i] + length, 0.0);
            if (j < g1) {
                const double* column = k_ + skyline::ColumnBase(a_, j);
                std::copy(column + first[i], column + j + 1, w[i] + (first[i] - lo));
            }
        }

        // Against the finished rows above the group.
        for (int r = lo; r < g0;) {
            const int owner = r / kGroupRows;
            if (!WaitFor(owner, worker)) return false;
            const int end = std::min(g0, (owner + 1) * kGroupRows);
            ReduceGroup(a_, k_, r, end, lo, buffer, span_);
            r = end;
        }

        // The group's own rows, in order: a row is divided by the pivots, then reduced
        // against itself, which leaves its pivot on its diagonal, together with the later
        // rows of the group.
        double original[kGroupRows];
        for (int i = 0; i < kGroupRows; ++i) original[i] = w[i][g0 + i - lo];
        for (int j = g0; j < g1; ++j) {
            double* wj = w[j - g0];
            const int fj = first[j - g0];
            double* row = k_ + skyline::ColumnBase(a_, j);
            const double zSum = DivideRow(wj + (fj - lo), d_.data() + fj, row + fj, b_ ? z_.data() + fj : nullptr, j - fj);
            ReduceGroup(a_, k_, j, j + 1, lo, buffer, span_);
            const double dj = wj[j - lo];
            const double diagonal = original[j - g0];
            if (!std::isfinite(dj) || dj == 0.0) {
                Fail(j);
                return false;
            }
            if (std::fabs(dj) < SkylineSolver::kSmallPivotRatio * std::fabs(diagonal))
                worker.small.push_back({j, std::fabs(dj) / std::fabs(diagonal)});
            row[j] = dj;
            d_[static_cast<std::size_t>(j)] = dj;
            if (b_) {
                const double zj = b_[j] - zSum;
                z_[static_cast<std::size_t>(j)] = zj;
                b_[j] = zj / dj;
            }
        }
        done_[g].store(true);
        Publish();
        return true;
    }

    const long* a_;
    double* k_;
    int n_;
    double* b_;
    int groups_;
    long span_ = 0;
    std::vector<double> d_;  // the pivots, for the divisions
    std::vector<double> z_;  // the forward-reduced right-hand side before its division
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<int> next_{0};
    std::atomic<int> failed_{INT_MAX};
    // Sleeping waiters and what wakes them.
    static constexpr std::chrono::microseconds kSpinTime{100};
    std::atomic<int> sleepers_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    // How many helpers work: set by the calling thread from its waits. The others stand
    // aside until they are let in again.
    WorkerPace pace_{0, Clock::now()};
    std::atomic<int> allowed_{0};
    std::mutex asideMutex_;
    std::condition_variable asideWake_;
};

}  // namespace

void SkylineSolver::Init(double* values, double* rhs, const long* diagonalAddresses, long profileLength, int n) {
    values_ = values;
    rhs_ = rhs;
    diag_ = diagonalAddresses;
    length_ = profileLength;
    n_ = n;
    failed_ = -1;
    smallPivots_.clear();
}

int SkylineSolver::WorkerCount() const {
    if (threads_ > 0) return threads_;
    if (n_ <= 0) return 1;
    // Multiply-adds of the factorisation: below some ten million a thread costs more to
    // start than it saves.
    double work = 0.0;
    for (int j = 0; j < n_; ++j) {
        const double h = static_cast<double>(skyline::ColumnHeight(diag_, j));
        work += 0.5 * h * h;
    }
    constexpr double kWorkPerThread = 1.0e7;
    // A group can start only when the group before it is nearly done: the threads that
    // keep busy are about as many as the work of a group is larger than what remains to be
    // done once the rows before it are finished, some mean column height / 24.
    constexpr double kHeightPerThread = 24.0;
    const double height = static_cast<double>(length_) / n_;
    const double count = std::min({static_cast<double>(HardwareThreads()), std::floor(work / kWorkPerThread),
                                   std::floor(height / kHeightPerThread)});
    return std::max(1, static_cast<int>(count));
}

int SkylineSolver::Factor(bool withRhs) {
    failed_ = -1;
    smallPivots_.clear();
    threadShares_.clear();
    if (n_ <= 0) return 1;
    Factorisation f(diag_, values_, n_, withRhs ? rhs_ : nullptr);
    failed_ = f.Run(WorkerCount(), smallPivots_, threadShares_);
    return failed_ < 0 ? 1 : 0;
}

void SkylineSolver::BackSubstitute() {
    double* b = rhs_;
    for (int j = n_ - 1; j >= 1; --j) {
        const double bj = b[j];
        const double* column = values_ + skyline::ColumnBase(diag_, j);
        for (int r = skyline::FirstRow(diag_, j); r < j; ++r) b[r] -= bj * column[r];
    }
}

int SkylineSolver::Solve() {
    if (!Factor(true)) return 0;
    BackSubstitute();
    return 1;
}

int SkylineSolver::Factorize() { return Factor(false); }

void SkylineSolver::Resolve() {
    // The reduction of Solve, term for term.
    double* b = rhs_;
    std::vector<double> z(static_cast<std::size_t>(n_));
    for (int j = 0; j < n_; ++j) {
        const double* column = values_ + skyline::ColumnBase(diag_, j);
        const int f = skyline::FirstRow(diag_, j);
        const double zj = b[j] - Dot(column + f, z.data() + f, j - f);
        z[static_cast<std::size_t>(j)] = zj;
        b[j] = zj / column[j];
    }
    BackSubstitute();
}

void SkylineSolver::Resolve(double* const* rhs, int count) {
    // Resolve on each right-hand side, term for term, the factor read once for them all.
    std::vector<std::vector<double>> z(static_cast<std::size_t>(count), std::vector<double>(static_cast<std::size_t>(n_)));
    for (int j = 0; j < n_; ++j) {
        const double* column = values_ + skyline::ColumnBase(diag_, j);
        const int f = skyline::FirstRow(diag_, j);
        for (int v = 0; v < count; ++v) {
            double* zv = z[static_cast<std::size_t>(v)].data();
            const double zj = rhs[v][j] - Dot(column + f, zv + f, j - f);
            zv[j] = zj;
            rhs[v][j] = zj / column[j];
        }
    }
    for (int j = n_ - 1; j >= 1; --j) {
        const double* column = values_ + skyline::ColumnBase(diag_, j);
        for (int v = 0; v < count; ++v) {
            double* b = rhs[v];
            const double bj = b[j];
            for (int r = skyline::FirstRow(diag_, j); r < j; ++r) b[r] -= bj * column[r];
        }
    }
}

void SkylineSolver::Multiply(const double* x, double* y) const {
    std::fill(y, y + n_, 0.0);
    for (int l = 0; l < n_; ++l) {
        const double* column = values_ + skyline::ColumnBase(diag_, l);
        for (int r = skyline::FirstRow(diag_, l); r < l; ++r) {
            y[l] += x[r] * column[r];
            y[r] += column[r] * x[l];
        }
        y[l] += column[l] * x[l];
    }
}

namespace {
double SumOfProducts(const double* a, const double* b, int n) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}
}  // namespace

int SkylineSolver::CG(double* x, double* r, int maxIterations, double tolerance) {
    const std::size_t n = static_cast<std::size_t>(n_);
    std::vector<double> p(r, r + n), q(n);
    double rr = SumOfProducts(r, r, n_);
    int count = 0;
    if (tolerance < rr) {
        while (count < maxIterations) {
            Multiply(p.data(), q.data());
            const double alpha = rr / SumOfProducts(q.data(), p.data(), n_);
            for (std::size_t i = 0; i < n; ++i) {
                x[i] += alpha * p[i];
                r[i] -= alpha * q[i];
            }
            const double rr2 = SumOfProducts(r, r, n_);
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
    own_.SetNodeProfile(m, p);
    diag_ = own_.DiagonalAddresses();
    length_ = own_.ProfileLength();
    n_ = own_.EquationCount();
}

void SkylineSolver::Allocate(int m, const int* p) {
    own_.Allocate(m, p);
    diag_ = own_.DiagonalAddresses();
    length_ = own_.ProfileLength();
    n_ = own_.EquationCount();
    values_ = own_.Values();
    ownRhs_.assign(static_cast<std::size_t>(n_), 0.0);
    rhs_ = ownRhs_.data();
}

void SkylineSolver::Free() {
    own_.Release();
    ownRhs_ = {};
    diag_ = nullptr;
    values_ = nullptr;
    rhs_ = nullptr;
}

}  // namespace quarn
