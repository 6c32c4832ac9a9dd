// The drawing view's and the prompt pane's command states, and the view's command steps that
// change no window.
#include <gtest/gtest.h>

#include <memory>

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ViewCommands.h"

using namespace brisel::model;

using namespace brisel;

TEST(ViewCommands, EnableAndCheckRules) {
    CBriselDoc doc;
    DrawingViewState view;
    const auto state = [&](int command) {
        const CommandState s = DrawingViewCommandState(command, doc, view);
        return std::string() + char('0' + s.handled) + char('0' + s.enabled) +
               char('0' + s.checked);
    };
    for (int command : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_PRINT_IMAGE, ID_PREVIEW_IMAGE,
                        ID_SAVE_IMAGE, ID_SAVE_PROJECT, ID_ZOOM_ALL})
        EXPECT_EQ(state(command), "110") << command;
    EXPECT_EQ(state(ID_DRAW_LINE), "110");
    doc.m_nCommand = CommandCodes::kLine;
    EXPECT_EQ(state(ID_DRAW_LINE), "111");
    view.m_bModeling = 0;  // greyed, but still checked while the line runs
    EXPECT_EQ(state(ID_DRAW_LINE), "101");

    EXPECT_EQ(state(ID_DISCRETE_DOMAIN), "100");
    doc.AddBoundary(std::make_unique<CBoundary>());
    EXPECT_EQ(state(ID_DISCRETE_DOMAIN), "110");
    EXPECT_EQ(state(ID_BACKGROUND_CELLS), "110");
    doc.m_bShowCells = true;
    EXPECT_EQ(state(ID_BACKGROUND_CELLS), "111");
    // Not the drawing view's (the prompt pane and the tree have these).
    EXPECT_EQ(state(ID_BACKGROUND_COLOR), "000");
    EXPECT_EQ(state(ID_TREE_DELETE), "000");

    for (int command : {ID_BACKGROUND_COLOR, ID_LINE_COLOR, ID_PROMPT_32771, ID_FILE_PRINT,
                        ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        EXPECT_TRUE(PromptPaneCommandState(command).enabled) << command;
    EXPECT_FALSE(PromptPaneCommandState(ID_DRAW_LINE).handled);
}

TEST(CancelCommand, TakesBackWhatTheRunningCommandLeftAndClearsTheSelection) {
    CBriselDoc doc;
    CEntity* line = doc.AddEntity("LINE", 0, 0, 1, 0, 0, 255, "", 1);
    DrawingViewState view;

    // A line being drawn: its rubber band goes.
    doc.m_nCommand = CommandCodes::kLine;
    doc.m_nStep = 1;
    doc.GetPreviewEntity().SetType("LINE");
    doc.GetPreviewEntity().SetLine(0, 0, 5, 5, 255, 1);
    view.CancelCommand(doc);
    EXPECT_EQ(doc.GetPreviewEntity().GetType(), "");
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(doc.m_nStep, 0);
    EXPECT_EQ(line->GetLineStyle(), 0);

    // A boundary under construction is deleted; highlights and the picked entity go.
    doc.m_nCommand = CommandCodes::kSelectBoundary;
    view.m_pNewBoundary = std::make_unique<CBoundary>();
    doc.m_pPickedEntity = line;
    line->SetHighlight(1);
    view.CancelCommand(doc);
    EXPECT_EQ(view.m_pNewBoundary, nullptr);
    EXPECT_EQ(doc.m_pPickedEntity, nullptr);
    EXPECT_EQ(line->GetHighlight(), 0);

    // A condition being placed is withdrawn from its entity.
    doc.m_nCommand = CommandCodes::kPlaceTraction;
    doc.m_pPickedEntity = line;
    line->CreateCondition(ConditionKinds::CreationIndex(ConditionKinds::kDistributedLoading), 0.5);
    ASSERT_NE(line->GetPendingCondition(), nullptr);
    view.CancelCommand(doc);
    EXPECT_EQ(line->GetPendingCondition(), nullptr);
    EXPECT_TRUE(line->GetConditions().empty());
    EXPECT_EQ(doc.m_pPickedEntity, nullptr);

    // Starting a line cancels first, then waits for the first point with snapping on.
    doc.m_nCommand = CommandCodes::kSquare;
    view.m_bPicking = 1;
    view.StartLine(doc);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kLine);
    EXPECT_EQ(doc.m_nStep, 0);
    EXPECT_EQ(view.m_bSnap, 1);
    EXPECT_EQ(view.m_bPicking, 0);
}

TEST(ExitCommand, LeavesWhatTheCommandMadeAndKeepsTheStep) {
    CBriselDoc doc;
    CEntity* line = doc.AddEntity("LINE", 0, 0, 1, 0, 0, 255, "", 1);
    DrawingViewState view;
    doc.m_nCommand = CommandCodes::kArc;
    doc.m_nStep = 2;
    doc.GetPreviewEntity().SetType("LINE");
    line->SetLineStyle(1);
    view.m_bPicking = 1;
    view.m_nPickedIndex = 0;
    view.m_nMouseMode = 5;
    view.ExitCommand(doc);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(doc.m_nStep, 2);
    EXPECT_EQ(doc.GetEntityCount(), 1);
    EXPECT_EQ(line->GetLineStyle(), 0);
    EXPECT_EQ(doc.GetPreviewEntity().GetType(), "");
    EXPECT_EQ(view.m_bPicking, 0);
    EXPECT_EQ(view.m_nPickedIndex, -1);
    EXPECT_EQ(view.m_nMouseMode, 0);
}
