#include "kernel/BlockMaterial.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quarn {

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void BlockMaterial::SetName(const std::string& text) { name = UpperCase(text); }

void BlockMaterial::SetModelName(const std::string& text) { modelName = UpperCase(text); }

void BlockMaterial::SetParameters(const double* values, int count) {
    const int n = std::max(0, std::min(count, kMaxParameters));
    std::copy(values, values + n, parameters);
    curveCount = n;
}

void BlockMaterial::ComputeElasticity() {
    G = E * 0.5 / (nu + 1.0);
    if (analysisType < 0 || analysisType > 2) return;
    D = Matrix(3, 3);
    Dep = Matrix(3, 3);
    double k, n;
    if (analysisType == 2) {
        n = nu / (1.0 - nu);
        k = E / (1.0 - nu * nu) / (1.0 - n * n);
    } else {
        n = nu;
        k = E / (1.0 - nu * nu);
    }
    D[0][0] = k;
    D[0][1] = k * n;
    D[1][0] = k * n;
    D[1][1] = k;
    D[2][2] = k * (1.0 - n) / 2.0;
}

double BlockMaterial::YieldStress(double ep) const {
    for (int i = 1; i < curveCount; ++i) {
        if (curveStrains[i] > ep) {
            const double e0 = curveStrains[i - 1], s0 = curveStresses[i - 1];
            return s0 + (curveStresses[i] - s0) * (ep - e0) / (curveStrains[i] - e0);
        }
    }
    return sy0 + H * ep;
}

double BlockMaterial::HardeningSlope(double ep) const {
    for (int i = 1; i < curveCount; ++i) {
        if (curveStrains[i] > ep)
            return (curveStresses[i] - curveStresses[i - 1]) / (curveStrains[i] - curveStrains[i - 1]);
    }
    return H;
}

double BlockMaterial::J2(const double* stress) {
    const double m = (stress[0] + stress[1]) / 3.0;
    const double a = stress[0] - m, b = stress[1] - m;
    return (a * a + b * b + m * m + 2.0 * stress[2] * stress[2]) / 2.0;
}

int BlockMaterial::RadialReturn(double& ep, double& R, double* stress, double* back) const {
    const double xx = stress[0] - back[0], yy = stress[1] - back[1], xy = stress[2] - back[2];
    const double m = (xx + yy) / 3.0;
    const double dxx = xx - m, dyy = yy - m;
    const double n = std::sqrt(dxx * dxx + dyy * dyy + m * m + 2.0 * xy * xy);
    if (!(n > R)) return 0;
    const double slope = HardeningSlope(ep);
    const double dgamma = (n - R) / (2.0 * G + 2.0 / 3.0 * slope);
    const double f = 2.0 * G * dgamma / n;
    stress[0] -= f * dxx;
    stress[1] -= f * dyy;
    stress[2] -= f * xy;
    const double h = 2.0 / 3.0 * slope * dgamma;
    R += beta * h;
    // The back stress moves along the unit normal of the trial; moving it along the stress itself
    // would scale the shift with the stress level rather than with the plastic increment.
    const double k = h * (1.0 - beta) / n;
    back[0] += k * dxx;
    back[1] += k * dyy;
    back[2] += k * xy;
    ep += std::sqrt(2.0 / 3.0) * dgamma;
    return 1;
}

const Matrix& BlockMaterial::ElastoplasticMatrix(double ep, const double* stress, const double* back) {
    if (analysisType < 0 || analysisType > 2 || D.Rows() != 3) return Dep;
    if (Dep.Rows() != 3) Dep = Matrix(3, 3);
    const double xx = stress[0] - back[0], yy = stress[1] - back[1];
    const double m = (xx + yy) / 3.0;
    const double sxx = xx - m, syy = yy - m, sxy = stress[2] - back[2];
    const double sy = YieldStress(ep);
    const double slope = HardeningSlope(ep);
    double v[3];
    double c;
    if (analysisType == 2) {
        v[0] = sxx;
        v[1] = syy;
        v[2] = sxy;
        c = 9.0 * G * G / ((3.0 * G + slope) * sy * sy);
    } else {
        // D a with a = dJ2/dsigma = (sxx, syy, 2 sxy) is k v; a^T D a is k times the first four
        // terms of q, and (4/9) sy^2 H' the hardening term, so D_ep is the consistent tangent
        // D - D a a^T D / (a^T D a + (4/9) sy^2 H') at any state, on the surface or not.
        v[0] = sxx + nu * syy;
        v[1] = nu * sxx + syy;
        v[2] = (1.0 - nu) * sxy;
        const double q = sxx * sxx + 2.0 * nu * sxx * syy + syy * syy + 2.0 * (1.0 - nu) * sxy * sxy +
                         2.0 / 9.0 * (1.0 - nu) * slope * sy * sy / G;
        c = E / (1.0 - nu * nu) / q;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) Dep[i][j] = D[i][j] - c * v[i] * v[j];
    return Dep;
}

void BlockMaterial::ConvertCurve(int mode) {
    if (mode != 1 || curveCount < 1) return;
    for (int i = 1; i < curveCount; ++i) {
        curveStrains[i - 1] -= curveStresses[i] / E;
        curveStresses[i - 1] = curveStresses[i];
    }
    --curveCount;
}

void BlockMaterial::ScaleToYieldSurface(double* stress, double radius) {
    const double m = (stress[0] + stress[1]) / 3.0;
    const double a = stress[0] - m, b = stress[1] - m;
    const double p = 2.0 * stress[2] * stress[2] + a * a + b * b - m * m / 3.0;
    const double e0 = 2.0 / 3.0 * m * m;
    const double disc = e0 * e0 - 4.0 * p * (e0 - 2.0 / 3.0 * radius * radius);
    // A zero stress has no direction to scale along, and a radius below the least equivalent
    // stress this scaling reaches has no root: the stress stays as it was.
    if (!(p > 0.0) || !(disc >= 0.0)) return;
    const double k = (std::sqrt(disc) - e0) / (2.0 * p);
    stress[0] = m + k * a;
    stress[1] = m + k * b;
    stress[2] = k * stress[2];
}

}  // namespace quarn
