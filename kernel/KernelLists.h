// The typed record lists of the model and of the block objects.
#pragma once

#include "DistributedDisplacement.h"
#include "DistributedLoad.h"
#include "IntensiveDisplacement.h"
#include "IntensiveLoad.h"
#include "RingList.h"

namespace quarn {

using IntensiveLoadList = RingList<IntensiveLoad>;
using IntensiveDisplacementList = RingList<IntensiveDisplacement>;
using DistributedLoadList = RingList<DistributedLoad>;
using DistributedDisplacementList = RingList<DistributedDisplacement>;

}  // namespace quarn
