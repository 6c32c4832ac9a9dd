/*
 * Saturating truncation, angle wrapping and colour splitting for the modeller's geometry.
 */
#include "modeller/model/ModelMath.h"

#include <climits>
#include <cmath>

namespace brisel::model {

int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    // Both limits convert to doubles exactly, so 2147483647.5 returns INT_MAX.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

double WrapAngle(double angle) {
    if (!std::isfinite(angle)) return std::nan("");
    // Beyond a few turns the repeated subtraction would lose all precision or never end.
    if (std::fabs(angle) > 64.0 * kTwoPi) angle = std::fmod(angle, kTwoPi);
    while (angle < 0.0) angle += kTwoPi;
    while (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

void SplitColor(ColorRef color, double& red, double& green, double& blue) {
    // Red sits in the low byte. The node default 0xff0000 gives red 0, green 0 and blue 1.
    red = static_cast<double>(color & 0xffu) * kByteToUnit;
    green = static_cast<double>((color >> 8) & 0xffu) * kByteToUnit;
    blue = static_cast<double>((color >> 16) & 0xffu) * kByteToUnit;
}

}  // namespace brisel::model
