// What every error estimate shares, for the tests of both estimators: the refinement list
// (".adp") taken apart, and the result rule as a table run against any estimator.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace quarn_test {

// The ".adp" file taken apart.
struct AdaptList {
    int count = -1;
    std::vector<int> nodes;
    std::vector<std::string> values;   // as written
    std::vector<double> factors;       // the values read as numbers
    std::vector<std::string> summary;  // the lines after the list, line ends removed
    std::string closing;               // the same lines, each with its line end
};

inline AdaptList ReadAdaptList(const std::string& path) {
    AdaptList a;
    std::istringstream in(ReadFile(path));
    std::string line;
    if (!std::getline(in, line)) return a;
    a.count = std::stoi(line);
    for (int i = 0; i < a.count && std::getline(in, line); ++i) {
        std::istringstream fields(line);
        int node = 0;
        std::string value;
        fields >> node >> value;
        a.nodes.push_back(node);
        a.values.push_back(value);
        a.factors.push_back(std::strtod(value.c_str(), nullptr));
    }
    while (std::getline(in, line)) {
        a.summary.push_back(line);
        a.closing += line + "\n";
    }
    return a;
}

// The result rule: 1 above the allowable error, 0 at or below it, -1 from step 1 on when
// the error grew, whatever the allowable error says.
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
