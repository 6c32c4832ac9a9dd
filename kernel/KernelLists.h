// The typed record lists of the model and of the block objects.
#pragma once

#include "kernel/DistributedDisplacement.h"
#include "kernel/DistributedLoad.h"
#include "kernel/IntensiveDisplacement.h"
#include "kernel/IntensiveLoad.h"
#include "kernel/RingList.h"

namespace quarn {

using IntensiveLoadList = RingList<IntensiveLoad>;
using IntensiveDisplacementList = RingList<IntensiveDisplacement>;
using DistributedLoadList = RingList<DistributedLoad>;
using DistributedDisplacementList = RingList<DistributedDisplacement>;

}  // namespace quarn
