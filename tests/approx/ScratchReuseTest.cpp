// The shape functions run once per integration point of every meshfree solver: after the
// first call has sized the work storage, further calls of the same size allocate nothing.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "tests/approx/ShapeTestFixtures.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

// Every plain form of the global allocation functions, counting while `counting` is set;
// the aligned forms stay the library's own and pair among themselves.
namespace {
void* CountedAllocate(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
}  // namespace
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace quarn;
using namespace quarn_test;

namespace {

template <class F>
long AllocationsOf(F f) {
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations;
}

}  // namespace

TEST(ScratchReuse, RepeatedEvaluationsAllocateNothing) {
    NodeCloud cloud;
    cloud.BuildGrid(8, 8, 0.3, 0.33);
    const double x = 0.43, y = 0.57;
    const std::vector<int> support = cloud.Covering(x, y);
    const int n = static_cast<int>(support.size());
    std::vector<double> phi(support.size()), phix(phi), phiy(phi);
    const Node& node = cloud.At(quarn_gen::GridIndex(8, 4, 4));
    // The point interpolation's solver on the 3 x 3 grid, which drops a node and reduces
    // (PimShape itself sorts through the kernel's SortNodesByDistance, which keeps no
    // storage of its own).
    const std::vector<int> nearest = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> pimNodes(nearest);
    std::vector<double> moment(81);
    const double scale = std::hypot(2 - 0.8, 0 - 1.3);  // the farthest node, (2, 0)
    for (int i = 0; i < 9; ++i)
        BlockAnalysis::PolynomialBasis((i % 3 - 0.8) / scale, (i / 3 - 1.3) / scale, 9, &moment[static_cast<std::size_t>(i * 9)]);

    BlockAnalysis& b = cloud.block;
    int reduced = 0;
    auto evaluate = [&] {
        b.MlsShapeAtPoint(x, y, support.data(), n, phi.data(), phix.data(), phiy.data(), 6);
        b.MlsValuesAtNode(node, support.data(), n, phi.data(), 3);
        b.ComputeScaledWeights(x, y, support.data(), n, phi.data(), phix.data(), phiy.data());
        b.RpimShape(x, y, support.data(), n, phi.data(), phix.data(), phiy.data());
        std::copy(nearest.begin(), nearest.end(), pimNodes.begin());
        int count = 0;
        b.InvertMatrix(moment.data(), pimNodes.data(), 9, phi.data(), phix.data(), phiy.data(), count);
        reduced = count;
    };
    evaluate();  // sizes the work storage
    ASSERT_EQ(AllocationsOf([] { std::vector<int> probe(3); }), 1);  // the counter counts
    EXPECT_EQ(AllocationsOf(evaluate), 0);
    EXPECT_EQ(reduced, 8);
}
