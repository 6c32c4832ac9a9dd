// The refinement-loop rules of the two element-free Galerkin programs: the stop rules over
// both columns, the passes they allow, and the stop messages.
#include <string>

#include <gtest/gtest.h>

#include "kernel/AdaptiveLoop.h"
#include "solvers/efg/EfgPrograms.h"

using namespace quarn;
using namespace quarn::AdaptiveCodes;

namespace {

struct Column {
    const char* name;
    AdaptiveRules rules;
};

const Column kColumns[] = {
    {"bucket", BucketEfgAdaptiveRules()},
    {"candidate", CandidateEfgAdaptiveRules()},
};

// The model's MaxRefinementSteps does not move the limit: these programs read no parameter
// file, whatever value the model holds.
const int kModelMaxSteps[] = {-5, 0, 4, 10, 30};

// Passes until the stop rules end the loop, the estimator giving `code` at every step and
// every refinement leaving room for more nodes (the model at its default step maximum).
int PassesUntilStop(const AdaptiveRules& rules, int code, int& stop) {
    int step = 0;
    while ((stop = ApplyStopRules(rules, code, 1, step, 4)) == kRefine) ++step;
    return step + 1;
}

}  // namespace

TEST(EfgRules, StopRulesInOrder) {
    const struct {
        int code, refineResult, step, expected;
    } cases[] = {
        {kRefine, 1, 0, kRefine},
        {kRefine, 1, 10, kRefine},
        {kRefine, 1, 11, kStepLimit},      // above 10, not from 10
        {kDivergent, 1, 11, kStepLimit},
        {kRefine, 0, 11, kStepLimit},      // the step limit wins over the node limit
        {kDivergent, 1, 0, kRefine},       // a growing error is refined up to step 2
        {kDivergent, 1, 2, kRefine},
        {kDivergent, 1, 3, kDivergent},
        {kRefine, 1, 3, kRefine},          // the node limit needs a refine result of 0
        {kRefine, 0, 3, kNodeLimit},
        {kDivergent, 0, 1, kNodeLimit},    // the node limit comes before the growth rule
        {kAccurate, 0, 0, kAccurate},      // accuracy stays whatever the step and refinement
        {kAccurate, 1, 11, kAccurate},
        {kAccurate, 0, 40, kAccurate},
    };
    for (const Column& column : kColumns)
        for (const int maxSteps : kModelMaxSteps)
            for (const auto& c : cases)
                EXPECT_EQ(ApplyStopRules(column.rules, c.code, c.refineResult, c.step, maxSteps), c.expected)
                    << column.name << ": code " << c.code << ", refine result " << c.refineResult << ", step "
                    << c.step << ", MaxRefinementSteps " << maxSteps;
}

TEST(EfgRules, AtMostTwelvePassesAndAGrowingErrorStopsAtStepThree) {
    for (const Column& column : kColumns) {
        int stop = 0;
        EXPECT_EQ(PassesUntilStop(column.rules, kRefine, stop), 12) << column.name;
        EXPECT_EQ(stop, kStepLimit) << column.name;
        EXPECT_EQ(PassesUntilStop(column.rules, kDivergent, stop), 4) << column.name;
        EXPECT_EQ(stop, kDivergent) << column.name;
    }
}

TEST(EfgRules, StopMessagesByteForByte) {
    const struct {
        const AdaptiveRules& rules;
        int code;
        const char* message;
    } cases[] = {
        {kColumns[0].rules, kAccurate, "Refinement process is stopped  accuracy requirement is achieved.\n"},
        {kColumns[0].rules, kDivergent, "Refinement process is stopped  \n"},
        {kColumns[0].rules, kNodeLimit, "Refinement process is stopped  maximum node number is reached.\n"},
        {kColumns[0].rules, kStepLimit, "Refinement process is stopped  maximum refinement step is reached.\n"},
        {kColumns[0].rules, kNoNewNode, "Refinement process is stopped  because the refined mesh has no new node.\n"},
        {kColumns[1].rules, kAccurate, "Refinement process is stopped accuracy requirement is achieved.\n"},
        {kColumns[1].rules, kDivergent, "Refinement process is stopped \n"},
        {kColumns[1].rules, kNodeLimit, "Refinement process is stopped maximum node number is reached.\n"},
        {kColumns[1].rules, kStepLimit, "Refinement process is stopped maximum refinement step is reached.\n"},
        {kColumns[1].rules, kNoNewNode, "Refinement process is stopped because the refined mesh has no new node.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(StopMessage(c.rules, c.code), c.message) << c.code;
}
