// The result rule every error estimate shares, as a table run against any estimator: 1 above
// the allowable error, 0 at or below it, -1 from step 1 on when the error grew, whatever the
// allowable error says.
#pragma once

#include <gtest/gtest.h>

namespace quarn_test {

// `s` has a model, a block and Estimate(double& ratio) -> int; `ratio` is what the solved
// block's estimate gives.
template <class Solved>
void CheckEstimateResultRule(Solved& s, double ratio) {
    const struct {
        const char* name;
        int step;
        double allowable, previous;
        int result;
    } table[] = {
        {"above the allowable error", 0, 0.5 * ratio, 0.0, 1},
        {"equal to the allowable error", 0, ratio, 0.0, 0},
        {"below the allowable error", 0, 2.0 * ratio, 0.0, 0},
        {"grown at step 0", 0, 2.0 * ratio, 0.5 * ratio, 0},
        {"grown at step 1 within the allowable error", 1, 2.0 * ratio, 0.5 * ratio, -1},
        {"grown at step 1 above the allowable error", 1, 0.5 * ratio, 0.5 * ratio, -1},
        {"unchanged at step 1", 1, 0.5 * ratio, ratio, 1},
        {"fallen at step 2", 2, 2.0 * ratio, 2.0 * ratio, 0},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.name);
        s.model.RefinementStep = t.step;
        s.model.AllowableError = t.allowable;
        s.block.ErrorRatio = t.previous;
        double again = -1.0;
        EXPECT_EQ(s.Estimate(again), t.result);
        EXPECT_EQ(again, ratio);
        EXPECT_EQ(s.block.ErrorRatio, ratio);
    }
}

}  // namespace quarn_test
