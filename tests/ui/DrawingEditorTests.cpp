// The drawing view's mouse and keyboard without a display: drawing, snapping, building a
// boundary, placing conditions, moving selected entities, pan and zoom drags.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "modeller/model/Boundary.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/CreateBoundaryAction.h"
#include "modeller/model/Entity.h"
#include "modeller/model/SourceNode.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/DrawingEditor.h"
#include "tests/support/TestSupport.h"

using namespace brisel;
using namespace brisel::model;

namespace {

// Model y maps to pixel row kHeight minus y, so model y 10 sits on pixel row 290 and model y 0 on
// the bottom row.
constexpr int kHeight = 300;

// Stands in for the window around the editor. Each answer box hands back the preset point or
// radius and returns answerOk. Messages are kept as "text|caption" and status texts by pane. Mouse
// capture is counted up on capture and down on release, so a drag that ends properly leaves
// captures at 0.
class FakeHost : public DrawingEditorHost {
public:
    void Repaint() override {}
    void Invalidate() override {}
    void RefreshPrompt() override {}
    bool HasModelTree() override { return true; }
    void RebuildTree() override { ++treeRebuilds; }
    // Tests compare against a reason followed by a bare "|", which means the editor gave an empty
    // caption.
    void ShowMessage(const std::string& text, const std::string& caption) override {
        messages.push_back(text + "|" + caption);
    }
    // Records the key that opened the box, so a test can tell which typed characters reached a
    // point or radius box and which were refused before it.
    bool AskPoint(int typed, double& x, double& y, bool& endsLine) override {
        typedChars.push_back(typed);
        x = pointX;
        y = pointY;
        endsLine = pointEndsLine;
        return answerOk;
    }
    bool AskRadius(int typed, double& r) override {
        typedChars.push_back(typed);
        r = radius;
        return answerOk;
    }
    bool EditSourceNode(CSourceNode&) override { return answerOk; }
    bool EditCondition(CBoundaryCondition&) override { return answerOk; }
    void EditEntity(CEntity& entity) override { edited = &entity; }
    void SetStatusText(int pane, const std::string& text) override { status[pane] = text; }
    void SetCursor(EditCursor) override {}
    void CaptureMouse() override { ++captures; }
    void ReleaseMouse() override { --captures; }
    void ShowPopupMenu(int, int) override { ++popups; }

    // Setting this false plays a cancelled box for every Ask and Edit call, which tests use to
    // check that nothing is added.
    bool answerOk = true;
    double pointX = 0.0, pointY = 0.0, radius = 0.0;
    bool pointEndsLine = false;
    std::vector<std::string> messages;
    std::vector<int> typedChars;
    std::map<int, std::string> status;
    CEntity* edited = nullptr;
    int treeRebuilds = 0;
    int captures = 0;
    int popups = 0;
};

// A 400 x 300 window at scale 1 with the model origin in the lower-left corner: model point
// (x, y) is pixel (x, 300 - y).
class DrawingEditorTest : public ::testing::Test {
protected:
    // The scale and pan keep DrawingViewState's own starting values; only the window size is set
    // here.
    DrawingEditorTest() {
        view.m_nCx = 400;
        view.m_nCy = kHeight;
    }
    // Each helper builds a new editor over the same doc, view and host, so whatever carries from
    // one event to the next has to live in those three objects.
    DrawingEditor Editor() { return DrawingEditor(doc, view, host); }
    void Press(double x, double y) { Editor().OnLButtonDown(Px(x), Py(y)); }
    void Release(double x, double y) { Editor().OnLButtonUp(Px(x), Py(y)); }
    void Move(double x, double y) { Editor().OnMouseMove(Px(x), Py(y)); }
    // The move comes first so that snapping and picking see the pointer before the press acts on
    // it.
    void Click(double x, double y) {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    static int Px(double x) { return int(x); }
    // Model coordinates are truncated to whole pixels before the flip: (20, 30) becomes pixel (20,
    // 270).
    static int Py(double y) { return kHeight - int(y); }
    // Starts a command at its first step with snapping on and picking off. It keeps the model and
    // any boundary under construction.
    void Start(int code) {
        doc.m_nCommand = code;
        doc.m_nStep = 0;
        view.m_bSnap = 1;
        view.m_bPicking = 0;
    }
    // Adds a LINE entity with the given ends; the later arguments are left at zero or empty.
    CEntity* Line(double x1, double y1, double x2, double y2) {
        return doc.AddEntity("LINE", x1, y1, x2, y2, 0.0, 0, "", 0);
    }
    // The closed outline (0,0)-(40,30), drawn in a mixed order and direction.
    void Outline() {
        // Index 0 is the right edge, 1 the bottom, 2 the left and 3 the top; later tests take
        // GetEntity(1) as the bottom edge.
        Line(40, 0, 40, 30);
        Line(0, 0, 40, 0);
        Line(0, 30, 0, 0);
        Line(0, 30, 40, 30);
    }
    // Unlike Start, this leaves m_nStep alone. It clears the closed flag so a fresh pick begins a
    // new chain.
    void SelectBoundary() {
        doc.m_nCommand = CommandCodes::kSelectBoundary;
        view.m_bPicking = 1;
        view.m_bBoundaryClosed = 0;
    }

    CBriselDoc doc;
    DrawingViewState view;
    FakeHost host;
};

// Compares the four end coordinates exactly; the colour is read but never checked.
void ExpectLine(const CEntity& e, double x1, double y1, double x2, double y2) {
    double a, b, c, d;
    ColorRef color;
    e.GetLine(a, b, c, d, color);
    EXPECT_EQ(a, x1);
    EXPECT_EQ(b, y1);
    EXPECT_EQ(c, x2);
    EXPECT_EQ(d, y2);
}

}  // namespace

// ---- lines and the double click ----

TEST_F(DrawingEditorTest, EachClickEndsALineAndStartsTheNext) {
    // After the first click, each click both ends the current line and starts the next one from
    // the same point, so three clicks give two entities.
    view.StartLine(doc);
    Click(10, 10);
    EXPECT_EQ(doc.m_nStep, 1);
    Move(60, 10);
    EXPECT_EQ(doc.GetPreviewEntity().GetKind(), EntityKind::Line);
    // While the second end follows the pointer, the preview is a line drawn in style 1, the dashed
    // style.
    EXPECT_EQ(doc.GetPreviewEntity().GetLineStyle(), 1);
    Click(60, 10);
    Click(60, 50);
    ASSERT_EQ(doc.GetEntityCount(), 2);
    ExpectLine(*doc.GetEntity(0), 10, 10, 60, 10);
    ExpectLine(*doc.GetEntity(1), 60, 10, 60, 50);
    EXPECT_EQ(doc.GetEntity(1)->GetColor(), view.m_crNewEntity);
    // A line keeps the command running so the chain can continue; a circle or square returns to
    // idle.
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kLine);
}

// GTK may or may not deliver the second press of a double click; both give one model and
// one history, and Undo then takes back the last real line.
TEST_F(DrawingEditorTest, DoubleClickOnTheLastPointLeavesNoZeroLengthLine) {
    // Both event orders must leave the same model, so the case runs once for each.
    for (bool secondPress : {true, false}) {
        SCOPED_TRACE(secondPress);
        // Each pass starts from an empty model, so the counts checked below hold in both passes.
        doc.ClearModel();
        view.StartLine(doc);
        Click(10, 10);
        Click(60, 10);
        // The double click at (60, 50): press, release, (press), double click, release.
        Move(60, 50);
        Press(60, 50);
        Release(60, 50);
        if (secondPress)
            Press(60, 50);
        Editor().OnLButtonDblClk(Px(60), Py(50));
        Release(60, 50);
        ASSERT_EQ(doc.GetEntityCount(), 2);
        ExpectLine(*doc.GetEntity(1), 60, 10, 60, 50);
        // There is one history entry per real line; the double click adds none.
        EXPECT_EQ(doc.GetUndoStack().size(), 2u);
        EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
        ASSERT_TRUE(doc.UndoLastAction());
        ASSERT_EQ(doc.GetEntityCount(), 1);
        ExpectLine(*doc.GetEntity(0), 10, 10, 60, 10);
    }
}

TEST_F(DrawingEditorTest, ShortLinesStayWhenAChainEnds) {
    // A real line shorter than the chaining tolerance that a boundary selection grew.
    doc.m_dChainTolerance = 1.0;
    view.StartLine(doc);
    // The first typed point is (10, 10). The second keeps y at 10 and moves x to 10.5.
    host.pointX = host.pointY = 10.0;
    Editor().OnChar('1');
    host.pointX = 10.5;
    Editor().OnChar('1');
    // The double click lands on the chain's start and ends the command without adding or removing
    // a line.
    Editor().OnLButtonDblClk(Px(10), Py(10));
    EXPECT_EQ(doc.GetEntityCount(), 1);
    EXPECT_EQ(doc.GetUndoStack().size(), 1u);
}

// ---- degenerate shapes ----

TEST_F(DrawingEditorTest, DegenerateShapesAreRefusedAndTheStepStays) {
    // The clicks are pressed in order. step is where the command must still stand afterwards, and
    // reason is the text expected in status pane 0.
    struct Case {
        const char* name;
        int code;
        std::vector<std::pair<double, double>> clicks;
        int step;
        const char* reason;
    };
    const Case cases[] = {
        {"line to its start", CommandCodes::kLine, {{10, 10}, {10, 10}}, 1, DrawingEditor::kLineRefused},
        {"circle of radius 0", CommandCodes::kCircle, {{10, 10}, {10, 10}}, 1, DrawingEditor::kCircleRefused},
        {"arc of radius 0", CommandCodes::kArc, {{10, 10}, {10, 10}}, 1, DrawingEditor::kArcRadiusRefused},
        {"arc without sweep", CommandCodes::kArc, {{10, 10}, {20, 10}, {30, 10}}, 2, DrawingEditor::kArcSweepRefused},
        {"square sharing x", CommandCodes::kSquare, {{10, 10}, {10, 40}}, 1, DrawingEditor::kSquareRefused},
        {"square sharing y", CommandCodes::kSquare, {{10, 10}, {50, 10}}, 1, DrawingEditor::kSquareRefused},
    };
    // Every case starts from an empty model and an empty status map, so neither an earlier entity
    // nor an earlier message can satisfy a later case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ClearModel();
        host.status.clear();
        Start(c.code);
        // These are presses without moves, so each click point is taken as pressed.
        for (const auto& [x, y] : c.clicks)
            Press(x, y);
        EXPECT_EQ(doc.GetEntityCount(), 0);
        EXPECT_EQ(doc.m_nStep, c.step);
        EXPECT_EQ(doc.m_nCommand, c.code);
        // operator[] inserts an empty text when the pane was never set, so a refusal that writes
        // no reason fails this compare instead of crashing.
        EXPECT_EQ(host.status[0], c.reason);
    }
    // A typed radius of 0 is refused the same way.
    Start(CommandCodes::kCircle);
    Press(10, 10);
    host.radius = 0.0;
    // The digit opens the radius box, which answers with host.radius, here 0.
    Editor().OnChar('0');
    EXPECT_EQ(doc.GetEntityCount(), 0);
    EXPECT_EQ(doc.m_nStep, 1);
}

TEST_F(DrawingEditorTest, ShapesByClicks) {
    Start(CommandCodes::kCircle);
    // The centre is (10, 10) and the second press is at (13, 14), so the radius is sqrt(3*3 + 4*4)
    // = 5.
    Press(10, 10);
    Press(13, 14);
    ASSERT_EQ(doc.GetEntityCount(), 1);
    double cx, cy, r, start, end;
    ColorRef color;
    doc.GetEntity(0)->GetCircle(cx, cy, r, color);
    EXPECT_EQ(r, 5.0);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);

    // An end clicked clockwise of the start runs on counter-clockwise.
    Start(CommandCodes::kArc);
    Press(100, 100);
    // The start point lies 20 above the centre (100, 100), which gives radius 20 and start angle
    // atan2(20, 0), a quarter turn.
    Press(100, 120);  // start at a quarter turn
    Move(120, 100);
    EXPECT_EQ(doc.GetPreviewEntity().GetKind(), EntityKind::Arc);
    // The end's angle 0 is below the start's quarter turn, so a full turn is added to it. The arc
    // then runs counter-clockwise from a quarter turn round to 2 pi.
    Press(120, 100);  // end at angle 0
    ASSERT_EQ(doc.GetEntityCount(), 2);
    doc.GetEntity(1)->GetArc(cx, cy, r, start, end, color);
    EXPECT_EQ(r, 20.0);
    EXPECT_EQ(start, std::atan2(20.0, 0.0));
    EXPECT_EQ(end, 0.0 + 6.2831853072);
    // An arc keeps the command running, unlike the circle above.
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kArc);

    Start(CommandCodes::kSquare);
    Press(0, 0);
    // Opposite corners (0,0) and (40,30) give four lines, appended after the circle and arc at
    // indices 2 to 5. They run from the first corner up, across, down and back.
    Press(40, 30);
    ASSERT_EQ(doc.GetEntityCount(), 6);
    ExpectLine(*doc.GetEntity(2), 0, 0, 0, 30);
    ExpectLine(*doc.GetEntity(3), 0, 30, 40, 30);
    ExpectLine(*doc.GetEntity(4), 40, 30, 40, 0);
    ExpectLine(*doc.GetEntity(5), 40, 0, 0, 0);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
}

// ---- keys of the drawing commands ----

TEST_F(DrawingEditorTest, TypedPointsAndRadii) {
    view.StartLine(doc);
    host.pointX = 0.1;
    host.pointY = 2.0;
    EXPECT_TRUE(Editor().OnChar('0'));
    host.pointX = 5.0;
    host.pointEndsLine = true;
    // The y is still 2.0 from the first answer, so the line is horizontal. pointEndsLine makes
    // this point end the command.
    EXPECT_TRUE(Editor().OnChar('-'));
    ASSERT_EQ(doc.GetEntityCount(), 1);
    ExpectLine(*doc.GetEntity(0), 0.1, 2.0, 5.0, 2.0);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    // Both the digit and the minus sign reached the point box.
    EXPECT_EQ(host.typedChars, (std::vector<int>{'0', '-'}));

    // A letter is left to the default processing; a cancelled box adds nothing.
    Start(CommandCodes::kCircle);
    EXPECT_FALSE(Editor().OnChar('a'));
    host.answerOk = false;
    // A cancelled point box leaves the command at step 0.
    Editor().OnChar('1');
    EXPECT_EQ(doc.m_nStep, 0);
    host.answerOk = true;
    host.pointEndsLine = false;
    // host.pointX is still 5.0 and pointY 2.0, so the centre is (5, 2).
    Editor().OnChar('1');
    EXPECT_EQ(doc.m_nStep, 1);
    EXPECT_FALSE(Editor().OnChar('-'));  // the radius box takes digits only
    host.radius = 2.5;
    Editor().OnChar('2');
    ASSERT_EQ(doc.GetEntityCount(), 2);
    double cx, cy, r;
    ColorRef color;
    doc.GetEntity(1)->GetCircle(cx, cy, r, color);
    EXPECT_EQ(cx, 5.0);
    EXPECT_EQ(r, 2.5);
}

TEST_F(DrawingEditorTest, EscapeEnterAndTheRightButton) {
    view.StartLine(doc);
    Click(10, 10);
    Move(30, 30);
    // Esc ends the command and clears the preview, whose kind falls back to Other.
    EXPECT_TRUE(Editor().OnChar(EditKeys::kEscape));
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(doc.GetPreviewEntity().GetKind(), EntityKind::Other);

    doc.m_nCommand = CommandCodes::kNodeFreedom;
    // For the node-freedom command, Enter only reports that it is not implemented, with the
    // command name as caption.
    EXPECT_TRUE(Editor().OnChar(EditKeys::kEnter));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Not implemented yet|SetNodeFreedom"}));

    // The first right press brings the editor to idle and opens no menu; the second, made while
    // idle, opens the popup.
    Editor().OnRButtonDown(5, 5);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(host.popups, 0);
    Editor().OnRButtonDown(5, 5);
    EXPECT_EQ(host.popups, 1);
}

// ---- snapping ----

TEST_F(DrawingEditorTest, SnapBoxIsInclusiveSixPixels) {
    // The snap target here is the line's end (200, 100).
    Line(100, 100, 200, 100);
    struct Case {
        int dx, dy;
        bool snapped;
    };
    // The box is a square of 6 pixels each way, bounds included. (6, 6) lies about 8.5 pixels off
    // diagonally yet still snaps, while 7 along a single axis does not.
    const Case cases[] = {{6, 6, true},  {-6, -6, true}, {6, -6, true}, {0, 0, true},
                          {7, 0, false}, {0, 7, false},  {-7, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // The snap state is reset before each case so that a marker left by the case before cannot
        // pass for a new snap.
        view.m_bSnapped = 0;
        view.m_ptSnap = {1e10, 1e10};
        Start(CommandCodes::kLine);
        Move(200 + c.dx, 100 + c.dy);
        EXPECT_EQ(view.m_bSnapped, c.snapped ? 1 : 0);
        if (c.snapped) {
            EXPECT_EQ(view.m_ptSnap.x, 200.0);
            EXPECT_EQ(view.m_ptSnap.y, 100.0);
        }
    }
}

TEST_F(DrawingEditorTest, SnapOrderMarkerAndSwitch) {
    // Both ends of a short line lie in the box: its second end is offered first.
    Line(0, 0, 4, 0);
    Start(CommandCodes::kLine);
    // At (2, 0) both ends of the line are within 6 pixels; the end (4, 0) wins.
    Move(2, 0);
    EXPECT_EQ(view.m_ptSnap.x, 4.0);
    // The marker stays while the pointer stays in the box round it, and a click takes it.
    Move(9, 5);
    EXPECT_EQ(view.m_bSnapped, 1);
    Press(9, 5);
    EXPECT_EQ(view.m_ptFirst.x, 4.0);
    EXPECT_EQ(view.m_ptFirst.y, 0.0);
    // (11, 0) is 7 pixels from the marker in x, so the snap drops.
    Move(11, 0);
    EXPECT_EQ(view.m_bSnapped, 0);
    // A click far from where the last motion snapped takes its own point.
    Move(4, 1);
    Press(60, 40);
    EXPECT_EQ(view.m_ptFirst.x, 60.0);
    EXPECT_EQ(view.m_ptFirst.y, 40.0);

    // An arc offers its end, then its start; a circle nothing.
    doc.ClearModel();
    // This is an arc of radius 1000 about the origin, running from angle 0 to 0.001. Its end lies
    // near (999.9995, 1.0) and its start at (1000, 0).
    doc.AddEntity("ARC", 0, 0, 0.0, 0.001, 1000.0, 0, "", 0);
    doc.AddEntity("CIRCLE", 300, 100, 0, 0, 50, 0, "", 0);
    Start(CommandCodes::kLine);
    // Both arc ends are inside the box round (1000, 2); the snap at y near 1 shows the end was
    // offered first.
    Move(1000, 2);
    EXPECT_EQ(view.m_bSnapped, 1);
    EXPECT_NEAR(view.m_ptSnap.y, 1.0, 1e-6);
    // (350, 100) lies on the circle's rim, yet it gives no snap.
    Move(350, 100);
    EXPECT_EQ(view.m_bSnapped, 0);

    // With snapping switched off, even a pointer exactly on the arc's start gives no marker.
    view.m_bSnap = 0;
    Move(1000, 0);
    EXPECT_EQ(view.m_bSnapped, 0);
}

// ---- select boundary ----

TEST_F(DrawingEditorTest, OneClickClosesAnOutlineWhateverTheDrawingOrder) {
    Outline();
    SelectBoundary();
    // (20, 30) is on the top edge, the last entity drawn. The chain still runs round all four
    // edges.
    Click(20, 30);  // the last line drawn
    ASSERT_TRUE(view.m_pNewBoundary);
    EXPECT_EQ(view.m_bBoundaryClosed, 1);
    EXPECT_EQ(view.m_pNewBoundary->GetSegmentCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc.GetEntity(i)->GetLineStyle(), 1);
    EXPECT_TRUE(Editor().OnChar(EditKeys::kEnter));
    ASSERT_EQ(doc.GetBoundaryCount(), 1);
    EXPECT_FALSE(view.m_pNewBoundary);
    // The perimeter is 40 + 30 + 40 + 30 = 140, so the average length is 140 * 0.02 = 2.8.
    EXPECT_DOUBLE_EQ(doc.GetBoundary(0)->GetAverageLength(), 140.0 * 0.02);
    // The history holds the four added lines plus the boundary creation, which is last.
    ASSERT_EQ(doc.GetUndoStack().size(), 5u);
    EXPECT_NE(dynamic_cast<CCreateBoundaryAction*>(doc.GetUndoStack().back().get()), nullptr);
    EXPECT_EQ(host.treeRebuilds, 1);
    // Finishing the boundary returns its entities to the plain style.
    EXPECT_EQ(doc.GetEntity(0)->GetLineStyle(), 0);

    // Its entities now belong to a boundary.
    Click(0, 15);
    // The caption is empty, hence the bare "|".
    EXPECT_EQ(host.messages.back(), std::string(DrawingEditor::kAlreadySelected) + "|");
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
}

TEST_F(DrawingEditorTest, GapsAreBridgedOnlyByAToleranceThatGrows) {
    // Four lines whose ends miss each other by 5e-4.
    const auto gappedOutline = [this] {
        Line(0, 0, 40, 0);
        Line(40.0005, 0, 40.0005, 30);
        Line(40, 30.0005, 0, 30.0005);
        Line(0, 30, 0, 0.0005);
    };
    gappedOutline();
    SelectBoundary();
    // The click lands on the bottom edge. The growing search below runs from it.
    Click(20, 0);
    // Four passes for four entities: 1e-8, 1e-7, 1e-6, 1e-5, each growing the tolerance.
    EXPECT_DOUBLE_EQ(doc.m_dChainTolerance, 1e-4);
    // The final 1e-4 is still under the 5e-4 gaps, so the chain stays open and is dropped.
    EXPECT_EQ(host.messages.back(), std::string(DrawingEditor::kNotClosed) + "|");
    EXPECT_FALSE(view.m_pNewBoundary);
    // A failed chain releases every entity: the plain style comes back and no segment link is
    // left.
    for (int i = 0; i < doc.GetEntityCount(); ++i) {
        EXPECT_EQ(doc.GetEntity(i)->GetLineStyle(), 0);
        EXPECT_EQ(doc.GetEntity(i)->GetSegment(), nullptr);
    }

    // With more entities there are passes enough to reach 1e-3.
    doc.ClearModel();
    gappedOutline();
    for (int i = 0; i < 4; ++i)
        Line(200 + 10 * i, 200, 205 + 10 * i, 250);
    SelectBoundary();
    Click(20, 0);
    EXPECT_EQ(view.m_bBoundaryClosed, 1);
    EXPECT_DOUBLE_EQ(doc.m_dChainTolerance, 1e-3);
    EXPECT_EQ(view.m_pNewBoundary->GetSegmentCount(), 4);
}

TEST_F(DrawingEditorTest, AHoleTouchingTheOutlineTakesNoOutlineEntity) {
    Outline();
    SelectBoundary();
    Click(20, 30);
    ASSERT_TRUE(Editor().OnChar(EditKeys::kEnter));
    ASSERT_EQ(doc.GetBoundaryCount(), 1);
    // A triangle with a corner on the outline's corner (0, 0).
    CEntity* a = Line(0, 0, 12, 4);
    CEntity* b = Line(12, 4, 4, 12);
    CEntity* c = Line(4, 12, 0, 0);
    // (8, 8) lies on b, since 8 + 8 = 16 is on the line from (12, 4) to (4, 12). So the chain
    // starts at b and goes on through c and a. The outline edges meeting at (0, 0) are already
    // taken and are passed over.
    Click(8, 8);
    ASSERT_TRUE(view.m_pNewBoundary);
    EXPECT_EQ(view.m_bBoundaryClosed, 1);
    ASSERT_EQ(view.m_pNewBoundary->GetSegmentCount(), 3);
    EXPECT_EQ(view.m_pNewBoundary->GetEntity(0), b);
    EXPECT_EQ(view.m_pNewBoundary->GetEntity(1), c);
    EXPECT_EQ(view.m_pNewBoundary->GetEntity(2), a);
    ASSERT_TRUE(Editor().OnChar(EditKeys::kEnter));
    EXPECT_EQ(doc.GetBoundaryCount(), 2);
    // The first boundary keeps all four of its own segments.
    EXPECT_EQ(doc.GetBoundary(0)->GetSegmentCount(), 4);
}

TEST_F(DrawingEditorTest, CircleClosesAtOnceAndADoubleClickFinishesIt) {
    // This is a circle of radius 20 centred at (100, 100); (120, 100) is on its rim.
    doc.AddEntity("CIRCLE", 100, 100, 0, 0, 20, 0, "", 0);
    SelectBoundary();
    Move(120, 100);
    Press(120, 100);
    Release(120, 100);
    EXPECT_EQ(view.m_bBoundaryClosed, 1);
    Press(120, 100);  // the double click's second press changes nothing
    Editor().OnLButtonDblClk(Px(120), Py(100));
    EXPECT_EQ(doc.GetBoundaryCount(), 1);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    // No message appears, so the double click finished the boundary without a second attempt.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DrawingEditorTest, AnOpenChainIsNotFinished) {
    CEntity* line = Line(0, 0, 10, 0);
    SelectBoundary();
    // The chain is built by hand from a single line, so it cannot close.
    view.m_pNewBoundary = std::make_unique<CBoundary>();
    view.m_pNewBoundary->AddSegment(line, 0);
    EXPECT_FALSE(Editor().FinishBoundary());
    Editor().OnChar(EditKeys::kEnter);
    Editor().OnLButtonDblClk(5, kHeight);
    // FinishBoundary, Enter and the double click each refuse, and each adds one message.
    EXPECT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages.back(), std::string(DrawingEditor::kNotClosed) + "|");
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    // After a refusal the chain and the command are kept, so the user can go on picking.
    EXPECT_TRUE(view.m_pNewBoundary);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kSelectBoundary);
    // Esc discards it and frees its entity.
    Editor().OnChar(EditKeys::kEscape);
    EXPECT_FALSE(view.m_pNewBoundary);
    EXPECT_EQ(line->GetSegment(), nullptr);
}

TEST_F(DrawingEditorTest, AClosedLoopWhosePiecesDoNotJoinIsNotFinished) {
    // Two lines whose ends meet the other's start nowhere: closed as far as the flag says,
    // yet a mesh of it would have cells of no area.
    CEntity* bottom = Line(0, 0, 10, 0);
    // Bottom ends at (10, 0), while top starts at (10, 5).
    CEntity* top = Line(10, 5, 0, 5);
    SelectBoundary();
    view.m_pNewBoundary = std::make_unique<CBoundary>();
    view.m_pNewBoundary->AddSegment(bottom, 0);
    view.m_pNewBoundary->AddSegment(top, 0);
    view.m_bBoundaryClosed = 1;
    // The closed flag alone is not enough: each piece's end must meet the next piece's start.
    EXPECT_FALSE(Editor().FinishBoundary());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages.back(), std::string(DrawingEditor::kNotJoined) +
                                        "piece 1 ends at (10, 0), and piece 2 starts at (10, 5).|");
    EXPECT_EQ(doc.GetBoundaryCount(), 0);
    EXPECT_TRUE(view.m_pNewBoundary);
}

TEST_F(DrawingEditorTest, DeleteAndExitDiscardTheBoundaryUnderConstruction) {
    Outline();
    SelectBoundary();
    Click(20, 0);
    ASSERT_EQ(view.m_bBoundaryClosed, 1);
    // Delete drops the chain and frees its entities. The command stays in boundary selection so
    // the next click can pick again.
    EXPECT_TRUE(Editor().OnKeyDown(EditKeys::kDelete));
    EXPECT_FALSE(view.m_pNewBoundary);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kSelectBoundary);
    EXPECT_EQ(doc.GetEntity(0)->GetLineStyle(), 0);
    EXPECT_EQ(doc.GetEntity(0)->GetSegment(), nullptr);

    // Picked again, then left by Exit: the entities are free for the next selection.
    Click(20, 0);
    ASSERT_EQ(view.m_bBoundaryClosed, 1);
    // Leaving the command also drops the chain and frees its entities.
    view.ExitCommand(doc);
    EXPECT_FALSE(view.m_pNewBoundary);
    SelectBoundary();
    Click(20, 0);
    EXPECT_EQ(view.m_bBoundaryClosed, 1);
    // No "already selected" message came, so the entities were really released.
    EXPECT_TRUE(host.messages.empty());
}

// ---- conditions ----

TEST_F(DrawingEditorTest, AForceFollowsThePointerAndTakesItsFlagKeys) {
    CEntity* line = Line(0, 0, 100, 0);
    Start(CommandCodes::kPlaceForce);
    // The pointer is 5 pixels above the line, close enough for it to be picked.
    Move(30, 5);
    EXPECT_EQ(doc.m_pPickedEntity, line);
    // The press creates a pending condition on the line at step 1, not yet in its list.
    Press(30, 5);
    ASSERT_EQ(doc.m_nStep, 1);
    CBoundaryCondition* pending = line->GetPendingCondition();
    ASSERT_NE(pending, nullptr);
    Move(70, 5);
    ConditionRecord record;
    pending->GetRecord(record);
    // At (70, 5) the pointer is 70 of the line's 100 units along, so t0 is 0.7.
    EXPECT_DOUBLE_EQ(record.t0, 0.7);
    EXPECT_TRUE(Editor().OnChar(EditKeys::kBackspace));
    // The flags read as bits. After Backspace they are 2; Tab and Space bring them to 7 = 2 + 4 +
    // 1. A second Tab leaves 3, switching the 4 bit off again.
    EXPECT_EQ(pending->GetFlags(), 2);
    EXPECT_TRUE(Editor().OnChar(EditKeys::kTab));
    EXPECT_TRUE(Editor().OnChar(EditKeys::kSpace));
    EXPECT_EQ(pending->GetFlags(), 7);
    EXPECT_TRUE(Editor().OnChar(EditKeys::kTab));
    EXPECT_EQ(pending->GetFlags(), 3);
    Press(70, 5);
    ASSERT_EQ(line->GetConditions().size(), 1u);
    EXPECT_EQ(line->GetConditions()[0], pending);
    EXPECT_EQ(doc.GetUndoStack().size(), 2u);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    // Placing the force ends the command, clears the pick and removes the highlight.
    EXPECT_EQ(doc.m_pPickedEntity, nullptr);
    EXPECT_EQ(line->GetHighlight(), 0);
}

TEST_F(DrawingEditorTest, DistributedConditionsTakeTwoClicksAndDisplacementsOnlyTheSpace) {
    CEntity* other = Line(0, 50, 100, 50);
    CEntity* line = Line(0, 0, 100, 0);
    Start(CommandCodes::kPlaceEssentialBoundary);
    Move(20, 2);
    Press(20, 2);
    EXPECT_EQ(other->GetHighlight(), 2);
    EXPECT_EQ(line->GetHighlight(), 1);
    // Backspace and Tab are refused for an essential boundary; of the flag keys, only Space is
    // taken.
    EXPECT_FALSE(Editor().OnChar(EditKeys::kBackspace));
    EXPECT_FALSE(Editor().OnChar(EditKeys::kTab));
    EXPECT_TRUE(Editor().OnChar(EditKeys::kSpace));
    EXPECT_EQ(line->GetPendingCondition()->GetFlags() & 1, 1);
    Move(20, 2);  // in the first step the whole span follows the pointer
    Press(20, 2);
    // The second press fixes the span's start and moves to step 2, where only the far end follows
    // the pointer.
    EXPECT_EQ(doc.m_nStep, 2);
    Move(80, 2);
    ConditionRecord record;
    line->GetPendingCondition()->GetRecord(record);
    // The start stays at 20 of 100 units while the end follows the pointer to 80: 0.2 and 0.8.
    EXPECT_DOUBLE_EQ(record.t0, 0.2);
    EXPECT_DOUBLE_EQ(record.t1, 0.8);
    host.answerOk = false;
    // Cancelling the condition box drops the pending condition and ends the command.
    Press(80, 2);
    EXPECT_TRUE(line->GetConditions().empty());
    EXPECT_EQ(line->GetPendingCondition(), nullptr);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(other->GetHighlight(), 0);
}

// The snap mark on a corner is where the condition starts and ends: placed with the pointer a
// few pixels off both corners of an edge, it covers the whole edge and both its end nodes.
TEST_F(DrawingEditorTest, ConditionsPlacedOnSnappedCornersCoverTheWholeEdge) {
    for (const int code : {CommandCodes::kPlaceEssentialBoundary, CommandCodes::kPlaceTraction}) {
        doc.ClearModel();
        Outline();
        SelectBoundary();
        Click(20, 0);
        ASSERT_TRUE(Editor().OnChar(EditKeys::kEnter));
        CEntity* bottom = doc.GetEntity(1);  // (0,0)-(40,0)
        Start(code);
        // (3, 1) is 1 pixel above the bottom edge and 3 from the corner.
        Move(3, 1);
        ASSERT_EQ(doc.m_pPickedEntity, bottom);
        Press(3, 1);
        // (4, 2) is within 6 pixels of corner (0, 0), so the span starts at the corner rather than
        // at x 4.
        Move(4, 2);
        ASSERT_EQ(view.m_bSnapped, 1);
        Press(4, 2);
        ASSERT_EQ(doc.m_nStep, 2);
        // (36, 3) is 4 and 3 pixels off corner (40, 0), so the far end snaps there.
        Move(36, 3);
        ASSERT_EQ(view.m_bSnapped, 1);
        CBoundaryCondition* condition = bottom->GetPendingCondition();
        ASSERT_NE(condition, nullptr);
        Press(36, 3);
        ASSERT_EQ(bottom->GetConditions().size(), 1u) << code;

        ConditionRecord record;
        condition->GetRecord(record);
        EXPECT_EQ(record.t0, 0.0) << code;
        EXPECT_EQ(record.t1, 1.0) << code;
        // The analysis file's rows name both corners' nodes.
        ASSERT_EQ(doc.DiscretizeDomain(), 1);
        quarn_test::ScopedTempDir dir;
        WriteReport report;
        ASSERT_EQ(doc.WriteSolverFiles("m", report), 1) << report.error;
        // Each node's x and y are read from tokens 3*node+1 and 3*node+2 of the .tem file.
        const std::vector<std::string> mesh = quarn_test::Tokens(quarn_test::ReadFile("m.tem"));
        std::set<std::pair<double, double>> listed;
        std::istringstream analysis(quarn_test::ReadFile("m.in"));
        for (std::string line; std::getline(analysis, line);) {
            // Only rows starting with three spaces are counted; their first token is a node
            // number.
            if (line.rfind("   ", 0) != 0) continue;
            const std::size_t node = std::stoul(quarn_test::Tokens(line).at(0));
            listed.emplace(std::stod(mesh.at(3 * node + 1)), std::stod(mesh.at(3 * node + 2)));
        }
        // Each corner must appear exactly once among the listed nodes.
        EXPECT_EQ(listed.count({0.0, 0.0}), 1u) << code;
        EXPECT_EQ(listed.count({40.0, 0.0}), 1u) << code;
    }
}

TEST_F(DrawingEditorTest, AConditionOnABoundaryClearsTheMeshAndPlacesItsNodes) {
    Outline();
    SelectBoundary();
    Click(20, 0);
    ASSERT_TRUE(Editor().OnChar(EditKeys::kEnter));
    // Meshing here gives cells, so their removal below can be seen.
    ASSERT_EQ(doc.DiscretizeDomain(), 1);
    ASSERT_GT(doc.GetDomain().GetCellCount(), 0);
    const int generation = doc.GetBoundary(0)->GetNodeGeneration();
    Start(CommandCodes::kPlaceTraction);
    Move(10, 0);
    // The first press picks the bottom edge, the second fixes the span's start, and the third its
    // end.
    Press(10, 0);
    Press(10, 0);
    Move(30, 0);
    Press(30, 0);
    EXPECT_EQ(doc.GetDomain().GetCellCount(), 0);
    EXPECT_EQ(doc.GetEntity(1)->GetConditions().size(), 1u);
    // The boundary's node generation has gone up since before the condition was placed.
    EXPECT_GT(doc.GetBoundary(0)->GetNodeGeneration(), generation);
}

// ---- seed nodes and Modify entity ----

TEST_F(DrawingEditorTest, SeedNodesAndTheEntityEditor) {
    Start(CommandCodes::kSeedNode);
    host.answerOk = false;
    // A cancelled source-node box adds no node and leaves the command waiting for another press.
    Press(10, 20);
    EXPECT_TRUE(doc.GetSourceNodes().empty());
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kSeedNode);
    host.answerOk = true;
    Press(10, 20);
    ASSERT_EQ(doc.GetSourceNodes().size(), 1u);
    double x = 0, y = 0;
    doc.GetSourceNodes()[0]->GetPosition(&x, &y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 20.0);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);

    CEntity* line = Line(0, 0, 100, 0);
    Start(CommandCodes::kModifyEntity);
    // With one entity in the model, a press 40 pixels above the line still hands it to the entity
    // editor.
    Move(50, 40);
    Press(50, 40);
    Release(50, 40);
    EXPECT_EQ(host.edited, line);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(line->GetHighlight(), 0);
}

// ---- moving selected entities ----

TEST_F(DrawingEditorTest, SelectedEntitiesMoveAndTheReleaseClearsTheSelection) {
    CEntity* a = Line(0, 0, 100, 0);
    CEntity* b = doc.AddEntity("CIRCLE", 200, 100, 0, 0, 10, 0, "", 0);
    CEntity* c = Line(0, 50, 100, 50);
    doc.m_nCommand = CommandCodes::kSelectObjects;
    view.m_bPicking = 1;
    // In object selection, a press and release on an entity adds it to the selection, and the
    // selection is drawn dashed.
    Press(50, 0);
    Release(50, 0);
    Press(210, 100);
    Release(210, 100);
    EXPECT_EQ(a->GetLineStyle(), 1);
    EXPECT_EQ(b->GetLineStyle(), 1);
    // A press on a selected entity starts a move, shown as mouse mode 5.
    Press(50, 0);
    EXPECT_EQ(view.m_nMouseMode, 5);
    // The flag is cleared here, so the IsModified check below shows the move itself set it.
    doc.SetModifiedFlag(false);
    Move(60, 5);
    Move(70, 20);
    // The pointer went from (50, 0) to (70, 20), an offset of (20, 20). That offset is applied to
    // both selected entities, while the unselected c stays put.
    Release(70, 20);
    ExpectLine(*a, 20, 20, 120, 20);
    double cx, cy, r;
    ColorRef color;
    b->GetCircle(cx, cy, r, color);
    EXPECT_EQ(cx, 220.0);
    EXPECT_EQ(cy, 120.0);
    ExpectLine(*c, 0, 50, 100, 50);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(a->GetLineStyle(), 0);
    EXPECT_EQ(view.m_nMouseMode, 0);
}

TEST_F(DrawingEditorTest, DashedEntitiesOutsideSelectObjectsDoNotMove) {
    struct Case {
        const char* name;
        int code;
        int mouseMode;
    };
    const Case cases[] = {{"select boundary", CommandCodes::kSelectBoundary, 0},
                          {"select boundary with Move", CommandCodes::kSelectBoundary, 5},
                          {"a loading command", CommandCodes::kPlaceForce, 0},
                          {"no command", CommandCodes::kIdle, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ClearModel();
        CEntity* line = Line(0, 0, 100, 0);
        // The entity is dashed by hand, as a selection would draw it, but outside object
        // selection.
        line->SetLineStyle(1);
        doc.m_nCommand = c.code;
        doc.m_nStep = 1;  // a loading command past its pick: the press only places
        view.m_nMouseMode = c.mouseMode;
        view.m_bPicking = 0;
        Press(50, 0);
        EXPECT_EQ(view.m_bMoving, 0);
        Move(60, 30);
        ExpectLine(*line, 0, 0, 100, 0);
        view.m_nMouseMode = 0;
    }
}

// ---- pan and zoom drags ----

TEST_F(DrawingEditorTest, PanDragMovesTheOriginByThePointer) {
    view.m_nMouseMode = 1;
    // Pan is mouse mode 1. The press captures the mouse.
    Editor().OnLButtonDown(100, 100);
    EXPECT_EQ(host.captures, 1);
    Editor().OnMouseMove(130, 90);
    Editor().OnMouseMove(150, 80);
    Editor().OnLButtonUp(150, 80);
    // The pointer moved +50 in x and -20 in pixel rows, which is +20 in model y, so the pan is
    // (50, 20).
    EXPECT_EQ(view.m_dPanX, 50.0);
    EXPECT_EQ(view.m_dPanY, 20.0);
    EXPECT_EQ(view.m_nMouseMode, 0);
    EXPECT_EQ(host.captures, 0);
    // Without a press the pointer pans nothing.
    view.m_nMouseMode = 1;
    Editor().OnMouseMove(300, 300);
    EXPECT_EQ(view.m_dPanX, 50.0);
    // A release away from the last motion pans the whole way to it.
    view.m_nMouseMode = 1;
    Editor().OnLButtonDown(100, 100);
    Editor().OnMouseMove(110, 90);
    // The last motion stopped at (110, 90), but the release at (160, 70) counts. The pan adds 60
    // and 30 to the earlier (50, 20), giving (110, 50).
    Editor().OnLButtonUp(160, 70);
    EXPECT_EQ(view.m_dPanX, 110.0);
    EXPECT_EQ(view.m_dPanY, 50.0);
}

TEST_F(DrawingEditorTest, ZoomDragFillsTheWindowWithTheRectangle) {
    struct Case {
        const char* name;
        PixelRect rect;
        double scale;
        double centreX, centreY;  // the model point that lands in the window centre
    };
    // Each rect is given as left, top, right, bottom in pixels; the drag runs from the first
    // corner to the second.
    const Case cases[] = {
        // Without movement only the point goes to the centre.
        {"no movement", {40, 100, 40, 100}, 1.0, 40.0, 200.0},
        // 100 x 50 pixels: the width limits, x 4.
        {"wide", {100, 200, 200, 150}, 4.0, 150.0, 125.0},
        // 20 x 60 pixels: the height limits, x 5.
        {"tall", {0, 0, 20, 60}, 5.0, 10.0, 270.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_dScale = 1.0;
        view.m_dPanX = view.m_dPanY = 0.0;
        // Zoom is mouse mode 2. The press shows the selection rectangle.
        view.m_nMouseMode = 2;
        Editor().OnLButtonDown(c.rect.left, c.rect.top);
        EXPECT_EQ(view.m_bShowSelectRect, 1);
        Editor().OnMouseMove(c.rect.right, c.rect.bottom);
        EXPECT_EQ(view.m_rectSelect.right, c.rect.right);
        Editor().OnLButtonUp(c.rect.right, c.rect.bottom);
        EXPECT_DOUBLE_EQ(view.m_dScale, c.scale);
        // The snap box stays 6 pixels wide, so in model units it is 6 divided by the new scale.
        EXPECT_DOUBLE_EQ(view.m_dSnapTolerance, 6.0 / c.scale);
        // Pixel (200, 150) is the window's centre. In the wide case the rectangle's centre pixel
        // is (150, 175), which at scale 1 and no pan is model (150, 300 - 175 = 125).
        const ModelPoint centre = view.ScreenToModel(200, 150);
        EXPECT_DOUBLE_EQ(centre.x, c.centreX);
        EXPECT_DOUBLE_EQ(centre.y, c.centreY);
        EXPECT_EQ(view.m_nMouseMode, 0);
        EXPECT_EQ(view.m_bShowSelectRect, 0);
        EXPECT_EQ(host.captures, 0);
    }
}

TEST_F(DrawingEditorTest, ZoomToRectangleKeepsTheScaleInBounds) {
    view.m_dScale = 5e8;
    view.m_rectSelect = {0, 0, 1, 1};
    // A 1-pixel rect would fill the 300-pixel height at 300 times 5e8, so the scale is held at
    // 1e9.
    ASSERT_TRUE(view.ZoomToRectangle());
    EXPECT_EQ(view.m_dScale, 1e9);
    view.m_dScale = 1e-8;
    view.m_rectSelect = {0, 0, 40000, 30000};
    // A 40000 x 30000 rect would scale by 0.01 to 1e-10, which is held at the floor of 1e-9.
    ASSERT_TRUE(view.ZoomToRectangle());
    EXPECT_EQ(view.m_dScale, 1e-9);
    view.m_nCx = 0;
    // With no window width, nothing can be filled, and the zoom is refused.
    EXPECT_FALSE(view.ZoomToRectangle());
}

TEST_F(DrawingEditorTest, CoordinateReadout) {
    view.m_dScale = 2.0;
    // At scale 2 with no pan, pixel x 101 is model 50.5, and pixel row 100 is (300 - 100) / 2 =
    // 100. Both are shown to two decimals in panes 4 and 5.
    Editor().OnMouseMove(101, 100);
    EXPECT_EQ(host.status[4], "x=50.50");
    EXPECT_EQ(host.status[5], "y=100.00");
}

TEST_F(DrawingEditorTest, RectangleDrags) {
    for (int code : {CommandCodes::kNodeFreedom, CommandCodes::kRectangleDrag}) {
        SCOPED_TRACE(code);
        doc.m_nCommand = code;
        Editor().OnLButtonDown(10, 20);
        EXPECT_EQ(view.m_bShowSelectRect, 1);
        Editor().OnMouseMove(50, 60);
        // The rectangle's far corner comes from the release at (70, 80), not from the last motion
        // at (50, 60).
        Editor().OnLButtonUp(70, 80);
        EXPECT_EQ(view.m_bShowSelectRect, 0);
        EXPECT_EQ(view.m_rectSelect.left, 10);
        EXPECT_EQ(view.m_rectSelect.top, 20);
        EXPECT_EQ(view.m_rectSelect.right, 70);
        EXPECT_EQ(view.m_rectSelect.bottom, 80);
    }
    // After the loop, the last drag's command, the rectangle drag, has moved on to its released
    // code.
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kRectangleReleased);
}
