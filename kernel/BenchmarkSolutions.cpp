#include "kernel/BenchmarkSolutions.h"

#include <cmath>

namespace quarn {

namespace {

constexpr double kYoungsModulus = 3.0e7;
constexpr double kPoisson = 0.3;

}  // namespace

void ExactBeam(double x, double y, double u[2], double strain[3], double stress[3]) {
    const double p = 1000.0, e = kYoungsModulus, nu = kPoisson, l = 48.0, d = 12.0;
    const double i = d * d * d / 12.0;
    const double k = p / (e * i);
    u[0] = k * y * (x * (l - 0.5 * x) + (2.0 + nu) * (y * y - 0.25 * d * d) / 6.0);
    u[1] = -k * (0.5 * nu * y * y * (l - x) + (4.0 + 5.0 * nu) * d * d * x / 24.0 + x * x * (3.0 * l - x) / 6.0);
    strain[0] = k * y * (l - x);
    strain[1] = -nu * strain[0];
    strain[2] = -(1.0 + nu) * k * (0.25 * d * d - y * y);
    stress[0] = p / i * y * (l - x);
    stress[1] = 0.0;
    stress[2] = -p / (2.0 * i) * (0.25 * d * d - y * y);
}

void ExactPlateStress(double x, double y, double stress[3]) {
    const double theta = std::atan2(y, x);
    const double rho = 1.0 / (x * x + y * y);
    const double c2 = std::cos(2.0 * theta), c4 = std::cos(4.0 * theta);
    const double s2 = std::sin(2.0 * theta), s4 = std::sin(4.0 * theta);
    stress[0] = 1.0 - rho * (1.5 * c2 + c4) + 1.5 * rho * rho * c4;
    stress[1] = -rho * (0.5 * c2 - c4) - 1.5 * rho * rho * c4;
    stress[2] = -rho * (0.5 * s2 + s4) + 1.5 * rho * rho * s4;
}

void ExactPlateDisp(double x, double y, double u[2], double strain[3], double stress[3]) {
    const double e = kYoungsModulus, nu = kPoisson;
    const double theta = std::atan2(y, x);
    const double r = std::sqrt(x * x + y * y);
    const double r2 = r * r, r3 = r2 * r, r4 = r2 * r2;
    const double c = (1.0 + nu) / e;
    const double c1 = std::cos(theta), s1 = std::sin(theta);
    const double c3 = std::cos(3.0 * theta), s3 = std::sin(3.0 * theta);
    // ux = c (a cos t + b cos 3t), uy = c (b sin 3t - g sin t), with a, b, g functions of r.
    const double a = (r + 2.0 / r) / (1.0 + nu);
    const double b = 0.5 / r - 0.5 / r3;
    const double g = (nu * r + (1.0 - nu) / r) / (1.0 + nu);
    const double da = (1.0 - 2.0 / r2) / (1.0 + nu);
    const double db = -0.5 / r2 + 1.5 / r4;
    const double dg = (nu - (1.0 - nu) / r2) / (1.0 + nu);
    u[0] = c * (a * c1 + b * c3);
    u[1] = c * (b * s3 - g * s1);
    // Derivatives in r and theta, then d/dx = cos t d/dr - sin t / r d/dt and
    // d/dy = sin t d/dr + cos t / r d/dt.
    const double uxR = c * (da * c1 + db * c3), uxT = c * (-a * s1 - 3.0 * b * s3);
    const double uyR = c * (db * s3 - dg * s1), uyT = c * (3.0 * b * c3 - g * c1);
    strain[0] = c1 * uxR - s1 / r * uxT;
    strain[1] = s1 * uyR + c1 / r * uyT;
    strain[2] = s1 * uxR + c1 / r * uxT + c1 * uyR - s1 / r * uyT;
    ExactPlateStress(x, y, stress);
}

}  // namespace quarn
