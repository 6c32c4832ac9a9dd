// What the "Coefficient for Mesh" dialog accepts: the coefficients the mesher meets in
// seconds, the same ones the project reader takes.
#pragma once

#include "platform/NumberText.h"

namespace brisel {

// Greater than the domain's floor of Alpha, in the project file's twelve decimals too.
quarn::platform::NumberRule AlphaRule();
// Greater than the domain's floor of Beta, in the project file's twelve decimals too.
quarn::platform::NumberRule BetaRule();

}  // namespace brisel
