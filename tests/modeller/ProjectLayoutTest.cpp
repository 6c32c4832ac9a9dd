// The project file of a model with every kind of record, compared with its text written out
// in full: the sections, their order and every number's format.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/WriteReport.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

using quarn_gen::ConditionValues;
using quarn_gen::ModelBuilder;

TEST(ProjectLayout, EveryKindOfRecordInItsPlace) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc doc;
    ModelBuilder build(doc);
    // A rectangle under a half circle, its left side traversed backwards, and a round hole.
    CEntity* bottom = build.Line(0, 0, 10, 0);
    CEntity* right = build.Line(10, 0, 10, 5);
    CEntity* top = build.Arc(5, 5, 5, 0.0, std::acos(-1.0));
    CEntity* left = build.Line(0, 0, 0, 5);
    CEntity* hole = build.Circle(5, 3, 1.25);
    build.Loop({bottom, right, top, left}, {0, 0, 0, 1});
    build.Loop({hole});
    bottom->SetDefaultWeights(0.5, 0.75);
    hole->SetDefaultWeights(0.2, 0.2);
    build.Seed(3, 2, 0.3, 1.5);
    build.Seed(7, 6.5, 0.4, 1);

    // Attached out of entity order: the file lists them by entity, then by attachment.
    ConditionRecord pull = ConditionValues(2, 0.25, 0.75, 1.0, 2.0);
    pull.angle = 0.125;
    pull.startWeight = 0.5;
    build.Condition(top, pull);
    ConditionRecord force = ConditionValues(4, 0.5, -1.0, -3.0, 0.0);
    force.angle = 0.5;
    force.fixedAngle = 1;
    force.reversed = 1;
    force.startWeight = 0.25;
    force.oppositeSide = 1;
    build.Condition(bottom, force);
    ConditionRecord support = ConditionValues(1, 0.0, 1.0, 0.0, -0.0625);
    support.direction = 1;
    support.endWeight = 0.375;
    build.Condition(bottom, support);
    ConditionRecord pin = ConditionValues(3, 1.0, -1.0, -0.125, 0.0);
    pin.direction = 0;
    build.Condition(left, pin);

    doc.m_dAlpha = 0.8;
    doc.m_dBeta = 1.125;
    CMaterial clay;
    clay.SetName("Clay");
    clay.SetOptions({4, -1, -1, -1, -1});
    clay.SetProperties({3e4, 0.45, 1.8, 200, 1, 2, 3});
    doc.GetMaterials() = {clay};
    doc.m_strMaterialName = "Clay";

    ASSERT_EQ(doc.DiscretizeDomain(), 1) << doc.GetDomain().GetMessage();
    WriteReport report;
    ASSERT_EQ(doc.WriteProjectFiles("layout", report), 1) << report.error;
    EXPECT_TRUE(report.warnings.empty());

    const std::string expected =
        // the entities
        "5\n"
        "LINE\n"
        "          0.000000000000           0.000000000000          10.000000000000           0.000000000000\n"
        "LINE\n"
        "         10.000000000000           0.000000000000          10.000000000000           5.000000000000\n"
        "ARC\n"
        "          5.000000000000           5.000000000000           5.000000000000           0.000000000000           3.141592653590\n"
        "LINE\n"
        "          0.000000000000           0.000000000000           0.000000000000           5.000000000000\n"
        "CIRCLE\n"
        "          5.000000000000           3.000000000000           1.250000000000\n"
        // no old-style conditions; the keyword sections follow
        "0\n"
        "ExtendedFileFormat\n"
        "Version 2 1 1\n"
        "Alpha 1           0.800000000000\n"
        "Beta 1           1.125000000000\n"
        // the material the analysis file carries
        "CurrentMaterial 1 Clay\n"
        // conditions by entity, each entity's in the order attached
        "IntensiveLoading 8\n"
        "   0           0.500000000000           0.500000000000 1\n"
        "   1          -3.000000000000           0.250000000000 1\n"
        "DistributedDisplacement 10\n"
        "   0           0.000000000000           1.000000000000           0.000000000000 1\n"
        "             0.000000000000          -0.062500000000          -1.000000000000           0.375000000000 0\n"
        "DistributedLoading 11\n"
        "   2           0.250000000000           0.750000000000           0.125000000000 0\n"
        "   0           1.000000000000           2.000000000000           0.500000000000          -1.000000000000 0\n"
        "IntensiveDisplacement 7\n"
        "   3           1.000000000000           0.000000000000 0\n"
        "            -0.125000000000          -1.000000000000 0\n"
        // boundaries; discretising turned the hole clockwise
        "Boundary 8\n"
        "   0 0\n"
        "   1 0\n"
        "   2 0\n"
        "   3 1\n"
        "Boundary 2\n"
        "   4 1\n"
        // seed nodes
        "SourceNode 4\n"
        "             3.000000000000           2.000000000000           0.300000000000           1.500000000000\n"
        "SourceNode 4\n"
        "             7.000000000000           6.500000000000           0.400000000000           1.000000000000\n"
        // per entity the weights of its end nodes; a shared end shows in both entities
        "EntityDefaultWeight 10\n"
        "             0.500000000000           0.750000000000\n"
        "             0.750000000000          -1.000000000000\n"
        "            -1.000000000000          -1.000000000000\n"
        "            -1.000000000000           0.500000000000\n"
        "             0.200000000000           0.200000000000\n";
    EXPECT_EQ(quarn_test::ReadFile("layout.proj"), expected);
    // The material's values go to the analysis file only, with its model keyword.
    const std::string analysis = quarn_test::ReadFile("layout.in");
    EXPECT_EQ(analysis.substr(0, analysis.find('\n', 6) + 1),
              "1 0\n1\nClay  Plastic   3.00e+04   4.50e-01   1.80e+00   2.00e+02\n");
}
