// The drawing view's modelling commands without a window: what each does to the command
// code, the step and the view's editing state, their enable and check rules, and Clear, Undo
// and Redo on a model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeller/model/AddConditionAction.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/CreateBoundaryAction.h"
#include "modeller/model/Entity.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ModelCommands.h"
#include "modeller/ui/core/ViewCommands.h"
#include "tests/generators/ModelExamples.h"

using namespace brisel;

namespace {

// Records what the commands asked of the windows, one word a call.
class RecordingHost : public ModelCommandHost {
public:
    // Every host call appends one entry here in call order, so tests can check both which calls
    // were made and which came first.
    std::vector<std::string> calls;
    // The answer AskYesNo gives; set it to false to see what a refused Clear leaves untouched.
    bool yes = true;
    // What HasModelTree reports. Setting it to false shows that Clear and Redo then do nothing at
    // all.
    bool tree = true;
    // Bar visibility that ShowBar writes and IsBarShown reads; State passes both flags to
    // ModelCommandState.
    bool drawBar = true;
    bool drawEditBar = true;

    void Repaint() override { calls.push_back("repaint"); }
    void RefreshPrompt(bool erase) override { calls.push_back(erase ? "prompt+erase" : "prompt"); }
    void ShowMessage(const std::string& text, const std::string& caption) override {
        calls.push_back("message:" + caption + ":" + text);
    }
    bool AskYesNo(const std::string& text) override {
        calls.push_back("ask:" + text);
        return yes;
    }
    bool HasModelTree() override { return tree; }
    void RebuildModelTree() override { calls.push_back("tree"); }
    // Any bar other than the draw bar is taken to be the draw edit bar.
    bool IsBarShown(int bar) override { return bar == IDR_DRAWBAR ? drawBar : drawEditBar; }
    void ShowBar(int bar, bool show) override {
        (bar == IDR_DRAWBAR ? drawBar : drawEditBar) = show;
        calls.push_back("bar:" + std::to_string(bar) + (show ? ":show" : ":hide"));
    }
    // Only records the request and does not change drawBar, so a test can tell a deferred show
    // from ShowBar.
    void ShowBarLater(int bar) override { calls.push_back("later:" + std::to_string(bar)); }

    // True if the exact string was recorded at least once, at any position.
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
};

// A 4 x 2 rectangle drawn as four lines and made a boundary the way "Select boundary ..."
// records it.
struct Rectangle {
    CBriselDoc doc;
    DrawingViewState view;
    RecordingHost host;
    // The sides in drawing order: bottom (0,0)-(4,0), right, top, then left (0,2)-(0,0).
    std::vector<CEntity*> sides;

    // With withBoundary false the four lines stay loose, with no boundary and no create-boundary
    // undo record.
    explicit Rectangle(bool withBoundary = true) {
        for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{0, 0, 4, 0}, {4, 0, 4, 2},
                                             {4, 2, 0, 2}, {0, 2, 0, 0}})
            sides.push_back(doc.AddEntity("LINE", x1, y1, x2, y2, 0, 0x800000, "", 0));
        if (!withBoundary)
            return;
        quarn_gen::ModelBuilder(doc).Loop(sides);
        // Adds the create-boundary record on top of whatever the four AddEntity calls left. The
        // Clear test expects five undo records in all at this point.
        doc.PushUndo(std::make_unique<CCreateBoundaryAction>(doc.GetDomain()));
    }

    // Returns whether the command was one RunModelCommand handles; a false result means it left
    // the model alone.
    bool Run(int command) { return RunModelCommand(command, doc, view, host); }
    std::string State(int command) const {
        // Packs handled, enabled and checked into three digits; for example, "110" means handled,
        // enabled and not ticked.
        const CommandState s = ModelCommandState(command, doc, view, {host.drawBar, host.drawEditBar});
        return std::string() + char('0' + s.handled) + char('0' + s.enabled) + char('0' + s.checked);
    }
    // A force being placed on the bottom side, as the loading mode leaves it after its first
    // click.
    void PlacingForce() {
        // Leaves the document mid-command, on step 1 with the bottom side picked and an
        // uncommitted 0.5 force pending on it, so a test can see a new command clean that up.
        doc.m_nCommand = CommandCodes::kPlaceForce;
        doc.m_nStep = 1;
        doc.m_pPickedEntity = sides[0];
        sides[0]->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), 0.5);
    }
    // A force committed to the bottom side with its undo record, as the loading mode ends.
    void CommitForce(double t) {
        doc.m_pPickedEntity = sides[0];
        sides[0]->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), t);
        // The pending pointer has to be read before CommitCondition, because after the commit
        // GetPendingCondition no longer returns it for the undo record.
        CBoundaryCondition* force = sides[0]->GetPendingCondition();
        sides[0]->CommitCondition();
        doc.PushUndo(std::make_unique<CAddConditionAction>(force));
        doc.m_pPickedEntity = nullptr;
    }
};

}  // namespace

// Every start command must first end the running command, whatever it is, and then set its own
// code, step 0 and the snap and picking flags listed in the row.
TEST(ModelCommands, EachStartCommandEndsTheRunningOneAndSetsItsCodeAndFlags) {
    const struct {
        int command;
        int code;
        int snap;     // m_bSnap afterwards, from 0
        int picking;  // m_bPicking afterwards, from 1
        const char* prompt;
    } rows[] = {
        {ID_DRAW_SQUARE, CommandCodes::kSquare, 1, 0, "prompt+erase"},
        {ID_DRAW_CIRCLE, CommandCodes::kCircle, 1, 0, "prompt+erase"},
        {ID_DRAW_ARC, CommandCodes::kArc, 1, 0, "prompt"},
        {ID_SOURCE_POINT, CommandCodes::kSeedNode, 0, 0, "prompt"},
        {ID_FORCE, CommandCodes::kPlaceForce, 1, 0, "prompt"},
        {ID_TRACTION, CommandCodes::kPlaceTraction, 1, 0, "prompt+erase"},
        {ID_ESSENTIAL_BOUNDARY, CommandCodes::kPlaceEssentialBoundary, 1, 0, "prompt+erase"},
        {ID_NODAL_DISPLACEMENT, CommandCodes::kPlaceNodalDisplacement, 1, 0, "prompt"},
        {ID_SELECT_BOUNDARY, CommandCodes::kSelectBoundary, 0, 1, "prompt+erase"},
        {ID_MODIFY_ENTITY, CommandCodes::kModifyEntity, 0, 1, "prompt+erase"},
        {ID_SELECT_OBJECTS, CommandCodes::kSelectObjects, 0, 1, "prompt+erase"},
        {ID_MODIFY_DENSITY, CommandCodes::kModifyDensity, 0, 1, "prompt+erase"},
        {ID_NODE_FREEDOM, CommandCodes::kNodeFreedom, 0, 1, "prompt+erase"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        // A fresh model for each row keeps one command's clean-up from hiding another's.
        Rectangle model;
        // A force half placed, one side selected, snapping off, picking on.
        model.PlacingForce();
        // Line style 1 marks a selected side; the command must set it back to 0.
        model.sides[2]->SetLineStyle(1);
        model.view.m_bSnap = 0;
        model.view.m_bPicking = 1;
        // A pick index other than -1, so that the reset done by Select boundary can be seen.
        model.view.m_nPickedIndex = 3;

        ASSERT_TRUE(model.Run(row.command));
        EXPECT_EQ(model.doc.m_nCommand, row.code);
        EXPECT_EQ(model.doc.m_nStep, 0);
        EXPECT_EQ(model.view.m_bSnap, row.snap);
        EXPECT_EQ(model.view.m_bPicking, row.picking);
        // The force never outlives its command, and no side stays selected.
        EXPECT_EQ(model.sides[0]->GetPendingCondition(), nullptr);
        EXPECT_EQ(model.doc.m_pPickedEntity, nullptr);
        EXPECT_EQ(model.sides[2]->GetLineStyle(), 0);
        EXPECT_TRUE(model.host.Called(row.prompt));
        EXPECT_TRUE(model.host.Called("repaint"));
        // Only Select boundary also forgets the picked index and the closed flag of a boundary
        // being built.
        if (row.command == ID_SELECT_BOUNDARY) {
            EXPECT_EQ(model.view.m_nPickedIndex, -1);
            EXPECT_EQ(model.view.m_bBoundaryClosed, 0);
        }
    }
}

TEST(ModelCommands, SelectBoundaryDiscardsTheBoundaryUnderConstruction) {
    Rectangle model(false);
    model.doc.m_nCommand = CommandCodes::kSelectBoundary;
    model.view.m_bPicking = 1;
    // A half-built boundary that links the bottom side as a segment and marks it selected.
    model.view.m_pNewBoundary = std::make_unique<CBoundary>();
    model.view.m_pNewBoundary->AddSegment(model.sides[0], 0);
    model.sides[0]->SetLineStyle(1);
    model.view.m_bBoundaryClosed = 1;
    ASSERT_TRUE(model.Run(ID_SELECT_BOUNDARY));
    EXPECT_EQ(model.view.m_pNewBoundary, nullptr);
    // Discarding the boundary must also clear the side's segment link, or the entity would point
    // at a freed boundary.
    EXPECT_EQ(model.sides[0]->GetSegment(), nullptr);
    EXPECT_EQ(model.sides[0]->GetLineStyle(), 0);
    EXPECT_EQ(model.view.m_bBoundaryClosed, 0);
    // Run again in its own mode, Select boundary restarts rather than turning itself off.
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kSelectBoundary);
}

TEST(ModelCommands, TogglesAndModes) {
    Rectangle model(false);
    // Select objects and Modify Entity switch themselves off.
    model.Run(ID_SELECT_OBJECTS);
    model.sides[1]->SetLineStyle(1);
    // The same mouse mode value that ID_MOVE sets; the toggle back to idle must reset it to 0.
    model.view.m_nMouseMode = 5;
    // The second run of Select objects finds its own code running and turns the mode off.
    model.Run(ID_SELECT_OBJECTS);
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(model.view.m_bPicking, 0);
    EXPECT_EQ(model.view.m_nMouseMode, 0);
    EXPECT_EQ(model.sides[1]->GetLineStyle(), 0);
    model.Run(ID_MODIFY_ENTITY);
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kModifyEntity);
    model.Run(ID_MODIFY_ENTITY);
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kIdle);

    // Move and Snap change only the view.
    model.doc.m_nCommand = CommandCodes::kSelectObjects;
    // Move sets only the mouse mode and leaves the running command's code as it is.
    model.Run(ID_MOVE);
    EXPECT_EQ(model.view.m_nMouseMode, 5);
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kSelectObjects);
    model.view.m_bSnap = 0;
    model.Run(ID_SNAP);
    EXPECT_EQ(model.view.m_bSnap, 1);
    model.Run(ID_SNAP);
    EXPECT_EQ(model.view.m_bSnap, 0);

    // Modeling flips the mode and has the draw bar shown once it has returned.
    model.Run(ID_MODELING);
    EXPECT_EQ(model.view.m_bModeling, 0);
    EXPECT_TRUE(model.host.Called("later:" + std::to_string(IDR_DRAWBAR)));
    model.Run(ID_MODELING);
    EXPECT_EQ(model.view.m_bModeling, 1);

    // The bars flip at once.
    model.Run(ID_VIEW_DRAWBAR);
    EXPECT_FALSE(model.host.drawBar);
    EXPECT_EQ(model.State(ID_VIEW_DRAWBAR), "110");
    model.Run(ID_VIEW_DRAW_EDIT_BAR);
    model.Run(ID_VIEW_DRAW_EDIT_BAR);
    EXPECT_TRUE(model.host.drawEditBar);
    EXPECT_EQ(model.State(ID_VIEW_DRAW_EDIT_BAR), "111");

    EXPECT_FALSE(model.Run(ID_ZOOM_ALL));  // not a modelling command
}

// Each placeholder command shows a "Not implemented yet" message, titled with the caption, as its
// first host call. It deletes nothing, since four entities remain.
TEST(ModelCommands, PlaceholdersSayTheyAreNotImplemented) {
    const struct {
        int command;
        const char* caption;
        // Every command keeps the line code, except Delete loading, which switches to its own
        // condition-deleting code.
        int code;  // afterwards, from a line being drawn
    } rows[] = {
        {ID_DRAW_DELETE, "OnDrawDelete", CommandCodes::kLine},
        {ID_COPY_ENTITY, "OnEditCopyEntity", CommandCodes::kLine},
        {ID_PASTE_ENTITY, "OnEditPasteEntity", CommandCodes::kLine},
        {ID_ENTITY_COPY, "OnDrawEntityCopy", CommandCodes::kLine},
        {ID_NODE_DENSITY_MODIFY, "OnNodeDensityModify", CommandCodes::kLine},
        {ID_REMESH_DOMAIN, "OnRemeshDomain", CommandCodes::kLine},
        {ID_CHECK_BOUNDARY, "OnCheckBoundary", CommandCodes::kLine},
        {ID_DELETE_LOADING, "OnDeleteLoading", CommandCodes::kDeleteConditions},
        {ID_MODIFY_LOADING, "OnModifyLoading", CommandCodes::kLine},
        {ID_OUTPUT_ELEMENT, "OnOutputElement", CommandCodes::kLine},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        Rectangle model(false);
        model.doc.m_nCommand = CommandCodes::kLine;
        model.doc.m_nStep = 1;
        ASSERT_TRUE(model.Run(row.command));
        ASSERT_FALSE(model.host.calls.empty());
        EXPECT_EQ(model.host.calls.front(), std::string("message:") + row.caption + ":Not implemented yet");
        EXPECT_EQ(model.doc.m_nCommand, row.code);
        EXPECT_EQ(model.doc.GetEntityCount(), 4);
    }
}

TEST(ModelCommands, EnableAndCheckRules) {
    Rectangle model(false);
    const int geometry[] = {ID_DRAW_SQUARE, ID_DRAW_CIRCLE, ID_DRAW_ARC, ID_SOURCE_POINT,
                            ID_ENTITY_COPY, ID_FILLET, ID_OFFSET};
    const int available[] = {ID_SELECT_BOUNDARY, ID_FORCE, ID_TRACTION, ID_ESSENTIAL_BOUNDARY,
                             ID_NODAL_DISPLACEMENT, ID_MODELING};
    // With modelling on, which is the default view state, each drawing command is handled, enabled
    // and unticked.
    for (int command : geometry)
        EXPECT_EQ(model.State(command), "110") << command;
    // Without modelling mode the drawing commands grey; selecting a boundary, loading and
    // meshing stay.
    model.view.m_bModeling = 0;
    for (int command : geometry)
        EXPECT_EQ(model.State(command), "100") << command;
    EXPECT_EQ(model.State(ID_MODELING), "110");
    for (int command : available)
        EXPECT_TRUE(ModelCommandState(command, model.doc, model.view, {}).enabled) << command;
    // One boundary, even an empty one, is enough to enable Discrete domain. This holds with
    // modelling mode off.
    model.doc.AddBoundary(std::make_unique<CBoundary>());
    EXPECT_TRUE(DrawingViewCommandState(ID_DISCRETE_DOMAIN, model.doc, model.view).enabled);
    model.view.m_bModeling = 1;

    // Checked while their code runs.
    const std::pair<int, int> checks[] = {
        {ID_DRAW_SQUARE, CommandCodes::kSquare},
        {ID_DRAW_CIRCLE, CommandCodes::kCircle},
        {ID_DRAW_ARC, CommandCodes::kArc},
        {ID_SOURCE_POINT, CommandCodes::kSeedNode},
        {ID_ENTITY_COPY, 7},
        {ID_FILLET, CommandCodes::kFillet},
        {ID_OFFSET, CommandCodes::kOffset},
        {ID_SELECT_BOUNDARY, CommandCodes::kSelectBoundary},
        {ID_FORCE, CommandCodes::kPlaceForce},
        {ID_TRACTION, CommandCodes::kPlaceTraction},
        {ID_ESSENTIAL_BOUNDARY, CommandCodes::kPlaceEssentialBoundary},
        {ID_NODAL_DISPLACEMENT, CommandCodes::kPlaceNodalDisplacement},
        {ID_MODIFY_ENTITY, CommandCodes::kModifyEntity},
        {ID_NODE_FREEDOM, CommandCodes::kNodeFreedom},
        {ID_NODE_DENSITY_MODIFY, CommandCodes::kRectangleDrag},
    };
    for (const auto& [command, code] : checks) {
        model.doc.m_nCommand = code;
        for (const auto& [other, otherCode] : checks)
            EXPECT_EQ(ModelCommandState(other, model.doc, model.view, {}).checked, other == command)
                << other << " while " << code;
    }
    model.doc.m_nCommand = CommandCodes::kIdle;

    // Cut and Copy need a selected entity; Paste never comes.
    EXPECT_EQ(model.State(ID_DRAW_DELETE), "100");
    EXPECT_EQ(model.State(ID_COPY_ENTITY), "100");
    model.sides[3]->SetLineStyle(1);
    EXPECT_EQ(model.State(ID_DRAW_DELETE), "110");
    EXPECT_EQ(model.State(ID_COPY_ENTITY), "110");
    EXPECT_EQ(model.State(ID_PASTE_ENTITY), "100");

    EXPECT_EQ(model.State(ID_MOVE), "110");
    // Move is ticked while the mouse mode holds the value it sets, and Snap while m_bSnap is set.
    model.view.m_nMouseMode = 5;
    EXPECT_EQ(model.State(ID_MOVE), "111");
    EXPECT_EQ(model.State(ID_SNAP), "110");
    model.view.m_bSnap = 1;
    EXPECT_EQ(model.State(ID_SNAP), "111");

    // Select objects goes grey as soon as one boundary exists.
    EXPECT_EQ(model.State(ID_SELECT_OBJECTS), "100");
    // Deleting the boundary added above brings Select objects back, and running its code ticks it.
    model.doc.DeleteBoundary(model.doc.GetBoundary(0));
    EXPECT_EQ(model.State(ID_SELECT_OBJECTS), "110");
    model.doc.m_nCommand = CommandCodes::kSelectObjects;
    EXPECT_EQ(model.State(ID_SELECT_OBJECTS), "111");

    // An empty document: nothing to select, modify, clear, undo or redo.
    CBriselDoc empty;
    const DrawingViewState view;
    for (int command : {ID_SELECT_BOUNDARY, ID_MODIFY_ENTITY, ID_CLEAR, ID_UNDO, ID_REDO,
                        ID_SELECT_OBJECTS, ID_MOVE})
        EXPECT_FALSE(ModelCommandState(command, empty, view, {}).enabled) << command;
    EXPECT_EQ(ModelCommandState(ID_CLEAR, model.doc, model.view, {}).enabled, true);
    EXPECT_EQ(ModelCommandState(ID_UNDO, model.doc, model.view, {}).enabled, false);  // deleting empties it
    EXPECT_FALSE(ModelCommandState(ID_ZOOM_ALL, model.doc, model.view, {}).handled);
}

// Refusing Clear must leave everything as it was: the four lines, the boundary and its five undo
// records, and the half-placed force with its command and step.
TEST(ModelCommands, ClearAnsweredNoKeepsModelHistoryAndCommand) {
    Rectangle model;
    model.PlacingForce();
    model.host.yes = false;
    model.Run(ID_CLEAR);
    // The question is the only host call; no repaint or tree rebuild follows a "no".
    EXPECT_EQ(model.host.calls, std::vector<std::string>{"ask:Clear the screen? "});
    EXPECT_EQ(model.doc.GetEntityCount(), 4);
    EXPECT_EQ(model.doc.GetBoundaryCount(), 1);
    EXPECT_EQ(model.doc.GetUndoStack().size(), 5u);
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kPlaceForce);
    EXPECT_EQ(model.doc.m_nStep, 1);
    EXPECT_NE(model.sides[0]->GetPendingCondition(), nullptr);

    // Without the model tree nothing is asked.
    model.host.calls.clear();
    model.host.tree = false;
    model.Run(ID_CLEAR);
    EXPECT_TRUE(model.host.calls.empty());
}

// Agreeing to Clear empties entities, boundaries, source nodes and the undo stack. It also ends
// the command and turns picking off, then rebuilds the tree and repaints.
TEST(ModelCommands, ClearAnsweredYesEmptiesTheModelAndEndsTheCommand) {
    Rectangle model;
    model.doc.AddSourceNode(std::make_unique<CSourceNode>(1.0, 1.0, 1.0, 0.0));
    model.PlacingForce();
    model.view.m_bPicking = 1;
    model.Run(ID_CLEAR);
    EXPECT_EQ(model.doc.GetEntityCount(), 0);
    EXPECT_EQ(model.doc.GetBoundaryCount(), 0);
    EXPECT_TRUE(model.doc.GetSourceNodes().empty());
    EXPECT_TRUE(model.doc.GetUndoStack().empty());
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(model.doc.m_pPickedEntity, nullptr);
    EXPECT_EQ(model.view.m_bPicking, 0);
    EXPECT_TRUE(model.host.Called("tree"));
    EXPECT_TRUE(model.host.Called("repaint"));
}

// A boundary under construction, left by "Exit" in select-boundary mode, must not keep
// pointing at entities that Clear or Undo take away.
TEST(ModelCommands, ClearAndUndoDropABoundaryLeftUnderConstruction) {
    for (int command : {ID_CLEAR, ID_UNDO}) {
        SCOPED_TRACE(command);
        Rectangle model(false);
        model.doc.m_nCommand = CommandCodes::kSelectBoundary;
        model.view.m_pNewBoundary = std::make_unique<CBoundary>();
        model.view.m_pNewBoundary->AddSegment(model.sides[3], 0);
        model.view.m_bBoundaryClosed = 1;
        // ExitCommand leaves the built boundary in the view. The command then runs with it still
        // pointing at the left side, which is the last line added and so the one Undo takes back.
        model.view.ExitCommand(model.doc);
        model.Run(command);
        EXPECT_EQ(model.view.m_pNewBoundary, nullptr);
        EXPECT_EQ(model.view.m_bBoundaryClosed, 0);
        // A new line empties the redo stack, so the side taken back is deleted now.
        model.doc.AddEntity("LINE", 0, 0, 1, 1, 0, 0, "", 0);
    }
}

// Undo with a force half placed ends that command first, then removes the boundary and clears the
// segment link of all four sides.
TEST(ModelCommands, UndoThenRedoOfACreatedBoundaryRestoresIt) {
    Rectangle model;
    model.PlacingForce();
    CBoundary* boundary = model.doc.GetBoundary(0);
    ASSERT_TRUE(model.Run(ID_UNDO));
    // The running command ended first.
    EXPECT_EQ(model.doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(model.sides[0]->GetPendingCondition(), nullptr);
    EXPECT_EQ(model.doc.GetBoundaryCount(), 0);
    for (CEntity* side : model.sides)
        EXPECT_EQ(side->GetSegment(), nullptr);
    EXPECT_EQ(model.doc.GetRedoStack().size(), 1u);
    EXPECT_TRUE(model.host.Called("tree"));
    EXPECT_EQ(model.State(ID_REDO), "110");

    model.host.calls.clear();
    ASSERT_TRUE(model.Run(ID_REDO));
    ASSERT_EQ(model.doc.GetBoundaryCount(), 1);
    // Redo brings back the very boundary object that Undo removed, so the pointer held from before
    // stays valid.
    EXPECT_EQ(model.doc.GetBoundary(0), boundary);
    for (CEntity* side : model.sides)
        ASSERT_NE(side->GetSegment(), nullptr);
    EXPECT_EQ(model.doc.GetRedoStack().size(), 0u);
    EXPECT_TRUE(model.host.Called("tree"));

    // Undo runs back through the lines; the stacks never underflow.
    for (int i = 0; i < 7; ++i)
        model.Run(ID_UNDO);
    EXPECT_EQ(model.doc.GetEntityCount(), 0);
    EXPECT_EQ(model.doc.GetRedoStack().size(), 5u);
    model.host.calls.clear();
    // With no model tree, Redo neither changes the model nor calls the host.
    model.host.tree = false;  // no project window: nothing happens
    model.Run(ID_REDO);
    EXPECT_EQ(model.doc.GetEntityCount(), 0);
    EXPECT_TRUE(model.host.calls.empty());
}

TEST(ModelCommands, UndoAndRedoOfAConditionPlaceTheBoundaryNodesAgain) {
    Rectangle model;
    model.CommitForce(0.5);
    // Meshing with a committed force places extra boundary nodes, so withForce differs from the
    // bare outline's count.
    ASSERT_EQ(model.doc.DiscretizeDomain(), 1);
    CBoundary& boundary = *model.doc.GetBoundary(0);
    const int withForce = boundary.NodeCount();

    // Undoing the condition drops the mesh and places the boundary nodes again for the outline
    // without the force.
    model.Run(ID_UNDO);
    EXPECT_TRUE(model.sides[0]->GetConditions().empty());
    // The mesh went with the nodes it was built on; the nodes are those of the bare outline.
    EXPECT_EQ(model.doc.GetDomain().GetCellCount(), 0);
    const int undone = boundary.NodeCount();
    const int generation = boundary.GetNodeGeneration();
    {
        Rectangle bare;
        ASSERT_EQ(bare.doc.DiscretizeDomain(), 1);
        EXPECT_EQ(undone, bare.doc.GetBoundary(0)->NodeCount());
    }
    EXPECT_NE(undone, withForce);

    // Redo places the nodes again, which raises the generation. The mesh stays gone until the
    // domain is meshed again.
    model.Run(ID_REDO);
    EXPECT_EQ(model.sides[0]->GetConditions().size(), 1u);
    EXPECT_GT(boundary.GetNodeGeneration(), generation);
    EXPECT_EQ(boundary.NodeCount(), withForce);
    EXPECT_EQ(model.doc.GetDomain().GetCellCount(), 0);
}

TEST(ModelCommands, UndoOfAConditionOffEveryBoundaryKeepsTheMesh) {
    Rectangle model;
    // A line away from the rectangle, so it belongs to no boundary, and a condition on it touches
    // no boundary's nodes.
    CEntity* loose = model.doc.AddEntity("LINE", 10, 10, 12, 10, 0, 0, "", 0);
    ASSERT_EQ(model.doc.DiscretizeDomain(), 1);
    const int cells = model.doc.GetDomain().GetCellCount();
    loose->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kIntensiveLoading), 0.5);
    CBoundaryCondition* force = loose->GetPendingCondition();
    loose->CommitCondition();
    model.doc.PushUndo(std::make_unique<CAddConditionAction>(force));
    // Undoing a condition on a line outside every boundary leaves the cell count unchanged.
    model.Run(ID_UNDO);
    EXPECT_TRUE(loose->GetConditions().empty());
    EXPECT_EQ(model.doc.GetDomain().GetCellCount(), cells);
}
