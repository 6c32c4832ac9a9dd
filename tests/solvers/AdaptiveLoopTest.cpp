// The pieces of the refinement loop without a refiner: the edge-smoothed program's stop
// rules (the element-free Galerkin columns have theirs in EfgRulesTest.cpp), the solver's reading of the adaptive parameter file, and the target node count of
// the first step.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/AdaptiveLoop.h"
#include "kernel/AdaptiveParameterFile.h"
#include "solvers/smoothed/SmoothedPrograms.h"
#include "tests/generators/MeshGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn;
using namespace quarn::AdaptiveCodes;

TEST(AdaptiveLoop, StopRulesInOrder) {
    AdaptiveRules es = EdgeSmoothedAdaptiveRules();
    const struct {
        const AdaptiveRules* rules;
        int code, refineResult, step, maxSteps, expected;
    } cases[] = {
        {&es, kRefine, 1, 0, 4, kRefine},
        {&es, kAccurate, 0, 3, 4, kAccurate},     // accuracy wins over both limits
        {&es, kRefine, 0, 1, 4, kNodeLimit},      // the last refinement overshot
        {&es, kDivergent, 0, 1, 4, kNodeLimit},
        {&es, kRefine, 0, 3, 4, kStepLimit},      // the step limit wins over the node limit
        {&es, kRefine, 1, 2, 4, kRefine},
        {&es, kRefine, 1, 3, 4, kStepLimit},
        {&es, kRefine, 1, 0, 1, kStepLimit},      // one step or less stops at once
        {&es, kRefine, 1, 0, 0, kStepLimit},
        {&es, kRefine, 1, 0, -5, kStepLimit},
        {&es, kRefine, 1, 0, INT_MIN, kStepLimit},  // the limit less one does not wrap round
        {&es, kDivergent, 1, 1, 4, kRefine},      // growth refined up to step 1
        {&es, kDivergent, 1, 2, 9, kDivergent},
        {&es, kDivergent, 1, 3, 4, kStepLimit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyStopRules(*c.rules, c.code, c.refineResult, c.step, c.maxSteps), c.expected)
            << c.code << " " << c.refineResult << " " << c.step << " " << c.maxSteps;
}

TEST(AdaptiveLoop, SolverRulesOfTheParameterFile) {
    const auto parse = [](const std::string& text, AdaptiveParameters& values) {
        return ParseAdaptiveParameters(text, "p.pa", values, AdaptiveParameterRules::kSolver);
    };
    // Values the dialog refuses and the loop runs with; missing trailing lines keep theirs.
    AdaptiveParameters values;
    values.AllowableError = 0.5;
    values.MaxRefinementSteps = 8;
    EXPECT_TRUE(parse("1\n2\n3.5\n2.0\n", values).empty());
    EXPECT_EQ(values.RefineFraction, 1.0);
    EXPECT_EQ(values.ScalingUpdateMode, 2);
    EXPECT_EQ(values.ScalingUpdateValue, 3.5);
    EXPECT_EQ(values.UnrefinementScaling, 2.0);
    EXPECT_EQ(values.AllowableError, 0.5);
    EXPECT_EQ(values.MaxRefinementSteps, 8);
    EXPECT_TRUE(parse("0\n0\n0.5\n1\n0\n-3\n\n\n", values).empty());
    EXPECT_EQ(values.RefineFraction, 0.0);
    EXPECT_EQ(values.AllowableError, 0.0);
    EXPECT_EQ(values.MaxRefinementSteps, -3);
    // The ends of the range are whole numbers like any other.
    EXPECT_TRUE(parse("0\n0\n0.5\n1\n0\n2147483647\n", values).empty());
    EXPECT_EQ(values.MaxRefinementSteps, 2147483647);
    EXPECT_TRUE(parse("0\n0\n0.5\n1\n0\n-2147483648\n", values).empty());
    EXPECT_EQ(values.MaxRefinementSteps, -2147483648);

    const struct {
        int line;
        const char* field;
        const char* problem;
    } bad[] = {
        {1, "1.5", "p.pa, line 1: \"1.5\" is not a number from 0 to 1."},
        {1, "-0.1", nullptr},
        {1, "", nullptr},  // a blank line before others is present, not missing
        {2, "3", "p.pa, line 2: \"3\" is not 0, 1 or 2."},
        {3, "0", "p.pa, line 3: \"0\" is not a finite number greater than 0."},
        {4, "-1", nullptr},
        {4, "inf", nullptr},
        {5, "-0.01", "p.pa, line 5: \"-0.01\" is not a finite number of at least 0."},
        {5, "nan", nullptr},
        {6, "4.5", "p.pa, line 6: \"4.5\" is not a whole number."},
        {6, "2147483648", "p.pa, line 6: \"2147483648\" is too large: the largest integer the file can hold is "
                          "2147483647."},
        {6, "-2147483649", "p.pa, line 6: \"-2147483649\" is too small: the smallest integer the file can hold "
                           "is -2147483648."},
        {2, "4294967296", "p.pa, line 2: \"4294967296\" is too large: the largest integer the file can hold is "
                          "2147483647."},
    };
    const char* good[6] = {"0.3", "1", "0.4", "0.6", "0.01", "9"};
    for (const auto& c : bad) {
        std::string text;
        for (int line = 1; line <= 6; ++line) text += std::string(line == c.line ? c.field : good[line - 1]) + "\n";
        AdaptiveParameters v;
        const std::vector<std::string> problems = parse(text, v);
        ASSERT_EQ(problems.size(), 1u) << c.line << " " << c.field;
        if (c.problem) {
            EXPECT_EQ(problems[0], c.problem);
        }
    }
}

TEST(AdaptiveLoop, TargetNodeCountOfTheFirstStepIsNineTimesItsNodes) {
    quarn_test::ScopedTempDir dir;
    quarn_gen::Problem p;
    p.mesh = quarn_gen::RectangleMesh(9.0, 9.0, 9, 9);  // 100 nodes
    for (int i = 0; i <= 9; ++i) p.analysis.fixedNodes.push_back({quarn_gen::GridIndex(9, i, 0), 3, 0.0, 0.0});
    p.analysis.pointLoads.push_back({quarn_gen::GridIndex(9, 9, 9), 1.0, 0.0});
    ASSERT_TRUE(quarn_gen::WriteProblem(p, "square"));
    quarn_test::WriteFile("square.pa", "0.1\n0\n0.5\n1.0\n0.0\n1\n");
    SolverProgram program = EdgeSmoothedAdaptiveProgram();
    int target = -1;
    program.followOn = [&target](SolverRun& run) {
        target = run.Blocks().front()->TargetNodeCount;
        return true;
    };
    std::string name = "es", argument = "square.in";
    char* argv[] = {name.data(), argument.data(), nullptr};
    testing::internal::CaptureStdout();
    const int status = SolverRun(program, [] {}).Run(2, argv);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << console;
    EXPECT_EQ(target, 900);
}
