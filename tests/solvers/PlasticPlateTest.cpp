// The plastic follow-on of the element-free Galerkin programs on a quarter of the plate
// 36 x 20 with a hole of radius 5, pulled along x by the tension S on its right edge
// (elastic-perfectly plastic, yield stress 250). The net section above the hole, half the
// height, carries at most S = 125. Below that load every increment is carried to the full
// load in a few Newton iterations; above it the analysis stops at the load the plate
// carries, with the states up to it written.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generators/MeshGenerator.h"
#include "tests/support/AdaptiveResults.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;
using namespace quarn_gen;

namespace {

// 16 x 6 cells before the refinement: on the mesh the refiner makes of it, an iteration that
// keeps one tangent for many iterations lost its way at S = 100 and stopped near half the load.
constexpr int kAngular = 8, kRadial = 6;
constexpr double kYield = 250.0;

struct PlateRun {
    AdaptiveRunResult run;
    AdaptiveResults results;
    std::vector<int> iterations;  // the iterations of each increment, in order
};

// `refiner`: "stand-in" refines with the suite's own refiner, "identity" hands the first
// mesh back, so that the plastic analysis runs on it.
PlateRun RunPlate(const char* program, double tension, const char* refiner) {
    PlateRun r;
    ScopedTempDir dir;
    if (!WriteProblem(PlasticPlate(kAngular, kRadial, tension), "plate")) {
        ADD_FAILURE() << "cannot write the plate";
        return r;
    }
    r.run = RunAdaptive(program, "plate.in", refiner, 300);
    r.results = ReadAdaptiveResults("plate.out");
    std::istringstream lines(r.run.console);
    std::string line;
    while (std::getline(lines, line)) {
        int increment = 0, iteration = 0;
        if (std::sscanf(line.c_str(), "Increment: %d, Iteration: %d,", &increment, &iteration) != 2) continue;
        if (static_cast<int>(r.iterations.size()) < increment) r.iterations.resize(static_cast<std::size_t>(increment));
        r.iterations[static_cast<std::size_t>(increment - 1)] = iteration;
    }
    return r;
}

// Every stress point of a record within the yield surface (plane stress von Mises); the
// count of points that yielded at all.
int ExpectWithinYield(const StoredBlock& record) {
    int yielded = 0;
    for (std::size_t i = 0; i < record.points.size(); ++i) {
        const auto& p = record.points[i];
        const double sxx = p[5], syy = p[6], sxy = p[7];
        const double mises = std::sqrt(sxx * sxx + syy * syy - sxx * syy + 3.0 * sxy * sxy);
        EXPECT_LE(mises, kYield * (1.0 + 1e-9)) << "point " << i;
        if (p[kPlasticStrainField] > 0.0) ++yielded;
    }
    return yielded;
}

// Each program is a case of its own: a plastic analysis is the longest run of a program.
class PlasticQuarterPlate : public ::testing::TestWithParam<const char*> {};

}  // namespace

// At 80 % of the limit load, on the refined mesh: the full load in increments of at most a
// dozen iterations, the largest plastic strain at the top of the hole where the net section
// begins, none near the loaded edge.
TEST_P(PlasticQuarterPlate, BelowTheLimitLoadEveryIncrementConverges) {
    const char* program = GetParam();
    const PlateRun p = RunPlate(program, 0.8 * kPlasticPlateLimitTension, "stand-in");
    ASSERT_EQ(p.run.result.exitCode, 0) << p.run.console.substr(p.run.console.size() -
                                                                std::min<std::size_t>(p.run.console.size(), 800));
    ASSERT_TRUE(p.results.valid) << p.results.fault;
    ASSERT_FALSE(p.iterations.empty());
    EXPECT_EQ(p.results.increments, static_cast<int>(p.iterations.size()) + 1);
    const int most = *std::max_element(p.iterations.begin(), p.iterations.end());
    std::printf("[ plate    ] %s: %d nodes, %zu increments, at most %d iterations\n", program,
                p.results.steps.back().nodes, p.iterations.size(), most);
    EXPECT_LE(most, 12);

    const Step& mesh = p.results.steps.back();
    const StoredBlock& full = p.results.incrementBlocks.back();
    EXPECT_GT(ExpectWithinYield(full), 0);
    std::size_t largest = 0;
    for (std::size_t i = 0; i < mesh.pointXy.size(); ++i) {
        const double x = mesh.pointXy[i][0], y = mesh.pointXy[i][1];
        const double ep = full.points[i][kPlasticStrainField];
        if (ep > full.points[largest][kPlasticStrainField]) largest = i;
        if (x > 14.0) {
            EXPECT_EQ(ep, 0.0) << "point (" << x << ", " << y << ")";
        }
    }
    EXPECT_LT(std::hypot(mesh.pointXy[largest][0], mesh.pointXy[largest][1] - 5.0), 1.0)
        << "largest plastic strain at (" << mesh.pointXy[largest][0] << ", " << mesh.pointXy[largest][1] << ")";
}

// Pulled at 1.6 times the limit load the analysis stops, and the last record is the state
// at the load it names, within 5 % of the net-section limit (129 on the first mesh of 119
// nodes, 128 and 126 on the refined one).
TEST_P(PlasticQuarterPlate, PastTheLimitLoadStopsAtTheLoadThePlateCarries) {
    const double tension = 1.6 * kPlasticPlateLimitTension;
    const char* program = GetParam();
    const PlateRun p = RunPlate(program, tension, "identity");
    EXPECT_EQ(p.run.result.exitCode, 1);
    const std::string& console = p.run.console;
    const std::size_t stop = console.find("Plastic analysis stopped at increment ");
    ASSERT_NE(stop, std::string::npos) << console.substr(console.size() - std::min<std::size_t>(console.size(), 800));
    const std::string message = console.substr(stop, console.find('\n', stop) - stop);
    int increment = 0;
    ASSERT_EQ(std::sscanf(message.c_str(), "Plastic analysis stopped at increment %d: no convergence at load factor",
                          &increment),
              1)
        << message;
    const std::size_t at = message.rfind("; load factor ");
    ASSERT_NE(at, std::string::npos) << message;
    const double reached = std::strtod(message.c_str() + at + 14, nullptr);
    std::printf("[ plate    ] %s: %s (tension %.2f)\n", program, message.c_str(), reached * tension);
    EXPECT_NEAR(reached * tension, kPlasticPlateLimitTension, 0.05 * kPlasticPlateLimitTension);

    // The increments before the one that failed and the part of it that converged.
    ASSERT_TRUE(p.results.valid) << p.results.fault;
    EXPECT_EQ(p.results.increments, increment + 1);
    ASSERT_FALSE(p.results.incrementBlocks.empty());
    EXPECT_GT(ExpectWithinYield(p.results.incrementBlocks.back()), 0);
}

INSTANTIATE_TEST_SUITE_P(EfgPrograms, PlasticQuarterPlate, ::testing::Values("QuarnAppEFGold", "QuarnAppEFGNew"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
