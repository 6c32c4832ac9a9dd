/*
 * Tabulates, over t from 0 to 2 pi, the polar angle of a circle involute against its parameter t.
 * ParameterAt inverts that table linearly, SetScale fixes the radius factor from one known point,
 * and Evaluate gives radius and slope from the stored scale. SetScale must run before Evaluate,
 * which otherwise multiplies by the default scale of 0.
 */
#include "approximation/RelayCurve.h"

#include <algorithm>
#include <cmath>

namespace quarn::approx {

namespace {

constexpr double kPi = 3.141592653589793;

// acos and asin of ratios that rounding may carry a hair past +-1.
double SafeAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }
double SafeAsin(double v) { return std::asin(std::clamp(v, -1.0, 1.0)); }

}  // namespace

RelayCurve::RelayCurve(int kind_, int count_, double offset_) : kind(kind_), offset(offset_) {
    // At least 100 points keep count - 1 nonzero in the step below.
    count = std::max(count_, 100);
    if (kind == 1 && offset < 0.0) offset = 0.0;
    angles.assign(static_cast<std::size_t>(count), 0.0);
    parameters.assign(static_cast<std::size_t>(count), 0.0);
    for (int i = 0; i < count; ++i) {
        // The last point, i = count - 1, lands exactly on t = 2 pi.
        const double t = i * 2.0 * kPi / (count - 1);
        double theta = 0.0;
        if (kind == 1) {
            // acos(1 / sqrt(1 + t*t)) is atan t for t >= 0, so t = 0 maps to angle -offset.
            theta = t - offset - SafeAcos(1.0 / std::sqrt(1.0 + t * t));
        } else if (kind == 2) {
            const double x = std::sin(t) - t * std::cos(t);
            const double y = 1.0 - std::cos(t) - t * std::sin(t);
            const double h = std::sqrt(x * x + y * y);
            // At t = 0 both coordinates vanish; a point with y exactly 0 and x nonzero keeps angle
            // 0.
            if (x == 0.0 && y == 0.0)
                theta = -kPi / 2.0;
            else if (y > 0.0)
                theta = SafeAcos(x / h);
            else if (y < 0.0)
                theta = SafeAsin(y / h);
        }
        angles[static_cast<std::size_t>(i)] = theta;
        parameters[static_cast<std::size_t>(i)] = t;
    }
}

double RelayCurve::ParameterAt(double theta) const {
    if (count == 0) return 0.0;
    int k = 0;
    while (k < count && !(angles[static_cast<std::size_t>(k)] >= theta)) ++k;
    if (k == count) return parameters.back();
    if (k == 0) return parameters[0];
    const std::size_t i = static_cast<std::size_t>(k);
    return parameters[i - 1] +
           (theta - angles[i - 1]) * (parameters[i] - parameters[i - 1]) / (angles[i] - angles[i - 1]);
}

int RelayCurve::SetScale(double r0, double theta0) {
    const double t = ParameterAt(theta0);
    if (kind == 1) {
        scale = r0 / std::sqrt(t * t + 1.0);
    } else if (kind == 2) {
        scale = r0 / std::sqrt(t * t + 2.0 * std::sin(t - offset) + 2.0 - 2.0 * t * std::cos(t - offset));
    } else {
        // Kind 0 returns -2 and kind 3 returns 1.
        return kind - 2;
    }
    return 0;
}

void RelayCurve::Evaluate(double theta, double& r, double& drdtheta) const {
    const double t = ParameterAt(theta);
    if (kind == 1) {
        r = scale * std::sqrt(t * t + 1.0);
        // With r = scale sqrt(t*t + 1) and theta = t - atan t, dr/dt over dtheta/dt reduces to r /
        // t, unbounded at t = 0.
        drdtheta = r / t;
    } else {
        const double s = std::sin(t - offset), k = std::cos(t - offset);
        r = scale * std::sqrt(t * t + 2.0 * s + 2.0 - 2.0 * t * k);
        drdtheta = r * (s + 1.0) / (t - k);
    }
}

int RelayCurve::GetTables(double* angleTable, double* parameterTable) const {
    // Each buffer must hold count entries.
    std::copy(angles.begin(), angles.end(), angleTable);
    std::copy(parameters.begin(), parameters.end(), parameterTable);
    return count;
}

}  // namespace quarn::approx
