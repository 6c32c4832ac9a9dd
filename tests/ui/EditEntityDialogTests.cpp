// The "Edit entity" dialog's logic: its list, deleting and putting back conditions, the
// default weights and their effect on the mesh, and deleting the entity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/BoundarySegment.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionEditor.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/DistributedDisplacement.h"
#include "modeller/model/DistributedLoading.h"
#include "modeller/model/Entity.h"
#include "modeller/model/IntensiveDisplacement.h"
#include "modeller/model/IntensiveLoading.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/EditEntityLogic.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel::model;
using brisel::EditEntityHost;
using brisel::EditEntityLogic;

namespace {

class FakeHost : public EditEntityHost {
public:
    void RepaintDrawing() override { ++repaints; }
    bool AskOkCancel(const std::string& text, const std::string& caption) override {
        return Answer(text, caption);
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        return Answer(text, caption);
    }

    int repaints = 0;
    std::deque<bool> answers;  // true: OK or Yes; an empty list answers No
    std::vector<std::string> questions;

private:
    bool Answer(const std::string& text, const std::string& caption) {
        questions.push_back(caption + ": " + text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Edits nothing; counts the conditions whose dialog ran.
class CountingEditor : public ConditionEditor {
public:
    int EditDistributedDisplacement(CDistributedDisplacement&) override { return Ran(); }
    int EditDistributedLoading(CDistributedLoading&) override { return Ran(); }
    int EditIntensiveDisplacement(CIntensiveDisplacement&) override { return Ran(); }
    int EditIntensiveLoading(CIntensiveLoading&) override { return Ran(); }
    int runs = 0;

private:
    int Ran() {
        ++runs;
        return 1;
    }
};

// Confirms the condition as a dialog's OK does, with its start value raised by `added`; 0
// is an OK without a change.
class ConfirmingEditor : public ConditionEditor {
public:
    explicit ConfirmingEditor(double added = 0.0) : added_(added) {}
    int EditDistributedDisplacement(CDistributedDisplacement& c) override { return Confirm(c); }
    int EditDistributedLoading(CDistributedLoading& c) override { return Confirm(c); }
    int EditIntensiveDisplacement(CIntensiveDisplacement& c) override { return Confirm(c); }
    int EditIntensiveLoading(CIntensiveLoading& c) override { return Confirm(c); }

private:
    int Confirm(CBoundaryCondition& condition) {
        ConditionRecord record;
        condition.GetRecord(record);
        record.startValue += added_;
        condition.SetRecord(record);
        return 1;
    }
    double added_;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A 4 x 2 rectangle whose bottom side carries three conditions, meshed.
struct Fixture {
    CBriselDoc doc;
    CEntity* bottom = nullptr;
    CBoundary* boundary = nullptr;
    std::vector<CBoundaryCondition*> conditions;

    explicit Fixture(int count = 3) {
        quarn_gen::ModelBuilder build(doc);
        const std::vector<CEntity*> sides = build.Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}});
        boundary = build.Loop(sides);
        for (CEntity* side : sides)
            side->SetDefaultWeights(0.5, 0.5);
        bottom = sides[0];
        for (int i = 0; i < count; ++i)
            conditions.push_back(build.Condition(
                bottom, quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading,
                                                   0.25 * (i + 1), 0.0, 1.0 + i, 0.0)));
        EXPECT_EQ(doc.DiscretizeDomain(), 1) << doc.GetDomain().GetMessage();
    }

    bool Meshed() const { return doc.GetDomain().IsMeshCurrent() && doc.GetDomain().GetCellCount() > 0; }
};

// A copy of the bundled plate with a hole, opened: its solver files stand for it, and its
// entity 0 ("Line 1" in the tree) carries one condition.
struct OpenedPlate {
    quarn_test::ScopedTempDir dir;
    CBriselDoc doc;
    std::map<std::string, std::string> bundled;

    OpenedPlate() {
        std::filesystem::copy(std::filesystem::path(QUARN_SOURCE_DIR) / "examples" / "plate-with-hole", dir.Path());
        for (const char* ending : quarn_gen::kExampleEndings) bundled[ending] = quarn_test::ReadFile(Base() + ending);
        RecordingWindow window;
        EXPECT_EQ(doc.OpenProject(Base() + ".proj", window), 1);
        EXPECT_TRUE(window.messages.empty());
        EXPECT_EQ(doc.GetEntity(0)->GetConditions().size(), 1u);
    }

    std::string Base() const { return dir.Path() + "/plate"; }
    // Save project under its own name; 1 when every file was written.
    int Save() {
        WriteReport report;
        return doc.WriteProjectFiles(Base(), report);
    }
    bool SolverFilesAsBundled() const {
        for (const char* ending : {".tem", ".in"})
            if (!quarn_test::FileExists(Base() + ending) || quarn_test::ReadFile(Base() + ending) != bundled.at(ending))
                return false;
        return true;
    }
};

}  // namespace

TEST(EditEntityDialog, OpensWithOneLinePerConditionAndTheEntityHighlighted) {
    Fixture f;
    f.bottom->SetHighlight(2);
    FakeHost host;
    {
        EditEntityLogic dialog(*f.bottom, f.doc, host);
        EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"Boundary Condition #0",
                                                            "Boundary Condition #1",
                                                            "Boundary Condition #2"}));
        EXPECT_EQ(f.bottom->GetHighlight(), 1);
        EXPECT_EQ(host.repaints, 1);
        EXPECT_EQ(dialog.StartWeightText(), "0.5");
        EXPECT_EQ(dialog.EndWeightText(), "0.5");
        EXPECT_EQ(dialog.Selection(), -1);

        // Choosing a line moves the condition highlight to it.
        dialog.Select(1);
        EXPECT_EQ(f.conditions[1]->GetHighlighted(), 1);
        dialog.Select(2);
        EXPECT_EQ(f.conditions[1]->GetHighlighted(), 0);
        EXPECT_EQ(f.conditions[2]->GetHighlighted(), 1);
        EXPECT_EQ(dialog.GetSelectedCondition(), f.conditions[2]);

        CountingEditor editor;
        EXPECT_TRUE(dialog.EditCondition(editor));
        EXPECT_EQ(editor.runs, 1);
        dialog.Select(-1);
        EXPECT_FALSE(dialog.EditCondition(editor));
        EXPECT_EQ(editor.runs, 1);
        dialog.Select(0);
    }
    // Closing gives the entity its own highlight back and the condition loses its own.
    EXPECT_EQ(f.bottom->GetHighlight(), 2);
    EXPECT_EQ(f.conditions[0]->GetHighlighted(), 0);
}

TEST(EditEntityDialog, CancelPutsADeletedConditionBackAtTheEnd) {
    Fixture f;
    ASSERT_FALSE(f.doc.GetUndoStack().empty());
    FakeHost host;
    EditEntityLogic dialog(*f.bottom, f.doc, host);
    dialog.Select(1);
    ASSERT_TRUE(dialog.DeleteCondition());
    // The line goes, the others keep their numbers, and nothing stays selected.
    EXPECT_EQ(dialog.Lines(),
              (std::vector<std::string>{"Boundary Condition #0", "Boundary Condition #2"}));
    EXPECT_EQ(dialog.Selection(), -1);
    EXPECT_EQ(f.conditions[1]->GetHighlighted(), 0);
    EXPECT_EQ(f.bottom->GetConditions(),
              (std::vector<CBoundaryCondition*>{f.conditions[0], f.conditions[2]}));
    EXPECT_FALSE(dialog.DeleteCondition());

    dialog.Cancel();
    EXPECT_EQ(f.bottom->GetConditions(), (std::vector<CBoundaryCondition*>{
                                             f.conditions[0], f.conditions[2], f.conditions[1]}));
    // The history went with the deletion, and Cancel does not bring it back.
    EXPECT_TRUE(f.doc.GetUndoStack().empty());
    EXPECT_TRUE(f.doc.GetRedoStack().empty());
    EXPECT_TRUE(host.questions.empty());
}

TEST(EditEntityDialog, OkAsksWhetherTheDeletedConditionsGo) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Fixture f;
        FakeHost host;
        host.answers = {yes};
        EditEntityLogic dialog(*f.bottom, f.doc, host);
        dialog.Select(0);
        ASSERT_TRUE(dialog.DeleteCondition());
        int bad = -1;
        std::string message;
        ASSERT_TRUE(dialog.Ok(dialog.StartWeightText(), dialog.EndWeightText(), bad, message));
        ASSERT_EQ(host.questions.size(), 1u);
        EXPECT_EQ(host.questions[0], "Delete Boundary Conditions: Do you really want to delete "
                                     "the boundary conditions");
        // Yes deletes the condition (the sanitizer build sees a leak otherwise); No appends it.
        const std::vector<CBoundaryCondition*> expected =
            yes ? std::vector<CBoundaryCondition*>{f.conditions[1], f.conditions[2]}
                : std::vector<CBoundaryCondition*>{f.conditions[1], f.conditions[2], f.conditions[0]};
        EXPECT_EQ(f.bottom->GetConditions(), expected);
        EXPECT_EQ(dialog.RemovedCount(), 0);
    }
}

TEST(EditEntityDialog, ALineNamingAConditionAttachedTwiceGoesWithIt) {
    Fixture f(1);
    f.bottom->AttachCondition(f.conditions[0]);
    FakeHost host;
    host.answers = {true};
    EditEntityLogic dialog(*f.bottom, f.doc, host);
    ASSERT_EQ(dialog.Lines().size(), 2u);
    dialog.Select(1);
    ASSERT_TRUE(dialog.DeleteCondition());
    // Both entries came off, so no line is left that could take it off a second time.
    EXPECT_TRUE(dialog.Lines().empty());
    EXPECT_TRUE(f.bottom->GetConditions().empty());
    int bad = -1;
    std::string message;
    // Deleted once; the sanitizer build catches a second delete.
    EXPECT_TRUE(dialog.Ok("0.5", "0.5", bad, message));
}

TEST(EditEntityDialog, DeletingAConditionPlacesTheNodesAgainAndClearsTheMesh) {
    Fixture f;
    ASSERT_TRUE(f.Meshed());
    quarn_test::ScopedTempDir dir;
    const std::string base = dir.Path() + "/model";
    WriteReport report;
    const int generation = f.boundary->GetNodeGeneration();
    FakeHost host;
    EditEntityLogic dialog(*f.bottom, f.doc, host);
    dialog.Select(2);
    // A condition changed in its dialog, or taken off, makes the solver files written for the
    // model another model's.
    ASSERT_EQ(f.doc.WriteSolverFiles(base, report), 1) << report.error;
    ConfirmingEditor editor(0.5);
    ASSERT_TRUE(dialog.EditCondition(editor));
    EXPECT_FALSE(f.doc.SolverFilesStandFor(base));
    ASSERT_EQ(f.doc.WriteSolverFiles(base, report), 1) << report.error;
    ASSERT_TRUE(f.doc.SolverFilesStandFor(base));
    ASSERT_TRUE(dialog.DeleteCondition());
    EXPECT_FALSE(f.doc.SolverFilesStandFor(base));
    EXPECT_FALSE(f.Meshed());
    EXPECT_EQ(f.doc.GetDomain().GetCellCount(), 0);
    EXPECT_GT(f.boundary->GetNodeGeneration(), generation);
    // No boundary node names the condition that came off.
    for (int i = 0; i < f.boundary->GetSegmentCount(); ++i)
        for (const CBoundaryNode* node : f.boundary->GetSegment(i)->GetNodes())
            for (const CBoundaryCondition* c : node->GetConditions())
                EXPECT_NE(c, f.conditions[2]);
    // Meshing again works on the new nodes.
    dialog.Cancel();
    EXPECT_EQ(f.doc.DiscretizeDomain(), 1);
}

TEST(EditEntityDialog, AChangedWeightClearsTheMeshAndAnUnchangedOkKeepsIt) {
    const struct {
        const char* start;
        const char* end;
        bool changes;
        double ownStart;  // the entity's own start weight afterwards
    } cases[] = {
        {"0.5", "0.5", false, 0.5},
        // The same number in another text is no change.
        {"0.50", " 5e-1 ", false, 0.5},
        {"0.25", "0.5", true, 0.25},
        // A negative weight is none.
        {"-1", "0.5", true, -1.0},
        {"0.5", "0.125", true, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.end);
        Fixture f;
        ASSERT_TRUE(f.Meshed());
        // Solver files written for the model as it stands.
        quarn_test::ScopedTempDir dir;
        const std::string base = dir.Path() + "/model";
        WriteReport report;
        ASSERT_EQ(f.doc.WriteSolverFiles(base, report), 1) << report.error;
        const int cells = f.doc.GetDomain().GetCellCount();
        const int generation = f.boundary->GetNodeGeneration();
        FakeHost host;
        EditEntityLogic dialog(*f.bottom, f.doc, host);
        int bad = -1;
        std::string message;
        ASSERT_TRUE(dialog.Ok(c.start, c.end, bad, message)) << message;
        // A weight changed makes them another model's.
        EXPECT_EQ(f.doc.SolverFilesStandFor(base), !c.changes);
        double start = 0.0, end = 0.0;
        f.bottom->GetOwnDefaultWeights(start, end);
        EXPECT_EQ(start, c.ownStart);
        if (c.changes) {
            EXPECT_FALSE(f.Meshed());
            EXPECT_GT(f.boundary->GetNodeGeneration(), generation);
        } else {
            EXPECT_TRUE(f.Meshed());
            EXPECT_EQ(f.doc.GetDomain().GetCellCount(), cells);
            EXPECT_EQ(f.boundary->GetNodeGeneration(), generation);
        }
        EXPECT_TRUE(host.questions.empty());
    }
}

TEST(EditEntityDialog, AWeightTheNodesWereGivenDoesNotBecomeTheUsers) {
    // Only the end weight is the user's; the start shows what the discretisation gave it.
    Fixture f(0);
    f.bottom->SetDefaultWeights(-1.0, 0.5);
    f.boundary->DiscretizeBoundary();
    FakeHost host;
    EditEntityLogic dialog(*f.bottom, f.doc, host);
    ASSERT_GT(std::stod(dialog.StartWeightText()), 0.0);
    int bad = -1;
    std::string message;
    ASSERT_TRUE(dialog.Ok(dialog.StartWeightText(), "0.25", bad, message));
    double start = 0.0, end = 0.0;
    f.bottom->GetOwnDefaultWeights(start, end);
    EXPECT_EQ(start, -1.0);
    EXPECT_EQ(end, 0.25);
}

TEST(EditEntityDialog, UnchangedWeightsKeepTheirBits) {
    const double values[] = {0.1, 1e-7, 123456.789, std::acos(-1.0) / 2.0};
    for (const double value : values) {
        // An entity of no boundary keeps its weights itself.
        CBriselDoc doc;
        CEntity* line = doc.AddEntity("LINE", 0, 0, 1, 0, 0, 255, "", 0);
        line->SetDefaultWeights(value, -value);
        FakeHost host;
        EditEntityLogic dialog(*line, doc, host);
        int bad = -1;
        std::string message;
        ASSERT_TRUE(dialog.Ok(dialog.StartWeightText(), dialog.EndWeightText(), bad, message));
        double start = 0.0, end = 0.0;
        line->GetDefaultWeights(start, end);
        EXPECT_TRUE(SameBits(start, value)) << dialog.StartWeightText();
        EXPECT_TRUE(SameBits(end, -value)) << dialog.EndWeightText();
    }
}

TEST(EditEntityDialog, OkIsRefusedWhileAWeightIsNoNumberOrZero) {
    const struct {
        const char* start;
        const char* end;
        int bad;
        const char* message;
    } cases[] = {
        {"abc", "0.5", 0, "Please enter a number."},
        {"", "0.5", 0, "Please enter a number."},
        {"0.5", "1,5", 1, "Please enter a number."},
        {"0.5", "2x", 1, "Please enter a number."},
        {"inf", "0.5", 0, "Please enter a number."},
        {"0.5", "nan", 1, "Please enter a number."},
        {"0", "0.5", 0, "Please enter a number greater than 0, or a negative number for none."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.end);
        Fixture f;
        FakeHost host;
        host.answers = {true};
        EditEntityLogic dialog(*f.bottom, f.doc, host);
        dialog.Select(0);
        dialog.DeleteCondition();
        int bad = -1;
        std::string message;
        EXPECT_FALSE(dialog.Ok(c.start, c.end, bad, message));
        EXPECT_EQ(bad, c.bad);
        EXPECT_EQ(message, c.message);
        // Nothing was settled: the question was not asked and the condition is still off.
        EXPECT_TRUE(host.questions.empty());
        EXPECT_EQ(dialog.RemovedCount(), 1);
        double start = 0.0, end = 0.0;
        f.bottom->GetOwnDefaultWeights(start, end);
        EXPECT_EQ(start, 0.5);
        EXPECT_EQ(end, 0.5);
    }
}

TEST(EditEntityDialog, TheDeleteEntityQuestionSaysWhatGoesWithIt) {
    Fixture f;
    CEntity* free = f.doc.AddEntity("LINE", 10, 10, 12, 10, 0, 255, "", 0);
    FakeHost host;
    const auto question = [&](CEntity& entity) {
        EditEntityLogic dialog(entity, f.doc, host);
        return dialog.DeleteEntityQuestion();
    };
    EXPECT_EQ(question(*f.bottom), "Are you sure you want to delete this entity with boundary and "
                                   "associated boundary conditions?");
    EXPECT_EQ(question(*f.boundary->GetEntity(1)),
              "Are you sure you want to delete this entity with boundary?");
    EXPECT_EQ(question(*free), "Are you sure you want to delete this entity?");
    quarn_gen::ModelBuilder(f.doc).Condition(
        free, quarn_gen::ConditionValues(ConditionKinds::kIntensiveLoading, 0.5, 0, 1, 0));
    EXPECT_EQ(question(*free),
              "Are you sure you want to delete this entity and associated boundary conditions?");
}

TEST(EditEntityDialog, DeleteEntityTakesTheBoundaryAndSettlesTheConditionsTakenOff) {
    for (const bool keepTakenOff : {true, false}) {
        SCOPED_TRACE(keepTakenOff ? "No" : "Yes");
        Fixture f;
        const int entities = f.doc.GetEntityCount();
        FakeHost host;
        // Cancel first, then OK; then the answer to the conditions taken off.
        host.answers = {false, true, !keepTakenOff};
        EditEntityLogic dialog(*f.bottom, f.doc, host);
        dialog.Select(1);
        ASSERT_TRUE(dialog.DeleteCondition());
        dialog.Select(0);
        EXPECT_FALSE(dialog.DeleteEntity());
        EXPECT_EQ(f.doc.GetEntityCount(), entities);
        ASSERT_TRUE(dialog.DeleteEntity());
        EXPECT_EQ(host.questions[1], "Delete Entity: Are you sure you want to delete this entity "
                                     "with boundary and associated boundary conditions?");
        EXPECT_EQ(dialog.GetEntity(), nullptr);
        EXPECT_EQ(f.doc.GetEntityCount(), entities - 1);
        EXPECT_EQ(f.doc.GetBoundaryCount(), 0);
        EXPECT_TRUE(dialog.Lines().empty());
        int bad = -1;
        std::string message;
        // The weights of an entity that is gone are not read.
        ASSERT_TRUE(dialog.Ok("junk", "junk", bad, message));
        ASSERT_EQ(host.questions.size(), 3u);
        // With the entity gone the condition taken off has nowhere to go back to: it is
        // deleted either way (the sanitizer build sees a leak otherwise).
        EXPECT_EQ(dialog.RemovedCount(), 0);
    }
}

TEST(EditEntityDialog, ADialogClosedFromOutsideSettlesAsCancel) {
    Fixture f;
    FakeHost host;
    {
        EditEntityLogic dialog(*f.bottom, f.doc, host);
        dialog.Select(0);
        dialog.DeleteCondition();
    }
    EXPECT_EQ(f.bottom->GetConditions(), (std::vector<CBoundaryCondition*>{
                                             f.conditions[1], f.conditions[2], f.conditions[0]}));
    EXPECT_TRUE(host.questions.empty());
}

// The dialog counts as a change only where it changes what the project file holds. An OK
// without a change, or a condition taken off and put back, leaves the model unchanged: the
// project's solver files still stand for it and a save keeps them to the byte (taking a
// condition off still empties the undo history). A value changed in the condition's dialog,
// a condition deleted for good, and the second of three conditions taken off and put back by
// Cancel, which puts it last, are changes: a save without a mesh then removes the files.
TEST(EditEntityDialog, ADialogCountsAsAChangeOnlyWhereTheProjectFileChanges) {
    const auto deleteThenOk = [](bool yes) {
        return [yes](EditEntityLogic& d, FakeHost& host) {
            host.answers = {yes};
            d.Select(0);
            ASSERT_TRUE(d.DeleteCondition());
            int bad = -1;
            std::string message;
            ASSERT_TRUE(d.Ok(d.StartWeightText(), d.EndWeightText(), bad, message)) << message;
            EXPECT_EQ(host.questions.size(), 1u);
        };
    };
    const auto editThen = [](double added, bool ok) {
        return [added, ok](EditEntityLogic& d, FakeHost&) {
            d.Select(0);
            ConfirmingEditor editor(added);
            ASSERT_TRUE(d.EditCondition(editor));
            int bad = -1;
            std::string message;
            if (ok)
                ASSERT_TRUE(d.Ok(d.StartWeightText(), d.EndWeightText(), bad, message)) << message;
            else
                d.Cancel();
        };
    };
    const struct {
        const char* what;
        std::function<void(EditEntityLogic&, FakeHost&)> run;
        bool changes;
        bool historyCleared;
    } cases[] = {
        {"the condition's dialog closed with OK, then OK", editThen(0.0, true), false, false},
        {"the condition deleted, then Cancel",
         [](EditEntityLogic& d, FakeHost&) {
             d.Select(0);
             ASSERT_TRUE(d.DeleteCondition());
             d.Cancel();
         },
         false, true},
        {"the condition deleted, then OK and No", deleteThenOk(false), false, true},
        {"a value changed in the condition's dialog, then Cancel", editThen(0.5, false), true, false},
        {"the condition deleted, then OK and Yes", deleteThenOk(true), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedPlate plate;
        ASSERT_TRUE(plate.doc.SolverFilesStandFor(plate.Base()));
        const std::string project = plate.doc.ProjectText();
        FakeHost host;
        {
            EditEntityLogic dialog(*plate.doc.GetEntity(0), plate.doc, host);
            c.run(dialog, host);
        }
        EXPECT_EQ(plate.doc.ProjectText() != project, c.changes);
        EXPECT_EQ(plate.doc.IsModified(), c.changes);
        EXPECT_EQ(plate.doc.GetUndoStack().empty(), c.historyCleared);
        EXPECT_EQ(plate.doc.SolverFilesStandFor(plate.Base()), !c.changes);
        EXPECT_EQ(plate.Save(), c.changes ? 0 : 1);
        if (c.changes) {
            EXPECT_FALSE(quarn_test::FileExists(plate.Base() + ".tem"));
            EXPECT_FALSE(quarn_test::FileExists(plate.Base() + ".in"));
        } else {
            EXPECT_TRUE(plate.SolverFilesAsBundled());
        }
    }

    // Three conditions saved with the mesh; the second taken off, then Cancel.
    Fixture f;
    quarn_test::ScopedTempDir dir;
    const std::string base = dir.Path() + "/model";
    WriteReport report;
    ASSERT_EQ(f.doc.WriteProjectFiles(base, report), 1) << report.error;
    ASSERT_TRUE(f.doc.SolverFilesStandFor(base));
    const std::string project = f.doc.ProjectText();
    FakeHost host;
    {
        EditEntityLogic dialog(*f.bottom, f.doc, host);
        dialog.Select(1);
        ASSERT_TRUE(dialog.DeleteCondition());
        dialog.Cancel();
    }
    EXPECT_EQ(f.bottom->GetConditions(), (std::vector<CBoundaryCondition*>{
                                             f.conditions[0], f.conditions[2], f.conditions[1]}));
    EXPECT_NE(f.doc.ProjectText(), project);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_FALSE(f.doc.SolverFilesStandFor(base));
    EXPECT_EQ(f.doc.WriteProjectFiles(base, report), 0);
    EXPECT_FALSE(quarn_test::FileExists(base + ".tem"));
    EXPECT_FALSE(quarn_test::FileExists(base + ".in"));
}
