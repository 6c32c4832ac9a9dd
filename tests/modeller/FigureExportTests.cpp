// The xfig export: the header alone, and every kind of object with the coordinate rounding
// (toward zero after adding one half, the y axis turned over).
#include <gtest/gtest.h>

#include <algorithm>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

using quarn_gen::ModelBuilder;

namespace {

const std::string kHeader = "#FIG 3.2\nPortrait\nCenter\nMetric\nA4\n100.0\nSingle\n-2\n1200 2\n";

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(FigureExport, AnswersSelectTheObjects) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc doc;
    ModelBuilder build(doc);
    // Negative coordinates: -0.1 becomes -1 (trunc(-2 + 0.5)), 0.2 becomes -3 (trunc(0.5 - 4)).
    CEntity* line = build.Line(-0.1, 0.2, 1, -0.36);
    // End before start: the middle point lies half-way along the wrapped sweep, at angle 0.
    build.Arc(1, 1, 1, kThreeHalfPi, kHalfPi);
    build.Circle(-1, 2, 0.5);
    doc.AddEntity("SQUARE", 0, 0, 1, 1, 0.0, 255, "", 0);
    ConditionRecord force = quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading, 0.0, -1.0, 1.0, 0.0);
    force.fixedAngle = 1;  // along x
    build.Condition(line, force);
    build.Seed(-0.5, 0.5, 0.1, 1);

    FigureContent none;
    ASSERT_EQ(doc.ExportFig("none.fig", none), 1);
    EXPECT_EQ(quarn_test::ReadFile("none.fig"), kHeader);

    FigureContent all{true, true, true, true, true};
    ASSERT_EQ(doc.ExportFig("all.fig", all), 1);
    EXPECT_EQ(quarn_test::ReadFile("all.fig"),
              kHeader +
                  "2 1 0 1 0 0 100 1 -1 6.40 0 0 12 0 0 2\n        -1 -3 20 7\n"
                  "5 0 0 1 0 0 100 1 -1 6.40 0 1 0 0 20 -19 20 0 40 -19 20 -39\n"
                  "1 1 0 1 0 0 100 1 -1 6.40 1 0.0 -19 -39 10 10 -29 -49 -9 -29\n"
                  // The arrow from (-0.1, 0.2) along x by 24 units.
                  "2 1 0 1 4 0 100 1 -1 6.40 1 0 12 1 0 2\n  1 1 1.0 57.60 144.00\n        -1 -3 478 -3\n"
                  "1 1 0 1 4 4 100 1 20 1.00 1 0.0 -9 -9 32 32 -41 -41 22 22\n");

    // Nothing is meshed yet: boundary nodes and triangles add nothing. Once meshed they do.
    CBriselDoc meshed;
    ModelBuilder square(meshed);
    square.Loop(square.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    FigureContent mesh;
    mesh.boundaryNodes = mesh.triangles = true;
    EXPECT_EQ(meshed.FigureText(mesh), kHeader);
    ASSERT_EQ(meshed.DiscretizeDomain(), 1);
    const CDomain& domain = meshed.GetDomain();
    EXPECT_EQ(LineCount(meshed.FigureText(mesh)),
              9u + static_cast<std::size_t>(domain.GetBoundaryNodeCount() + 6 * domain.GetCellCount()));

    EXPECT_EQ(doc.ExportFig("missing/x.fig", all), 0);
}

TEST(FigureExport, DistributedConditionOnAShortLineDrawsThreeSymbols) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    CEntity* line = build.Line(0, 0, 1, 0);
    build.Condition(line, quarn_gen::ConditionValues(ConditionKinds::kDistributedLoading, 0.0, 1.0, 1.0, 1.0));
    ConditionRecord support = quarn_gen::ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0);
    support.direction = 2;
    build.Condition(line, support);
    FigureContent conditions;
    conditions.conditions = true;
    const std::string text = doc.FigureText(conditions).substr(kHeader.size());
    const auto count = [&](const std::string& object) {
        std::size_t n = 0;
        for (std::size_t at = text.find(object); at != std::string::npos; at = text.find(object, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("2 1 0 1 4 0 100 1 -1 6.40 1 0 12 1 0 2\n"), 3u);  // arrows
    EXPECT_EQ(count("1 1 0 1 4 0 100 1 -1 6.40 1 0.0 "), 3u);         // circles of both directions
    EXPECT_EQ(count("2 1 0 3 4 0 100 1 -1 6.40 0 0 12 0 0 2\n"), 3u);  // base lines
    EXPECT_EQ(count("2 1 1 1 4 0 100 1 -1 6.40 0 0 12 0 0 2\n"), 4u);  // dashed links, two per row
}
