// The document's unsaved-work flag: every change of what the project file keeps, or of the
// mesh, sets it; writing the project file or reading one clears it; looking at the model,
// keeping a value as it was and emptying an empty model leave it alone.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "modeller/model/AddConditionAction.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionKinds.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/WriteReport.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;

namespace {

// The plate with a hole written as a project, so that nothing is unsaved.
class SavedPlate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(quarn_gen::BuildPlateWithHole(doc));
        EXPECT_TRUE(doc.IsModified());
        WriteReport report;
        ASSERT_EQ(doc.WriteProjectFiles(Base(), report), 1) << report.error;
        ASSERT_FALSE(doc.IsModified());
    }

    std::string Base() const { return dir.Path() + "/plate"; }

    quarn_test::ScopedTempDir dir;
    CBriselDoc doc;
};

TEST_F(SavedPlate, EveryChangeOfTheModelSetsTheFlag) {
    const struct {
        const char* what;
        std::function<void(CBriselDoc&)> change;
    } cases[] = {
        {"entity added", [](CBriselDoc& d) { d.AddEntity("LINE", 0, 0, 1, 1, 0, 0, "", 0); }},
        {"seed added",
         [](CBriselDoc& d) { d.AddSourceNode(std::make_unique<CSourceNode>(1.0, 1.0, 0.5, 1.0)); }},
        {"entity deleted", [](CBriselDoc& d) { d.DeleteEntity(d.GetEntity(0)); }},
        {"boundary deleted", [](CBriselDoc& d) { d.DeleteBoundary(d.GetBoundary(0)); }},
        {"domain meshed again", [](CBriselDoc& d) { d.DiscretizeDomain(); }},
        {"alpha changed", [](CBriselDoc& d) { d.SetMeshCoefficients(0.5, d.m_dBeta); }},
        {"beta changed", [](CBriselDoc& d) { d.SetMeshCoefficients(d.m_dAlpha, 2.0); }},
        {"material chosen", [](CBriselDoc& d) { d.SelectMaterial("Aluminium"); }},
        {"last action undone", [](CBriselDoc& d) { d.UndoLastAction(); }},
        {"model cleared", [](CBriselDoc& d) { d.ClearModel(); }},
        {"condition placed",
         [](CBriselDoc& d) {
             CEntity* entity = d.GetEntity(0);
             const ConditionRecord record =
                 quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading, 0.5, 0.5, 1.0, 1.0);
             CBoundaryCondition* condition = entity->CreateCondition(
                 ConditionKinds::CreationIndex(record.kind), record.t0);
             condition->SetRecord(record);
             entity->CommitCondition();
             d.PushUndo(std::make_unique<CAddConditionAction>(condition));
         }},
    };
    for (const auto& c : cases) {
        CBriselDoc fresh;
        ASSERT_TRUE(quarn_gen::BuildPlateWithHole(fresh));
        fresh.SetModifiedFlag(false);
        c.change(fresh);
        EXPECT_TRUE(fresh.IsModified()) << c.what;
    }

    // A redo is a change as well.
    ASSERT_TRUE(doc.UndoLastAction());
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(doc.RedoLastAction());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SavedPlate, LookingAndKeepingValuesLeaveTheFlagAlone) {
    doc.ProjectText();
    doc.FigureText(FigureContent{true, true, true, true, true});
    doc.ClearSelection();
    doc.SetMeshCoefficients(doc.m_dAlpha, doc.m_dBeta);
    doc.SelectMaterial(doc.m_strMaterialName);
    EXPECT_EQ(doc.FindEntity(nullptr), -1);
    EXPECT_FALSE(doc.RedoLastAction());  // nothing to redo
    EXPECT_FALSE(doc.IsModified());

    CBriselDoc empty;
    empty.ClearModel();
    EXPECT_FALSE(empty.UndoLastAction());
    EXPECT_FALSE(empty.IsModified());
}

TEST_F(SavedPlate, WritingTheProjectFileClearsTheFlagAndAFailedWriteKeepsIt) {
    doc.SetMeshCoefficients(0.6, 1.0);
    WriteReport refused;
    // No such folder: the project file is not written, so the work is still unsaved.
    EXPECT_EQ(doc.WriteProjectFiles(dir.Path() + "/missing/plate", refused), 0);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_TRUE(doc.IsModified());

    // Without a mesh the solver files are refused, but the project file holds the model.
    doc.GetDomain().ClearMesh();
    WriteReport noMesh;
    EXPECT_EQ(doc.WriteProjectFiles(Base(), noMesh), 0);
    EXPECT_FALSE(noMesh.error.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(quarn_test::ReadFile(Base() + ".proj").find("Alpha 1"), std::string::npos);
}

TEST_F(SavedPlate, ReadingAProjectClearsTheFlagAndAMalformedOneLeavesIt) {
    CBriselDoc other;
    other.AddEntity("LINE", 0, 0, 1, 1, 0, 0, "", 0);
    ASSERT_TRUE(other.IsModified());
    RecordingWindow window;
    EXPECT_EQ(other.OpenProject(Base() + ".proj", window), 1);
    EXPECT_FALSE(other.IsModified());
    EXPECT_GT(other.GetEntityCount(), 0);

    // A malformed file changes nothing: the work held is still unsaved.
    quarn_test::WriteFile(dir.Path() + "/bad.proj", "3\nLINE x\n");
    other.AddEntity("LINE", 0, 0, 1, 1, 0, 0, "", 0);
    const int entities = other.GetEntityCount();
    EXPECT_EQ(other.OpenProject(dir.Path() + "/bad.proj", window), 0);
    EXPECT_EQ(other.GetEntityCount(), entities);
    EXPECT_TRUE(other.IsModified());
}

}  // namespace
