/*
 * Turns the drawing view's mouse and keyboard events into edits of the document: drawing lines,
 * circles, arcs, rectangles and seed nodes, placing boundary conditions, chaining entities into a
 * closed boundary, and panning, zooming or moving selected entities. Two fields of the document
 * drive every handler: m_nCommand picks the command and m_nStep counts the clicks already taken
 * within it. The view state keeps the points between clicks, the snap point, the mouse mode and
 * the boundary being built. The host does the window's side: status text, messages, dialogs,
 * cursor, capture and repaint. A press dispatches to the Add*Point, PlaceCondition or
 * AddToBoundary helpers; a move updates snap, hover and preview; a double click or Enter finishes
 * a line chain or a boundary.
 */
#include "modeller/ui/core/DrawingEditor.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "modeller/model/AddConditionAction.h"
#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/CreateBoundaryAction.h"
#include "modeller/model/Entity.h"
#include "modeller/model/SourceNode.h"
#include "modeller/ui/core/EditEntityLogic.h"

namespace brisel {

namespace {

// Status-bar panes: messages and refusals go to pane 0, and the pointer's model x and y go to
// panes 4 and 5.
constexpr int kMessagePane = 0;
constexpr int kXPane = 4;
constexpr int kYPane = 5;

// Commands that add geometry by clicking. OnLButtonDown drops any of them to idle while the view
// is picking.
bool IsDrawingCode(int code) {
    return code == CommandCodes::kLine || code == CommandCodes::kCircle ||
           code == CommandCodes::kArc || code == CommandCodes::kSeedNode ||
           code == CommandCodes::kSquare;
}

// True for the four commands that place a boundary condition, that is, for any code that
// ConditionKindOfCommand maps to 0..3.
bool IsLoadingCode(int code) { return ConditionKindOfCommand(code) >= 0; }

// Start and end point of a line or an arc; false for other shapes.
bool EndPoints(const CEntity& entity, double& x1, double& y1, double& x2, double& y2) {
    // The colour is read only because GetLine fills it, and it is thrown away.
    if (entity.GetKind() == EntityKind::Line) {
        ColorRef color = 0;
        entity.GetLine(x1, y1, x2, y2, color);
        return true;
    }
    if (entity.GetKind() == EntityKind::Arc) {
        entity.GetArcStart(x1, y1);
        entity.GetArcEnd(x2, y2);
        return true;
    }
    return false;
}

// A square box test, not a round one. Each coordinate difference must be strictly under the
// tolerance. With tolerance 0.1, the points (0,0) and (0.09,0.09) are near, although they lie
// about 0.127 apart.
bool Near(double ax, double ay, double bx, double by, double tolerance) {
    return std::fabs(ax - bx) < tolerance && std::fabs(ay - by) < tolerance;
}

// atan2 returns values in (-pi, pi]. Adding 2pi to a negative result maps it into [0, 2pi), so
// dy=-1, dx=0 gives -pi/2 and then 3pi/2. The arc steps compare angles in this range.
double PositiveAngle(double dy, double dx) {
    double angle = std::atan2(dy, dx);
    if (angle < 0.0)
        angle += kTwoPi;
    return angle;
}

}  // namespace

// Command to condition kind: force 0, nodal displacement 1, traction 2, essential boundary 3.
// Every other command gives -1, which IsLoadingCode tests for.
int ConditionKindOfCommand(int command) {
    switch (command) {
    case CommandCodes::kPlaceForce:
        return 0;
    case CommandCodes::kPlaceNodalDisplacement:
        return 1;
    case CommandCodes::kPlaceTraction:
        return 2;
    case CommandCodes::kPlaceEssentialBoundary:
        return 3;
    default:
        return -1;
    }
}

DrawingEditor::DrawingEditor(CBriselDoc& doc, DrawingViewState& view, DrawingEditorHost& host)
    : doc_(doc), view_(view), host_(host) {}

// ---- operations ----

ModelPoint DrawingEditor::ClickPoint(int px, int py) const {
    // While the snap mark is shown, the click takes the snapped coordinates exactly, so a new end
    // meets the old end bit for bit instead of landing at a pixel-rounded position.
    return view_.m_bSnapped ? view_.m_ptSnap : view_.ScreenToModel(px, py);
}

// The first entity in document order that lies within the snap tolerance wins, not the closest
// one. index may be null, and it is set to -1 when nothing is hit.
CEntity* DrawingEditor::FindEntityAt(int px, int py, int* index) const {
    const ModelPoint p = view_.ScreenToModel(px, py);
    for (int i = 0; i < doc_.GetEntityCount(); ++i) {
        CEntity* entity = doc_.GetEntity(i);
        if (entity->HitTest(p.x, p.y, view_.m_dSnapTolerance)) {
            if (index)
                *index = i;
            return entity;
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

// Dashing (line style 1) is what marks an entity as selected. AddToBoundary, ChainBoundary,
// MoveSelected and the move test in OnLButtonDown all read it.
bool DrawingEditor::PickEntityAt(int px, int py) {
    int index = -1;
    CEntity* entity = FindEntityAt(px, py, &index);
    if (!entity)
        return false;
    entity->SetLineStyle(1);
    view_.m_nPickedIndex = index;
    return true;
}

// Clears every highlight, then highlights the entity at the least distance. best starts at 1e12,
// so any smaller distance wins, and a tie keeps the earlier entity. With no entities,
// m_pPickedEntity becomes null.
void DrawingEditor::HoverNearestEntity(int px, int py) {
    const ModelPoint p = view_.ScreenToModel(px, py);
    CEntity* nearest = nullptr;
    double best = 1e12;
    for (int i = 0; i < doc_.GetEntityCount(); ++i) {
        CEntity* entity = doc_.GetEntity(i);
        entity->SetHighlight(0);
        const double distance = entity->DistanceTo(p.x, p.y);
        if (distance < best) {
            best = distance;
            nearest = entity;
        }
    }
    if (nearest)
        nearest->SetHighlight(1);
    doc_.m_pPickedEntity = nearest;
}

// Gives doc_.m_pPickedEntity the picked level and every other entity the others level.
// PlaceCondition uses (1, 2) while a condition is placed and (0, 0) afterwards.
void DrawingEditor::SetHighlight(int picked, int others) {
    for (int i = 0; i < doc_.GetEntityCount(); ++i) {
        CEntity* entity = doc_.GetEntity(i);
        entity->SetHighlight(entity == doc_.m_pPickedEntity ? picked : others);
    }
}

void DrawingEditor::ClearHighlights() {
    for (int i = 0; i < doc_.GetEntityCount(); ++i)
        doc_.GetEntity(i)->SetHighlight(0);
}

// Snaps only to the ends of lines and arcs; circle centres and seed nodes never attract. The first
// entity whose end falls in the box wins, and its end point is tried before its start point.
void DrawingEditor::SnapSearch(int px, int py) {
    const ModelPoint p = view_.ScreenToModel(px, py);
    if (!view_.m_bSnap) {
        view_.m_bSnapped = 0;
        return;
    }
    const double tolerance = view_.m_dSnapTolerance;
    // The marker stays while the pointer stays in the box round it.
    if (view_.m_bSnapped && std::fabs(p.x - view_.m_ptSnap.x) <= tolerance &&
        std::fabs(p.y - view_.m_ptSnap.y) <= tolerance)
        return;
    // Reset before the search, so that ClickPoint never uses a stale point when nothing is found.
    view_.m_ptSnap = {1e10, 1e10};
    view_.m_bSnapped = 0;
    const auto offer = [&](double x, double y) {
        if (p.x - tolerance <= x && x <= p.x + tolerance && p.y - tolerance <= y &&
            y <= p.y + tolerance) {
            view_.m_ptSnap = {x, y};
            view_.m_bSnapped = 1;
            return true;
        }
        return false;
    };
    for (int i = 0; i < doc_.GetEntityCount(); ++i) {
        double x1, y1, x2, y2;
        if (EndPoints(*doc_.GetEntity(i), x1, y1, x2, y2) && (offer(x2, y2) || offer(x1, y1)))
            return;
    }
}

// Shows two decimals, so x=3.14159 reads "x=3.14".
void DrawingEditor::UpdateCoordinateReadout(int px, int py) {
    const ModelPoint p = view_.ScreenToModel(px, py);
    char text[64];
    std::snprintf(text, sizeof text, "x=%4.2f", p.x);
    host_.SetStatusText(kXPane, text);
    std::snprintf(text, sizeof text, "y=%4.2f", p.y);
    host_.SetStatusText(kYPane, text);
}

// Line chain. At step 0 the point becomes the first end. At step 1 a line is added from the first
// end to this point, step falls to 0, and the second block below makes this same point the first
// end of the next line. A run of clicks therefore builds a connected polyline until a double click
// or Esc.
void DrawingEditor::AddLinePoint(double x, double y) {
    if (doc_.m_nStep == 1) {
        // A press on the point the chain stands at (the second press of a double click)
        // would only make a line of no length.
        if (x == view_.m_ptFirst.x && y == view_.m_ptFirst.y) {
            host_.SetStatusText(kMessagePane, kLineRefused);
            return;
        }
        view_.m_ptSecond = {x, y};
        doc_.m_nStep = 0;
        doc_.AddEntity("LINE", view_.m_ptFirst.x, view_.m_ptFirst.y, x, y, 0.0,
                       view_.m_crNewEntity, "", 0);
        doc_.GetPreviewEntity().Clear();
    }
    if (doc_.m_nStep == 0) {
        view_.m_ptFirst = {x, y};
        doc_.m_nStep = 1;
    }
}

// The first click (any step but 1) sets the centre. At step 1 the radius must be positive and
// finite; !(radius > 0) also refuses NaN. Example: centre (0,0) and a click at (3,4) give radius
// 5. The command exits after one circle.
void DrawingEditor::AddCirclePoint(double x, double y, double radius) {
    if (doc_.m_nStep != 1) {
        view_.m_ptFirst = {x, y};
        doc_.m_nStep = 1;
        return;
    }
    if (!(radius > 0.0) || !std::isfinite(radius)) {
        host_.SetStatusText(kMessagePane, kCircleRefused);
        return;
    }
    doc_.m_nStep = 0;
    doc_.AddEntity("CIRCLE", view_.m_ptFirst.x, view_.m_ptFirst.y, 0.0, 0.0, radius,
                   view_.m_crNewEntity, "", 0);
    ExitCommand();
}

// Three clicks: the centre, then the radius and start angle, then the end angle. m_ptSecond holds
// the two angles, not a point. Example: centre (0,0) and a second click at (0,2) give radius 2 and
// start pi/2. A third click at (1,0) gives end 0, which is below the start and so becomes 2pi; the
// arc sweeps counter-clockwise from pi/2 to 2pi.
void DrawingEditor::AddArcPoint(double x, double y) {
    const double dx = x - view_.m_ptFirst.x, dy = y - view_.m_ptFirst.y;
    switch (doc_.m_nStep) {
    case 1: {
        const double radius = std::sqrt(dx * dx + dy * dy);
        if (!(radius > 0.0) || !std::isfinite(radius)) {
            host_.SetStatusText(kMessagePane, kArcRadiusRefused);
            return;
        }
        view_.m_dRadius = radius;
        view_.m_ptSecond.x = PositiveAngle(dy, dx);
        doc_.m_nStep = 2;
        return;
    }
    case 2: {
        double end = PositiveAngle(dy, dx);
        if (end < view_.m_ptSecond.x)
            end += kTwoPi;
        // The same angle after the wrap would be an arc of zero sweep.
        if (end == view_.m_ptSecond.x) {
            host_.SetStatusText(kMessagePane, kArcSweepRefused);
            return;
        }
        view_.m_ptSecond.y = end;
        doc_.m_nStep = 0;
        doc_.AddEntity("ARC", view_.m_ptFirst.x, view_.m_ptFirst.y, view_.m_ptSecond.x, end,
                       view_.m_dRadius, view_.m_crNewEntity, "", 0);
        return;
    }
    default:
        view_.m_ptFirst = {x, y};
        doc_.m_nStep = 1;
        return;
    }
}

// Two opposite corners. A second corner that shares x or y with the first would give a rectangle
// of no width or height. The four lines run (x1,y1)→(x1,y)→(x,y)→(x,y1)→(x1,y1), so each end
// equals the next start exactly and ChainBoundary can close them at any tolerance.
void DrawingEditor::AddSquarePoint(double x, double y) {
    if (doc_.m_nStep != 1) {
        view_.m_ptFirst = {x, y};
        doc_.m_nStep = 1;
        return;
    }
    const double x1 = view_.m_ptFirst.x, y1 = view_.m_ptFirst.y;
    if (x == x1 || y == y1) {
        host_.SetStatusText(kMessagePane, kSquareRefused);
        return;
    }
    view_.m_ptSecond = {x, y};
    doc_.m_nStep = 0;
    const ColorRef color = view_.m_crNewEntity;
    doc_.AddEntity("LINE", x1, y1, x1, y, 0.0, color, "", 0);
    doc_.AddEntity("LINE", x1, y, x, y, 0.0, color, "", 0);
    doc_.AddEntity("LINE", x, y, x, y1, 0.0, color, "", 0);
    doc_.AddEntity("LINE", x, y1, x1, y1, 0.0, color, "", 0);
    doc_.GetPreviewEntity().Clear();
    ExitCommand();
}

// Seed nodes need the model tree. The node is added only if the host's editor accepts it;
// otherwise the unique_ptr destroys it and the command stays active for another click.
void DrawingEditor::AddSeedNodeAt(int px, int py) {
    if (!host_.HasModelTree())
        return;
    const ModelPoint p = ClickPoint(px, py);
    auto node = std::make_unique<CSourceNode>(p.x, p.y, 1.0, 0.0);
    if (host_.EditSourceNode(*node)) {
        doc_.AddSourceNode(std::move(node));
        ExitCommand();
    }
    host_.RefreshPrompt();
}

// Step 0 takes the hovered entity, raises its highlight over the rest and creates a pending
// condition at the click's projected parameter. Force and nodal displacement open the dialog on
// the second click. Traction and essential boundary take a second click to fix the start and a
// third to fix the end before the dialog opens.
void DrawingEditor::PlaceCondition(int px, int py) {
    const int code = doc_.m_nCommand;
    CEntity* entity = doc_.m_pPickedEntity;
    if (doc_.m_nStep == 0) {
        if (!entity)
            return;
        SetHighlight(1, 2);
        const ModelPoint p = ClickPoint(px, py);
        double t = 0.0;
        entity->ProjectPoint(p.x, p.y, t);
        if (!entity->CreateCondition(ConditionKindOfCommand(code), t))
            return;
        doc_.m_nStep = 1;
        return;
    }
    CBoundaryCondition* condition = entity ? entity->GetPendingCondition() : nullptr;
    if (!condition)
        return;
    // The motion before a quick click may have been merged or dropped: the click itself says
    // where the condition starts or ends.
    FollowCondition(px, py);
    // FollowCondition above has already stored this click's parameter at the current step, so
    // moving to step 2 keeps the start where it was clicked.
    const bool twoClicks = code == CommandCodes::kPlaceTraction ||
                           code == CommandCodes::kPlaceEssentialBoundary;
    if (twoClicks && doc_.m_nStep == 1) {
        doc_.m_nStep = 2;
        return;
    }
    // OK in the dialog commits the condition and records it for undo. Cancel drops the pending
    // condition. The boundary is discretised again only when the entity already belongs to a
    // boundary segment.
    if (host_.EditCondition(*condition)) {
        entity->CommitCondition();
        doc_.PushUndo(std::make_unique<CAddConditionAction>(condition));
        // The writers take a condition's nodes from the boundary's discretisation.
        if (entity->GetSegment())
            RediscretizeEntityBoundary(doc_, *entity);
    } else {
        entity->CancelCondition();
    }
    // Either way, placing ends: no picked entity, no highlights, and the command returns to idle.
    doc_.m_pPickedEntity = nullptr;
    SetHighlight(0, 0);
    doc_.m_nStep = 0;
    doc_.m_nCommand = CommandCodes::kIdle;
    host_.Repaint();
}

// The parameter written is the one at index m_nStep. At step 1, parameter 2 follows as well, so
// the end stays on the start until step 2 moves the end alone.
void DrawingEditor::FollowCondition(int px, int py) {
    CEntity* entity = doc_.m_pPickedEntity;
    CBoundaryCondition* condition = entity ? entity->GetPendingCondition() : nullptr;
    if (!condition)
        return;
    // Where the snap mark is shown, the condition starts and ends at the marked point.
    const ModelPoint p = ClickPoint(px, py);
    double t = 0.0;
    entity->ProjectPoint(p.x, p.y, t);
    condition->SetParameter(doc_.m_nStep, t);
    if (doc_.m_nStep == 1)
        condition->SetParameter(2, t);
}

// Flags toggle by XOR. OnChar sends 1 for Space, and for the two load commands 2 for Backspace and
// 4 for Tab.
void DrawingEditor::ToggleConditionFlag(int flag) {
    CEntity* entity = doc_.m_pPickedEntity;
    CBoundaryCondition* condition = entity ? entity->GetPendingCondition() : nullptr;
    if (!condition)
        return;
    condition->SetFlags(condition->GetFlags() ^ flag);
    host_.Repaint();
}

// Starts a new boundary from the hovered entity. An entity already in a segment is refused and the
// command ends. A circle alone closes the boundary when AddSegment accepts it. A line or arc goes
// in with orientation 0, and the chain then grows from its end point.
void DrawingEditor::AddToBoundary() {
    CEntity* d = doc_.m_pPickedEntity;
    if (!d) {
        view_.m_pNewBoundary.reset();
        return;
    }
    doc_.m_pPickedEntity = nullptr;
    ClearHighlights();
    if (d->GetSegment()) {
        host_.ShowMessage(kAlreadySelected, "");
        view_.m_pNewBoundary.reset();
        ExitCommand();
        return;
    }
    // An open chain left by a failed addition gives its entities back first.
    if (view_.m_pNewBoundary) {
        view_.m_pNewBoundary.reset();
        doc_.ClearSelection();
    }
    view_.m_pNewBoundary = std::make_unique<CBoundary>();
    view_.m_bBoundaryClosed = 0;
    CBoundary& boundary = *view_.m_pNewBoundary;
    if (d->GetKind() == EntityKind::Circle) {
        d->SetLineStyle(1);
        if (boundary.AddSegment(d, 0))
            view_.m_bBoundaryClosed = 1;
        return;
    }
    double sx, sy, ex, ey;
    if (!EndPoints(*d, sx, sy, ex, ey))
        return;
    d->SetLineStyle(1);
    if (!boundary.AddSegment(d, 0))
        return;
    ChainBoundary(sx, sy, ex, ey);
}

// The tolerance grows with the first entity's extent: 1e-8, times 10 for each factor of 10 above
// 100. With an extent of 5000, u goes 5000 then 500 (two rises) then 50, giving 1e-6. Each pass
// scans every entity for one whose start (orientation 0) or end (orientation 1) meets the free end
// (ex,ey); the free end then moves to its other end. The loop closes when the free end returns to
// (sx,sy).
void DrawingEditor::ChainBoundary(double sx, double sy, double ex, double ey) {
    CBoundary& boundary = *view_.m_pNewBoundary;
    double tolerance = 1e-8;
    for (double u = std::fmax(std::fabs(ex - sx), std::fabs(ey - sy)); u > 100.0; u *= 0.1)
        tolerance *= 10.0;
    doc_.m_dChainTolerance = tolerance;
    // There can be at most as many passes as there are entities, since each useful pass adds at
    // least one.
    const int passes = doc_.GetEntityCount();
    int emptyPasses = 0;
    for (int pass = 0; pass < passes && !view_.m_bBoundaryClosed; ++pass) {
        bool added = false;
        for (int i = 0; i < doc_.GetEntityCount() && !view_.m_bBoundaryClosed; ++i) {
            CEntity* entity = doc_.GetEntity(i);
            // Entities of another boundary stay out: a hole touching the outline would
            // otherwise take an outline entity into a second loop.
            if (entity->GetLineStyle() == 1 || entity->GetSegment())
                continue;
            double x1, y1, x2, y2;
            if (!EndPoints(*entity, x1, y1, x2, y2))
                continue;
            int orientation;
            if (Near(x1, y1, ex, ey, tolerance)) {
                orientation = 0;
                ex = x2;
                ey = y2;
            } else if (Near(x2, y2, ex, ey, tolerance)) {
                orientation = 1;
                ex = x1;
                ey = y1;
            } else {
                continue;
            }
            entity->SetLineStyle(1);
            // A failed addition keeps the chain as far as it got.
            if (!boundary.AddSegment(entity, orientation)) {
                doc_.m_pPickedEntity = nullptr;
                ClearHighlights();
                return;
            }
            added = true;
            if (Near(ex, ey, sx, sy, tolerance))
                view_.m_bBoundaryClosed = 1;
        }
        // A pass that adds nothing widens the tolerance tenfold. Eight such passes, up to 1e8
        // times the start, end the search.
        if (!added) {
            tolerance *= 10.0;
            doc_.m_dChainTolerance = tolerance;
            if (++emptyPasses == 8)
                break;
        }
    }
    // An open chain is dropped and the selection cleared, which also removes the dashes it set.
    if (!view_.m_bBoundaryClosed) {
        host_.ShowMessage(kNotClosed, "");
        doc_.ClearSelection();
        view_.m_pNewBoundary.reset();
    }
    doc_.m_pPickedEntity = nullptr;
    ClearHighlights();
}

// Returns true only once a closed, joined loop belongs to the document. Otherwise the chain stays
// for Esc or Delete.
bool DrawingEditor::FinishBoundary() {
    if (!host_.HasModelTree() || !view_.m_pNewBoundary)
        return false;
    if (!view_.m_bBoundaryClosed) {
        // A loop that does not close cannot be meshed; the chain stays for Esc or Delete.
        host_.ShowMessage(kNotClosed, "");
        return false;
    }
    // Pieces that do not meet end to end would mesh into cells of no area; the file reader
    // refuses such a loop too, so it never reaches a saved project.
    const std::string fault = view_.m_pNewBoundary->JoinFault();
    if (!fault.empty()) {
        host_.ShowMessage(std::string(kNotJoined) + fault, "");
        return false;
    }
    // The raw pointer is taken before the move, because m_pNewBoundary is empty after AddBoundary.
    CBoundary* boundary = view_.m_pNewBoundary.get();
    boundary->LinkSegments();
    doc_.AddBoundary(std::move(view_.m_pNewBoundary));
    // The average length is 2% of the perimeter, so a 10 by 10 square (perimeter 40) gets 0.8.
    boundary->SetAverageLength(boundary->GetLength() * 0.02);
    // The undo record is made after the domain holds the new boundary.
    doc_.PushUndo(std::make_unique<CCreateBoundaryAction>(doc_.GetDomain()));
    doc_.ClearSelection();
    host_.RebuildTree();
    view_.m_bBoundaryClosed = 0;
    host_.Invalidate();
    return true;
}

// Delete only discards a chain that has closed but has not been finished.
void DrawingEditor::DiscardBoundary() {
    if (!view_.m_pNewBoundary || !view_.m_bBoundaryClosed)
        return;
    view_.m_pNewBoundary.reset();
    view_.m_bBoundaryClosed = 0;
    doc_.m_pPickedEntity = nullptr;
    ClearHighlights();
    doc_.ClearSelection();
    host_.RefreshPrompt();
    host_.Repaint();
}

// Unlike ExitCommand, this also refreshes the prompt.
void DrawingEditor::CancelCommand() {
    view_.CancelCommand(doc_);
    host_.Repaint();
    host_.RefreshPrompt();
}

void DrawingEditor::ExitCommand() {
    view_.ExitCommand(doc_);
    host_.Repaint();
}

// ---- mouse ----

void DrawingEditor::StartDrag(int px, int py) {
    // Mouse mode 1 drags the view (hand cursor) and mode 2 draws the zoom rectangle. Capturing the
    // mouse keeps the drag going outside the window.
    host_.CaptureMouse();
    view_.m_bDragging = 1;
    view_.m_rectSelect = {px, py, px, py};
    view_.m_nLastX = px;
    view_.m_nLastY = py;
    if (view_.m_nMouseMode == 2) {
        view_.m_bShowSelectRect = 1;
    } else {
        view_.m_bShowSelectRect = 0;
        host_.SetCursor(EditCursor::Hand);
    }
}

// The checks run in this order: pan or zoom drag, then moving dashed entities, then dropping a
// drawing command while picking, then a fresh snap, then the command's own click.
void DrawingEditor::OnLButtonDown(int px, int py) {
    view_.m_nDownX = px;
    view_.m_nDownY = py;
    const int code = doc_.m_nCommand;
    if (view_.m_nMouseMode == 1 || view_.m_nMouseMode == 2) {
        StartDrag(px, py);
        return;
    }
    // Only what Select objects selected moves; a boundary's chain is dashed too.
    if ((code == CommandCodes::kSelectObjects || view_.m_nMouseMode == 5) &&
        code != CommandCodes::kSelectBoundary) {
        CEntity* entity = FindEntityAt(px, py);
        if (entity && entity->GetLineStyle() == 1) {
            host_.SetCursor(EditCursor::Move);
            view_.m_bMoving = 1;
            view_.m_nMouseMode = 5;
            view_.m_nLastX = px;
            view_.m_nLastY = py;
            return;
        }
    }
    if (IsDrawingCode(code) && view_.m_bPicking) {
        doc_.m_nCommand = CommandCodes::kIdle;
        return;
    }
    // The toolkit may merge or drop the motion before a quick click, so the snap the last
    // move found can belong to another place: look again where the button went down.
    if (view_.m_bModeling && code != CommandCodes::kIdle)
        SnapSearch(px, py);
    switch (code) {
    case CommandCodes::kLine: {
        const ModelPoint p = ClickPoint(px, py);
        AddLinePoint(p.x, p.y);
        host_.Repaint();
        break;
    }
    case CommandCodes::kCircle: {
        const ModelPoint p = ClickPoint(px, py);
        // The radius is only measured at step 1. At step 0 this click is the centre, and the 0
        // passed is unused.
        const double r = doc_.m_nStep == 1 ? std::hypot(p.x - view_.m_ptFirst.x,
                                                        p.y - view_.m_ptFirst.y)
                                           : 0.0;
        AddCirclePoint(p.x, p.y, r);
        host_.Repaint();
        break;
    }
    case CommandCodes::kArc: {
        const ModelPoint p = ClickPoint(px, py);
        AddArcPoint(p.x, p.y);
        host_.Repaint();
        break;
    }
    case CommandCodes::kSquare: {
        const ModelPoint p = ClickPoint(px, py);
        AddSquarePoint(p.x, p.y);
        host_.Repaint();
        break;
    }
    case CommandCodes::kSeedNode:
        AddSeedNodeAt(px, py);
        break;
    case CommandCodes::kFillet:
        // Two picks are kept, and the third click only shows a message and resets both picks and
        // the selection.
        if (doc_.m_nStep == 0) {
            if (PickEntityAt(px, py)) {
                view_.m_pFirstPick = doc_.GetEntity(view_.m_nPickedIndex);
                doc_.m_nStep = 1;
            }
        } else if (doc_.m_nStep == 1) {
            if (PickEntityAt(px, py)) {
                view_.m_pSecondPick = doc_.GetEntity(view_.m_nPickedIndex);
                doc_.m_nStep = 2;
            }
        } else {
            host_.ShowMessage(kNotImplemented, "Enity Fillet");
            doc_.m_nStep = 0;
            view_.m_pFirstPick = view_.m_pSecondPick = nullptr;
            doc_.ClearSelection();
        }
        host_.Repaint();
        break;
    case CommandCodes::kOffset:
        host_.ShowMessage(kNotImplemented, "EntityOffset");
        break;
    case CommandCodes::kSelectBoundary:
        if (view_.m_bPicking && !view_.m_bBoundaryClosed) {
            AddToBoundary();
            host_.RefreshPrompt();
            host_.Repaint();
        }
        break;
    // Both commands start a rubber rectangle at the press point; OnMouseMove and OnLButtonUp
    // stretch and end it.
    case CommandCodes::kNodeFreedom:
    case CommandCodes::kRectangleDrag:
        view_.m_rectSelect = {px, py, px, py};
        view_.m_bShowSelectRect = 1;
        break;
    case CommandCodes::kPlaceForce:
    case CommandCodes::kPlaceTraction:
    case CommandCodes::kPlaceNodalDisplacement:
    case CommandCodes::kPlaceEssentialBoundary:
        PlaceCondition(px, py);
        host_.RefreshPrompt();
        host_.Repaint();
        break;
    case CommandCodes::kSelectObjects:
        if (view_.m_bPicking && PickEntityAt(px, py))
            host_.Repaint();
        return;
    default:
        break;
    }
    // For the remaining commands, while picking, the entity under the press is dashed, but the
    // picked index is set back to -1.
    if (view_.m_bPicking && code != CommandCodes::kSelectBoundary &&
        code != CommandCodes::kSelectObjects && code != CommandCodes::kFillet &&
        PickEntityAt(px, py))
        view_.m_nPickedIndex = -1;
}

// The pixel motion is divided by the scale, with y flipped because screen y grows downward. At
// scale 10, a move of 25 px right and 10 px up shifts each dashed line, circle or arc by (2.5,
// 1.0). Other kinds stay put.
void DrawingEditor::MoveSelected(int px, int py) {
    const double dx = (px - view_.m_nLastX) / view_.m_dScale;
    const double dy = (view_.m_nLastY - py) / view_.m_dScale;
    for (int i = 0; i < doc_.GetEntityCount(); ++i) {
        CEntity& entity = *doc_.GetEntity(i);
        if (entity.GetLineStyle() != 1)
            continue;
        // A moved drawing is unsaved work.
        if (dx != 0.0 || dy != 0.0)
            doc_.SetModifiedFlag();
        ColorRef color = 0;
        double x1, y1, x2, y2, r, start, end;
        switch (entity.GetKind()) {
        case EntityKind::Line:
            entity.GetLine(x1, y1, x2, y2, color);
            entity.SetLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, color, 1);
            break;
        case EntityKind::Circle:
            entity.GetCircle(x1, y1, r, color);
            entity.SetCircle(x1 + dx, y1 + dy, r, color, 1);
            break;
        case EntityKind::Arc:
            entity.GetArc(x1, y1, r, start, end, color);
            entity.SetArc(x1 + dx, y1 + dy, r, start, end, color, 1);
            break;
        default:
            break;
        }
    }
    view_.m_nLastX = px;
    view_.m_nLastY = py;
    host_.Invalidate();
}

// Shows the shape that the next click would make: a line from the first point, a circle through
// the pointer, an arc ending at the pointer's angle, or a rectangle stored as its diagonal with
// type "SQUARE".
void DrawingEditor::UpdatePreview(int px, int py) {
    const ModelPoint p = view_.ScreenToModel(px, py);
    CEntity& preview = doc_.GetPreviewEntity();
    const ColorRef color = view_.m_crNewEntity;
    const ModelPoint c = view_.m_ptFirst;
    switch (doc_.m_nCommand) {
    case CommandCodes::kLine:
        if (doc_.m_nStep != 1)
            return;
        view_.m_ptSecond = p;
        preview.SetType("LINE");
        preview.SetLine(c.x, c.y, p.x, p.y, color, 1);
        break;
    case CommandCodes::kCircle:
        if (doc_.m_nStep != 1)
            return;
        preview.SetType("CIRCLE");
        preview.SetCircle(c.x, c.y, std::hypot(p.x - c.x, p.y - c.y), color, 1);
        break;
    case CommandCodes::kArc: {
        if (doc_.m_nStep != 2)
            return;
        const double dx = p.x - c.x, dy = p.y - c.y;
        double end;
        // The angle from atan lies in (-pi/2, pi/2) and gets +pi left of the centre. The negative
        // x-axis and the centre itself leave the preview unchanged. Example: start 0 and pointer
        // at dx=1, dy=-1 give -pi/4, which the wrap turns into 7pi/4.
        if (std::fabs(dx) > 1e-15) {
            if (dx < -1e-15 && dy == 0.0)
                return;
            end = std::atan(dy / dx);
            if (dx < -1e-15)
                end += kPi;
        } else if (dy > 0.0) {
            end = kHalfPi;
        } else if (dy < 0.0) {
            end = kThreeHalfPi;
        } else {
            return;
        }
        if (end < view_.m_ptSecond.x)
            end += kTwoPi;
        preview.SetType("ARC");
        preview.SetArc(c.x, c.y, view_.m_dRadius, view_.m_ptSecond.x, end, color, 1);
        break;
    }
    case CommandCodes::kSquare:
        if (doc_.m_nStep != 1)
            return;
        preview.SetType("SQUARE");
        preview.SetLine(c.x, c.y, p.x, p.y, color, 1);
        break;
    default:
        return;
    }
    host_.Repaint();
}

// The readout updates on every move. A pan drag, a zoom rectangle or a move of dashed entities
// returns early, so no snapping or hover happens during them.
void DrawingEditor::OnMouseMove(int px, int py) {
    UpdateCoordinateReadout(px, py);
    if (view_.m_bDragging && view_.m_nMouseMode == 1) {
        // The pan is kept in pixels; y is inverted as in MoveSelected.
        view_.m_dPanX += px - view_.m_nLastX;
        view_.m_dPanY += view_.m_nLastY - py;
        view_.m_nLastX = px;
        view_.m_nLastY = py;
        host_.Invalidate();
        return;
    }
    if (view_.m_bDragging && view_.m_nMouseMode == 2) {
        view_.m_rectSelect.right = px;
        view_.m_rectSelect.bottom = py;
        host_.Repaint();
        return;
    }
    if (view_.m_nMouseMode == 5 && view_.m_bMoving) {
        MoveSelected(px, py);
        return;
    }
    const int code = doc_.m_nCommand;
    if (view_.m_bModeling && code != CommandCodes::kIdle) {
        SnapSearch(px, py);
        host_.Repaint();
    }
    switch (code) {
    // The nearest entity is highlighted only until a chain exists. The mouse mode is 101 while an
    // entity lies within the snap tolerance, and 0 otherwise.
    case CommandCodes::kSelectBoundary: {
        if (!view_.m_pNewBoundary)
            HoverNearestEntity(px, py);
        int index = -1;
        if (FindEntityAt(px, py, &index)) {
            view_.m_nPickedIndex = index;
            view_.m_nMouseMode = 101;
            host_.Repaint();
        } else {
            view_.m_nMouseMode = 0;
        }
        break;
    }
    case CommandCodes::kModifyEntity:
        HoverNearestEntity(px, py);
        host_.Repaint();
        break;
    case CommandCodes::kPlaceForce:
    case CommandCodes::kPlaceTraction:
    case CommandCodes::kPlaceNodalDisplacement:
    case CommandCodes::kPlaceEssentialBoundary:
        if (doc_.m_nStep == 0)
            HoverNearestEntity(px, py);
        else
            FollowCondition(px, py);
        host_.Repaint();
        break;
    case CommandCodes::kNodeFreedom:
        if (view_.m_bShowSelectRect) {
            view_.m_rectSelect.right = px;
            view_.m_rectSelect.bottom = py;
            host_.Repaint();
        }
        break;
    default:
        UpdatePreview(px, py);
        break;
    }
}

// A release ends a pan or zoom drag, ends a move (clearing the selection undashes the moved
// entities), opens the editor of the entity chosen by Modify, or closes the rubber rectangle.
void DrawingEditor::OnLButtonUp(int px, int py) {
    if (view_.m_bDragging && (view_.m_nMouseMode == 1 || view_.m_nMouseMode == 2)) {
        view_.m_bDragging = 0;
        if (view_.m_nMouseMode == 2) {
            view_.m_rectSelect.right = px;
            view_.m_rectSelect.bottom = py;
            host_.ReleaseMouse();
            // The rectangle's corner is set before zooming so that the zoom covers the release
            // point.
            view_.ZoomToRectangle();
            view_.m_bShowSelectRect = 0;
            view_.m_nMouseMode = 0;
            host_.Repaint();
        } else {
            // The release can come without a motion to its point before it.
            view_.m_dPanX += px - view_.m_nLastX;
            view_.m_dPanY += view_.m_nLastY - py;
            view_.m_bShowSelectRect = 0;
            host_.ReleaseMouse();
            view_.m_nMouseMode = 0;
            host_.SetCursor(EditCursor::Cross);
            host_.Invalidate();
        }
        return;
    }
    if (view_.m_nMouseMode == 5) {
        view_.m_bMoving = 0;
        view_.m_nMouseMode = 0;
        host_.SetCursor(EditCursor::Cross);
        doc_.ClearSelection();
        host_.Invalidate();
        return;
    }
    const int code = doc_.m_nCommand;
    if (code == CommandCodes::kModifyEntity && doc_.m_pPickedEntity) {
        CEntity* entity = doc_.m_pPickedEntity;
        doc_.m_pPickedEntity = nullptr;
        host_.EditEntity(*entity);
        host_.RebuildTree();
        SetHighlight(0, 0);
        doc_.m_nCommand = CommandCodes::kIdle;
        host_.Repaint();
        return;
    }
    if ((code == CommandCodes::kNodeFreedom || code == CommandCodes::kRectangleDrag) &&
        view_.m_bShowSelectRect) {
        view_.m_rectSelect.right = px;
        view_.m_rectSelect.bottom = py;
        view_.m_bShowSelectRect = 0;
        // A finished rectangle drag changes the command to kRectangleReleased.
        if (code == CommandCodes::kRectangleDrag)
            doc_.m_nCommand = CommandCodes::kRectangleReleased;
        host_.Repaint();
    }
}

// Losing the mouse mid-drag resets the drag state without applying the last pan step or zooming.
void DrawingEditor::OnCaptureLost() {
    if (!view_.m_bDragging)
        return;
    view_.m_bDragging = 0;
    view_.m_bShowSelectRect = 0;
    view_.m_nMouseMode = 0;
    host_.SetCursor(EditCursor::Cross);
    host_.Repaint();
}

// A double click ends a line chain. In boundary selection it exits only when FinishBoundary
// succeeds, so an open chain keeps the command.
void DrawingEditor::OnLButtonDblClk(int, int) {
    const int code = doc_.m_nCommand;
    if (code == CommandCodes::kLine) {
        // The presses before have ended the last line; a press on its end added nothing.
        ExitCommand();
        host_.RefreshPrompt();
        return;
    }
    if (code == CommandCodes::kSelectBoundary && FinishBoundary()) {
        host_.RefreshPrompt();
        ExitCommand();
    }
}

// The right button cancels a running command. Only when idle does it open the popup menu.
void DrawingEditor::OnRButtonDown(int px, int py) {
    if (doc_.m_nCommand != CommandCodes::kIdle)
        CancelCommand();
    else
        host_.ShowPopupMenu(px, py);
}

// ---- keyboard ----

bool DrawingEditor::OnChar(int key) {
    const int code = doc_.m_nCommand;
    if (key == EditKeys::kEscape) {
        CancelCommand();
        return true;
    }
    const bool digit = key >= '0' && key <= '9';
    // A circle at step 1 is left out, because there a typed digit gives the radius instead of a
    // point.
    const bool pointCode = code == CommandCodes::kLine || code == CommandCodes::kArc ||
                           code == CommandCodes::kSquare ||
                           (code == CommandCodes::kCircle && doc_.m_nStep != 1);
    if (pointCode) {
        if (!digit && key != '-')
            return false;
        double x = 0.0, y = 0.0;
        bool endsLine = false;
        if (host_.AskPoint(key, x, y, endsLine)) {
            if (code == CommandCodes::kLine) {
                AddLinePoint(x, y);
                // When the prompt says the chain ends, the command is cancelled after the typed
                // point has been added.
                if (endsLine)
                    CancelCommand();
            } else if (code == CommandCodes::kCircle) {
                AddCirclePoint(x, y, 0.0);
            } else if (code == CommandCodes::kArc) {
                AddArcPoint(x, y);
            } else {
                AddSquarePoint(x, y);
            }
            host_.RefreshPrompt();
        }
        host_.Repaint();
        return true;
    }
    if (code == CommandCodes::kCircle) {
        if (!digit)
            return false;
        double radius = 0.0;
        if (host_.AskRadius(key, radius)) {
            AddCirclePoint(view_.m_ptFirst.x, view_.m_ptFirst.y, radius);
            host_.RefreshPrompt();
        }
        host_.Repaint();
        return true;
    }
    if (IsLoadingCode(code)) {
        // Space toggles flag 1 for all four placing commands. Backspace (flag 2) and Tab (flag 4)
        // apply only to force and traction.
        const bool loads = code == CommandCodes::kPlaceForce || code == CommandCodes::kPlaceTraction;
        if (key == EditKeys::kSpace)
            ToggleConditionFlag(1);
        else if (loads && key == EditKeys::kBackspace)
            ToggleConditionFlag(2);
        else if (loads && key == EditKeys::kTab)
            ToggleConditionFlag(4);
        else
            return false;
        return true;
    }
    // Enter finishes a boundary in boundary selection and always clears the preview entity.
    if (key != EditKeys::kEnter)
        return false;
    if (code == CommandCodes::kSelectBoundary) {
        FinishBoundary();
        host_.Repaint();
    }
    doc_.GetPreviewEntity().Clear();
    if (code == CommandCodes::kSeedNode)
        host_.RefreshPrompt();
    if (code == CommandCodes::kNodeFreedom)
        host_.ShowMessage(kNotImplemented, "SetNodeFreedom");
    return true;
}

// Delete is taken only in boundary selection with a closed chain, and that chain is then
// discarded.
bool DrawingEditor::OnKeyDown(int key) {
    if (key != EditKeys::kDelete || doc_.m_nCommand != CommandCodes::kSelectBoundary ||
        !view_.m_bBoundaryClosed)
        return false;
    DiscardBoundary();
    return true;
}

// Repaints on every key release while drawing a circle.
void DrawingEditor::OnKeyUp(int) {
    if (doc_.m_nCommand == CommandCodes::kCircle)
        host_.Repaint();
}

}  // namespace brisel
