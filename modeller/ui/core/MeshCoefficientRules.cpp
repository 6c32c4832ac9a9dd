#include "modeller/ui/core/MeshCoefficientRules.h"

#include <limits>

#include "modeller/model/Domain.h"

namespace brisel {

namespace {

quarn::platform::NumberRule Above(double floor) {
    return quarn::platform::NumberRange(floor, std::numeric_limits<double>::infinity(),
                                        quarn::platform::Bound::Open);
}

}  // namespace

quarn::platform::NumberRule AlphaRule() { return Above(brisel::model::CDomain::kAlphaFloor); }

quarn::platform::NumberRule BetaRule() { return Above(brisel::model::CDomain::kBetaFloor); }

}  // namespace brisel
