// Constants and small numeric helpers shared by the modeller's geometry.
#pragma once

#include <cstdint>

namespace brisel::model {

// Colours are kept as 0x00BBGGRR values, the form the project and the view exchange.
using ColorRef = std::uint32_t;

// The modeller's angle constants are the ten-decimal values, not full precision: stored
// models and their meshes depend on exactly these numbers.
constexpr double kTwoPi = 6.2831853072;
constexpr double kPi = 3.1415926536;
constexpr double kHalfPi = 1.5707963268;
constexpr double kThreeHalfPi = 4.7123889804;
constexpr double kDegToRad = 0.01745329252;
constexpr double kRadToDeg = 57.295779512896175;
constexpr double kInvTwoPi = 0.15915494309137826;
constexpr double kByteToUnit = 0.00392156862745098;  // 1 / 255

// Truncation toward zero as a C cast does it, but defined for every double: NaN gives 0
// and values beyond the int range saturate instead of being undefined behaviour.
int TruncToInt(double value);

// Brings an angle into [0, kTwoPi) by adding kTwoPi while negative and subtracting it while
// not below kTwoPi. Huge magnitudes are first reduced with fmod so the loops always end;
// a non-finite angle gives NaN.
double WrapAngle(double angle);

// Red, green and blue of a colour as fractions of 1.
void SplitColor(ColorRef color, double& red, double& green, double& blue);

}  // namespace brisel::model
