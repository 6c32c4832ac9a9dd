/*
 * Turns mouse input on the view into the view's modes: a command enters a mode by clearing the
 * marks and capture of the one before and setting view_.MouseMode, and the button and move
 * handlers then act on that mode. Node and cell picking draw a circle or triangle by XOR onto the
 * presented copy of the frame, and nodeMark_, cellMark_ and cellMarkPoints_ remember where, so
 * that drawing the same shape again erases it. Zoom-region and section drags XOR a band between
 * AnchorPoint and DragPoint; the release applies the zoom, translation or offset and ends the mode
 * through EndDrag. The find and zoom commands run their dialogs through a QueryDialogRunner and
 * remember the last ids in ids_.
 */
#include "QuarnPost/core/MouseModes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/FrameRules.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/PostCell.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/ViewHost.h"
#include "QuarnPost/core/XorMarks.h"

namespace quarn::post {

namespace {

// An anchor meaning that no drag has started: OnZoomRegion sets it, and OnMouseMove draws no band
// while the anchor still holds it.
constexpr PixelPoint kNoAnchor{-100, -100};
// A node is picked when the pointer lies strictly within this many pixels of its screen point; it
// is also the radius of the highlight circle.
constexpr int kPickRadius = 5;

// A cursor from a resource, its hotspot at (x, y) within the cursor image.
ModeCursor Resource(int id, int x, int y) { return ModeCursor{ModeCursor::kResource, id, PixelPoint{x, y}}; }
// The window's own cursor, and one that leaves whatever cursor is shown now in place.
constexpr ModeCursor kDefaultCursor{ModeCursor::kWindowDefault, 0, PixelPoint{0, 0}};
constexpr ModeCursor kKeepCursor{ModeCursor::kKeepCurrent, 0, PixelPoint{0, 0}};

// The rectangle spanned by two corners, whichever of them was the anchor: (10, 20) and (4, 30)
// give {4, 20, 10, 30}.
Rect Normalised(PixelPoint a, PixelPoint b) {
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point At(PixelPoint p) { return Point{static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Sums are formed in long long and clamped to the view's screen limit before narrowing, so a
// coordinate near the int range cannot wrap around.
int Clamped(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -CQuarnPostView::kScreenLimit, CQuarnPostView::kScreenLimit));
}

// The midpoint of the client rectangle, rounded toward zero: {0, 0, 801, 601} gives (400, 300).
PixelPoint ClientCentre(const Rect& c) {
    return PixelPoint{Clamped((static_cast<long long>(c.left) + c.right) / 2),
                      Clamped((static_cast<long long>(c.top) + c.bottom) / 2)};
}

// snprintf into a fixed buffer: a line longer than the buffer is cut short rather than written
// past it.
std::string Format(const char* format, double a, double b) {
    char line[128];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

std::string Format(const char* format, double a, double b, double c) {
    char line[160];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

std::string FormatInt(const char* format, long long v) {
    char line[64];
    std::snprintf(line, sizeof line, format, v);
    return line;
}

}  // namespace

// ---------------------------------------------------------------------------------------

const std::vector<MouseModeInfo>& MouseModeTable() {
    // One row for each mode: the mode, the command that enters it (0 for none) and the cursor
    // shown while it is active. The table is built once, on the first call.
    static const std::vector<MouseModeInfo> table = {
        {MouseModeValue::kNone, 0, kDefaultCursor},
        {MouseModeValue::kFoundNode, ID_FIND_NODE, kDefaultCursor},
        {MouseModeValue::kFoundCell, ID_FIND_CELL, kDefaultCursor},
        {MouseModeValue::kSelectNode, ID_SELECT_NODE, Resource(IDC_SELECT_NODE, 5, 0)},
        {MouseModeValue::kSelectCell, ID_SELECT_CELL, Resource(IDC_SELECT_CELL, 5, 0)},
        {MouseModeValue::kZoomRegion, ID_ZOOM_REGION, Resource(IDC_ZOOM_REGION, 2, 2)},
        {MouseModeValue::kTranslate, ID_TRANSLATE, Resource(IDC_TRANSLATE, 7, 3)},
        {MouseModeValue::kRestoreAll, ID_RESTORE_ALL, kKeepCursor},
        {MouseModeValue::kMoveColorRuler, ID_MOVE_COLOR_RULER, Resource(IDC_MOVE_RULER, 4, 3)},
        {MouseModeValue::kMoveVectorScale, ID_MOVE_VECTOR_SCALE, Resource(IDC_MOVE_LEGEND, 4, 3)},
        {MouseModeValue::kMoveLogo, ID_MOVE_LOGO, kKeepCursor},
        {MouseModeValue::kCreateSection, ID_CREATE_SECTION, Resource(IDC_SECTION, 6, 6)},
        {MouseModeValue::kRemoveSection, ID_REMOVE_SECTION, kDefaultCursor},
        {MouseModeValue::kClickAnimation, ID_VIEW_ANIMATION, kDefaultCursor},
    };
    return table;
}

// A linear search of the table; a mode that is not listed gets the window's default cursor.
ModeCursor CursorForMode(int mode) {
    for (const MouseModeInfo& row : MouseModeTable())
        if (row.mode == mode) return row.cursor;
    return kDefaultCursor;
}

// ---------------------------------------------------------------------------------------


// ---------------------------------------------------------------------------------------

MouseModes::MouseModes(CQuarnPostView& view, ViewHost& host, MouseHost& mouse, FindIds& ids)
    : view_(view), host_(host), mouse_(mouse), ids_(ids) {}

// The ids of every command this class handles, sorted ascending once, on the first call.
const std::vector<int>& MouseModes::Commands() {
    static const std::vector<int> ids = [] {
        std::vector<int> all = {ID_FIND_NODE,  ID_FIND_CELL,        ID_SELECT_NODE,       ID_SELECT_CELL,
                                ID_ZOOM_AT,    ID_TRANSLATE,        ID_ZOOM_REGION,       ID_MOVE_COLOR_RULER,
                                ID_MOVE_VECTOR_SCALE, ID_MOVE_LOGO};
        std::sort(all.begin(), all.end());
        return all;
    }();
    return ids;
}

// The mode commands need no dialog and always run. Unknown ids give false.
bool MouseModes::Execute(int id, QueryDialogRunner* runner) {
    switch (id) {
        case ID_SELECT_NODE: OnSelectNode(); return true;
        case ID_SELECT_CELL: OnSelectCell(); return true;
        case ID_ZOOM_REGION: OnZoomRegion(); return true;
        case ID_TRANSLATE: OnTranslate(); return true;
        case ID_MOVE_COLOR_RULER: OnMoveColorRuler(); return true;
        case ID_MOVE_VECTOR_SCALE: OnMoveVectorScale(); return true;
        case ID_MOVE_LOGO: OnMoveLogo(); return true;
        default: break;
    }
    // Find Node, Find Cell and Zoom At open a dialog, so they run only when a runner is given and
    // give false without one.
    if (runner == nullptr) return false;
    switch (id) {
        case ID_FIND_NODE: OnFindNode(*runner); return true;
        case ID_FIND_CELL: OnFindCell(*runner); return true;
        case ID_ZOOM_AT: OnZoomAt(*runner); return true;
        default: return false;
    }
}

// Every handled command is visible. It is checked only while the view's mode is the one the
// command enters; kNone never matches, so the finds and Zoom At are never shown as checked.
ViewCommandState MouseModes::Update(int id) const {
    const CQuarnPostDoc& doc = view_.GetDocument();
    const auto state = [this](bool enabled, int mode) {
        return ViewCommandState{true, enabled, mode != MouseModeValue::kNone && view_.MouseMode == mode};
    };
    switch (id) {
        case ID_SELECT_NODE: return state(doc.IsCommandEnabled(id), MouseModeValue::kSelectNode);
        case ID_SELECT_CELL: return state(doc.IsCommandEnabled(id), MouseModeValue::kSelectCell);
        case ID_ZOOM_REGION: return state(doc.IsCommandEnabled(id), MouseModeValue::kZoomRegion);
        case ID_TRANSLATE: return state(doc.IsCommandEnabled(id), MouseModeValue::kTranslate);
        // The move commands are enabled only while the item they move is shown.
        case ID_MOVE_COLOR_RULER: return state(view_.ShowRuler != 0, MouseModeValue::kMoveColorRuler);
        case ID_MOVE_VECTOR_SCALE: return state(view_.ShowVectorScale != 0, MouseModeValue::kMoveVectorScale);
        case ID_MOVE_LOGO: return state(view_.ShowLogo != 0, MouseModeValue::kMoveLogo);
        case ID_ZOOM_AT: return state(doc.IsCommandEnabled(id), MouseModeValue::kNone);
        // Without a result every number is refused, so the finds stay available.
        case ID_FIND_NODE:
        case ID_FIND_CELL: return state(true, MouseModeValue::kNone);
        case ID_INDICATOR_CURSOR: return state(true, MouseModeValue::kNone);
        default: return ViewCommandState{};
    }
}

// ---------------------------------------------------------------------------------------

void MouseModes::EnterMode(int mode) {
    // Marks and the capture of a mode left by a command would otherwise stay behind.
    DropPick();
    DropHover();
    ReleaseCapture();
    view_.MouseMode = mode;
}

void MouseModes::OnSelectNode() { EnterMode(MouseModeValue::kSelectNode); }
void MouseModes::OnSelectCell() { EnterMode(MouseModeValue::kSelectCell); }
void MouseModes::OnZoomRegion() {
    EnterMode(MouseModeValue::kZoomRegion);
    // Moves before the first button press then draw no band, because OnMouseMove checks for
    // kNoAnchor.
    view_.AnchorPoint = kNoAnchor;
}
void MouseModes::OnTranslate() { EnterMode(MouseModeValue::kTranslate); }
void MouseModes::OnMoveColorRuler() { EnterMode(MouseModeValue::kMoveColorRuler); }
void MouseModes::OnMoveVectorScale() { EnterMode(MouseModeValue::kMoveVectorScale); }
void MouseModes::OnMoveLogo() { EnterMode(MouseModeValue::kMoveLogo); }

ModeCursor MouseModes::OnSetCursor() const { return CursorForMode(view_.MouseMode); }

// ---------------------------------------------------------------------------------------

bool MouseModes::InClient(PixelPoint p) const {
    // Half-open: the right and bottom edges lie outside. For a client of {0, 0, 800, 600}, (800,
    // 10) is outside and (799, 10) is inside.
    const Rect c = host_.ClientRect();
    return p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom;
}

// False for a null node, when there are no screen points, or for a number outside the vector; p is
// then left as it was.
bool MouseModes::ScreenPoint(const Node* node, PixelPoint& p) const {
    if (node == nullptr || !view_.HasNodeScreenPoints || node->number < 0 ||
        static_cast<std::size_t>(node->number) >= view_.NodeScreenPoints.size())
        return false;
    p = view_.NodeScreenPoints[static_cast<std::size_t>(node->number)];
    return true;
}

// Stops at the first vertex without a screen point, so on false p may be only partly written.
bool MouseModes::CellPoints(const Cell& cell, PixelPoint p[3]) const {
    for (int v = 0; v < 3; ++v)
        if (!ScreenPoint(cell.vertices[v], p[v])) return false;
    return true;
}

void MouseModes::ReleaseCapture() {
    // The mouse is released only while this window holds it.
    if (mouse_.HasCapture()) mouse_.ReleaseMouse();
}

void MouseModes::DropPick() {
    // The circle goes where it was drawn, and only while the shown copy still holds it.
    if (nodeMark_) HighlightNode(nodeMark_->x, nodeMark_->y);
    // The mark is forgotten after it is erased; a second XOR at the same place would draw it
    // again.
    nodeMark_.reset();
    // Freeing the record of an evaluated point leaves PickedNode dangling if it pointed there, so
    // it is cleared as well.
    view_.TemporaryPick.reset();
    view_.PickedNode = nullptr;
}

// Erases the hover triangle by XOR at the points stored when it was drawn. The cell itself is not
// read again. When no copy is presented, nothing is drawn.
void MouseModes::DropHover() {
    if (cellMark_) {
        if (const std::optional<PixelSurface> copy = mouse_.PresentedCopy()) {
            XorTriangle(*copy, At(cellMarkPoints_[0]), At(cellMarkPoints_[1]), At(cellMarkPoints_[2]));
            mouse_.MarksChanged();
        }
    }
    cellMark_ = false;
    view_.HoverCell = nullptr;
}

// A newly presented frame holds none of the old marks, so forgetting them keeps a later DropPick
// or DropHover from drawing them anew.
void MouseModes::OnFramePresented() {
    nodeMark_.reset();
    cellMark_ = false;
}

void MouseModes::ReleasePicks() {
    DropPick();
    DropHover();
    ReleaseCapture();
}

// The mode returns to kNone, so each mode command lasts for one click or one drag.
void MouseModes::EndDrag(PixelPoint p) {
    view_.AnchorPoint = p;
    view_.MouseMode = MouseModeValue::kNone;
    ReleaseCapture();
}

// ---------------------------------------------------------------------------------------

int MouseModes::FindNodeAtPixel(int px, int py) const {
    // Gives the first node in index order inside the pick circle. An offset of (3, 4) has a
    // squared distance of 25, which is not below 25, so it is not picked; (3, 3) gives 18 and is
    // picked. The differences are formed in long long so that they cannot overflow.
    if (!view_.HasNodeScreenPoints) return -1;
    const auto& nodes = view_.GetDocument().Nodes;
    // Only the indices that both the node list and the screen points hold are searched.
    const std::size_t n = std::min(nodes.size(), view_.NodeScreenPoints.size());
    for (std::size_t i = 0; i < n; ++i) {
        const long long dx = static_cast<long long>(px) - view_.NodeScreenPoints[i].x;
        const long long dy = static_cast<long long>(py) - view_.NodeScreenPoints[i].y;
        if (std::llabs(dx) <= kPickRadius && std::llabs(dy) <= kPickRadius &&
            dx * dx + dy * dy < kPickRadius * kPickRadius)
            return static_cast<int>(i);
    }
    return -1;
}

// One PostCell is reused for every candidate. The bounding box of each cell's three screen points
// rejects most cells before `accepts` runs. The result is the index of the first cell accepted, or
// -1.
int MouseModes::FirstCellAt(int px, int py, const std::function<bool(PostCell&)>& accepts) const {
    const auto& cells = view_.GetDocument().Cells;
    PostCell painter;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        PixelPoint p[3];
        // Cells with a vertex that has no screen point are never hit.
        if (!CellPoints(cells[i], p)) continue;
        if (px < std::min({p[0].x, p[1].x, p[2].x}) || px > std::max({p[0].x, p[1].x, p[2].x}) ||
            py < std::min({p[0].y, p[1].y, p[2].y}) || py > std::max({p[0].y, p[1].y, p[2].y}))
            continue;
        painter.SetCell(&cells[i]);
        painter.SetScreenPoints(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        if (accepts(painter)) return static_cast<int>(i);
    }
    return -1;
}

int MouseModes::FindCellAtPixel(int px, int py) const {
    return FirstCellAt(px, py, [px, py](PostCell& painter) { return painter.HitTest(px, py); });
}

// The first cell in which the node's values can be interpolated at the pixel fills `record`; -1
// when there is none.
int MouseModes::EvaluatePointAt(int px, int py, Node& record) const {
    return FirstCellAt(px, py, [px, py, &record](PostCell& painter) {
        return painter.InterpolateNode(px, py, record) != 0;
    });
}

void MouseModes::HighlightNode(int x, int y) {
    const std::optional<PixelSurface> copy = mouse_.PresentedCopy();
    if (!copy) return;
    const long long r = kPickRadius;
    // The circle's box runs from x - 5 to x + 5. The same call at the same point erases it again.
    XorEllipse(*copy, Rect{Clamped(x - r), Clamped(y - r), Clamped(x + r), Clamped(y + r)});
    mouse_.MarksChanged();
}

void MouseModes::HighlightCell(const Cell& cell) {
    PixelPoint p[3];
    if (!CellPoints(cell, p)) return;
    const std::optional<PixelSurface> copy = mouse_.PresentedCopy();
    if (!copy) return;
    XorTriangle(*copy, At(p[0]), At(p[1]), At(p[2]));
    mouse_.MarksChanged();
}

// ---------------------------------------------------------------------------------------

std::string MouseModes::NodeValuesCaption(const Node& node) {
    // The number -1 marks a point evaluated inside a cell that is not a node.
    return node.number == -1 ? "Point Values" : "Nodal Values";
}

// Ids are shown counting from 1, so node.number 0 prints as "Node ID : 1". Every real value uses
// %13.4e.
std::string MouseModes::NodeValuesText(const Node& node) {
    std::string text;
    if (node.number == -1) {
        char line[64];
        std::snprintf(line, sizeof line, "Node ID :      %s\n", "Point is not a node");
        text += line;
    } else {
        text += FormatInt("Node ID :      %lld\n", static_cast<long long>(node.number) + 1);
    }
    text += FormatInt("Block ID :     %lld\n", static_cast<long long>(node.block) + 1);
    text += Format("Coordinate :   (%13.4e, %13.4e)\n", node.x, node.y);
    text += Format("Displacement : (%13.4e, %13.4e)\n", node.ux, node.uy);
    text += Format("Strain :       (%13.4e, %13.4e, %13.4e)\n", node.exx, node.eyy, node.exy);
    text += Format("Stress :       (%13.4e, %13.4e, %13.4e)\n", node.sxx, node.syy, node.sxy);
    text += Format("Acceleration : (%13.4e, %13.4e)\n", node.ax, node.ay);
    text += Format("Velocity :     (%13.4e, %13.4e)\n", node.vx, node.vy);
    return text;
}

std::string MouseModes::CellPropertiesText(const Cell& cell) {
    // A vertex pointer that is null prints as 0; the others print counting from 1.
    const auto number = [](const Node* n) { return n != nullptr ? static_cast<long long>(n->number) + 1 : 0LL; };
    std::string text;
    text += FormatInt("Cell ID :      %lld\n", static_cast<long long>(cell.number) + 1);
    text += FormatInt("Block ID :     %lld\n", static_cast<long long>(cell.block) + 1);
    text += FormatInt("Phase ID :     %lld\n", static_cast<long long>(cell.phase) + 1);
    char line[128];
    std::snprintf(line, sizeof line, "Vertices ID :  %lld, %lld, %lld\n", number(cell.vertices[0]),
                  number(cell.vertices[1]), number(cell.vertices[2]));
    text += line;
    std::snprintf(line, sizeof line, "Area :     %13.4e\n", cell.area);
    text += line;
    return text;
}

// The capture is released before the modal box, so the box receives the mouse.
void MouseModes::ShowNodeValues(const Node& node) {
    ReleaseCapture();
    mouse_.ShowMessage(NodeValuesCaption(node), NodeValuesText(node), MessageIcon::kInformation);
}

void MouseModes::ShowCellProperties(const Cell& cell) {
    ReleaseCapture();
    mouse_.ShowMessage("Cell Properties", CellPropertiesText(cell), MessageIcon::kInformation);
}

// CursorPoint is the last position OnMouseMove recorded, converted into model coordinates.
std::string MouseModes::CursorPane() const {
    double x = 0, y = 0;
    view_.ScreenToModel(view_.CursorPoint.x, view_.CursorPoint.y, x, y);
    return CursorPaneText(x, y);
}

// ---------------------------------------------------------------------------------------

void MouseModes::OnLButtonDown(PixelPoint p) {
    switch (view_.MouseMode) {
        case MouseModeValue::kSelectNode: {
            // With no node under the pointer, the values are interpolated at the click point into
            // a record of its own whose number is -1.
            if (view_.PickedNode == nullptr) {
                auto record = std::make_unique<Node>();
                record->number = -1;
                if (EvaluatePointAt(p.x, p.y, *record) >= 0) {
                    // TemporaryPick owns the record and PickedNode points into it until DropPick
                    // frees both.
                    view_.TemporaryPick = std::move(record);
                    view_.PickedNode = view_.TemporaryPick.get();
                } else {
                    // The capture is released before the message box, as before every box.
                    ReleaseCapture();
                    mouse_.ShowMessage("Point Values", "Unable to evaluate the specified point.",
                                       MessageIcon::kExclamation);
                }
            }
            if (view_.PickedNode != nullptr) {
                // A copy: dropping the pick frees a point's record, and the box comes after
                // the circle is gone and the capture released.
                const Node shown = *view_.PickedNode;
                DropPick();
                ShowNodeValues(shown);
            }
            // The mode ends after the click even when nothing was found.
            EndDrag(p);
            break;
        }
        case MouseModeValue::kSelectCell: {
            // HoverCell points into the document's cell list, so the pointer kept here stays valid
            // after DropHover clears the field.
            if (view_.HoverCell != nullptr) {
                const Cell* cell = view_.HoverCell;
                DropHover();
                ShowCellProperties(*cell);
            }
            EndDrag(p);
            break;
        }
        // Anchor and drag point both start at the press, so the first band has no size.
        case MouseModeValue::kZoomRegion:
        case MouseModeValue::kCreateSection:
            mouse_.CaptureMouse();
            view_.AnchorPoint = p;
            view_.DragPoint = p;
            break;
        // Only the anchor is kept here; the release measures the offset from it.
        case MouseModeValue::kTranslate:
        case MouseModeValue::kMoveColorRuler:
        case MouseModeValue::kMoveVectorScale:
        case MouseModeValue::kMoveLogo:
            mouse_.CaptureMouse();
            view_.AnchorPoint = p;
            break;
        case MouseModeValue::kClickAnimation: mouse_.NextAnimationFrame(); break;
        default: break;
    }
}

void MouseModes::OnMouseMove(PixelPoint p, bool leftDown) {
    auto& doc = view_.GetDocument();
    switch (view_.MouseMode) {
        case MouseModeValue::kSelectNode: {
            // The selection modes capture the mouse on a move so that leaving the client area is
            // still reported; leaving drops the mark and gives the capture up.
            if (!mouse_.HasCapture()) mouse_.CaptureMouse();
            if (mouse_.HasCapture() && !InClient(p)) {
                DropPick();
                ReleaseCapture();
                break;
            }
            // Each move erases the last circle and searches again, so the pick of an earlier move
            // never survives one without a node under the pointer.
            DropPick();
            const int i = FindNodeAtPixel(p.x, p.y);
            if (i >= 0) {
                view_.PickedNode = &doc.Nodes[static_cast<std::size_t>(i)];
                const PixelPoint s = view_.NodeScreenPoints[static_cast<std::size_t>(i)];
                HighlightNode(s.x, s.y);
                // The point is kept so that DropPick erases the circle exactly where it was drawn.
                nodeMark_ = s;
            }
            view_.AnchorPoint = p;
            break;
        }
        case MouseModeValue::kSelectCell: {
            if (!mouse_.HasCapture()) mouse_.CaptureMouse();
            if (mouse_.HasCapture() && !InClient(p)) {
                DropHover();
                ReleaseCapture();
                break;
            }
            const int i = FindCellAtPixel(p.x, p.y);
            // The triangle is erased only when the cell under the pointer changes, so a move
            // within the same cell leaves it untouched.
            if (view_.HoverCell != nullptr && (i < 0 || view_.HoverCell != &doc.Cells[static_cast<std::size_t>(i)]))
                DropHover();
            if (view_.HoverCell == nullptr && i >= 0) {
                view_.HoverCell = &doc.Cells[static_cast<std::size_t>(i)];
                HighlightCell(*view_.HoverCell);
                // The vertex points are stored for DropHover; false when a vertex has no screen
                // point.
                cellMark_ = CellPoints(*view_.HoverCell, cellMarkPoints_);
            }
            view_.AnchorPoint = p;
            break;
        }
        case MouseModeValue::kZoomRegion:
        case MouseModeValue::kCreateSection: {
            // A band is drawn only during a captured drag with the left button held, after a press
            // has set the anchor.
            if (!mouse_.HasCapture() || !leftDown || view_.AnchorPoint == kNoAnchor) break;
            const std::optional<PixelSurface> copy = mouse_.PresentedCopy();
            const bool box = view_.MouseMode == MouseModeValue::kZoomRegion;
            // XOR makes the band its own eraser: the first call removes the band at the old drag
            // point and the second draws it at the new one. Zoom Region draws a box and Create
            // Section a line.
            const auto band = [&] {
                if (!copy) return;
                if (box)
                    XorRectangle(*copy, Normalised(view_.AnchorPoint, view_.DragPoint));
                else
                    XorLine(*copy, At(view_.AnchorPoint), At(view_.DragPoint));
            };
            band();
            view_.DragPoint = p;
            band();
            if (copy) mouse_.MarksChanged();
            break;
        }
        default: break;
    }
    // Recorded in every mode, for CursorPane.
    view_.CursorPoint = p;
}

void MouseModes::OnLButtonUp(PixelPoint p) {
    // A release without a capture belongs to no drag and is ignored.
    if (!mouse_.HasCapture()) return;
    const PixelPoint anchor = view_.AnchorPoint;
    // The offset of the release from the anchor: anchor (100, 50) and release (130, 40) give dx 30
    // and dy -10.
    const int dx = Clamped(static_cast<long long>(p.x) - anchor.x);
    const int dy = Clamped(static_cast<long long>(p.y) - anchor.y);
    switch (view_.MouseMode) {
        case MouseModeValue::kZoomRegion:
            // The view keeps its scale when the zoom would carry a node beyond the screen limit.
            view_.ZoomRegion(Rect{anchor.x, anchor.y, p.x, p.y});
            EndDrag(p);
            host_.RepaintNow();
            break;
        case MouseModeValue::kTranslate:
            view_.Translate(anchor, p);
            EndDrag(p);
            host_.RepaintNow();
            break;
        case MouseModeValue::kMoveColorRuler:
            view_.HoldHome();
            view_.Ruler.Offset(dx, dy);
            EndDrag(p);
            host_.RepaintNow();
            break;
        case MouseModeValue::kMoveVectorScale:
            view_.HoldHome();
            view_.Arrows.Offset(dx, dy);
            EndDrag(p);
            host_.RepaintNow();
            break;
        case MouseModeValue::kMoveLogo:
            view_.HoldHome();
            // The sum is formed in long long and clamped, so moving the logo cannot overflow its
            // coordinates.
            view_.LogoLocation.x = Clamped(static_cast<long long>(view_.LogoLocation.x) + dx);
            view_.LogoLocation.y = Clamped(static_cast<long long>(view_.LogoLocation.y) + dy);
            EndDrag(p);
            host_.RepaintNow();
            break;
        case MouseModeValue::kCreateSection:
            if (sectionRelease_) {
                // The band drawn last runs to the last move's point, which the release point
                // need not be.
                if (!(view_.AnchorPoint == kNoAnchor)) {
                    if (const std::optional<PixelSurface> copy = mouse_.PresentedCopy()) {
                        XorLine(*copy, At(view_.AnchorPoint), At(view_.DragPoint));
                        mouse_.MarksChanged();
                    }
                }
                // The drag point is moved to the release point before the section callback
                // receives the anchor and the release point.
                view_.DragPoint = p;
                // Unlike the other modes, no repaint is requested here after the callback.
                sectionRelease_(anchor, p);
                EndDrag(p);
                break;
            }
            // Without the section rules the drag only ends, so that the capture is never kept.
            EndDrag(p);
            host_.RepaintNow();
            break;
        default: break;
    }
}

void MouseModes::OnContextMenu(PixelPoint screen) {
    switch (view_.MouseMode) {
        // With no mode active, a right click opens the menu; in any other mode it cancels the mode
        // instead.
        case MouseModeValue::kNone: mouse_.ShowContextMenu(screen); return;
        case MouseModeValue::kSelectNode:
            // The marks are erased only while the mouse is captured.
            if (mouse_.HasCapture()) DropPick();
            break;
        case MouseModeValue::kSelectCell:
            if (mouse_.HasCapture()) DropHover();
            break;
        default: break;
    }
    view_.MouseMode = MouseModeValue::kNone;
    ReleaseCapture();
}

// Unlike a right click, the marks here are dropped whether or not the mouse is still captured.
void MouseModes::OnCaptureLost() {
    if (view_.MouseMode == MouseModeValue::kNone) return;
    // The window no longer has the capture; the marks still go as with a right click.
    switch (view_.MouseMode) {
        case MouseModeValue::kSelectNode: DropPick(); break;
        case MouseModeValue::kSelectCell: DropHover(); break;
        default: break;
    }
    view_.MouseMode = MouseModeValue::kNone;
    ReleaseCapture();
}

// ---------------------------------------------------------------------------------------

void MouseModes::OnFindNode(QueryDialogRunner& runner) {
    // The capture is given up before the modal dialog opens.
    ReleaseCapture();
    FindNodeDlg dlg;
    // The dialog opens with the id entered last time, and the entered id is kept even when it is
    // refused, so it is offered again.
    dlg.SetNodeId(ids_.node);
    if (!runner.Run(dlg)) return;
    const int n = dlg.GetNodeId();
    ids_.node = n;
    const auto& nodes = view_.GetDocument().Nodes;
    // Ids count from 1: with three nodes, 1 to 3 are accepted and 0 or 4 are refused.
    if (n < 1 || static_cast<std::size_t>(n) > nodes.size() || !view_.HasNodeScreenPoints ||
        static_cast<std::size_t>(n) > view_.NodeScreenPoints.size()) {
        mouse_.ShowMessage("Find Node", "Invalid node ID.", MessageIcon::kExclamation);
        return;
    }
    const std::size_t i = static_cast<std::size_t>(n - 1);
    PixelPoint p = view_.NodeScreenPoints[i];
    // A node outside the client area is moved to the client's centre. After the repaint its point
    // is read again, because the translation changed it.
    if (!InClient(p)) {
        view_.Translate(p, ClientCentre(host_.ClientRect()));
        host_.RepaintNow();
        p = view_.NodeScreenPoints[i];
    }
    HighlightNode(p.x, p.y);
    // The circle drawn here is not stored in nodeMark_, so DropPick does not erase it.
    view_.MouseMode = MouseModeValue::kFoundNode;
}

void MouseModes::OnFindCell(QueryDialogRunner& runner) {
    ReleaseCapture();
    FindCellDlg dlg;
    dlg.SetCellId(ids_.cell);
    if (!runner.Run(dlg)) return;
    const int n = dlg.GetCellId();
    ids_.cell = n;
    const auto& cells = view_.GetDocument().Cells;
    PixelPoint p[3];
    if (n < 1 || static_cast<std::size_t>(n) > cells.size() ||
        !CellPoints(cells[static_cast<std::size_t>(n - 1)], p)) {
        mouse_.ShowMessage("Find Cell", "Invalid cell ID.", MessageIcon::kExclamation);
        return;
    }
    const Cell& cell = cells[static_cast<std::size_t>(n - 1)];
    // The centroid is averaged in long long: vertices (0, 0), (3, 0) and (0, 4) give (1, 1).
    // HighlightCell reads the cell's points again after any translation.
    if (!InClient(p[0]) || !InClient(p[1]) || !InClient(p[2])) {
        const PixelPoint centroid{
            static_cast<int>((static_cast<long long>(p[0].x) + p[1].x + p[2].x) / 3),
            static_cast<int>((static_cast<long long>(p[0].y) + p[1].y + p[2].y) / 3)};
        view_.Translate(centroid, ClientCentre(host_.ClientRect()));
        host_.RepaintNow();
    }
    HighlightCell(cell);
    view_.MouseMode = MouseModeValue::kFoundCell;
}

void MouseModes::OnZoomAt(QueryDialogRunner& runner) {
    ReleaseCapture();
    ZoomAtDlg dlg;
    // The dialog opens with the view's current scale.
    dlg.SetFactor(view_.Scale);
    if (!runner.Run(dlg)) return;
    // A runner that let a refused factor through still changes nothing: the view refuses it.
    view_.OnZoomAt(dlg.GetFactor());
}

}  // namespace quarn::post
