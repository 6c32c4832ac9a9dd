// The project file: saved, opened into an empty document and saved again to the same bytes;
// the solver files after reopening equal the first ones; what the reader tolerates and what
// it refuses, and the state it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"
#include "modeller/model/TextFormat.h"
#include "modeller/model/WriteReport.h"

using namespace brisel::model;

using quarn_gen::ModelBuilder;

namespace {

// A region bounded below by three lines and above by a half circle, with a round hole, two
// seed nodes, one condition of every kind, user weights, and a square left over from a drag.
void BuildProject(CBriselDoc& doc) {
    ModelBuilder build(doc);
    CEntity* bottom = build.Line(0, 0, 10, 0);
    CEntity* right = build.Line(10, 0, 10, 5);
    doc.AddEntity("SQUARE", 1, 1, 2, 2, 0.0, 255, "", 1);
    CEntity* top = build.Arc(5, 5, 5, 0.0, kPi);
    CEntity* left = build.Line(0, 5, 0, 0);
    CEntity* hole = build.Circle(5, 4, 1.25);
    build.Loop({bottom, right, top, left});
    build.Loop({hole});
    bottom->SetDefaultWeights(0.5, 0.75);
    build.Seed(3, 2, 0.3, 1.5);
    build.Seed(7, 6.5, 0.4, 1);

    ConditionRecord fixed = quarn_gen::ConditionValues(ConditionKinds::kDistributedDisplacement, 0.0, 1.0, 0.0, 0.0);
    fixed.direction = 0;
    build.Condition(left, fixed);
    ConditionRecord support = quarn_gen::ConditionValues(ConditionKinds::kIntensiveDisplacement, 0.5, -1.0, 0.0, 0.0);
    support.direction = 1;
    support.oppositeSide = 1;
    build.Condition(bottom, support);
    ConditionRecord pull = quarn_gen::ConditionValues(ConditionKinds::kDistributedLoading, 0.25, 0.75, 1.0, 2.0);
    pull.fixedAngle = 1;
    pull.reversed = 1;
    pull.startWeight = 0.25;
    build.Condition(right, pull);
    ConditionRecord push = quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading, 0.5, -1.0, -3.0, 0.0);
    push.angle = 0.125;
    build.Condition(top, push);
    doc.m_dAlpha = 0.8;
    doc.m_dBeta = 1.125;
}

struct Counts {
    int entities, boundaries, seeds, conditions;
};

Counts CountsOf(const CBriselDoc& doc) {
    Counts c{doc.GetEntityCount(), doc.GetBoundaryCount(), static_cast<int>(doc.GetSourceNodes().size()), 0};
    for (int i = 0; i < doc.GetEntityCount(); ++i) c.conditions += static_cast<int>(doc.GetEntity(i)->GetConditions().size());
    return c;
}

// A project of two lines and a boundary-free model around the section under test.
std::string SmallProject(const std::string& sections) {
    return "2\nLINE\n0 0 1 0\nLINE\n1 0 1 1\n0\nExtendedFileFormat\nVersion 2 1 1\n" + sections;
}

}  // namespace

TEST(ProjectFile, SavedOpenedAndSavedAgainGivesTheSameFiles) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc first;
    BuildProject(first);
    ASSERT_EQ(first.DiscretizeDomain(), 1) << first.GetDomain().GetMessage();
    RecordingWindow window;
    ASSERT_EQ(first.SaveProject(folder.Path() + "/first.proj", window), 1) << window.messages.front();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.title, "first.proj");
    EXPECT_EQ(first.m_strProjectFolder, folder.Path() + "/");
    EXPECT_EQ(first.m_strBasePath, folder.Path() + "/first");
    const std::string project = quarn_test::ReadFile("first.proj");
    // The square has no section and no number: five entities, the arc fourth (number 2).
    EXPECT_EQ(project.rfind("5\nLINE\n", 0), 0u);
    EXPECT_NE(project.find("\nBoundary 8\n   0 0\n   1 0\n   2 0\n   3 0\n"), std::string::npos) << project;
    EXPECT_NE(project.find("\nEntityDefaultWeight 10\n"), std::string::npos);

    CBriselDoc second;
    RecordingWindow opener(folder.Path() + "/first.proj");
    second.OnOpenProject(opener);
    EXPECT_TRUE(opener.messages.empty()) << opener.messages.front();
    EXPECT_EQ(opener.title, "first.proj");
    EXPECT_EQ(opener.replaced, 2);
    EXPECT_TRUE(second.m_bRepaint);
    const Counts counts = CountsOf(second);
    EXPECT_EQ(counts.entities, 5);
    EXPECT_EQ(counts.boundaries, 2);
    EXPECT_EQ(counts.seeds, 2);
    EXPECT_EQ(counts.conditions, 4);
    EXPECT_EQ(second.m_dAlpha, 0.8);
    EXPECT_EQ(second.m_dBeta, 1.125);
    // One record per entity read, then one per boundary.
    ASSERT_EQ(second.GetUndoStack().size(), 7u);
    EXPECT_EQ(second.GetUndoStack()[4]->GetName(), "create entity");
    EXPECT_EQ(second.GetUndoStack()[5]->GetName(), "create boundary");

    ASSERT_EQ(second.DiscretizeDomain(), 1) << second.GetDomain().GetMessage();
    WriteReport report;
    ASSERT_EQ(second.WriteProjectFiles("second", report), 1) << report.error;
    EXPECT_EQ(quarn_test::ReadFile("second.proj"), project);
    EXPECT_EQ(quarn_test::ReadFile("second.tem"), quarn_test::ReadFile("first.tem"));
    EXPECT_EQ(quarn_test::ReadFile("second.in"), quarn_test::ReadFile("first.in"));
}

TEST(ProjectFile, EmptyModelAndFileNames) {
    quarn_test::ScopedTempDir folder;
    CBriselDoc doc;
    EXPECT_EQ(doc.ProjectText().rfind("0\n0\nExtendedFileFormat\nVersion 2 1 1\nAlpha 1 ", 0), 0u);

    // Only a ".proj" ending leaves the name, and the title is the project file's name; paths
    // have no length limit.
    const std::string deep = folder.Path() + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
    std::filesystem::create_directories(deep);
    RecordingWindow window;
    EXPECT_EQ(doc.SaveProject(deep + "/v1.proj.bak", window), 0);  // no mesh: the solver files are refused
    EXPECT_EQ(doc.m_strBasePath, deep + "/v1.proj.bak");
    EXPECT_TRUE(quarn_test::FileExists(deep + "/v1.proj.bak.proj"));
    EXPECT_EQ(window.title, "v1.proj.bak.proj");
    ASSERT_EQ(window.captions, std::vector<std::string>{"Error"});
    EXPECT_EQ(window.messages[0], "The domain has no mesh; discretise it before the solver files are written.");

    CBriselDoc reopened;
    ModelBuilder(reopened).Line(0, 0, 1, 1);
    RecordingWindow opener;
    EXPECT_EQ(reopened.OpenProject(deep + "/v1.proj.bak.proj", opener), 1);
    EXPECT_EQ(reopened.m_strBasePath, deep + "/v1.proj.bak");
    EXPECT_EQ(reopened.GetEntityCount(), 0);
    EXPECT_TRUE(reopened.GetUndoStack().empty());

    // A file that cannot be read leaves the model; title, folder and base path are set.
    ModelBuilder(reopened).Line(0, 0, 1, 1);
    RecordingWindow missing;
    EXPECT_EQ(reopened.OpenProject(folder.Path() + "/none.proj", missing), 0);
    EXPECT_EQ(missing.messages, std::vector<std::string>{"Unable to open file"});
    EXPECT_EQ(reopened.GetEntityCount(), 1);
    EXPECT_EQ(reopened.m_strBasePath, folder.Path() + "/none");
    EXPECT_EQ(reopened.m_strProjectFolder, folder.Path() + "/");
    EXPECT_EQ(missing.title, "none.proj");
    // Cancel in the dialog does nothing; the dialog opens in the project folder.
    RecordingWindow cancel;
    reopened.OnOpenProject(cancel);
    EXPECT_EQ(cancel.dialogFolder, folder.Path() + "/");
    EXPECT_EQ(cancel.replaced, 0);
    EXPECT_EQ(reopened.OpenProject(folder.Path(), missing), 0);  // a folder is no file
    EXPECT_EQ(reopened.GetEntityCount(), 1);

    WriteReport report;
    EXPECT_EQ(doc.WriteProjectFiles("missing/x", report), 0);
    EXPECT_EQ(report.error, "Unable to open the following .proj file for writing\n'missing/x.proj'");
}

TEST(ProjectFile, ReaderTolerances) {
    quarn_test::ScopedTempDir folder;
    struct Case {
        const char* what;
        std::string text;
        int entities, boundaries, seeds, conditions;
        std::vector<std::string> messages;
    };
    const std::string oldWarning =
        "Warning: this file was written by older version of Quarn2D.\nThe boundary conditions are "
        "incompatible, and could not be read\nIf you overwrite this file, the original data will be lost";
    const std::vector<Case> cases = {
        {"unknown keyword skipped by its count", SmallProject("Future 3 a b c\nSourceNode 4 0.5 0.5 0.1 1\n"), 2, 0, 1, 0, {}},
        {"old format: entities only", "2\nLINE\n0 0 1 0\nLINE\n1 0 1 1\n3\nanything at all\n", 2, 0, 0, 0, {oldWarning}},
        {"a word of no shape counts as an entry", "2\nSQUARE\nLINE\n0 0 1 0\n0\n", 1, 0, 0, 0, {}},
        {"no marker after the old count", "1\nLINE\n0 0 1 0\n0\n", 1, 0, 0, 0, {}},
        {"values missing at the very end", SmallProject("SourceNode 4 0.5 0.5\n"), 2, 0, 0, 0, {}},
        {"condition cut off at the end", SmallProject("IntensiveLoading 8 0 0.5 0 0 0 1"), 2, 0, 0, 0, {}},
        {"fewer weights than entities", SmallProject("EntityDefaultWeight 2 0.5 0.25\n"), 2, 0, 0, 0, {}},
        {"condition", SmallProject("DistributedLoading 11 1 0 1 0 0 0 1 2 -1 -1 1\n"), 2, 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        quarn_test::WriteFile("case.proj", c.text);
        CBriselDoc doc;
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("case.proj", window), 1) << c.what;
        const Counts counts = CountsOf(doc);
        EXPECT_EQ(counts.entities, c.entities) << c.what;
        EXPECT_EQ(counts.boundaries, c.boundaries) << c.what;
        EXPECT_EQ(counts.seeds, c.seeds) << c.what;
        EXPECT_EQ(counts.conditions, c.conditions) << c.what;
        EXPECT_EQ(window.messages, c.messages) << c.what;
    }

    // Weights go to the entities in order; the others keep none.
    quarn_test::WriteFile("w.proj", SmallProject("EntityDefaultWeight 2 0.5 0.25\n"));
    CBriselDoc doc;
    RecordingWindow window;
    ASSERT_EQ(doc.OpenProject("w.proj", window), 1);
    double start, end;
    doc.GetEntity(0)->GetDefaultWeights(start, end);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 0.25);
    doc.GetEntity(1)->GetDefaultWeights(start, end);
    EXPECT_EQ(start, -1.0);
    EXPECT_EQ(end, -1.0);
}

TEST(ProjectFile, MalformedFilesLeaveAnEmptyModel) {
    quarn_test::ScopedTempDir folder;
    // Each file goes wrong before its end (a good section follows), so none is a file cut short.
    const std::string after = "Beta 1 1.0\n";
    // Each case names the line where the reader stopped and what it expected there.
    const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
        {"negative entity count", "-1\n0\n",
         "Line 1: \"-1\" is not the entity count (a whole number, 0 or more)."},
        {"more entities counted than present", "3\nLINE\n0 0 1 0\n",
         "Line 3: the file ends there, where entity 2 of 3 should follow."},
        {"entity number that is no number", "1\nLINE\n0 0 x 1\n0\n",
         "Line 3: \"x\" is not a finite number (value 3 of the LINE that is entity 1)."},
        {"entity number that is not finite", "1\nLINE\n0 0 nan 1\n0\n",
         "Line 3: \"nan\" is not a finite number (value 3 of the LINE that is entity 1)."},
        {"arc of many turns", "1\nARC\n0 0 1 0 1000000\n0\n",
         "Line 3: \"1000000\" is not an end angle within one turn of the start angle (ARC, entity 1)."},
        {"old condition count missing", "1\nCIRCLE\n0 0 1\n",
         "Line 3: the file ends there, where the condition count of older versions after the entity list (a whole number) should follow."},
        {"alpha not finite", SmallProject("Alpha 1 inf\n" + after),
         "Line 9: \"inf\" is not a finite number in the Alpha section."},
        {"count that is no number", SmallProject("Alpha x 1\n" + after),
         "Line 9: \"x\" is not the value count (a whole number) in the Alpha section."},
        {"boundary entity beyond the count", SmallProject("Boundary 2 2 0\n" + after),
         "Line 9: \"2\" is not an entity number from 0 to 1 in the Boundary section."},
        {"boundary entity beyond the count at the end", SmallProject("Boundary 2 2 0"),
         "Line 9: \"2\" is not an entity number from 0 to 1 in the Boundary section."},
        {"boundary with a negative count", SmallProject("Boundary -2\n" + after),
         "Line 9: \"-2\" is not a value count of 0 or more in the Boundary section."},
        {"boundary orientation other than 0 or 1", SmallProject("Boundary 2 0 2\n" + after),
         "Line 9: \"2\" is not an orientation (0 or 1) in the Boundary section."},
        {"entity twice in a boundary", SmallProject("Boundary 4 0 0 0 0\n" + after),
         "Line 9: \"0\" is not an entity of no other boundary (entity 0 is in one already) in the Boundary section."},
        {"entity in two boundaries",
         "1\nCIRCLE\n0 0 1\n0\nExtendedFileFormat\nVersion 2 1 1\nBoundary 2 0 0\nBoundary 2 0 0\n" + after,
         "Line 8: \"0\" is not an entity of no other boundary (entity 0 is in one already) in the Boundary section."},
        {"condition on entity -1", SmallProject("IntensiveLoading 8 -1 0.5 0 0 0 1 -1 0\n" + after),
         "Line 9: \"-1\" is not an entity number from 0 to 1 in the IntensiveLoading section."},
        {"condition on entity 2 of 2", SmallProject("IntensiveDisplacement 7 2 0.5 0 2 0 -1 0\n" + after),
         "Line 9: \"2\" is not an entity number from 0 to 1 in the IntensiveDisplacement section."},
        {"condition parameter outside the entity", SmallProject("IntensiveLoading 8 0 1.5 0 0 0 1 -1 0\n" + after),
         "Line 9: the IntensiveLoading on entity 0 has a position outside the entity (0 to 1) or a value that is not finite."},
        {"condition value not finite", SmallProject("DistributedDisplacement 10 0 0 1 0 2 nan 0 -1 -1 0\n" + after),
         "Line 9: the DistributedDisplacement on entity 0 has a position outside the entity (0 to 1) or a value that is not finite."},
        {"condition value that is no number", SmallProject("IntensiveLoading 8 0 0.5 0 0 0 one -1 0\n" + after),
         "Line 9: \"one\" is not a number of the condition in the IntensiveLoading section."},
        {"seed value not finite", SmallProject("SourceNode 4 0.5 0.5 inf 1\n" + after),
         "Line 9: \"inf\" is not a finite number in the SourceNode section."},
        {"odd weight count", SmallProject("EntityDefaultWeight 3 1 1 1\n" + after),
         "Line 9: \"3\" is not a value count of two for each entity (an even count from 0 to 4) in the EntityDefaultWeight section."},
        {"negative weight count", SmallProject("EntityDefaultWeight -2\n" + after),
         "Line 9: \"-2\" is not a value count of two for each entity (an even count from 0 to 4) in the EntityDefaultWeight section."},
        {"more weight pairs than entities", SmallProject("EntityDefaultWeight 6 1 1 1 1 1 1\n" + after),
         "Line 9: \"6\" is not a value count of two for each entity (an even count from 0 to 4) in the EntityDefaultWeight section."},
        {"weight not finite", SmallProject("EntityDefaultWeight 2 nan 1\n" + after),
         "Line 9: \"nan\" is not a finite number in the EntityDefaultWeight section."},
        {"unknown keyword with a negative count", SmallProject("Future -1\n" + after),
         "Line 9: \"-1\" is not a value count of 0 or more in the Future section."},
    };
    for (const auto& [what, text, reason] : cases) {
        quarn_test::WriteFile("bad.proj", text);
        CBriselDoc doc;
        ModelBuilder(doc).Line(5, 5, 6, 6);
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject("bad.proj", window), 0) << what;
        EXPECT_EQ(window.messages, std::vector<std::string>{"The file format was not correct\n" + reason}) << what;
        const Counts counts = CountsOf(doc);
        EXPECT_EQ(counts.entities + counts.boundaries + counts.seeds, 0) << what;
        EXPECT_TRUE(doc.GetUndoStack().empty()) << what;
        EXPECT_EQ(window.replaced, 2) << what;
    }
}
