/*
 * Runs the modeller's drawing, loading, editing and view commands, and tells for each one whether
 * it is enabled and checked. RunModelCommand first searches three tables (commands that start an
 * operation at step 0, commands that only report they are not implemented, and commands that only
 * set a code), then handles the rest in a switch. The state they share is the document's running
 * command code (m_nCommand) and the view's flags. Every path that puts a new code in place goes
 * through SetCode, which first ends the running command with EndRunningCommand. The host repaints,
 * refreshes the prompt, asks questions and shows bars and messages.
 */
#include "modeller/ui/core/ModelCommands.h"

#include <algorithm>

#include "modeller/model/AddConditionAction.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/Entity.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/EditEntityLogic.h"

namespace brisel {

// An empty reason gives the first sentence alone; a reason "x" gives "This domain is not
// meshable!\nx".
std::string NotMeshableText(const std::string& reason) {
    std::string text = "This domain is not meshable!";
    if (!reason.empty()) text += "\n" + reason;
    return text;
}

namespace {

// The code of entity copying, which nothing sets.
constexpr int kEntityCopyCode = 7;

// A command that starts a drawing or loading operation at its first step.
struct StartCommand {
    // The menu id matched by Find, and the value written to doc.m_nCommand.
    int command;
    int code;
    bool snap;        // switches snapping on
    bool eraseBlank;  // the prompt pane's background is cleared before the new prompt
};

// The drawing commands switch snapping on, since a click no longer does; the loading ones
// clear picking as the drawing ones do, so no press of theirs moves a selected entity.
constexpr StartCommand kStartCommands[] = {
    {ID_DRAW_SQUARE, CommandCodes::kSquare, true, true},
    {ID_DRAW_CIRCLE, CommandCodes::kCircle, true, true},
    {ID_DRAW_ARC, CommandCodes::kArc, true, false},
    {ID_SOURCE_POINT, CommandCodes::kSeedNode, false, false},
    {ID_FORCE, CommandCodes::kPlaceForce, true, false},
    {ID_TRACTION, CommandCodes::kPlaceTraction, true, true},
    {ID_ESSENTIAL_BOUNDARY, CommandCodes::kPlaceEssentialBoundary, true, true},
    {ID_NODAL_DISPLACEMENT, CommandCodes::kPlaceNodalDisplacement, true, false},
};

// Commands that only tell that they are not implemented, with the caption each gives, and
// the code some of them leave set (-1: the code stays).
struct Placeholder {
    int command;
    const char* caption;
    int code;
};

// Only the Delete Loading row sets a code; the other rows leave the running command untouched and
// do not end it.
constexpr Placeholder kPlaceholders[] = {
    {ID_DRAW_DELETE, "OnDrawDelete", -1},
    {ID_COPY_ENTITY, "OnEditCopyEntity", -1},
    {ID_PASTE_ENTITY, "OnEditPasteEntity", -1},
    {ID_ENTITY_COPY, "OnDrawEntityCopy", -1},
    {ID_NODE_DENSITY_MODIFY, "OnNodeDensityModify", -1},
    {ID_REMESH_DOMAIN, "OnRemeshDomain", -1},
    {ID_CHECK_BOUNDARY, "OnCheckBoundary", -1},
    {ID_DELETE_LOADING, "OnDeleteLoading", CommandCodes::kDeleteConditions},
    {ID_MODIFY_LOADING, "OnModifyLoading", -1},
    {ID_OUTPUT_ELEMENT, "OnOutputElement", -1},
};

// Commands that only set a code, with nothing to say.
struct CodeCommand {
    int command;
    int code;
};

constexpr CodeCommand kCodeCommands[] = {
    {ID_MODIFY_DENSITY, CommandCodes::kModifyDensity},
    {ID_NODE_FREEDOM, CommandCodes::kNodeFreedom},
};

// A linear search on each row's command field, so any table whose rows carry an int command works.
// A command listed twice resolves to its first row; an unknown one gives nullptr.
template <class Table>
const auto* Find(const Table& table, int command) {
    const auto* found = std::find_if(std::begin(table), std::end(table),
                                     [command](const auto& row) { return row.command == command; });
    return found == std::end(table) ? nullptr : found;
}

// A line style of 1 marks a selected entity; an empty document gives false, which disables Delete
// and Copy.
bool HasSelectedEntity(const CBriselDoc& doc) {
    for (int i = 0; i < doc.GetEntityCount(); ++i)
        if (doc.GetEntity(i)->GetLineStyle() == 1)
            return true;
    return false;
}

// A new code replaces the running command: what that command left half made goes first.
void SetCode(CBriselDoc& doc, DrawingViewState& view, int code) {
    // The running command is cancelled while its own code is still set, and only then replaced.
    EndRunningCommand(doc, view);
    doc.m_nCommand = code;
}

void Start(const StartCommand& start, CBriselDoc& doc, DrawingViewState& view,
           ModelCommandHost& host) {
    SetCode(doc, view, start.code);
    // The new operation always starts at its first step, wherever the previous one stopped.
    doc.m_nStep = 0;
    view.m_bPicking = 0;
    // Snapping is only switched on here, never off; a false row keeps the user's setting.
    if (start.snap)
        view.m_bSnap = 1;
    host.Repaint();
    host.RefreshPrompt(start.eraseBlank);
}

void SelectBoundary(CBriselDoc& doc, DrawingViewState& view, ModelCommandHost& host) {
    // No entity is picked yet and no boundary is closed, so the boundary is built from scratch by
    // picking.
    SetCode(doc, view, CommandCodes::kSelectBoundary);
    view.m_nPickedIndex = -1;
    view.m_bPicking = 1;
    view.m_bBoundaryClosed = 0;
    host.RefreshPrompt(true);
    doc.ClearSelection();
    host.Repaint();
}

void ModifyEntity(CBriselDoc& doc, DrawingViewState& view, ModelCommandHost& host) {
    // The command toggles: choosing it while it runs goes back to idle without ending anything;
    // otherwise it replaces the running command.
    if (doc.m_nCommand == CommandCodes::kModifyEntity)
        doc.m_nCommand = CommandCodes::kIdle;
    else
        SetCode(doc, view, CommandCodes::kModifyEntity);
    host.Repaint();
    host.RefreshPrompt(true);
}

void SelectObjects(CBriselDoc& doc, DrawingViewState& view, ModelCommandHost& host) {
    // Same toggle as Modify Entity, but leaving also makes the view exit the command.
    if (doc.m_nCommand == CommandCodes::kSelectObjects) {
        doc.m_nCommand = CommandCodes::kIdle;
        view.ExitCommand(doc);
    } else {
        SetCode(doc, view, CommandCodes::kSelectObjects);
        view.m_bPicking = 1;
    }
    host.Repaint();
    host.RefreshPrompt(true);
}

void Clear(CBriselDoc& doc, DrawingViewState& view, ModelCommandHost& host) {
    // The question is asked only when a model tree exists; without a tree, or on No, nothing
    // changes, not even the running command.
    if (!host.HasModelTree() || !host.AskYesNo(kClearQuestion))
        return;
    EndRunningCommand(doc, view);
    doc.ClearModel();
    host.RebuildModelTree();
    view.ExitCommand(doc);
    host.Repaint();
    host.RefreshPrompt(true);
}

// The boundary nodes of an entity carry its conditions: when a condition comes or goes
// again, its boundary takes its nodes afresh and the mesh built on the old ones goes.
void FollowCondition(CUndoAction* action, CBriselDoc& doc) {
    // Only condition additions are followed; any other action casts to null and is skipped, as is
    // an entity without a segment.
    const auto* added = dynamic_cast<const CAddConditionAction*>(action);
    CEntity* entity = added ? added->GetEntity() : nullptr;
    if (entity && entity->GetSegment())
        RediscretizeEntityBoundary(doc, *entity);
}

void UndoRedo(bool undo, CBriselDoc& doc, DrawingViewState& view, ModelCommandHost& host) {
    // An empty stack does nothing, and the running command is not ended.
    CBriselDoc::UndoStack& from = undo ? doc.GetUndoStack() : doc.GetRedoStack();
    if (!host.HasModelTree() || from.empty())
        return;
    EndRunningCommand(doc, view);
    if (undo ? doc.UndoLastAction() : doc.RedoLastAction()) {
        // After a successful move the action lands on the other stack, so its back is the action
        // just undone or redone.
        CBriselDoc::UndoStack& to = undo ? doc.GetRedoStack() : doc.GetUndoStack();
        FollowCondition(to.back().get(), doc);
    }
    // The tree, view and prompt are refreshed even when undo or redo reports failure.
    host.RebuildModelTree();
    host.Repaint();
    host.RefreshPrompt(true);
}

// Flips the bar as the host reports it, so a bar hidden by other means is shown again.
void ToggleBar(int bar, ModelCommandHost& host) { host.ShowBar(bar, !host.IsBarShown(bar)); }

}  // namespace

// Also used directly by Clear and UndoRedo, which change the model without setting a new code.
void EndRunningCommand(CBriselDoc& doc, DrawingViewState& view) {
    view.CancelCommand(doc);
    // Its segments refer to entities the change may take away.
    view.m_pNewBoundary.reset();
    view.m_bBoundaryClosed = 0;
}

const std::vector<int>& ModelCommands() {
    // Built once on first use: the switch's commands plus every table row, so a row added to a
    // table is listed here too. It holds exactly the commands for which RunModelCommand returns
    // true.
    static const std::vector<int> commands = [] {
        std::vector<int> list = {ID_MODELING,       ID_SELECT_BOUNDARY, ID_MODIFY_ENTITY,
                                 ID_CLEAR,          ID_UNDO,            ID_REDO,
                                 ID_SELECT_OBJECTS, ID_MOVE,            ID_SNAP,
                                 ID_VIEW_DRAWBAR,   ID_VIEW_DRAW_EDIT_BAR};
        for (const StartCommand& row : kStartCommands)
            list.push_back(row.command);
        for (const Placeholder& row : kPlaceholders)
            list.push_back(row.command);
        for (const CodeCommand& row : kCodeCommands)
            list.push_back(row.command);
        return list;
    }();
    return commands;
}

// A separate fixed list: it names Fillet and Offset, which RunModelCommand does not run, and
// leaves out several table commands such as Remesh Domain and Modify Density.
const std::vector<int>& ModelCommandsWithState() {
    static const std::vector<int> commands = {
        ID_MODELING,       ID_DRAW_SQUARE,        ID_DRAW_CIRCLE,  ID_DRAW_ARC,
        ID_SOURCE_POINT,   ID_SELECT_BOUNDARY,    ID_FORCE,        ID_TRACTION,
        ID_ESSENTIAL_BOUNDARY, ID_NODAL_DISPLACEMENT, ID_DRAW_DELETE, ID_COPY_ENTITY,
        ID_PASTE_ENTITY,   ID_MODIFY_ENTITY,      ID_CLEAR,        ID_UNDO,
        ID_REDO,           ID_SELECT_OBJECTS,     ID_MOVE,         ID_SNAP,
        ID_VIEW_DRAWBAR,   ID_VIEW_DRAW_EDIT_BAR, ID_ENTITY_COPY,  ID_FILLET,
        ID_OFFSET,         ID_NODE_FREEDOM,       ID_NODE_DENSITY_MODIFY};
    return commands;
}

CommandState ModelCommandState(int command, const CBriselDoc& doc, const DrawingViewState& view,
                               const BarsShown& bars) {
    const int code = doc.m_nCommand;
    const bool modeling = view.m_bModeling == 1;
    const bool entities = doc.GetEntityCount() > 0;
    // Every state built here has its first flag set; an unknown command gets a default
    // CommandState.
    const auto state = [](bool enabled, bool checked) { return CommandState{true, enabled, checked}; };
    switch (command) {
    case ID_MODELING:
        return state(true, modeling);
    case ID_DRAW_SQUARE:
        return state(modeling, code == CommandCodes::kSquare);
    case ID_DRAW_CIRCLE:
        return state(modeling, code == CommandCodes::kCircle);
    case ID_DRAW_ARC:
        return state(modeling, code == CommandCodes::kArc);
    case ID_SOURCE_POINT:
        return state(modeling, code == CommandCodes::kSeedNode);
    case ID_ENTITY_COPY:
        return state(modeling, code == kEntityCopyCode);
    case ID_FILLET:
        return state(modeling, code == CommandCodes::kFillet);
    case ID_OFFSET:
        return state(modeling, code == CommandCodes::kOffset);
    case ID_SELECT_BOUNDARY:
        // Selecting a boundary needs at least one entity, whether or not modelling is on.
        return state(entities, code == CommandCodes::kSelectBoundary);
    case ID_FORCE:
        return state(true, code == CommandCodes::kPlaceForce);
    case ID_TRACTION:
        return state(true, code == CommandCodes::kPlaceTraction);
    case ID_ESSENTIAL_BOUNDARY:
        return state(true, code == CommandCodes::kPlaceEssentialBoundary);
    case ID_NODAL_DISPLACEMENT:
        return state(true, code == CommandCodes::kPlaceNodalDisplacement);
    case ID_DRAW_DELETE:
    case ID_COPY_ENTITY:
        return state(HasSelectedEntity(doc), false);
    case ID_PASTE_ENTITY:
        return state(false, false);
    case ID_MODIFY_ENTITY:
        return state(entities, code == CommandCodes::kModifyEntity);
    case ID_CLEAR:
        return state(entities, false);
    case ID_UNDO:
        return state(!doc.GetUndoStack().empty(), false);
    case ID_REDO:
        return state(!doc.GetRedoStack().empty(), false);
    case ID_SELECT_OBJECTS:
        // Enabled only while entities exist and no boundary has been made yet.
        return state(entities && doc.GetBoundaryCount() == 0, code == CommandCodes::kSelectObjects);
    case ID_MOVE:
        // Checked while the mouse mode is the 5 that Move sets in RunModelCommand.
        return state(entities, view.m_nMouseMode == 5);
    case ID_SNAP:
        return state(true, view.m_bSnap == 1);
    case ID_VIEW_DRAWBAR:
        return state(true, bars.drawBar);
    case ID_VIEW_DRAW_EDIT_BAR:
        return state(true, bars.drawEditBar);
    case ID_NODE_FREEDOM:
        return state(true, code == CommandCodes::kNodeFreedom);
    case ID_NODE_DENSITY_MODIFY:
        return state(true, code == CommandCodes::kRectangleDrag);
    default:
        return {};
    }
}

bool RunModelCommand(int command, CBriselDoc& doc, DrawingViewState& view, ModelCommandHost& host) {
    // The tables are searched before the switch, so a command listed in a table never reaches it.
    if (const StartCommand* start = Find(kStartCommands, command)) {
        Start(*start, doc, view, host);
        return true;
    }
    if (const Placeholder* stub = Find(kPlaceholders, command)) {
        host.ShowMessage(kNotImplementedText, stub->caption);
        // A code of -1 leaves the running command as it is; only a real code replaces it and
        // refreshes the view.
        if (stub->code >= 0) {
            SetCode(doc, view, stub->code);
            host.Repaint();
            host.RefreshPrompt(true);
        }
        return true;
    }
    if (const CodeCommand* set = Find(kCodeCommands, command)) {
        SetCode(doc, view, set->code);
        host.Repaint();
        host.RefreshPrompt(true);
        return true;
    }
    switch (command) {
    case ID_MODELING:
        // Flips between 0 and 1; the draw bar is then shown after the current message is handled.
        view.m_bModeling = 1 - view.m_bModeling;
        host.Repaint();
        host.ShowBarLater(IDR_DRAWBAR);
        return true;
    case ID_SELECT_BOUNDARY:
        SelectBoundary(doc, view, host);
        return true;
    case ID_MODIFY_ENTITY:
        ModifyEntity(doc, view, host);
        return true;
    case ID_CLEAR:
        Clear(doc, view, host);
        return true;
    case ID_UNDO:
    case ID_REDO:
        UndoRedo(command == ID_UNDO, doc, view, host);
        return true;
    case ID_SELECT_OBJECTS:
        SelectObjects(doc, view, host);
        return true;
    case ID_MOVE:
        // Move does not toggle: it only sets the mouse mode, and nothing here sets it back.
        view.m_nMouseMode = 5;
        return true;
    case ID_SNAP:
        view.m_bSnap = 1 - view.m_bSnap;
        return true;
    case ID_VIEW_DRAWBAR:
        ToggleBar(IDR_DRAWBAR, host);
        return true;
    case ID_VIEW_DRAW_EDIT_BAR:
        ToggleBar(IDR_DRAW_EDIT_BAR, host);
        return true;
    default:
        // False tells the caller the command is not one of these, so it can route it elsewhere.
        return false;
    }
}

}  // namespace brisel
