// Times one evaluation of the MLS, PIM and RPIM shape functions with their derivatives at a
// point supported by 20 nodes of a perturbed grid (the cost paid at every integration point
// of a meshfree solver). Run: build/release/bin/quarn_shape_bench
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/approx/ShapeTestFixtures.h"

namespace {

constexpr int kSupport = 20;

struct Setup {
    quarn_test::NodeCloud cloud;
    std::vector<int> support;
    std::vector<double> phi, phix, phiy;
    double x = 0.43, y = 0.57;
    Setup() {
        // Radius large enough for the 20 nearest nodes to cover the point.
        cloud.BuildGrid(10, 10, 0.3, 0.35);
        support = cloud.Nearest(x, y, kSupport);
        phi.assign(kSupport, 0.0);
        phix = phiy = phi;
    }
};

void BM_MlsShapeAtPoint(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.cloud.block.MlsShapeAtPoint(s.x, s.y, s.support.data(), kSupport, s.phi.data(), s.phix.data(), s.phiy.data(),
                                      static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(s.phi.data());
    }
}
BENCHMARK(BM_MlsShapeAtPoint)->Arg(3)->Arg(6);

void BM_PimShape(benchmark::State& state) {
    Setup s;
    std::vector<int> nodes(kSupport);
    for (auto _ : state) {
        // The routine sorts and may shorten the list, so each round starts from the same one.
        std::copy(s.support.begin(), s.support.end(), nodes.begin());
        int count = kSupport;
        s.cloud.block.PimShape(s.x, s.y, nodes.data(), count, s.phi.data(), s.phix.data(), s.phiy.data());
        benchmark::DoNotOptimize(s.phi.data());
    }
}
BENCHMARK(BM_PimShape);

void BM_RpimShape(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.cloud.block.RpimShape(s.x, s.y, s.support.data(), kSupport, s.phi.data(), s.phix.data(), s.phiy.data());
        benchmark::DoNotOptimize(s.phi.data());
    }
}
BENCHMARK(BM_RpimShape);

}  // namespace

BENCHMARK_MAIN();
