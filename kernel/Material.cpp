/*
 * Holds a material's elastic and tangent matrices and updates its stress for a strain increment.
 * ElasticMatrix must run first because it builds D; while D is not 3 by 3, TangentMatrix and
 * StressUpdate only return. The name, uppercased by SetName, picks the behaviour.
 */
#include "kernel/Material.h"

#include <algorithm>
#include <cmath>

#include "kernel/BlockMaterial.h"

namespace quarn {

namespace {

// The symmetric bilinear form of J2: J2(x + y) = J2(x) + 2 J2Product(x, y) + J2(y).
double J2Product(const double* x, const double* y) {
    // J2Product(x, x) is (x0^2 - x0 x1 + x1^2) / 3 + x2^2.
    return (x[0] * y[0] - 0.5 * (x[0] * y[1] + x[1] * y[0]) + x[1] * y[1]) / 3.0 + x[2] * y[2];
}

}  // namespace

void Material::SetName(const std::string& text) { name = UpperCase(text); }

void Material::SetParameters(const double* values, int count) {
    // A negative count stores nothing, and a count above kMaxParameters is cut down to it.
    parameterCount = std::max(0, std::min(count, kMaxParameters));
    std::copy(values, values + parameterCount, parameters);
}

void Material::ScaleCurve() {
    const double root3 = std::sqrt(3.0);
    for (int i = 0; i < curveCount; ++i) {
        curveStrains[i] /= root3;
        curveStresses[i] /= root3;
    }
}

const Matrix& Material::ElasticMatrix(int dimension, int planeType) {
    // Any other dimension or plane type returns D as it stands, without recomputing it.
    if (dimension != 2 || (planeType != 1 && planeType != 2)) return D;
    type = planeType;
    BlockMaterial m;
    m.SetYoungsModulus(E);
    m.SetPoissonRatio(nu);
    m.SetAnalysisType(type);
    m.ComputeElasticity();
    D = m.GetElasticMatrix();
    if (Dep.Rows() != 3) Dep = Matrix(3, 3);
    return D;
}

const Matrix& Material::TangentMatrix(double ep, const double* stress) {
    if (D.Rows() != 3) return Dep;
    if (name == "ISOELASTIC") {
        Dep = D;
    } else if (name == "ISOPERFECT" || name == "ISOHARDENING") {
        BlockMaterial m;
        m.SetYoungsModulus(E);
        m.SetPoissonRatio(nu);
        m.SetYieldStress(sy);
        m.SetAnalysisType(type);
        m.ComputeElasticity();
        if (name == "ISOHARDENING") {
            m.curveCount = curveCount;
            std::copy(curveStrains, curveStrains + curveCount, m.curveStrains);
            std::copy(curveStresses, curveStresses + curveCount, m.curveStresses);
        }
        const double back[3] = {0.0, 0.0, 0.0};
        // The back stress is taken as zero; any name other than the three listed leaves Dep as it
        // was.
        Dep = m.ElastoplasticMatrix(ep, stress, back);
    }
    return Dep;
}

int Material::StressUpdate(double* stress, const double* strainIncrement) {
    const bool elastic = name == "ISOELASTIC";
    if (D.Rows() != 3 || (!elastic && name != "ISOPERFECT")) return 0;
    double dsTrial[3];  // the elastic stress increment
    for (int i = 0; i < 3; ++i)
        dsTrial[i] = D[i][0] * strainIncrement[0] + D[i][1] * strainIncrement[1] + D[i][2] * strainIncrement[2];
    double trial[3];
    for (int i = 0; i < 3; ++i) trial[i] = stress[i] + dsTrial[i];
    const double limit = sy * sy / 3.0;
    // The test is written as a negation so that a NaN J2 also takes the elastic branch.
    if (elastic || !(BlockMaterial::J2(trial) - limit > 0.0)) {
        std::copy(trial, trial + 3, stress);
        return 0;
    }
    // Fraction r of the increment that reaches the surface: J2(stress + r dsTrial) = sy^2 / 3, a
    // quadratic a r^2 + 2 b r + c = 0 with c < 0 from inside, so its positive root, in the form
    // that cancels nothing.
    double r = 0.0;
    const double c = BlockMaterial::J2(stress) - limit;
    // With the stress already on or past the surface, c >= 0 and r stays 0, so the whole increment
    // goes through the tangent. From zero stress, b = 0 and r = sqrt(limit / a); a = 4 limit gives
    // r = 0.5.
    if (c < 0.0) {
        const double a = BlockMaterial::J2(dsTrial), b = J2Product(stress, dsTrial);
        const double root = std::sqrt(b * b - a * c);
        r = b >= 0.0 ? -c / (b + root) : (root - b) / a;
    }
    for (int i = 0; i < 3; ++i) stress[i] += r * dsTrial[i];
    double rest[3];
    for (int i = 0; i < 3; ++i) rest[i] = (1.0 - r) * strainIncrement[i];
    const Matrix& t = TangentMatrix(0.0, stress);
    double ds[3];
    for (int i = 0; i < 3; ++i) ds[i] = t[i][0] * rest[0] + t[i][1] * rest[1] + t[i][2] * rest[2];
    for (int i = 0; i < 3; ++i) stress[i] += ds[i];
    // J2 grows with the square of a scale factor, so multiplying by sqrt(limit / j2) puts the
    // stress back on the surface: j2 = 4 limit gives f = 0.5.
    const double j2 = BlockMaterial::J2(stress);
    if (j2 > 0.0) {
        const double f = std::sqrt(limit / j2);
        for (int i = 0; i < 3; ++i) stress[i] *= f;
    }
    return 1;
}

}  // namespace quarn
