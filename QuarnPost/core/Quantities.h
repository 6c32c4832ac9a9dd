// The node quantities the viewer shows, by their codes: the index of the document's ranges
// and the number the view, the cell drawing and the section line choose a quantity by.
#pragma once

#include <array>

namespace quarn::post {

class Node;

namespace QuantityCodes {
constexpr int kDisplacement = 1;
constexpr int kVelocity = 2;
constexpr int kAcceleration = 3;
constexpr int kForce = 4;
constexpr int kStrainXX = 16;
constexpr int kStrainYY = 17;
constexpr int kShearStrain = 18;  // the stored engineering shear strain gxy
constexpr int kPrincipalStrain1 = 19;
constexpr int kPrincipalStrain2 = 20;
constexpr int kEquivalentStrain = 21;
constexpr int kStressXX = 32;
constexpr int kStressYY = 33;
constexpr int kShearStress = 34;
constexpr int kPrincipalStress1 = 35;
constexpr int kPrincipalStress2 = 36;
constexpr int kMisesStress = 37;
// The tables of ranges are indexed by code.
constexpr int kTableSize = 64;
}  // namespace QuantityCodes

// The sixteen codes of node quantities in increasing order.
const std::array<int, 16>& NodeQuantityCodes();
// The quantity's name ("displacement magnitude", ...), or "" for a code that is none.
const char* QuantityName(int code);
// The node's value of the quantity; 0.0 for a code that is none.
double QuantityValue(const Node& node, int code);

}  // namespace quarn::post
