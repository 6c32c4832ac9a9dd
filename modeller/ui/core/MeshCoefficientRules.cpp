#include "modeller/ui/core/MeshCoefficientRules.h"

#include <limits>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/Domain.h"

namespace brisel {

namespace {

// Above the floor, also in the digits the project file keeps, so that a saved project
// opens again.
quarn::platform::NumberRule Above(double floor) {
    quarn::platform::NumberRule rule = quarn::platform::NumberRange(
        floor, std::numeric_limits<double>::infinity(), quarn::platform::Bound::Open);
    rule.accepts = [floor](double value) { return brisel::model::CBriselDoc::CoefficientKept(value, floor); };
    return rule;
}

}  // namespace

quarn::platform::NumberRule AlphaRule() { return Above(brisel::model::CDomain::kAlphaFloor); }

quarn::platform::NumberRule BetaRule() { return Above(brisel::model::CDomain::kBetaFloor); }

}  // namespace brisel
