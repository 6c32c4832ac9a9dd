/*
 * Gives the number rules that the adaptive-parameter dialog's edits check their values with.
 */
#include "modeller/ui/core/AdaptiveParamRules.h"

#include <climits>

namespace brisel {

using quarn::platform::Bound;

quarn::platform::NumberRule RefineFractionRule() {
    // Both ends are open, so 0 and 1 themselves are refused.
    return quarn::platform::NumberRange(0.0, 1.0, Bound::Open, Bound::Open);
}

quarn::platform::NumberRule ScalingFactorRule() { return quarn::platform::NumberRange(0.0, 1.0); }

quarn::platform::NumberRule AllowableErrorRule() { return quarn::platform::PositiveNumber(); }

// Whole numbers from 1 up to the largest int.
quarn::platform::IntegerRule AllowableStepsRule() { return {1, INT_MAX}; }

}  // namespace brisel
