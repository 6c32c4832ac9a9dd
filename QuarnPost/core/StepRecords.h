// The records of one step of a result file as a reader fills them: nodes, cells and
// segments pointing into the nodes, integration points. A reader fills a fresh value and the
// document takes it over whole once it is read and checked, so that a refused file or step
// leaves the shown one untouched. Moving keeps the pointers into the nodes valid; copying
// would not, so the value cannot be copied.
#pragma once

#include <vector>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/GaussPoint.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/Segment.h"

namespace quarn::post {

struct StepRecords {
    StepRecords() = default;
    StepRecords(StepRecords&&) = default;
    StepRecords& operator=(StepRecords&&) = default;
    StepRecords(const StepRecords&) = delete;
    StepRecords& operator=(const StepRecords&) = delete;

    std::vector<Node> nodes;
    std::vector<Cell> cells;          // vertices into `nodes`
    std::vector<Segment> segments;    // ends into `nodes`
    std::vector<GaussPoint> points;
    int loopCount = 0;        // boundary loops (text result files only)
    int refinementSteps = 0;  // 1 for a text result file, which holds one state
};

}  // namespace quarn::post
