// The cantilever under its parabolic end shear by the point-interpolation programs of higher
// order, beside the finite elements and the linear edge smoothing on the same jittered meshes.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/solvers/BeamAndBar.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

constexpr Method kPimMethods[] = {Method::kQuadraticPim, Method::kRadialPim};

struct SizeResult {
    double femError, esError, femEnergy;
    double pimError[2], pimEnergy[2];  // signed, in the order of kPimMethods
};

SizeResult SolveSize(int ny) {
    double ux, exact;
    quarn_gen::CantileverDisplacement(48.0, 6.0, ux, exact);
    const quarn_gen::Problem beam = Beam(ny, 0.3);
    auto run = [&](Method m) {
        const MethodRun r = RunMethod(m, beam, std::string(MethodName(m)) + "_" + std::to_string(ny));
        EXPECT_EQ(r.status, 0) << r.transcript;
        return r;
    };
    SizeResult s{};
    const MethodRun fem = run(Method::kFiniteElements);
    s.femError = (TipDeflection(fem, ny) - exact) / -exact;
    s.femEnergy = fem.energy;
    s.esError = (TipDeflection(run(Method::kEdgeSmoothing), ny) - exact) / -exact;
    for (int k = 0; k < 2; ++k) {
        const MethodRun pim = run(kPimMethods[k]);
        s.pimError[k] = (TipDeflection(pim, ny) - exact) / -exact;
        s.pimEnergy[k] = pim.energy;
    }
    std::printf("[ cantilever ] ny %2d: tip error FEM %+.3f %% ES %+.3f %% ESPIM %+.3f %% ESRPIM %+.3f %%; "
                "U_FEM %.8e U_ESPIM %.8e U_ESRPIM %.8e\n",
                ny, 100.0 * s.femError, 100.0 * s.esError, 100.0 * s.pimError[0], 100.0 * s.pimError[1], s.femEnergy,
                s.pimEnergy[0], s.pimEnergy[1]);
    return s;
}

}  // namespace

// Both programs approach -0.0089 (the error below 3 % at 4 cells through the depth and 0.1 %
// at 32, at most a fifteenth of the first), closer than the finite elements and the linear
// edge pass at every size, and softer than the finite elements. The quadratic program crosses
// the exact value on the way, so its error is not compared size by size.
TEST(PimCantilever, TipDeflectionBeatsTheLinearMethodsAndConverges) {
    ScopedTempDir dir;
    double coarse[2] = {0.0, 0.0}, fine[2] = {0.0, 0.0};
    for (int ny : {4, 8, 16, 32}) {
        const SizeResult s = SolveSize(ny);
        for (int k = 0; k < 2; ++k) {
            const char* name = MethodName(kPimMethods[k]);
            EXPECT_LT(std::fabs(s.pimError[k]), std::fabs(s.femError)) << name << " ny " << ny;
            EXPECT_LT(std::fabs(s.pimError[k]), std::fabs(s.esError)) << name << " ny " << ny;
            EXPECT_GT(s.pimEnergy[k], s.femEnergy) << name << " ny " << ny;
            if (ny == 4) coarse[k] = std::fabs(s.pimError[k]);
            if (ny == 32) fine[k] = std::fabs(s.pimError[k]);
        }
    }
    for (int k = 0; k < 2; ++k) {
        const char* name = MethodName(kPimMethods[k]);
        EXPECT_LT(coarse[k], 0.03) << name;
        EXPECT_LT(fine[k], 0.001) << name;
        EXPECT_LE(15.0 * fine[k], coarse[k]) << name;
    }
}
