// The left mouse button of the result view, one meaning at a time: pick a node or a point
// and show its values, pick a cell and show its properties, drag a zoom rectangle, pan, drag
// the colour ruler, the vector legend or the logo. The commands that enter a mode, the hit
// tests, the XOR highlights, the value boxes' texts, Find Node, Find Cell and Zoom At live
// here; the wx view forwards its mouse events (client points) and commands, and gives the
// capture, the message boxes and the presented copy of the frame through a MouseHost.
//
// Every mode lasts one drag or one click: the next zoom, pan or move needs its command again.
#pragma once

#include <functional>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuarnPost/core/Canvas.h"
#include "QuarnPost/core/CursorArt.h"
#include "QuarnPost/core/PixelSurface.h"
#include "QuarnPost/core/RecordedFrame.h"
#include "QuarnPost/core/QueryDialogs.h"
#include "QuarnPost/core/ViewCommands.h"

namespace quarn::post {

class Cell;
class CQuarnPostView;
class Node;
class PostCell;
class ViewHost;

// The values of the view's MouseMode.
namespace MouseModeValue {
constexpr int kNone = 0;
constexpr int kFoundNode = 1;
constexpr int kFoundCell = 2;
constexpr int kSelectNode = 3;
constexpr int kSelectCell = 4;
constexpr int kZoomRegion = 19;
constexpr int kTranslate = 20;
constexpr int kRestoreAll = 21;
constexpr int kMoveColorRuler = 22;
constexpr int kMoveVectorScale = 23;
constexpr int kMoveLogo = 24;
constexpr int kCreateSection = 32;
constexpr int kRemoveSection = 33;
constexpr int kClickAnimation = 48;
}  // namespace MouseModeValue

// What the window shows while the pointer is over the view.
struct ModeCursor {
    enum Kind { kWindowDefault, kKeepCurrent, kResource };
    Kind kind = kWindowDefault;
    int resource = 0;        // for kResource: the 32 x 32 picture
    PixelPoint hotSpot{0, 0};  // from its top-left
    bool operator==(const ModeCursor& o) const {
        return kind == o.kind && resource == o.resource && hotSpot == o.hotSpot;
    }
};

// One row of the mode table.
struct MouseModeInfo {
    int mode = 0;
    int command = 0;      // the command that enters it; 0 for the start mode
    ModeCursor cursor;
};

// The modes in value order.
const std::vector<MouseModeInfo>& MouseModeTable();
// The cursor of a mode; the window default for values not in the table.
ModeCursor CursorForMode(int mode);

enum class MessageIcon { kInformation, kExclamation };

// What the mouse rules ask of the window beyond the view's host.
class MouseHost {
public:
    virtual ~MouseHost() = default;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasCapture() const = 0;
    // A modal message box; the capture is always released before one is shown.
    virtual void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
    // The copy of the frame the window shows, for XOR marks; none while there is none.
    virtual std::optional<PixelSurface> PresentedCopy() = 0;
    // The window shows the marks drawn on the presented copy.
    virtual void MarksChanged() {}
    // The view's context menu at a screen point.
    virtual void ShowContextMenu(PixelPoint /*screen*/) {}
    // A click of the click animation: the next frame.
    virtual void NextAnimationFrame() {}
};

struct ShownMessage {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::kInformation;
    bool operator==(const ShownMessage& o) const { return caption == o.caption && text == o.text && icon == o.icon; }
};

// A capture flag, the messages shown, and a presented copy of the client size that the test
// fills; the number of context menus and animation clicks are counted.
class RecordingMouseHost : public RecordedFrame, public MouseHost {
public:
    void CaptureMouse() override {
        captured = true;
        ++captures;
    }
    void ReleaseMouse() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon) override {
        messages.push_back({caption, text, icon});
        capturedAtMessage.push_back(captured);
    }
    std::optional<PixelSurface> PresentedCopy() override { return Surface(); }
    void ShowContextMenu(PixelPoint) override { ++contextMenus; }
    void NextAnimationFrame() override { ++animationClicks; }

    bool captured = false;
    int captures = 0;
    int contextMenus = 0;
    int animationClicks = 0;
    std::vector<ShownMessage> messages;
    std::vector<bool> capturedAtMessage;
};

class MouseModes {
public:
    MouseModes(CQuarnPostView& view, ViewHost& host, MouseHost& mouse, FindIds& ids = ProgramFindIds());

    // The commands Execute runs, in id order.
    static const std::vector<int>& Commands();
    // Runs a mode command (Select Node, Select Cell, Zoom Region, Translate, the three moves)
    // or, through `runner`, a query (Find Node, Find Cell, Zoom At); false for other ids and for
    // a query without a runner.
    bool Execute(int id, QueryDialogRunner* runner = nullptr);
    // Enabled by the document's or the show flags' rule, checked while the command's mode is on.
    ViewCommandState Update(int id) const;

    void OnSelectNode();
    void OnSelectCell();
    void OnZoomRegion();
    void OnTranslate();
    void OnMoveColorRuler();
    void OnMoveVectorScale();
    void OnMoveLogo();
    void OnFindNode(QueryDialogRunner& runner);
    void OnFindCell(QueryDialogRunner& runner);
    void OnZoomAt(QueryDialogRunner& runner);

    ModeCursor OnSetCursor() const;
    void OnLButtonDown(PixelPoint p);
    // `leftDown`: the left button is held during the move.
    void OnMouseMove(PixelPoint p, bool leftDown);
    void OnLButtonUp(PixelPoint p);
    // A right click at a screen point.
    void OnContextMenu(PixelPoint screen);
    // Another window took the capture: the mode ends as a right click ends it.
    void OnCaptureLost();
    // Before another step is loaded: the pick's and the hover's marks are erased, a point's
    // record freed, both cleared and the capture released. The mode stays.
    void ReleasePicks();
    // A new frame replaced the presented copy: the hover marks went with the old one.
    void OnFramePresented();

    // The first cell in document order whose screen triangle holds the pixel; -1 for none.
    int FindCellAtPixel(int px, int py) const;
    // The same walk; fills `record` with the values interpolated at the pixel.
    int EvaluatePointAt(int px, int py, Node& record) const;
    // The first node in document order within the pick radius; -1 for none.
    int FindNodeAtPixel(int px, int py) const;
    // XOR circle about a screen point and XOR outline of a cell on the presented copy.
    void HighlightNode(int x, int y);
    void HighlightCell(const Cell& cell);

    // The boxes' texts: "Nodal Values" (or "Point Values" for a record numbered -1) and
    // "Cell Properties".
    static std::string NodeValuesCaption(const Node& node);
    static std::string NodeValuesText(const Node& node);
    static std::string CellPropertiesText(const Cell& cell);
    void ShowNodeValues(const Node& node);
    void ShowCellProperties(const Cell& cell);

    // The cursor pane's text: the model point under the last pointer position.
    std::string CursorPane() const;

    // Who completes a section drag: called at the release with the press and release points
    // once the rubber line is erased; the mode then ends without a repaint, which would wipe
    // the new line. Without one the release only ends the drag and repaints.
    void SetSectionRelease(std::function<void(PixelPoint, PixelPoint)> hook) { sectionRelease_ = std::move(hook); }

private:
    void EnterMode(int mode);
    bool InClient(PixelPoint p) const;
    bool ScreenPoint(const Node* node, PixelPoint& p) const;
    bool CellPoints(const Cell& cell, PixelPoint p[3]) const;
    // The first cell in document order whose screen triangle's box holds the pixel and that
    // `accepts` (given a painter aimed at the cell); -1 when none does.
    int FirstCellAt(int px, int py, const std::function<bool(PostCell&)>& accepts) const;
    void ReleaseCapture();
    // Erases the circle of a picked real node, frees a point's record and clears the pick.
    void DropPick();
    void DropHover();
    // Ends a drag mode: AnchorPoint, MouseMode, capture.
    void EndDrag(PixelPoint p);

    CQuarnPostView& view_;
    ViewHost& host_;
    MouseHost& mouse_;
    FindIds& ids_;
    // The hover marks on the presented copy now, where they were drawn.
    std::optional<PixelPoint> nodeMark_;
    bool cellMark_ = false;
    PixelPoint cellMarkPoints_[3];
    std::function<void(PixelPoint, PixelPoint)> sectionRelease_;
};

}  // namespace quarn::post
