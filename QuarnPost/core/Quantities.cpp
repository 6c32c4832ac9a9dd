/*
 * Maps the viewer's quantity codes to names and to node values, and lists the sixteen node codes.
 * The codes fall in three groups: 1 to 4 are vector magnitudes, 16 to 21 are strains and 32 to 37
 * are stresses, so every one stays below kTableSize and can index the document's range tables. A
 * code that matches none gives an empty name and a value of 0.0.
 */
#include "QuarnPost/core/Quantities.h"

#include "QuarnPost/core/Node.h"

namespace quarn::post {

using namespace QuantityCodes;

const std::array<int, 16>& NodeQuantityCodes() {
    // A function-local static, built once on the first call; its order is the slot order that
    // ComputeValueRanges uses for its running ranges.
    static const std::array<int, 16> codes = {kDisplacement,     kVelocity,         kAcceleration,     kForce,
                                              kStrainXX,         kStrainYY,         kShearStrain,      kPrincipalStrain1,
                                              kPrincipalStrain2, kEquivalentStrain, kStressXX,         kStressYY,
                                              kShearStress,      kPrincipalStress1, kPrincipalStress2, kMisesStress};
    return codes;
}

const char* QuantityName(int code) {
    switch (code) {
    case kDisplacement: return "displacement magnitude";
    case kVelocity: return "velocity magnitude";
    case kAcceleration: return "acceleration magnitude";
    case kForce: return "force magnitude";
    case kStrainXX: return "strain xx";
    case kStrainYY: return "strain yy";
    case kShearStrain: return "shear strain xy";
    case kPrincipalStrain1: return "principal strain 1";
    case kPrincipalStrain2: return "principal strain 2";
    case kEquivalentStrain: return "equivalent strain";
    case kStressXX: return "stress xx";
    case kStressYY: return "stress yy";
    case kShearStress: return "shear stress xy";
    case kPrincipalStress1: return "principal stress 1";
    case kPrincipalStress2: return "principal stress 2";
    case kMisesStress: return "Mises stress";
    default: return "";
    }
}

// Plain components are read straight from the node's fields. Magnitudes, principal values and the
// equivalent and Mises values come from the node's own methods.
double QuantityValue(const Node& n, int code) {
    switch (code) {
    case kDisplacement: return n.DisplacementMagnitude();
    case kVelocity: return n.VelocityMagnitude();
    case kAcceleration: return n.AccelerationMagnitude();
    case kForce: return n.ForceMagnitude();
    case kStrainXX: return n.exx;
    case kStrainYY: return n.eyy;
    case kShearStrain: return n.exy;
    case kPrincipalStrain1: return n.PrincipalStrain1();
    case kPrincipalStrain2: return n.PrincipalStrain2();
    case kEquivalentStrain: return n.EquivalentStrain();
    case kStressXX: return n.sxx;
    case kStressYY: return n.syy;
    case kShearStress: return n.sxy;
    case kPrincipalStress1: return n.PrincipalStress1();
    case kPrincipalStress2: return n.PrincipalStress2();
    case kMisesStress: return n.MisesStress();
    default: return 0.0;
    }
}

}  // namespace quarn::post
