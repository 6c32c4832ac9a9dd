#include "kernel/BlockMaterial.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quarn {

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void BlockMaterial::SetName(const std::string& text) {
    name = UpperCase(text);
    writtenName = text;
}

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
    // Halved before the product, which is the same bits and does not overflow first.
    D[2][2] = k * ((1.0 - n) / 2.0);
}

double BlockMaterial::ElasticConditionRatio() const {
    if (D.Rows() != 3) return 0.0;
    // D = [[a, b, 0], [b, a, 0], [0, 0, c]] has the eigenvalues a + b, a - b and c, taken
    // in units of a so that a + b cannot overflow near the largest double.
    const double a = D[0][0];
    if (!(a > 0.0)) return 0.0;
    const double b = D[0][1] / a, c = D[2][2] / a;
    const double values[3] = {1.0 + b, 1.0 - b, c};
    const double smallest = *std::min_element(values, values + 3), largest = *std::max_element(values, values + 3);
    const double ratio = smallest / largest;
    return std::isfinite(ratio) && ratio > 0.0 ? ratio : 0.0;
}

bool BlockMaterial::ElasticEntriesNormal() const {
    if (D.Rows() != 3) return false;
    const double offDiagonal = D[0][1];
    return std::isnormal(D[0][0]) && std::isnormal(D[2][2]) &&
           (nu == 0.0 ? offDiagonal == 0.0 : std::isnormal(offDiagonal));
}

void BlockMaterial::NormalModulusRange(double& lowest, double& highest) const {
    BlockMaterial scaled = *this;
    const auto normalAt = [&scaled](double e) {
        scaled.SetYoungsModulus(e);
        scaled.ComputeElasticity();
        return scaled.ElasticEntriesNormal();
    };
    // The entries are E times those at E = 1: a modulus between the ends that those give is
    // inside the range, whose ends the bisections then find to the last bit (the test is
    // monotonic in E, and positive doubles are ordered as their bit patterns are).
    normalAt(1.0);
    double largest = 0.0, smallest = std::numeric_limits<double>::infinity();
    for (const double entry : {scaled.D[0][0], scaled.D[0][1], scaled.D[2][2]}) {
        if (entry == 0.0) continue;
        largest = std::max(largest, std::fabs(entry));
        smallest = std::min(smallest, std::fabs(entry));
    }
    const double inside = std::sqrt(std::numeric_limits<double>::min() / smallest) *
                          std::sqrt(std::numeric_limits<double>::max() / largest);
    const auto bits = [](double v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const auto value = [](std::uint64_t b) {
        double v = 0.0;
        std::memcpy(&v, &b, sizeof v);
        return v;
    };
    // The last modulus on the side of `in` between `in` (inside) and `out` (outside).
    const auto edge = [&](std::uint64_t in, std::uint64_t out) {
        while (in + 1 != out && out + 1 != in) {
            const std::uint64_t mid = in < out ? in + (out - in) / 2 : out + (in - out) / 2;
            (normalAt(value(mid)) ? in : out) = mid;
        }
        return value(in);
    };
    lowest = edge(bits(inside), bits(0.0));
    highest = edge(bits(inside), bits(std::numeric_limits<double>::infinity()));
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

namespace {

// The in-plane stress vectors (xx, yy, xy) in the frame where the elastic matrix, the yield
// norm and the deviator are all diagonal: (xx + yy) / sqrt 2, (xx - yy) / sqrt 2, xy. With
// the out-of-plane stress zero, |dev t|^2 = t^T P t with P = diag(1/3, 1, 2) there, the
// in-plane deviator (dxx, dyy, xy) is S t with S = diag(1/3, 1, 1), and a plane-stress or
// plane-strain D is diag(D00 + D01, D00 - D01, D22).
constexpr double kP[3] = {1.0 / 3.0, 1.0, 2.0};
constexpr double kS[3] = {1.0 / 3.0, 1.0, 1.0};
const double kRootHalf = std::sqrt(0.5);

void ToDiagonalFrame(const double* t, double* u) {
    u[0] = kRootHalf * (t[0] + t[1]);
    u[1] = kRootHalf * (t[0] - t[1]);
    u[2] = t[2];
}

void FromDiagonalFrame(const double* u, double* t) {
    t[0] = kRootHalf * (u[0] + u[1]);
    t[1] = kRootHalf * (u[0] - u[1]);
    t[2] = u[2];
}

// What the return and its tangent both need of a state: the relative stress xi = sigma -
// alpha in the diagonal frame, its yield norm n, the two hardening slopes and the
// eigenvalues of D and of lambda = D P + c S there.
struct DiagonalState {
    double u[3];
    double n;
    double kinematic, isotropic;
    double dEigen[3];
    double lambda[3];
};

DiagonalState MakeDiagonalState(const Matrix& D, double beta, double slope, const double* stress,
                                const double* back) {
    DiagonalState s;
    double xi[3];
    for (int i = 0; i < 3; ++i) xi[i] = stress[i] - back[i];
    ToDiagonalFrame(xi, s.u);
    double n2 = 0.0;
    for (int i = 0; i < 3; ++i) n2 += kP[i] * s.u[i] * s.u[i];
    s.n = std::sqrt(n2);
    s.kinematic = (1.0 - beta) * 2.0 / 3.0 * slope;
    s.isotropic = beta * 2.0 / 3.0 * slope;
    s.dEigen[0] = D[0][0] + D[0][1];
    s.dEigen[1] = D[0][0] - D[0][1];
    s.dEigen[2] = D[2][2];
    for (int i = 0; i < 3; ++i) s.lambda[i] = s.dEigen[i] * kP[i] + s.kinematic * kS[i];
    return s;
}

}  // namespace

int BlockMaterial::RadialReturn(double& ep, double& R, double* stress, double* back, double* dgammaOut) const {
    // The yield surface is |dev(sigma - alpha)| = R with the out-of-plane stress zero, and
    // the plastic strain flows along its normal (d|dev|/dsigma = (dxx, dyy, 2 xy) / n with
    // engineering shear). The return is implicit: the stress lands on the surface grown by
    // the hardening of the plastic strain it leaves, so the tangent below is the derivative
    // of this update (a one-step scaling of the in-plane deviator lands off the surface under
    // plane stress and flows off the normal once nu is not 0, which no symmetric tangent
    // follows).
    const DiagonalState state = MakeDiagonalState(D, beta, HardeningSlope(ep), stress, back);
    const double* u = state.u;
    const double* lambda = state.lambda;
    const double n = state.n;
    if (!(n > R)) return 0;
    const double kinematic = state.kinematic;
    const double isotropic = state.isotropic;
    // With phi = dgamma / n at the end: u_i = u_trial_i / (1 + phi lambda_i), and phi is the
    // root of g(phi) = n(phi) (1 - isotropic phi) - R, which falls from n_trial - R > 0.
    const double lambdaMin = std::min({lambda[0], lambda[1], lambda[2]});
    auto norm = [&](double phi, double& derivative) {
        double sum = 0.0, dsum = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double q = 1.0 / (1.0 + phi * lambda[i]);
            const double term = kP[i] * u[i] * u[i] * q * q;
            sum += term;
            dsum -= 2.0 * term * lambda[i] * q;
        }
        const double value = std::sqrt(sum);
        derivative = value > 0.0 ? 0.5 * dsum / value : 0.0;
        return value;
    };
    double phi;
    if (R > 0.0) {
        // g(hi) <= 0: n(phi) <= n_trial / (1 + phi lambdaMin).
        double lo = 0.0, hi = (n / R - 1.0) / lambdaMin;
        if (isotropic > 0.0) hi = std::min(hi, 1.0 / isotropic);
        phi = 0.0;
        for (int k = 0; k < 200; ++k) {
            double dn;
            const double nn = norm(phi, dn);
            const double g = nn * (1.0 - isotropic * phi) - R;
            (g > 0.0 ? lo : hi) = phi;
            if (std::fabs(g) <= 1e-15 * R || hi - lo <= 1e-16 * hi) break;
            const double dg = dn * (1.0 - isotropic * phi) - isotropic * nn;
            double next = dg < 0.0 ? phi - g / dg : 0.5 * (lo + hi);
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
            phi = next;
        }
    } else {
        phi = HUGE_VAL;  // no strength left: the whole deviator flows
    }
    // dgamma = phi n(phi) = |phi u_new|, which stays finite as phi grows without bound.
    double uNew[3], flow[3], dgamma2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        const bool finite = std::isfinite(phi);
        uNew[i] = finite ? u[i] / (1.0 + phi * lambda[i]) : 0.0;
        flow[i] = finite ? phi * uNew[i] : u[i] / lambda[i];
        dgamma2 += kP[i] * flow[i] * flow[i];
    }
    const double dgamma = std::sqrt(dgamma2);
    // The back stress moves along the in-plane deviator of the end state, by (1 - beta) h
    // per unit of its norm: alpha += kinematic phi S xi.
    double shift[3], backShift[3];
    for (int i = 0; i < 3; ++i) shift[i] = kinematic * kS[i] * flow[i];
    FromDiagonalFrame(shift, backShift);
    double xiNew[3];
    FromDiagonalFrame(uNew, xiNew);
    for (int i = 0; i < 3; ++i) {
        back[i] += backShift[i];
        stress[i] = xiNew[i] + back[i];
    }
    R += isotropic * dgamma;
    ep += std::sqrt(2.0 / 3.0) * dgamma;
    if (dgammaOut) *dgammaOut = dgamma;
    return 1;
}

const Matrix& BlockMaterial::ElastoplasticMatrix(double ep, const double* stress, const double* back,
                                                 double dgamma) {
    if (analysisType < 0 || analysisType > 2 || D.Rows() != 3) return Dep;
    if (Dep.Rows() != 3) Dep = Matrix(3, 3);
    // The derivative of RadialReturn's stress with respect to the strain increment, at the
    // state it returned (sigma, alpha) with the multiplier dgamma it took. In the diagonal
    // frame, with phi = dgamma / n, lambda = D P + c S (c the kinematic slope), A = (I + phi
    // lambda)^-1 and the end state xi = sigma - alpha:
    //   D_ep = (I + c phi S) A D - v v^T (1 - b phi) / (n q),  v = A D P xi,
    //   q = b n + (1 - b phi) xi^T P lambda A xi / n,  b the isotropic slope,
    // symmetric. With dgamma = 0 it is the continuum tangent D - D a a^T D / (a^T D a +
    // (2/3) H' (beta n^2 + (1 - beta) a.s)), a = P xi = (dxx, dyy, 2 xy), s = S xi.
    const DiagonalState state =
        MakeDiagonalState(D, beta, HardeningSlope(ep - std::sqrt(2.0 / 3.0) * dgamma), stress, back);
    const double* u = state.u;
    const double* dEigen = state.dEigen;
    const double n = state.n;
    const double kinematic = state.kinematic;
    const double isotropic = state.isotropic;
    const double phi = n > 0.0 ? dgamma / n : 0.0;
    double diagonal[3], v[3], sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double lambda = state.lambda[i];
        const double a = 1.0 / (1.0 + phi * lambda);
        diagonal[i] = (1.0 + kinematic * phi * kS[i]) * a * dEigen[i];
        v[i] = a * dEigen[i] * kP[i] * u[i];
        sum += kP[i] * u[i] * lambda * a * u[i];
    }
    const double q = n > 0.0 ? isotropic * n + (1.0 - isotropic * phi) * sum / n : 0.0;
    const double c = q > 0.0 ? (1.0 - isotropic * phi) / (n * q) : 0.0;
    // Back to (xx, yy, xy): the frame change T is its own inverse, T diag T - (T v)(T v)^T c.
    double tv[3];
    FromDiagonalFrame(v, tv);
    const double half = 0.5;
    const double block[2][2] = {{half * (diagonal[0] + diagonal[1]), half * (diagonal[0] - diagonal[1])},
                                {half * (diagonal[0] - diagonal[1]), half * (diagonal[0] + diagonal[1])}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double elastic = i < 2 && j < 2 ? block[i][j] : i == 2 && j == 2 ? diagonal[2] : 0.0;
            Dep[i][j] = elastic - c * tv[i] * tv[j];
        }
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
