// Boundary discretisation: node counts and spacing, corner and ratio rules, condition nodes
// with graded spacing, the circle's seam, and inputs whose weights cannot be honoured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/CircleSegment.h"
#include "modeller/model/DistributedLoading.h"
#include "modeller/model/IntensiveLoading.h"
#include "tests/modeller/ModelFixtures.h"

using namespace brisel::model;

namespace {

// Attaches a point force with the given discrete weight.
CBoundaryCondition* PointWeight(CEntity* entity, double t, double weight) {
    CBoundaryCondition* condition =
        entity->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), t);
    ConditionRecord record;
    condition->GetRecord(record);
    record.startWeight = weight;
    condition->SetRecord(record);
    entity->CommitCondition();
    return condition;
}

CBoundaryCondition* SpanWeights(CEntity* entity, double t0, double t1, double w0, double w1) {
    CBoundaryCondition* condition =
        entity->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kDistributedLoading), t0);
    ConditionRecord record;
    condition->GetRecord(record);
    record.t0 = t0;
    record.t1 = t1;
    record.startWeight = w0;
    record.endWeight = w1;
    condition->SetRecord(record);
    entity->CommitCondition();
    return condition;
}

std::vector<double> Gaps(const std::vector<double>& parameters) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < parameters.size(); ++i)
        gaps.push_back(std::fabs(parameters[i] - parameters[i - 1]));
    return gaps;
}

}  // namespace

TEST(Discretize, UnitSquareGetsTwelveInteriorNodesPerSide) {
    Model model;
    CBoundary* square = model.UnitSquare();
    EXPECT_EQ(square->NodeCount(), 52);
    for (int i = 0; i < 4; ++i) {
        const CBoundarySegment& side = *square->GetSegment(i);
        // The corners of a counter-clockwise square are not reduced: 0.08 everywhere.
        EXPECT_EQ(side.GetStartWeight(), 0.08);
        EXPECT_EQ(side.GetEndWeight(), 0.08);
        const auto parameters = Parameters(side);
        ASSERT_EQ(parameters.size(), 14u);  // 13 intervals of 1/13
        for (std::size_t j = 0; j < parameters.size(); ++j)
            EXPECT_NEAR(parameters[j], j / 13.0, 1e-12) << "side " << i;
        // Chord smoothing leaves every node at the chord length it sits between.
        for (const CBoundaryNode* node : side.GetNodes()) EXPECT_NEAR(node->GetWeight(), 1.0 / 13, 1e-12);
    }
    const CBoundaryNode* node = square->GetSegment(1)->GetNodes()[5];
    double x, y;
    node->GetPosition(&x, &y);
    EXPECT_NEAR(x, 1.0, 1e-15);
    EXPECT_NEAR(y, 5.0 / 13, 1e-12);

    // A clockwise square (a hole) turns right at each corner: not reduced either.
    CBoundary* hole = model.Loop(model.Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    hole->LinkSegments();
    EXPECT_EQ(hole->NodeCount(), 52);
}

TEST(Discretize, CornerFactorsAndTheRatioLimit) {
    struct Case {
        const char* what;
        double turnDegrees;  // left turn at the second corner
        double ratio;
        double factor;       // of the default spacing, on the departing segment's first node
    } cases[] = {
        {"straight on", 0.0, 32000.0, 1.0},
        {"left by 45 degrees", 45.0, 32000.0, 0.189207115},
        {"left by 1 degree", 1.0, 32000.0, 0.0038582416},
        {"left by 1 degree, ratio 6", 1.0, 6.0, 1.0 / 6},
    };
    for (const Case& c : cases) {
        Model model;
        const double a = c.turnDegrees * kTruePi / 180;
        // A -> B along x, then on from B turned left, then straight back to A.
        const double cx = 1 + std::cos(a), cy = std::sin(a);
        CBoundary* loop = c.turnDegrees == 0.0
                              ? model.Loop(model.Polygon({{0, 0}, {1, 0}, {2, 0}, {1, 1}}))
                              : model.Loop(model.Polygon({{0, 0}, {1, 0}, {cx, cy}}));
        loop->SetMaxWeightRatio(c.ratio);
        loop->LinkSegments();
        const double spacing = loop->GetSegment(1)->DefaultSpacing();
        EXPECT_NEAR(loop->GetSegment(1)->GetStartWeight() / spacing, c.factor, 1e-9) << c.what;
    }
}

TEST(Discretize, SmoothJoinsOfLinesAndArcsAreNoCorners) {
    // A slot: lines joined to half circles at their tangents. The arcs' angles are the
    // modeller's ten-decimal quarter turn and the twelve decimals a project file keeps, so
    // the turn at a join comes out a hair off 0 or 2 pi.
    for (const double quarter : {kHalfPi, 1.570796326795}) {
        for (const double ratio : {6.0, 32000.0}) {
            Model model;
            CBoundary* slot = model.Loop({model.Line(-1, -1, 1, -1), model.Arc(1, 0, 1, -quarter, quarter),
                                          model.Line(1, 1, -1, 1), model.Arc(-1, 0, 1, quarter, 3 * quarter)});
            slot->SetMaxWeightRatio(ratio);
            slot->LinkSegments();
            // A shared node keeps the smaller default spacing of its two segments, and no
            // corner lowers it.
            const int n = slot->GetSegmentCount();
            const auto spacing = [&](int i) { return slot->GetSegment((i + n) % n)->DefaultSpacing(); };
            for (int i = 0; i < n; ++i) {
                const CBoundarySegment& segment = *slot->GetSegment(i);
                EXPECT_NEAR(segment.GetStartWeight(), std::min(spacing(i - 1), spacing(i)), 1e-12)
                    << "segment " << i << ", quarter turn " << quarter << ", ratio " << ratio;
                EXPECT_NEAR(segment.GetEndWeight(), std::min(spacing(i), spacing(i + 1)), 1e-12)
                    << "segment " << i << ", quarter turn " << quarter << ", ratio " << ratio;
            }
        }
    }
}

TEST(Discretize, PointConditionGradesBothHalves) {
    Model model;
    // A 1 x 1.5 rectangle: loop length 5, so every default spacing is 0.1.
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1.5}, {0, 1.5}});
    CBoundaryCondition* force = PointWeight(sides[0], 0.5, 0.02);
    CBoundary* loop = model.Loop(sides);
    loop->LinkSegments();
    const CBoundarySegment& bottom = *loop->GetSegment(0);
    const auto parameters = Parameters(bottom);
    ASSERT_TRUE(StrictlyMonotone(parameters));
    const auto middle = std::find(parameters.begin(), parameters.end(), 0.5);
    ASSERT_NE(middle, parameters.end());
    const std::size_t m = middle - parameters.begin();
    EXPECT_EQ(bottom.GetNodes()[m]->GetConditions(), std::vector<CBoundaryCondition*>{force});

    // The same graded run on both sides, the first step 0.02, widening towards 0.1.
    const auto gaps = Gaps(parameters);
    ASSERT_EQ(gaps.size() % 2, 0u);
    ASSERT_EQ(m, gaps.size() / 2);
    EXPECT_NEAR(gaps[m], 0.02, 1e-12);
    EXPECT_NEAR(gaps[m - 1], 0.02, 1e-12);
    for (std::size_t j = 0; j < m; ++j) EXPECT_NEAR(gaps[m - 1 - j], gaps[m + j], 1e-12);
    for (std::size_t j = m + 1; j + 1 < gaps.size(); ++j) EXPECT_GT(gaps[j], gaps[j - 1]);
    for (double gap : gaps) {
        EXPECT_GE(gap, 0.02 - 1e-12);
        EXPECT_LT(gap, 0.1);
    }
    EXPECT_EQ(loop->GetSegment(1)->GetNodes().size(), 16u);  // 1.5 / 0.1: 15 intervals
}

TEST(Discretize, ConditionsAtTheEndsAndAtOneParameter) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // A point within 1e-6 of the start weighs the end node instead of adding one.
    PointWeight(sides[0], 0.0000005, 0.01);
    // Two weighted nodes at exactly the same parameter: one node, linked to both.
    CBoundaryCondition* first = PointWeight(sides[2], 0.5, 0.03);
    CBoundaryCondition* second = PointWeight(sides[2], 0.5, 0.02);
    CBoundary* loop = model.Loop(sides);
    loop->LinkSegments();

    const auto bottom = Parameters(*loop->GetSegment(0));
    EXPECT_EQ(bottom.front(), 0.0);
    EXPECT_GT(bottom[1], 1e-6);
    EXPECT_NEAR(bottom[1], 0.01, 1e-12);  // graded up from the end node's 0.01
    EXPECT_NEAR(Gaps(Parameters(*loop->GetSegment(3))).back(), 0.01, 1e-12);

    const auto& top = loop->GetSegment(2)->GetNodes();
    int atMiddle = 0;
    for (const CBoundaryNode* node : top) {
        if (node->GetParameter() != 0.5) continue;
        ++atMiddle;
        EXPECT_EQ(node->GetConditions(), (std::vector<CBoundaryCondition*>{first, second}));
    }
    EXPECT_EQ(atMiddle, 1);
    const auto gaps = Gaps(Parameters(*loop->GetSegment(2)));
    EXPECT_NEAR(*std::min_element(gaps.begin(), gaps.end()), 0.02, 1e-12);

    // Discretising again gives the same nodes and links, without piling up links.
    const std::size_t count = loop->NodeCount();
    loop->DiscretizeBoundary();
    loop->DiscretizeBoundary();
    EXPECT_EQ(static_cast<std::size_t>(loop->NodeCount()), count);
    EXPECT_EQ(loop->GetSegment(0)->GetNodes().front()->GetConditions().size(), 1u);
}

TEST(Discretize, DistributedConditionLinksAndFillsItsSpan) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CBoundaryCondition* load = SpanWeights(sides[0], 0.2, 0.6, 0.01, 0.01);
    CBoundary* loop = model.Loop(sides);
    loop->LinkSegments();
    const auto& nodes = loop->GetSegment(0)->GetNodes();
    const auto parameters = Parameters(*loop->GetSegment(0));
    ASSERT_TRUE(StrictlyMonotone(parameters));
    for (const CBoundaryNode* node : nodes) {
        const double t = node->GetParameter();
        const bool inSpan = t > 0.2 - 1e-9 && t < 0.6 + 1e-9;
        EXPECT_EQ(node->GetConditions().size(), inSpan ? 1u : 0u) << t;
        if (inSpan) {
            EXPECT_EQ(node->GetConditions()[0], load);
        }
    }
    const auto gaps = Gaps(parameters);
    for (std::size_t j = 0; j < gaps.size(); ++j)
        if (parameters[j] >= 0.2 - 1e-9 && parameters[j + 1] <= 0.6 + 1e-9) {
            EXPECT_NEAR(gaps[j], 0.01, 1e-9);
        }
}

TEST(Discretize, CircleSpanThroughTheSeam) {
    Model model;
    CEntity* circle = model.Circle(0, 0, 1);
    CBoundaryCondition* load = SpanWeights(circle, 0.9, 0.1, 0.01, 0.03);
    CBoundary* loop = model.Loop({circle});
    const CBoundarySegment& segment = *loop->GetSegment(0);
    EXPECT_NEAR(segment.ConditionValueAt(*load, 0.9), 0.01, 1e-12);
    EXPECT_NEAR(segment.ConditionValueAt(*load, 0.0), 0.02, 1e-12);
    EXPECT_NEAR(segment.ConditionValueAt(*load, 1.0), 0.02, 1e-12);  // the seam again
    EXPECT_NEAR(segment.ConditionValueAt(*load, 0.1), 0.03, 1e-12);
    EXPECT_EQ(segment.ConditionValueAt(*load, 0.5), -3.0);

    loop->LinkSegments();
    const auto parameters = Parameters(segment);
    ASSERT_TRUE(StrictlyMonotone(parameters));
    EXPECT_EQ(parameters.front(), 0.0);
    EXPECT_EQ(parameters.back(), 1.0);
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), 0.9), parameters.end());
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), 0.1), parameters.end());
    // The seam nodes carry the condition; spacing is finest there and coarse opposite.
    EXPECT_EQ(segment.GetNodes().front()->GetConditions().size(), 1u);
    EXPECT_EQ(segment.GetNodes().back()->GetConditions().size(), 1u);
    const auto gaps = Gaps(parameters);
    EXPECT_LT(gaps.front(), 0.02 / kTwoPi + 1e-9);
    EXPECT_LT(gaps.back(), 0.02 / kTwoPi + 1e-9);
    EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()), 0.015);
}

TEST(Discretize, ConditionWeightsOnASegment) {
    Model model;
    CEntity* line = model.Line(0, 0, 1, 0);
    CBoundary* loop = model.Loop({line});
    const CBoundarySegment& segment = *loop->GetSegment(0);
    CBoundaryCondition* point = PointWeight(line, 0.4, 0.05);
    CBoundaryCondition* span = SpanWeights(line, 0.8, 0.2, 0.02, 0.06);
    CBoundaryCondition* unset = SpanWeights(line, 0.1, 0.3, -1.0, -1.0);
    struct Case {
        const CBoundaryCondition* condition;
        double t, value;
    } cases[] = {
        {point, 0.4, 0.05},       {point, 0.4000005, 0.05}, {point, 0.41, -3.0},
        {span, 0.8, 0.02},        {span, 0.5, 0.04},        {span, 0.2 - 5e-7, 0.06 + 5e-7 / 15},
        {span, 0.1, -3.0},        {unset, 0.2, -1.0},       {unset, 0.5, -3.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(segment.ConditionValueAt(*c.condition, c.t), c.value, 1e-9) << c.t;
}

TEST(Discretize, FindInterval) {
    Model model;
    CBoundary* square = model.UnitSquare();
    CBoundarySegment& up = *square->GetSegment(0);
    up.SetEndParameters();  // a shared end keeps what its last user set
    EXPECT_EQ(up.FindInterval(0.5 / 13), 1);
    EXPECT_EQ(up.FindInterval(up.GetNodes()[1]->GetParameter()), 1);  // on node 1: its index
    EXPECT_EQ(up.FindInterval(12.5 / 13), 13);
    EXPECT_EQ(up.FindInterval(0.0), -1);
    EXPECT_EQ(up.FindInterval(1.5), -1);
    square->ReverseBoundary();
    square->DiscretizeBoundary();
    CBoundarySegment& down = *square->GetSegment(0);  // parameters fall from 1 to 0
    down.SetEndParameters();
    EXPECT_EQ(down.FindInterval(12.5 / 13), 1);
    EXPECT_EQ(down.FindInterval(0.5 / 13), 13);
}

// Weights that cannot be honoured must not hang or flood the loop: the stretch next to them
// stays without nodes and the loop reports why.
TEST(Discretize, UnusableWeightsAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        std::function<void(const std::vector<CEntity*>&, CBoundary&)> setUp;
        int result;
        const char* message;
    };
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const Case cases[] = {
        {"weight 0", [](auto& s, auto&) { PointWeight(s[0], 0.5, 0.0); }, 0, "weight of 0"},
        {"negative weight means none", [](auto& s, auto&) { PointWeight(s[0], 0.5, -5.0); }, 1, ""},
        {"NaN weight", [&](auto& s, auto&) { PointWeight(s[0], 0.5, nan); }, 0, "not a finite"},
        {"infinite weight", [&](auto& s, auto&) { PointWeight(s[0], 0.5, inf); }, 0, "not a finite"},
        {"tiny weight", [](auto& s, auto&) { PointWeight(s[0], 0.5, 1e-300); }, 0, "100000"},
        {"small weight", [](auto& s, auto&) { PointWeight(s[0], 0.5, 1e-9); }, 0, "100000"},
        {"infinite own weight", [&](auto& s, auto&) { s[0]->SetDefaultWeights(inf, 0.08); }, 0,
         "not a finite"},
        {"ratio limit 0", [](auto&, auto& loop) { loop.SetMaxWeightRatio(0.0); }, 0, "not a finite"},
        {"uniform steps below resolution",
         [](auto& s, auto&) {
             PointWeight(s[0], 0.5, 1e-18);
             PointWeight(s[0], 0.5 + 5e-14, 1e-18);
         },
         0, "resolved"},
        {"graded steps below resolution",
         [](auto& s, auto&) { SpanWeights(s[0], 0.5, 0.5 + 5e-14, 1e-18, 1.0); }, 0, "resolved"},
    };
    for (const Case& c : cases) {
        Model model;
        const auto sides = model.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        CBoundary* loop = model.Loop(sides);
        loop->LinkSegments();
        c.setUp(sides, *loop);
        EXPECT_EQ(loop->DiscretizeBoundary(), c.result) << c.what;
        const std::string& message = loop->GetDiscretizeMessage();
        if (c.result == 1)
            EXPECT_EQ(message, "") << c.what;
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        for (int i = 0; i < 4; ++i) {
            const auto parameters = Parameters(*loop->GetSegment(i));
            EXPECT_TRUE(StrictlyMonotone(parameters)) << c.what << " side " << i;
            EXPECT_LE(parameters.size(), 100000u);
        }
        // The other sides are untouched by a bad weight on the bottom.
        if (std::string(c.what) != "ratio limit 0") {
            EXPECT_EQ(loop->GetSegment(1)->GetNodes().size(), 14u) << c.what;
        }
    }
}

TEST(Discretize, NonFiniteGeometryIsRefused) {
    Model model;
    const auto sides = model.Polygon({{0, 0}, {1, 0}, {HUGE_VAL, 1}});
    CBoundary* loop = model.Loop(sides);
    loop->LinkSegments();
    EXPECT_EQ(loop->DiscretizeBoundary(), 0);
    EXPECT_NE(loop->GetDiscretizeMessage(), "");
    for (int i = 0; i < 3; ++i) EXPECT_LE(loop->GetSegment(i)->GetNodes().size(), 3u);
}
