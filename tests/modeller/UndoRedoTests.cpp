// Undo and redo of created entities, boundaries and conditions, alone, interleaved and after
// opening a project: every sequence leaves a model that saves to the same project text as
// the state it returns to, and the sanitizers see no object deleted twice or lost.
#include <gtest/gtest.h>

#include "modeller/model/AddConditionAction.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/CreateBoundaryAction.h"
#include "tests/modeller/ModelFixtures.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"
#include "modeller/model/WriteReport.h"

using namespace brisel::model;

using quarn_gen::ModelBuilder;

namespace {

// A boundary chained and confirmed the way the view does it: added, then recorded.
CBoundary* ChainBoundary(CBriselDoc& doc, const std::vector<CEntity*>& entities) {
    auto boundary = std::make_unique<CBoundary>();
    for (CEntity* entity : entities) boundary->AddSegment(entity, 0);
    boundary->LinkSegments();
    CBoundary* added = doc.AddBoundary(std::move(boundary));
    doc.PushUndo(std::make_unique<CCreateBoundaryAction>(doc.GetDomain()));
    return added;
}

// A condition placed, committed and recorded the way the view does it.
CBoundaryCondition* PlaceCondition(CBriselDoc& doc, CEntity* entity, const ConditionRecord& record) {
    CBoundaryCondition* condition = entity->CreateCondition(ConditionKinds::CreationIndex(record.kind), record.t0);
    condition->SetRecord(record);
    entity->CommitCondition();
    doc.PushUndo(std::make_unique<CAddConditionAction>(condition));
    return condition;
}

int UndoAll(CBriselDoc& doc) {
    int steps = 0;
    while (doc.UndoLastAction()) ++steps;
    return steps;
}

int RedoAll(CBriselDoc& doc) {
    int steps = 0;
    while (doc.RedoLastAction()) ++steps;
    return steps;
}

}  // namespace

TEST(UndoRedo, EntitiesGoBackLastFirst) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    CEntity* a = build.Line(0, 0, 1, 0);
    CEntity* b = build.Circle(2, 2, 1);
    ASSERT_EQ(doc.GetUndoStack().size(), 2u);
    EXPECT_EQ(doc.GetUndoStack()[0]->GetName(), "create entity");
    doc.m_pPickedEntity = b;

    ASSERT_TRUE(doc.UndoLastAction());
    EXPECT_EQ(doc.GetEntityCount(), 1);
    EXPECT_EQ(doc.GetEntity(0), a);
    EXPECT_EQ(doc.m_pPickedEntity, nullptr);  // an entity taken back is not picked any more
    ASSERT_TRUE(doc.UndoLastAction());
    EXPECT_EQ(doc.GetEntityCount(), 0);
    EXPECT_FALSE(doc.UndoLastAction());

    ASSERT_TRUE(doc.RedoLastAction());
    EXPECT_EQ(doc.GetEntity(0), a);
    ASSERT_TRUE(doc.RedoLastAction());
    EXPECT_EQ(doc.GetEntity(1), b);
    EXPECT_FALSE(doc.RedoLastAction());

    // A new change after an undo deletes the entity that could have come back.
    doc.UndoLastAction();
    build.Line(5, 5, 6, 6);
    EXPECT_TRUE(doc.GetRedoStack().empty());
    EXPECT_EQ(doc.GetEntityCount(), 2);
}

TEST(UndoRedo, InterleavedEntitiesBoundariesAndConditions) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    CBoundary* boundary = ChainBoundary(doc, sides);
    PlaceCondition(doc, sides[1], quarn_gen::ConditionValues(ConditionKinds::kDistributedLoading, 0.0, 1.0, 1.0, 1.0));
    CEntity* loose = build.Line(3, 0, 3, 1);
    PlaceCondition(doc, loose, quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading, 0.5, -1.0, 2.0, 0.0));
    PlaceCondition(doc, loose,
                   quarn_gen::ConditionValues(ConditionKinds::kIntensiveDisplacement, 0.25, -1.0, 0.0, 0.0));
    ASSERT_EQ(doc.GetUndoStack().size(), 9u);
    EXPECT_EQ(doc.GetUndoStack()[4]->GetName(), "create boundary");
    EXPECT_EQ(doc.GetUndoStack()[5]->GetName(), "add boundary condition");
    const std::string full = doc.ProjectText();

    // Conditions come off in reverse, each from its own position.
    doc.UndoLastAction();
    ASSERT_EQ(loose->GetConditions().size(), 1u);
    EXPECT_EQ(loose->GetConditions()[0]->GetKind(), ConditionKinds::kIntensiveLoading);
    doc.UndoLastAction();
    EXPECT_TRUE(loose->GetConditions().empty());
    EXPECT_EQ(UndoAll(doc), 7);
    EXPECT_EQ(doc.GetEntityCount(), 0);
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    EXPECT_EQ(RedoAll(doc), 9);
    EXPECT_EQ(doc.ProjectText(), full);
    EXPECT_EQ(doc.GetBoundary(0), boundary);
    for (CEntity* side : sides) EXPECT_EQ(side->GetSegment()->GetBoundary(), boundary);

    // Taking the boundary back frees its entities for a new one; the old boundary goes with
    // the history and leaves the new links alone.
    for (int i = 0; i < 5; ++i) doc.UndoLastAction();
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    for (CEntity* side : sides) EXPECT_EQ(side->GetSegment(), nullptr);
    CBoundary* again = ChainBoundary(doc, sides);
    EXPECT_TRUE(doc.GetRedoStack().empty());
    doc.ClearUndo();
    for (CEntity* side : sides) EXPECT_EQ(side->GetSegment()->GetBoundary(), again);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    EXPECT_EQ(doc.GetEntityCount(), 4);

    // A condition that is not attached records nothing to take back.
    CBoundaryCondition* pending =
        sides[0]->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), 0.5);
    doc.PushUndo(std::make_unique<CAddConditionAction>(pending));
    sides[0]->CancelCondition();
    EXPECT_TRUE(doc.UndoLastAction());
    EXPECT_TRUE(doc.RedoLastAction());
    EXPECT_TRUE(sides[0]->GetConditions().empty());
}

TEST(UndoRedo, AfterOpeningAProject) {
    quarn_test::ScopedTempDir folder;
    {
        CBriselDoc source;
        ModelBuilder build(source);
        const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
        build.Loop(sides);
        build.Condition(sides[1], quarn_gen::ConditionValues(ConditionKinds::kDistributedLoading, 0.0, 1.0, 1.0, 1.0));
        build.Circle(8, 8, 1);
        build.Seed(1, 1, 0.2, 0.5);
        WriteReport report;
        source.WriteProjectFiles("model", report);
    }
    CBriselDoc doc;
    RecordingWindow window;
    ASSERT_EQ(doc.OpenProject("model.proj", window), 1);
    const std::string opened = doc.ProjectText();
    ASSERT_EQ(doc.GetUndoStack().size(), 6u);

    // The boundary goes first, then the entities from the last one back.
    doc.UndoLastAction();
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    EXPECT_EQ(doc.GetEntityCount(), 5);
    doc.UndoLastAction();
    EXPECT_EQ(doc.GetEntityCount(), 4);
    EXPECT_EQ(doc.GetEntity(3)->GetType(), "LINE");
    EXPECT_EQ(UndoAll(doc), 4);
    EXPECT_EQ(doc.GetEntityCount(), 0);
    EXPECT_EQ(doc.GetSourceNodes().size(), 1u);  // seeds are not recorded
    EXPECT_EQ(RedoAll(doc), 6);
    EXPECT_EQ(doc.ProjectText(), opened);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);

    // Half taken back, then a new change: what could have come back is deleted.
    doc.UndoLastAction();
    doc.UndoLastAction();
    ModelBuilder(doc).Line(9, 9, 10, 10);
    EXPECT_TRUE(doc.GetRedoStack().empty());
    EXPECT_EQ(doc.GetEntityCount(), 5);
}

TEST(UndoRedo, AnEntityStaysWhileItBelongsToABoundary) {
    CBriselDoc doc;
    ModelBuilder build(doc);
    // A boundary added without its record: the entities' records are the only ones.
    const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    build.Loop(sides);
    const std::string before = doc.ProjectText();
    EXPECT_EQ(UndoAll(doc), 4);
    EXPECT_EQ(doc.GetEntityCount(), 4);
    EXPECT_EQ(doc.GetBoundaryCount(), 1);
    EXPECT_EQ(RedoAll(doc), 4);
    EXPECT_EQ(doc.ProjectText(), before);
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
}

