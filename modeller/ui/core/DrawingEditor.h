// What the drawing view does with the mouse and the keyboard: the editing modes of the
// document's command code and step, picking and snapping, pan and zoom drags and moving
// selected entities. It works on the document and the view's state; everything that needs a
// window (dialogs, message boxes, the status bar, the cursor, the mouse capture, painting)
// goes through the host, so the whole state machine runs without a display.
#pragma once

#include <string>

#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ModelNames.h"

namespace brisel::model {
class CBoundaryCondition;
class CEntity;
class CSourceNode;
}  // namespace brisel::model

namespace brisel {

// Pointer shapes the editing modes ask for.
enum class EditCursor { Cross, Move, Hand };

// Keys the handlers act on, as the window layer's character codes give them.
namespace EditKeys {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kDelete = 127;
}  // namespace EditKeys

class DrawingEditorHost {
public:
    virtual ~DrawingEditorHost() = default;
    // The drawing at once, and at the next paint.
    virtual void Repaint() = 0;
    virtual void Invalidate() = 0;
    virtual void RefreshPrompt() = 0;
    // The project window has a model tree; without one seed nodes and boundaries wait.
    virtual bool HasModelTree() = 0;
    virtual void RebuildTree() = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // The "x,y = " box opened on the typed character; false for Cancel. `endsLine` tells that
    // a minus sign followed the point.
    virtual bool AskPoint(int typed, double& x, double& y, bool& endsLine) = 0;
    // The "radius = " box; false for Cancel.
    virtual bool AskRadius(int typed, double& radius) = 0;
    // The seed node's and the condition's dialogs (their Edit operations); true for OK.
    virtual bool EditSourceNode(CSourceNode& node) = 0;
    virtual bool EditCondition(CBoundaryCondition& condition) = 0;
    // The "Edit entity" dialog on a drawn entity.
    virtual void EditEntity(CEntity& entity) = 0;
    // Status-bar pane 0 (messages), 4 and 5 (pointer coordinates).
    virtual void SetStatusText(int pane, const std::string& text) = 0;
    virtual void SetCursor(EditCursor cursor) = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // The view's context menu at a window point.
    virtual void ShowPopupMenu(int px, int py) = 0;
};

// Made for each event: it keeps nothing of its own between events.
class DrawingEditor {
public:
    static constexpr const char* kAlreadySelected = "This boundary has already been selected!";
    static constexpr const char* kNotClosed = "Selected boundary is not closed!";
    // Followed by the reason the pieces do not join.
    static constexpr const char* kNotJoined = "The selected boundary cannot be meshed: ";
    static constexpr const char* kNotImplemented = "Not implemented yet";
    // Why a shape was not added (status-bar pane 0).
    static constexpr const char* kLineRefused = "A line needs two different points";
    static constexpr const char* kCircleRefused = "A circle needs a radius greater than 0";
    static constexpr const char* kArcRadiusRefused = "An arc needs a radius greater than 0";
    static constexpr const char* kArcSweepRefused = "An arc needs an end angle other than its start angle";
    static constexpr const char* kSquareRefused = "A rectangle needs corners that differ in x and in y";

    DrawingEditor(CBriselDoc& doc, DrawingViewState& view, DrawingEditorHost& host);

    // ---- the window's events: pixel positions (column, row from the top) and keys ----
    void OnLButtonDown(int px, int py);
    void OnMouseMove(int px, int py);
    void OnLButtonUp(int px, int py);
    void OnLButtonDblClk(int px, int py);
    void OnRButtonDown(int px, int py);
    // False when the key is left to the default processing.
    bool OnChar(int key);
    bool OnKeyDown(int key);
    void OnKeyUp(int key);
    // Another window took the mouse away in the middle of a drag.
    void OnCaptureLost();

    // ---- operations ----
    ModelPoint ClickPoint(int px, int py) const;
    // The first entity in list order within the snap tolerance of the point; -1 and null
    // when none.
    CEntity* FindEntityAt(int px, int py, int* index = nullptr) const;
    bool PickEntityAt(int px, int py);
    void HoverNearestEntity(int px, int py);
    void SetHighlight(int picked, int others);
    void SnapSearch(int px, int py);
    void UpdateCoordinateReadout(int px, int py);

    void AddLinePoint(double x, double y);
    void AddCirclePoint(double x, double y, double radius);
    void AddArcPoint(double x, double y);
    void AddSquarePoint(double x, double y);
    void AddSeedNodeAt(int px, int py);
    // A click of the loading commands at a window point.
    void PlaceCondition(int px, int py);
    void AddToBoundary();
    // Hands a closed boundary under construction to the domain; true when it did.
    bool FinishBoundary();
    // Esc without ending the command: the closed boundary under construction goes.
    void DiscardBoundary();

private:
    void CancelCommand();
    void ExitCommand();
    void ClearHighlights();
    void StartDrag(int px, int py);
    void MoveSelected(int px, int py);
    void UpdatePreview(int px, int py);
    void FollowCondition(int px, int py);
    void ToggleConditionFlag(int flag);
    // The boundary chain from the first entity: closes the boundary or leaves it open.
    void ChainBoundary(double sx, double sy, double ex, double ey);

    CBriselDoc& doc_;
    DrawingViewState& view_;
    DrawingEditorHost& host_;
};

// The kind index CEntity::CreateCondition takes for a loading command; -1 for other codes.
int ConditionKindOfCommand(int command);

}  // namespace brisel
