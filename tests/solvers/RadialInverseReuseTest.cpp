// The radial edge-smoothed assembly inverts the moment matrix of a support once and takes
// it again for the other points of that support: every point's values must be those of a
// fresh interpolation to the bit, and the run's results those of the usual run.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "solvers/smoothed/RadialSmoothedBlock.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

struct Checks {
    int points = 0;
    int different = 0;
};

// Interpolates every point afresh as well, beside the assembly's own values.
class CheckedRadialBlock : public quarn::RadialSmoothedBlock {
public:
    explicit CheckedRadialBlock(Checks& checks) : checks_(checks) {}

protected:
    bool PointValues(const quarn::BoundaryPoint& p, int* nodes, int& count, double* phi) override {
        std::vector<double> fresh(static_cast<std::size_t>(count));
        const int n = count;
        const std::vector<int> support(nodes, nodes + n);
        const bool ok = RadialSmoothedBlock::PointValues(p, nodes, count, phi);
        RpimValues(p.x, p.y, support.data(), n, fresh.data());
        ++checks_.points;
        if (!ok || count != n || std::memcmp(fresh.data(), phi, fresh.size() * sizeof(double)) != 0)
            ++checks_.different;
        return ok;
    }

private:
    Checks& checks_;
};

}  // namespace

TEST(RadialInverseReuse, EveryPointGetsTheValuesOfAFreshInterpolation) {
    ScopedTempDir dir;
    // Moved interior nodes: no two supports have the same shape.
    const quarn_gen::Problem problem = quarn_gen::Cantilever(4, 0.25, quarn_gen::EndShear::kNodalForces);
    const MethodRun usual = RunMethod(Method::kRadialPim, problem, "usual");
    ASSERT_EQ(usual.status, 0) << usual.transcript;

    Checks checks;
    quarn::SolverProgram program = MethodProgram(Method::kRadialPim);
    program.makeBlock = [&checks] { return std::make_unique<CheckedRadialBlock>(checks); };
    const MethodRun checked = RunProgram(program, problem, "checked");
    ASSERT_EQ(checked.status, 0) << checked.transcript;
    // A dozen points for each of the 128 cells, less along the boundary.
    EXPECT_GT(checks.points, 10 * 128);
    EXPECT_EQ(checks.different, 0);
    EXPECT_EQ(checked.energy, usual.energy);
    EXPECT_FALSE(usual.result.nodeResults.empty());
    EXPECT_TRUE(checked.result.nodeResults == usual.result.nodeResults);
}
