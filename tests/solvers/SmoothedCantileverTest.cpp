// The cantilever under its parabolic end shear, solved on the same meshes by the finite
// elements and by the edge- and node-smoothed methods: the tip deflection converging to the
// closed-form value, and the strain energies in the order the smoothing gives them.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "kernel/BenchmarkSolutions.h"
#include "tests/solvers/BeamAndBar.h"
#include "tests/solvers/MethodRuns.h"
#include "tests/support/TestSupport.h"

using namespace quarn_test;

namespace {

// The strain energy of the closed-form field over the 48 x 12 beam: its density is of degree
// 2 in x and 4 in y, which three Gauss-Legendre points a direction integrate exactly.
double ExactStrainEnergy() {
    const double r = std::sqrt(0.6), points[3] = {-r, 0.0, r}, weights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    double energy = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The closed form has its axis at y = 0, the generated beam at y = 6.
            const double x = 24.0 * (1.0 + points[i]), y = 6.0 * points[j];
            double u[2], strain[3], stress[3];
            quarn::ExactBeam(x, y, u, strain, stress);
            const double density = 0.5 * (stress[0] * strain[0] + stress[1] * strain[1] + stress[2] * strain[2]);
            energy += weights[i] * weights[j] * 24.0 * 6.0 * density;
        }
    return energy;
}

}  // namespace

// The exact tip deflection is -0.0089 (CantileverDisplacement(48, 6)); both smoothed methods
// approach it at least three times closer per halving of the spacing, on the regular mesh
// and with the interior nodes moved by up to 0.3 of the spacing.
TEST(SmoothedCantilever, TipDeflectionConvergesForBothMethods) {
    double ux, exact;
    quarn_gen::CantileverDisplacement(48.0, 6.0, ux, exact);
    ASSERT_NEAR(exact, -0.0089, 1e-15);
    ScopedTempDir dir;
    for (Method m : {Method::kEdgeSmoothing, Method::kNodeSmoothing})
        for (double jitter : {0.0, 0.3}) {
            double previousError = 0.0;
            for (int ny : {4, 8, 16}) {
                const std::string base = std::string(MethodName(m)) + "_" + std::to_string(ny);
                const MethodRun run = RunMethod(m, Beam(ny, jitter), base);
                ASSERT_EQ(run.status, 0) << run.transcript;
                const double error = std::fabs(TipDeflection(run, ny) - exact);
                std::printf("[ cantilever ] %s jitter %.1f ny %2d: tip %.6e, error %.3e (%.3f %%)\n", MethodName(m),
                            jitter, ny, TipDeflection(run, ny), error, 100.0 * error / -exact);
                if (previousError > 0.0) {
                    EXPECT_GE(previousError / error, 3.0) << MethodName(m) << " jitter " << jitter << " ny " << ny;
                }
                previousError = error;
            }
        }
}

// The finite elements are too stiff and the node smoothing too soft, with the edge smoothing
// between them: U_FEM < U_ES < U_NS and U_FEM < U_exact < U_NS on the same jittered meshes.
TEST(SmoothedCantilever, StrainEnergiesBracketTheExactOne) {
    const double exact = ExactStrainEnergy();
    ScopedTempDir dir;
    for (int ny : {4, 8, 16}) {
        const quarn_gen::Problem beam = Beam(ny, 0.3);
        double energy[3];
        for (Method m : {Method::kFiniteElements, Method::kEdgeSmoothing, Method::kNodeSmoothing}) {
            const MethodRun run = RunMethod(m, beam, std::string(MethodName(m)) + "_" + std::to_string(ny));
            ASSERT_EQ(run.status, 0) << run.transcript;
            energy[static_cast<int>(m)] = run.energy;
        }
        const double fem = energy[0], es = energy[1], ns = energy[2];
        std::printf("[ cantilever ] ny %2d: U_FEM %.8e U_ES %.8e U_NS %.8e U_exact %.8e\n", ny, fem, es, ns, exact);
        EXPECT_LT(fem, es) << "ny " << ny;
        EXPECT_LT(es, ns) << "ny " << ny;
        EXPECT_LT(fem, exact) << "ny " << ny;
        EXPECT_LT(exact, ns) << "ny " << ny;
    }
}
