// Von Mises plasticity of the kernel's materials: the radial return, the yield law, the
// elastoplastic tangents and the scaling onto the yield surface.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "kernel/BlockMaterial.h"
#include "kernel/Material.h"

using namespace quarn;

namespace {

const double kRoot23 = std::sqrt(2.0 / 3.0);
const double kR0 = kRoot23 * 250.0;  // 204.124...

// E 2e5, nu 0.3, sy 250, plane stress unless told.
BlockMaterial Steel(int type = 0) {
    BlockMaterial m;
    m.SetModelName("Plastic");
    m.SetYoungsModulus(2.0e5);
    m.SetPoissonRatio(0.3);
    m.SetYieldStress(250.0);
    m.SetAnalysisType(type);
    m.ComputeElasticity();
    return m;
}

// |dev t| with the out-of-plane stress zero.
double DevNorm(const double* t) {
    const double m = (t[0] + t[1]) / 3.0;
    return std::sqrt((t[0] - m) * (t[0] - m) + (t[1] - m) * (t[1] - m) + m * m + 2.0 * t[2] * t[2]);
}

void ExpectMatrixNear(const Matrix& got, const double want[3][3], double relative, const char* what) {
    double scale = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) scale = std::max(scale, std::fabs(want[i][j]));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], want[i][j], relative * scale) << what << " " << i << j;
}

}  // namespace

TEST(PlasticMaterial, OnlyThePlasticModelWordYields) {
    BlockMaterial m = Steel();
    EXPECT_TRUE(m.IsPlastic());
    m.SetModelName("elastic");
    EXPECT_FALSE(m.IsPlastic());
}

// The return from a trial: the stress lands on the surface grown by the hardening of the
// plastic strain it leaves, that plastic strain D^-1 (trial - sigma) is dgamma times the
// normal (dxx, dyy, 2 xy) / n of the end state, and the back stress moves by (1 - beta)
// (2/3) H' dgamma along its in-plane deviator (dxx, dyy, xy) / n. Pure shear is the
// three-dimensional radial return, dgamma = (n - R) / (2 G + (2/3) H'); a uniaxial trial
// lands on the surface in one return too, off the trial's direction.
TEST(PlasticMaterial, RadialReturnLandsOnTheHardenedSurface) {
    struct Case {
        const char* name;
        int type;
        double trial[3];
        double back[3];
        double H;
        double beta;
    };
    const Case cases[] = {
        {"pure shear, perfect", 0, {0.0, 0.0, 200.0}, {0.0, 0.0, 0.0}, 0.0, 1.0},
        {"pure shear, isotropic hardening", 0, {0.0, 0.0, 200.0}, {0.0, 0.0, 0.0}, 2.0e4, 1.0},
        {"pure shear, kinematic hardening", 0, {0.0, 0.0, 200.0}, {0.0, 0.0, 0.0}, 2.0e4, 0.0},
        {"uniaxial, perfect", 0, {300.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, 0.0, 1.0},
        {"biaxial with shear, mixed hardening", 0, {420.0, -90.0, 160.0}, {20.0, -10.0, 5.0}, 2.0e4, 0.4},
        {"equibiaxial, kinematic hardening", 0, {400.0, 380.0, 0.0}, {0.0, 0.0, 0.0}, 5.0e4, 0.0},
        {"plane strain, mixed hardening", 2, {520.0, 60.0, -140.0}, {-15.0, 25.0, 10.0}, 2.0e4, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockMaterial m = Steel(c.type);
        m.SetHardening(c.H);
        m.SetIsotropicFraction(c.beta);
        const double ep0 = 0.01;
        double ep = ep0, R = kR0, dgamma = -1.0;
        double stress[3] = {c.trial[0], c.trial[1], c.trial[2]};
        double back[3] = {c.back[0], c.back[1], c.back[2]};
        ASSERT_EQ(m.RadialReturn(ep, R, stress, back, &dgamma), 1);
        ASSERT_GT(dgamma, 0.0);
        EXPECT_NEAR(ep, ep0 + kRoot23 * dgamma, 1e-15);
        EXPECT_NEAR(R, kR0 + c.beta * 2.0 / 3.0 * c.H * dgamma, 1e-12 * kR0);
        const double xi[3] = {stress[0] - back[0], stress[1] - back[1], stress[2] - back[2]};
        const double n = DevNorm(xi);
        EXPECT_NEAR(n, R, 1e-12 * kR0);
        const double mean = (xi[0] + xi[1]) / 3.0;
        const double s[3] = {xi[0] - mean, xi[1] - mean, xi[2]};
        const double a[3] = {s[0], s[1], 2.0 * s[2]};
        // D^-1 (trial - sigma) by solving D x = trial - sigma on its 2 x 2 block and shear.
        const Matrix& D = m.GetElasticMatrix();
        const double r[3] = {c.trial[0] - stress[0], c.trial[1] - stress[1], c.trial[2] - stress[2]};
        const double det = D[0][0] * D[1][1] - D[0][1] * D[1][0];
        const double plastic[3] = {(D[1][1] * r[0] - D[0][1] * r[1]) / det, (D[0][0] * r[1] - D[1][0] * r[0]) / det,
                                   r[2] / D[2][2]};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(plastic[i], dgamma * a[i] / n, 1e-12 * dgamma) << "plastic strain " << i;
            EXPECT_NEAR(back[i] - c.back[i], (1.0 - c.beta) * 2.0 / 3.0 * c.H * dgamma * s[i] / n, 1e-12 * kR0)
                << "back stress " << i;
        }
        if (c.trial[0] == 0.0 && c.trial[1] == 0.0) {
            const double G = 2.0e5 / 2.6;
            EXPECT_NEAR(dgamma, (DevNorm(c.trial) - kR0) / (2.0 * G + 2.0 / 3.0 * c.H), 1e-15);
        }
    }
    // On the surface or inside it nothing changes.
    BlockMaterial m = Steel();
    // m = 100, deviator (200, -100, -100, 0): n = sqrt(60000) bit for bit.
    for (double radius : {std::sqrt(60000.0), 300.0}) {
        double ep = 0.01, R = radius, stress[3] = {300.0, 0.0, 0.0}, back[3] = {0.0, 0.0, 0.0}, dgamma = -1.0;
        EXPECT_EQ(m.RadialReturn(ep, R, stress, back, &dgamma), 0);
        EXPECT_EQ(dgamma, -1.0);
        EXPECT_EQ(ep, 0.01);
        EXPECT_EQ(R, radius);
        EXPECT_EQ(stress[0], 300.0);
        EXPECT_EQ(stress[1], 0.0);
        EXPECT_EQ(stress[2], 0.0);
        for (double b : back) EXPECT_EQ(b, 0.0);
    }
}

// The tangent is the derivative of the stress the return gives with respect to the strain
// increment (central differences of the update), in plane stress and plane strain, for perfect
// plasticity and every kind of hardening, from states inside the surface and on it. An
// iteration with this tangent converges quadratically; with one that is not, slowly or not at
// all.
TEST(PlasticMaterial, TangentIsTheDerivativeOfTheReturn) {
    struct Start {
        double stress[3], back[3], radiusScale;  // the yield radius as a multiple of kR0
    };
    const Start starts[] = {
        {{100.0, 50.0, 30.0}, {0.0, 0.0, 0.0}, 1.0},
        {{150.0, -40.0, 60.0}, {10.0, -5.0, 4.0}, 1.1},
    };
    const double increments[][3] = {{2.0e-3, -5.0e-4, 1.5e-3}, {-1.0e-3, 2.5e-3, -4.0e-4}, {1.2e-3, 1.1e-3, 0.0}};
    const double hardening[][2] = {{0.0, 1.0}, {2.0e4, 1.0}, {2.0e4, 0.0}, {2.0e4, 0.4}};
    for (int type : {0, 2}) {
        for (const auto& h : hardening) {
            BlockMaterial m = Steel(type);
            m.SetHardening(h[0]);
            m.SetIsotropicFraction(h[1]);
            const Matrix& D = m.GetElasticMatrix();
            // The stress after the return of the increment de from a start.
            auto update = [&m, &D](const Start& s, const double de[3], double out[3], double* back, double* ep,
                                   double* dgamma) {
                double b[3] = {s.back[0], s.back[1], s.back[2]}, e = 0.01, R = s.radiusScale * kR0, g = 0.0;
                for (int i = 0; i < 3; ++i) out[i] = s.stress[i] + D[i][0] * de[0] + D[i][1] * de[1] + D[i][2] * de[2];
                const int yielded = m.RadialReturn(e, R, out, b, &g);
                if (back) std::copy(b, b + 3, back);
                if (ep) *ep = e;
                if (dgamma) *dgamma = g;
                return yielded;
            };
            for (const Start& s : starts)
                for (const auto& de : increments) {
                    SCOPED_TRACE("type " + std::to_string(type) + ", H " + std::to_string(h[0]) + ", beta " +
                                 std::to_string(h[1]) + ", increment " + std::to_string(de[0]));
                    double sigma[3], back[3], ep, dgamma;
                    ASSERT_EQ(update(s, de, sigma, back, &ep, &dgamma), 1);
                    const Matrix tangent = m.ElastoplasticMatrix(ep, sigma, back, dgamma);
                    const double step = 1e-8;
                    for (int j = 0; j < 3; ++j) {
                        double plus[3] = {de[0], de[1], de[2]}, minus[3] = {de[0], de[1], de[2]};
                        plus[j] += step;
                        minus[j] -= step;
                        double sp[3], sm[3];
                        ASSERT_EQ(update(s, plus, sp, nullptr, nullptr, nullptr), 1);
                        ASSERT_EQ(update(s, minus, sm, nullptr, nullptr, nullptr), 1);
                        for (int i = 0; i < 3; ++i)
                            EXPECT_NEAR(tangent[i][j], (sp[i] - sm[i]) / (2.0 * step), 1e-7 * D[0][0])
                                << "entry " << i << j;
                    }
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j) EXPECT_NEAR(tangent[i][j], tangent[j][i], 1e-12 * D[0][0]);
                }
        }
    }
}

TEST(PlasticMaterial, UpdateStressPointIsTheRadialReturn) {
    const BlockMaterial m = Steel();
    double ep = 0.0, R = kR0, stress[3] = {0.0, 0.0, 200.0}, back[3] = {0.0, 0.0, 0.0};
    EXPECT_EQ(m.UpdateStressPoint(ep, R, stress, back), 1);
    EXPECT_NEAR(std::sqrt(2.0) * stress[2], kR0, 1e-12 * kR0);
}

TEST(PlasticMaterial, YieldStressAndSlopeFromTheLinearLawAndFromACurve) {
    BlockMaterial m = Steel();
    for (double ep : {0.0, 0.02, 1.0}) {
        EXPECT_EQ(m.YieldStress(ep), 250.0);
        EXPECT_EQ(m.HardeningSlope(ep), 0.0);
    }
    m.SetHardening(2.0e4);
    EXPECT_DOUBLE_EQ(m.YieldStress(0.01), 450.0);
    EXPECT_EQ(m.HardeningSlope(0.01), 2.0e4);

    // SetParameters fills the parameters, not the curve.
    m.SetHardening(100.0);
    m.curveCount = 3;
    const double strains[] = {0.0, 0.01, 0.03}, stresses[] = {250.0, 270.0, 280.0};
    std::copy(strains, strains + 3, m.curveStrains);
    std::copy(stresses, stresses + 3, m.curveStresses);
    const struct {
        double ep, yield, slope;
    } points[] = {{0.0, 250.0, 2000.0}, {0.005, 260.0, 2000.0}, {0.01, 270.0, 500.0}, {0.02, 275.0, 500.0}};
    for (const auto& p : points) {
        EXPECT_NEAR(m.YieldStress(p.ep), p.yield, 1e-12) << p.ep;
        EXPECT_NEAR(m.HardeningSlope(p.ep), p.slope, 1e-9) << p.ep;
    }
    EXPECT_EQ(m.HardeningSlope(0.05), 100.0);  // beyond the last point
}

TEST(PlasticMaterial, ConvertCurveShiftsTheStressesAndDropsAPoint) {
    BlockMaterial m = Steel();
    m.curveCount = 3;
    const double strains[] = {0.00125, 0.002, 0.01}, stresses[] = {250.0, 260.0, 280.0};
    std::copy(strains, strains + 3, m.curveStrains);
    std::copy(stresses, stresses + 3, m.curveStresses);
    m.ConvertCurve(2);
    EXPECT_EQ(m.curveCount, 3);
    EXPECT_EQ(m.curveStrains[0], 0.00125);
    m.ConvertCurve(1);
    EXPECT_EQ(m.curveCount, 2);
    EXPECT_NEAR(m.curveStrains[0], 0.00125 - 260.0 / 2.0e5, 1e-18);
    EXPECT_NEAR(m.curveStrains[1], 0.002 - 280.0 / 2.0e5, 1e-18);
    EXPECT_EQ(m.curveStresses[0], 260.0);
    EXPECT_EQ(m.curveStresses[1], 280.0);
}

// On the surface and without a return behind it (dgamma 0) the plane-stress tangent is the
// continuum tangent D - k v v^T / q, v = (sxx + nu syy, nu sxx + syy, (1 - nu) sxy), q = sxx^2
// + 2 nu sxx syy + syy^2 + 2 (1 - nu) sxy^2 + (2/9) (1 - nu) H' sy^2 / G for isotropic
// hardening. Without the syy^2 term in q the plastic part comes out 49 % too large at this
// state (entries off by up to 22 % of the largest).
TEST(PlasticMaterial, PlaneStressTangentIsTheContinuumTangent) {
    BlockMaterial m = Steel();
    m.SetHardening(2.0e4);
    const double back[3] = {20.0, -10.0, 5.0};
    const double xi[3] = {180.0, -60.0, 70.0};
    const double stress[3] = {xi[0] + back[0], xi[1] + back[1], xi[2] + back[2]};
    const double sy = DevNorm(xi) / kRoot23;  // on the surface
    m.SetYieldStress(sy);
    const Matrix& dep = m.ElastoplasticMatrix(0.0, stress, back);

    const double E = 2.0e5, nu = 0.3, G = E / 2.6, k = E / (1.0 - nu * nu);
    const double mean = (180.0 - 60.0) / 3.0;
    const double sxx = 180.0 - mean, syy = -60.0 - mean, sxy = 70.0;
    const double v[3] = {sxx + nu * syy, nu * sxx + syy, (1.0 - nu) * sxy};
    const double q = sxx * sxx + 2.0 * nu * sxx * syy + syy * syy + 2.0 * (1.0 - nu) * sxy * sxy +
                     2.0 / 9.0 * (1.0 - nu) * 2.0e4 * sy * sy / G;
    const Matrix& D = m.GetElasticMatrix();
    double want[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) want[i][j] = D[i][j] - k * v[i] * v[j] / q;
    ExpectMatrixNear(dep, want, 1e-12, "plane stress");
}

// A strain increment taken by the tangent splits into an elastic part and a plastic part
// along the flow direction, and the stress change keeps the stress on the surface grown by
// the hardening of that plastic strain: perfect plasticity keeps J2, hardening raises it.
TEST(PlasticMaterial, PlaneStressTangentFollowsTheHardenedSurface) {
    const double stress[3] = {180.0, -60.0, 70.0}, back[3] = {0.0, 0.0, 0.0};
    const double sy = std::sqrt(3.0 * BlockMaterial::J2(stress));  // on the surface
    const double mean = (180.0 - 60.0) / 3.0;
    const double a[3] = {180.0 - mean, -60.0 - mean, 140.0};
    const double increments[][3] = {{1e-4, -3e-5, 2e-5}, {a[0] * 1e-6, a[1] * 1e-6, a[2] * 1e-6}, {0.0, 0.0, 1e-4}};
    for (double H : {0.0, 2.0e4}) {
        BlockMaterial m = Steel();
        m.SetYieldStress(sy);
        m.SetHardening(H);
        const Matrix dep = m.ElastoplasticMatrix(0.0, stress, back);
        const double E = 2.0e5, nu = 0.3, G = E / 2.6;
        for (const auto& de : increments) {
            double ds[3];
            for (int i = 0; i < 3; ++i) ds[i] = dep[i][0] * de[0] + dep[i][1] * de[1] + dep[i][2] * de[2];
            const double dp[3] = {de[0] - (ds[0] - nu * ds[1]) / E, de[1] - (ds[1] - nu * ds[0]) / E, de[2] - ds[2] / G};
            const double lambda = (dp[0] * a[0] + dp[1] * a[1] + dp[2] * a[2]) / (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            ASSERT_GT(lambda, 0.0);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(dp[i], lambda * a[i], 1e-12 * lambda * 200.0) << H << " " << i;
            // Plastic strain tensor: the in-plane part, zz = -(xx + yy), half the shear.
            const double pzz = -(dp[0] + dp[1]);
            const double dep_ = kRoot23 * std::sqrt(dp[0] * dp[0] + dp[1] * dp[1] + pzz * pzz + 0.5 * dp[2] * dp[2]);
            const double dJ2 = a[0] * ds[0] + a[1] * ds[1] + a[2] * ds[2];
            EXPECT_NEAR(dJ2, 2.0 / 3.0 * sy * H * dep_, 1e-9 * std::fabs(a[0] * ds[0]) + 1e-12) << H;
        }
    }
}

// In plane strain the yield surface is the same (the out-of-plane stress taken as zero), so
// the continuum tangent is D - D a a^T D / (a^T D a + (2/3) H' n^2) with the plane-strain D.
// With no mean in-plane stress (D a = 2 G s) it is the three-dimensional radial return's
// D - (2 G)^2 s s^T / ((2 G + (2/3) H') n^2); with one it is not.
TEST(PlasticMaterial, PlaneStrainTangentIsTheContinuumTangent) {
    const double G = 2.0e5 / 2.6, H = 2.0e4;
    const double states[][3] = {{180.0, -60.0, 70.0}, {120.0, -120.0, 50.0}};
    for (const auto& stress : states) {
        BlockMaterial m = Steel(2);
        m.SetHardening(H);
        const double back[3] = {0.0, 0.0, 0.0};
        const double n = DevNorm(stress);
        m.SetYieldStress(n / kRoot23);  // on the surface
        const Matrix dep = m.ElastoplasticMatrix(0.0, stress, back);
        const Matrix& D = m.GetElasticMatrix();
        const double mean = (stress[0] + stress[1]) / 3.0;
        const double s[3] = {stress[0] - mean, stress[1] - mean, stress[2]};
        const double a[3] = {s[0], s[1], 2.0 * s[2]};
        double da[3], ada = 0.0;
        for (int i = 0; i < 3; ++i) {
            da[i] = D[i][0] * a[0] + D[i][1] * a[1] + D[i][2] * a[2];
            ada += a[i] * da[i];
        }
        double want[3][3], radial[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                want[i][j] = D[i][j] - da[i] * da[j] / (ada + 2.0 / 3.0 * H * n * n);
                radial[i][j] = D[i][j] - 4.0 * G * G * s[i] * s[j] / ((2.0 * G + 2.0 / 3.0 * H) * n * n);
            }
        ExpectMatrixNear(dep, want, 1e-12, "plane strain");
        double apart = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) apart = std::max(apart, std::fabs(want[i][j] - radial[i][j]));
        if (mean == 0.0) {
            ExpectMatrixNear(dep, radial, 1e-12, "plane strain without a mean stress");
        } else {
            EXPECT_GT(apart, 1e-3 * D[0][0]);
        }
    }
}

TEST(PlasticMaterial, J2OfKnownStates) {
    const struct {
        double stress[3];
        double j2;
    } cases[] = {
        {{300.0, 0.0, 0.0}, 30000.0},     // uniaxial: s^2 / 3
        {{120.0, 120.0, 0.0}, 4800.0},    // equibiaxial: s^2 / 3
        {{0.0, 0.0, 200.0}, 40000.0},     // pure shear: t^2
        {{100.0, -100.0, 0.0}, 10000.0},  // pure shear on the axes
        {{180.0, -60.0, 70.0}, 20500.0},
        {{0.0, 0.0, 0.0}, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(BlockMaterial::J2(c.stress), c.j2, 1e-11 * (c.j2 + 1.0));
}

TEST(PlasticMaterial, ScaleToYieldSurfaceFixesTheEquivalentStress) {
    const double states[][3] = {
        {300.0, 0.0, 0.0}, {180.0, -60.0, 70.0}, {0.0, 0.0, 200.0}, {100.0, 50.0, 30.0}, {10.0, 10.0, 0.0}};
    for (const auto& s : states) {
        double t[3] = {s[0], s[1], s[2]};
        BlockMaterial::ScaleToYieldSurface(t, 250.0);
        EXPECT_NEAR(std::sqrt(3.0 * BlockMaterial::J2(t)), 250.0, 1e-12 * 250.0) << s[0] << " " << s[1] << " " << s[2];
        EXPECT_NEAR(DevNorm(t), kR0, 1e-12 * 250.0);
    }
    // Nothing to scale, and a radius below the least equivalent stress the scaling reaches
    // (0.327 x 300 for a uniaxial stress): the stress stays, never NaN.
    const double unreachable[][4] = {{0.0, 0.0, 0.0, 250.0}, {300.0, 0.0, 0.0, 50.0}};
    for (const auto& u : unreachable) {
        double t[3] = {u[0], u[1], u[2]};
        BlockMaterial::ScaleToYieldSurface(t, u[3]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(t[i], u[i]);
    }
}

// --- the model-word material --------------------------------------------------------------

namespace {

Material Word(const char* word) {
    Material m;
    m.SetName(word);
    m.SetYoungsModulus(2.0e5);
    m.SetPoissonRatio(0.3);
    m.SetYieldStress(250.0);
    m.ElasticMatrix(2, 1);
    return m;
}

}  // namespace

TEST(ModelWordMaterial, ElasticMatrixByTypeInTwoDimensions) {
    for (int type : {1, 2}) {
        Material m = Word("isoperfect");
        EXPECT_EQ(m.GetName(), "ISOPERFECT");
        const Matrix& d = m.ElasticMatrix(2, type);
        const BlockMaterial b = Steel(type);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(d[i][j], b.GetElasticMatrix()[i][j]) << type;
    }
    Material m;
    m.SetYoungsModulus(2.0e5);
    EXPECT_TRUE(m.ElasticMatrix(3, 1).Empty());
}

TEST(ModelWordMaterial, PerfectStressUpdateReachesTheSurfaceAndStaysOnIt) {
    const double nu = 0.3, e = 500.0 / 2.0e5;  // a uniaxial trial of twice the yield stress
    const double full[3] = {e, -nu * e, 0.0};
    const double first[3] = {0.4 * e, -nu * 0.4 * e, 0.0}, second[3] = {0.6 * e, -nu * 0.6 * e, 0.0};
    Material m = Word("IsoPerfect");

    double elastic[3] = {0.0, 0.0, 0.0};
    const double small[3] = {e / 5.0, -nu * e / 5.0, 0.0};
    EXPECT_EQ(m.StressUpdate(elastic, small), 0);
    EXPECT_NEAR(elastic[0], 100.0, 1e-11);
    EXPECT_NEAR(elastic[1], 0.0, 1e-11);

    // Half the increment reaches the surface and the rest follows the tangent from there: the
    // same stress as an elastic step to 200 and a step that crosses the surface at 250.
    double once[3] = {0.0, 0.0, 0.0}, twice[3] = {0.0, 0.0, 0.0};
    EXPECT_EQ(m.StressUpdate(once, full), 1);
    EXPECT_EQ(m.StressUpdate(twice, first), 0);
    EXPECT_NEAR(twice[0], 200.0, 1e-10);
    EXPECT_EQ(m.StressUpdate(twice, second), 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(once[i], twice[i], 1e-10) << i;
    EXPECT_NEAR(std::sqrt(3.0 * BlockMaterial::J2(once)), 250.0, 1e-12 * 250.0);
    EXPECT_GT(once[1], 1.0);  // the lateral restraint of the strain path builds syy

    // The perfect-plasticity tangent has no component along the normal.
    const Matrix& t = m.TangentMatrix(0.0, once);
    const double mean = (once[0] + once[1]) / 3.0;
    const double a[3] = {once[0] - mean, once[1] - mean, 2.0 * once[2]};
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(a[0] * t[0][j] + a[1] * t[1][j] + a[2] * t[2][j], 0.0, 1e-12 * 250.0 * 2.0e5) << j;
}

TEST(ModelWordMaterial, WordsWithoutAnUpdateLeaveTheStress) {
    const double de[3] = {0.01, 0.0, 0.0};
    for (const char* word : {"ISOHARDENING", "ISOMIXED"}) {
        Material m = Word(word);
        double stress[3] = {1.0, 2.0, 3.0};
        EXPECT_EQ(m.StressUpdate(stress, de), 0) << word;
        EXPECT_EQ(stress[0], 1.0);
        EXPECT_EQ(stress[1], 2.0);
        EXPECT_EQ(stress[2], 3.0);
    }
    Material m = Word("ISOMIXED");
    const double stress[3] = {180.0, -60.0, 70.0};
    EXPECT_EQ(m.TangentMatrix(0.0, stress)[0][0], 0.0);  // unchanged

    m.curveCount = 2;
    m.curveStrains[1] = 0.3;
    m.curveStresses[0] = 300.0;
    m.curveStresses[1] = 600.0;
    m.ScaleCurve();
    EXPECT_DOUBLE_EQ(m.curveStrains[1], 0.3 / std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(m.curveStresses[0], 100.0 * std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(m.curveStresses[1], 200.0 * std::sqrt(3.0));
}
