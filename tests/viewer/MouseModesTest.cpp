// The result view's mouse modes and queries without a window: the pick rules, the zoom,
// pan and move drags, the value boxes' texts, Find Node, Find Cell and Zoom At through
// scripted dialogs, and the XOR marks on a presented copy that must come back byte-equal.
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/MouseModes.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/QueryDialogs.h"
#include "QuarnPost/core/ViewHost.h"
#include "QuarnPost/core/XorMarks.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_gen;
using namespace quarn_test;

namespace {

// Answers the query dialogs from a script: a value is typed and OK pressed while the dialog
// accepts it; none (or an empty script) is Cancel. What each dialog showed on opening and
// the refusals it gave are kept.
struct ScriptedRunner : QueryDialogRunner {
    std::deque<std::optional<int>> ids;
    std::deque<std::optional<double>> factors;
    std::vector<int> shownIds;
    std::vector<double> shownFactors;
    std::vector<SettingsRefusal> refusals;

    template <typename Dlg, typename T, typename Set>
    bool Answer(Dlg& dlg, std::deque<std::optional<T>>& script, Set set) {
        if (script.empty() || !script.front()) {
            if (!script.empty()) script.pop_front();
            return false;
        }
        set(dlg, *script.front());
        script.pop_front();
        if (auto refusal = dlg.Validate()) {
            refusals.push_back(*refusal);
            return false;
        }
        return true;
    }
    bool Run(FindNodeDlg& dlg) override {
        shownIds.push_back(dlg.GetNodeId());
        return Answer(dlg, ids, [](FindNodeDlg& d, int v) { d.SetNodeId(v); });
    }
    bool Run(FindCellDlg& dlg) override {
        shownIds.push_back(dlg.GetCellId());
        return Answer(dlg, ids, [](FindCellDlg& d, int v) { d.SetCellId(v); });
    }
    bool Run(ZoomAtDlg& dlg) override {
        shownFactors.push_back(dlg.GetFactor());
        return Answer(dlg, factors, [](ZoomAtDlg& d, double v) { d.SetFactor(v); });
    }
};

constexpr ColorRef kBackground = Rgb(10, 20, 30);

// A 10 x 5 rectangle of 4 x 2 squares (MarkedLinearField) on a window of 800 x 600: scale 40,
// origin (200, 400), node (i, j) at (200 + 100 i, 400 - 100 j). The presented copy is plain.
struct MouseFixture {
    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};
    RecordingMouseHost mouse;
    FindIds ids;
    MouseModes modes{view, host, mouse, ids};
    ScriptedRunner runner;

    bool Open() {
        const ResultSet r = MakeResultSet({RectangleMesh(10, 5, 4, 2, 0.0)}, 0, PointLayout::kDefaultPoint);
        if (!WriteResultFile(r, "r.out") || !doc.OnOpenDocument("r.out")) return false;
        view.OnInitialUpdate();
        mouse.Present(800, 600, kBackground);
        return view.Scale == 40.0 && view.Origin == (PixelPoint{200, 400});
    }
    void Click(PixelPoint p) {
        modes.OnMouseMove(p, false);
        modes.OnLButtonDown(p);
        modes.OnLButtonUp(p);
    }
    void Drag(PixelPoint from, PixelPoint to) {
        modes.OnMouseMove(from, false);
        modes.OnLButtonDown(from);
        modes.OnMouseMove(PixelPoint{(from.x + to.x) / 2, (from.y + to.y) / 2}, true);
        modes.OnMouseMove(to, true);
        modes.OnLButtonUp(to);
    }
    int MarkedPixels() const { return mouse.PixelsOtherThan(kBackground); }
};

std::string Line(const char* format, double a, double b) {
    char s[128];
    std::snprintf(s, sizeof s, format, a, b);
    return s;
}
std::string Line(const char* format, double a, double b, double c) {
    char s[160];
    std::snprintf(s, sizeof s, format, a, b, c);
    return s;
}

}  // namespace

// The cursors by mode: pictures with their hot spots, the window's own, or the current one
// kept; every command enters its mode and checks its item.
TEST(ViewerMouseModes, ModeTableCursorsAndCommands) {
    struct Row {
        int mode;
        ModeCursor cursor;
    };
    const Row rows[] = {
        {0, {ModeCursor::kWindowDefault, 0, {0, 0}}},   {1, {ModeCursor::kWindowDefault, 0, {0, 0}}},
        {2, {ModeCursor::kWindowDefault, 0, {0, 0}}},   {3, {ModeCursor::kResource, 174, {5, 0}}},
        {4, {ModeCursor::kResource, 166, {5, 0}}},      {19, {ModeCursor::kResource, 173, {2, 2}}},
        {20, {ModeCursor::kResource, 182, {7, 3}}},     {21, {ModeCursor::kKeepCurrent, 0, {0, 0}}},
        {22, {ModeCursor::kResource, 180, {4, 3}}},     {23, {ModeCursor::kResource, 181, {4, 3}}},
        {24, {ModeCursor::kKeepCurrent, 0, {0, 0}}},    {32, {ModeCursor::kResource, 167, {6, 6}}},
        {33, {ModeCursor::kWindowDefault, 0, {0, 0}}},  {48, {ModeCursor::kWindowDefault, 0, {0, 0}}},
        {7, {ModeCursor::kWindowDefault, 0, {0, 0}}},
    };
    for (const Row& r : rows) EXPECT_EQ(CursorForMode(r.mode), r.cursor) << "mode " << r.mode;
    // The pictures point where the table says.
    for (const MouseModeInfo& m : MouseModeTable()) {
        if (m.cursor.kind != ModeCursor::kResource) continue;
        const CursorPicture art = CursorImage(m.cursor.resource);
        EXPECT_EQ((PixelPoint{art.hotX, art.hotY}), m.cursor.hotSpot) << m.cursor.resource;
    }

    MouseFixture f;
    ASSERT_TRUE(f.Open());
    f.view.ShowRuler = f.view.ShowVectorScale = f.view.ShowLogo = 1;
    const int commands[][2] = {{ID_SELECT_NODE, 3},        {ID_SELECT_CELL, 4},       {ID_ZOOM_REGION, 19},
                               {ID_TRANSLATE, 20},         {ID_MOVE_COLOR_RULER, 22}, {ID_MOVE_VECTOR_SCALE, 23},
                               {ID_MOVE_LOGO, 24}};
    for (const auto& c : commands) {
        ASSERT_TRUE(f.modes.Execute(c[0]));
        EXPECT_EQ(f.view.MouseMode, c[1]);
        EXPECT_EQ(f.modes.Update(c[0]), (ViewCommandState{true, true, true}));
        EXPECT_EQ(f.modes.OnSetCursor(), CursorForMode(c[1]));
    }
    f.view.ShowLogo = 0;
    EXPECT_EQ(f.modes.Update(ID_MOVE_LOGO), (ViewCommandState{true, false, true}));
    EXPECT_EQ(f.modes.Update(ID_SELECT_NODE), (ViewCommandState{true, true, false}));
    EXPECT_FALSE(f.modes.Execute(ID_FIND_NODE));  // a query needs its dialog runner
}

// The pick radius: dx^2 + dy^2 below 25 within |dx|, |dy| <= 5; of two nodes in reach the
// first in document order wins.
TEST(ViewerMouseModes, NodeHitRule) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    const PixelPoint node6 = f.view.NodeScreenPoints[6];
    ASSERT_EQ(node6, (PixelPoint{300, 300}));
    const struct {
        int dx, dy;
        int hit;
    } cases[] = {{0, 0, 6}, {5, 0, -1}, {0, -5, -1}, {3, 3, 6}, {4, 2, 6}, {-4, -3, -1}, {4, 4, -1}, {-2, 4, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(f.modes.FindNodeAtPixel(node6.x + c.dx, node6.y + c.dy), c.hit) << c.dx << ", " << c.dy;

    f.view.NodeScreenPoints[7] = PixelPoint{302, 300};
    EXPECT_EQ(f.modes.FindNodeAtPixel(303, 300), 6);
    f.view.NodeScreenPoints[2] = PixelPoint{304, 300};
    EXPECT_EQ(f.modes.FindNodeAtPixel(303, 300), 2);
}

// Cells: a pixel inside answers the cell whose screen triangle holds it; beside the mesh and
// on a mesh collapsed into one pixel (a zoom far out) nothing is found and nothing evaluated.
TEST(ViewerMouseModes, CellHitsAndDegenerateTriangles) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    for (std::size_t i = 0; i < f.doc.Cells.size(); ++i) {
        PixelPoint p[3];
        for (int v = 0; v < 3; ++v) p[v] = f.view.NodeScreenPoints[f.doc.Cells[i].vertices[v]->number];
        const int cx = (p[0].x + p[1].x + p[2].x) / 3, cy = (p[0].y + p[1].y + p[2].y) / 3;
        EXPECT_EQ(f.modes.FindCellAtPixel(cx, cy), static_cast<int>(i));
        Node record;
        EXPECT_EQ(f.modes.EvaluatePointAt(cx, cy, record), static_cast<int>(i));
    }
    EXPECT_EQ(f.modes.FindCellAtPixel(150, 300), -1);
    EXPECT_EQ(f.modes.FindCellAtPixel(700, 450), -1);

    for (PixelPoint& p : f.view.NodeScreenPoints) p = PixelPoint{300, 300};
    Node record;
    record.x = 7.0;
    EXPECT_EQ(f.modes.FindCellAtPixel(300, 300), -1);
    EXPECT_EQ(f.modes.EvaluatePointAt(300, 300, record), -1);
    EXPECT_EQ(record.x, 7.0);
}

// Select Node: on a node its values, between nodes the field interpolated at the pixel, beside
// the mesh the refusal. Each click ends the mode with the capture released before the box and
// the hover circle gone from the presented copy.
TEST(ViewerMouseModes, SelectNodeBoxes) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    const double marker = f.doc.Nodes[6].ux;

    f.modes.OnSelectNode();
    f.modes.OnMouseMove(PixelPoint{302, 301}, false);
    EXPECT_TRUE(f.mouse.captured);
    EXPECT_EQ(f.view.PickedNode, &f.doc.Nodes[6]);
    EXPECT_GT(f.MarkedPixels(), 0);
    f.modes.OnLButtonDown(PixelPoint{302, 301});
    ASSERT_EQ(f.mouse.messages.size(), 1u);
    char ux[32];
    std::snprintf(ux, sizeof ux, "%13.4e", marker);
    const std::string nodeText = std::string("Node ID :      7\n") +
                                 "Block ID :     1\n"
                                 "Coordinate :   (   2.5000e+00,    2.5000e+00)\n"
                                 "Displacement : (" + ux + ",    7.5000e-03)\n"
                                 "Strain :       (   0.0000e+00,    2.0000e-03,    1.0000e-03)\n"
                                 "Stress :       (   1.2500e+02,   -3.7500e+01,    2.0000e+01)\n"
                                 "Acceleration : (   0.0000e+00,    0.0000e+00)\n"
                                 "Velocity :     (   0.0000e+00,    0.0000e+00)\n";
    EXPECT_EQ(f.mouse.messages[0], (ShownMessage{"Nodal Values", nodeText, MessageIcon::kInformation}));
    EXPECT_FALSE(f.mouse.capturedAtMessage[0]);
    EXPECT_EQ(f.MarkedPixels(), 0);
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_EQ(f.view.PickedNode, nullptr);

    // Between nodes: the point's model place and the linear field there, to the digits shown.
    const PixelPoint between{337, 262};
    f.modes.OnSelectNode();
    f.Click(between);
    ASSERT_EQ(f.mouse.messages.size(), 2u);
    Node record;
    ASSERT_GE(f.modes.EvaluatePointAt(between.x, between.y, record), 0);
    double mx = 0, my = 0;
    f.view.ScreenToModel(between.x, between.y, mx, my);
    EXPECT_NEAR(record.x, mx, 1e-9);
    EXPECT_NEAR(record.y, my, 1e-9);
    const NodeValues v = MarkedLinearField(mx, my, marker);
    const std::string pointText = std::string("Node ID :      Point is not a node\n") + "Block ID :     1\n" +
                                  Line("Coordinate :   (%13.4e, %13.4e)\n", mx, my) +
                                  Line("Displacement : (%13.4e, %13.4e)\n", v[0], v[1]) +
                                  Line("Strain :       (%13.4e, %13.4e, %13.4e)\n", v[2], v[3], v[4]) +
                                  Line("Stress :       (%13.4e, %13.4e, %13.4e)\n", v[5], v[6], v[7]) +
                                  "Acceleration : (   0.0000e+00,    0.0000e+00)\n"
                                  "Velocity :     (   0.0000e+00,    0.0000e+00)\n";
    EXPECT_EQ(f.mouse.messages[1], (ShownMessage{"Point Values", pointText, MessageIcon::kInformation}));
    EXPECT_EQ(f.view.TemporaryPick, nullptr);

    f.modes.OnSelectNode();
    f.Click(PixelPoint{120, 300});
    ASSERT_EQ(f.mouse.messages.size(), 3u);
    EXPECT_EQ(f.mouse.messages[2], (ShownMessage{"Point Values", "Unable to evaluate the specified point.",
                                                 MessageIcon::kExclamation}));
    EXPECT_FALSE(f.mouse.capturedAtMessage[2]);
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_FALSE(f.mouse.captured);
}

// A right click in Select Node leaves the mode and takes the circle off; a second one opens
// the menu. Leaving the window in Select Cell takes the outline off; the copy is byte-equal.
TEST(ViewerMouseModes, RightClickAndLeavingRestoreTheCopy) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    const std::vector<std::uint32_t> frame = f.mouse.pixels;

    f.modes.OnSelectNode();
    f.modes.OnMouseMove(PixelPoint{400, 300}, false);
    ASSERT_NE(f.mouse.pixels, frame);
    f.modes.OnContextMenu(PixelPoint{1400, 700});
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_FALSE(f.mouse.captured);
    EXPECT_EQ(f.mouse.contextMenus, 0);
    EXPECT_EQ(f.mouse.pixels, frame);
    f.modes.OnContextMenu(PixelPoint{1400, 700});
    EXPECT_EQ(f.mouse.contextMenus, 1);

    f.modes.OnSelectCell();
    f.modes.OnMouseMove(PixelPoint{330, 330}, false);
    ASSERT_NE(f.view.HoverCell, nullptr);
    const Cell* first = f.view.HoverCell;
    f.modes.OnMouseMove(PixelPoint{470, 230}, false);
    EXPECT_NE(f.view.HoverCell, first);
    EXPECT_NE(f.mouse.pixels, frame);
    f.modes.OnMouseMove(PixelPoint{900, 230}, false);
    EXPECT_EQ(f.view.HoverCell, nullptr);
    EXPECT_FALSE(f.mouse.captured);
    EXPECT_EQ(f.mouse.pixels, frame);
    EXPECT_EQ(f.view.MouseMode, 4);

    // Back in, a click shows the hovered cell's properties.
    f.modes.OnMouseMove(PixelPoint{330, 330}, false);
    EXPECT_TRUE(f.mouse.captured);
    const Cell& cell = *f.view.HoverCell;
    f.modes.OnLButtonDown(PixelPoint{330, 330});
    ASSERT_EQ(f.mouse.messages.size(), 1u);
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "Cell ID :      %d\nBlock ID :     1\nPhase ID :     %d\nVertices ID :  %d, %d, %d\n"
                  "Area :     %13.4e\n",
                  cell.number + 1, cell.phase + 1, cell.vertices[0]->number + 1, cell.vertices[1]->number + 1,
                  cell.vertices[2]->number + 1, cell.area);
    EXPECT_EQ(f.mouse.messages[0], (ShownMessage{"Cell Properties", expected, MessageIcon::kInformation}));
    EXPECT_NE(std::string(expected).find("Area :        3.1250e+00\n"), std::string::npos);
    EXPECT_EQ(f.mouse.pixels, frame);
    EXPECT_EQ(f.view.MouseMode, 0);

    // A step load while a node is picked: the mark goes, the pick is cleared, the mode stays.
    f.modes.OnSelectNode();
    f.modes.OnMouseMove(PixelPoint{500, 200}, false);
    ASSERT_NE(f.view.PickedNode, nullptr);
    f.modes.ReleasePicks();
    EXPECT_EQ(f.view.PickedNode, nullptr);
    EXPECT_EQ(f.mouse.pixels, frame);
    EXPECT_FALSE(f.mouse.captured);
    EXPECT_EQ(f.view.MouseMode, 3);
}

// Zoom Region: the dragged box fills the client area about its centre, a click zooms by the
// cap about the clicked point, and a zoom that would carry a node past the screen limit is
// refused. Each is one drag long.
TEST(ViewerMouseModes, ZoomRegionFormulaAndCap) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    const int repaints = f.host.repaints;
    f.modes.OnZoomRegion();
    EXPECT_EQ(f.view.AnchorPoint, (PixelPoint{-100, -100}));
    f.Drag(PixelPoint{500, 400}, PixelPoint{300, 200});
    // z = min(800 / 200, 600 / 200) = 3; origin = centre - 3 (box centre - origin).
    EXPECT_EQ(f.view.Scale, 120.0);
    EXPECT_EQ(f.view.Origin, (PixelPoint{400 - 3 * 200, 300 - 3 * (-100)}));
    EXPECT_EQ(f.view.NodeScreenPoints[6], (PixelPoint{-200 + 300, 600 - 300}));
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_FALSE(f.mouse.captured);
    EXPECT_EQ(f.host.repaints, repaints + 1);

    // A second drag without the command does nothing.
    f.Drag(PixelPoint{100, 100}, PixelPoint{200, 200});
    EXPECT_EQ(f.view.Scale, 120.0);

    f.view.Scale = 40.0;
    f.view.Origin = PixelPoint{200, 400};
    f.view.UpdateNodePositions();
    f.modes.OnZoomRegion();
    f.Click(PixelPoint{300, 300});
    EXPECT_EQ(f.view.Scale, 40000.0);
    EXPECT_EQ(f.view.Origin, (PixelPoint{400 - 1000 * 100, 300 + 1000 * 100}));
    f.modes.OnZoomRegion();
    f.Click(PixelPoint{400, 300});
    EXPECT_EQ(f.view.Scale, 4.0e7);
    // 4e10 pixels per unit would put the far corner beyond 2^30 pixels: refused.
    const PixelPoint origin = f.view.Origin;
    f.modes.OnZoomRegion();
    f.Click(PixelPoint{400, 300});
    EXPECT_EQ(f.view.Scale, 4.0e7);
    EXPECT_EQ(f.view.Origin, origin);
    EXPECT_EQ(f.view.MouseMode, 0);
}

// Pan and the three moves shift the origin, the ruler, the legend and the logo by the drag.
TEST(ViewerMouseModes, PanAndMovesFollowTheDrag) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    const PixelPoint ruler = f.view.Ruler.GetLocation(), arrows = f.view.Arrows.GetLocation();
    const PixelPoint logo = f.view.LogoLocation;
    struct Case {
        int command;
        PixelPoint before;
        const PixelPoint* now;
    };
    const Case cases[] = {{ID_TRANSLATE, f.view.Origin, &f.view.Origin},
                          {ID_MOVE_COLOR_RULER, ruler, nullptr},
                          {ID_MOVE_VECTOR_SCALE, arrows, nullptr},
                          {ID_MOVE_LOGO, logo, &f.view.LogoLocation}};
    for (const Case& c : cases) {
        ASSERT_TRUE(f.modes.Execute(c.command));
        f.Drag(PixelPoint{100, 150}, PixelPoint{137, 121});
        const PixelPoint now = c.command == ID_MOVE_COLOR_RULER    ? f.view.Ruler.GetLocation()
                               : c.command == ID_MOVE_VECTOR_SCALE ? f.view.Arrows.GetLocation()
                                                                   : *c.now;
        EXPECT_EQ(now, (PixelPoint{c.before.x + 37, c.before.y - 29})) << c.command;
        EXPECT_EQ(f.view.MouseMode, 0);
        EXPECT_FALSE(f.mouse.captured);
    }
    EXPECT_EQ(f.view.NodeScreenPoints[0], (PixelPoint{237, 371}));
    // The pane reads the model point under the last pointer position.
    f.modes.OnMouseMove(PixelPoint{337, 271}, false);
    EXPECT_EQ(f.modes.CursorPane(), " x=     2.50000,  y=     2.50000");
}

// Find Node and Find Cell: a number off screen is panned to the client centre and marked;
// 0 is refused and offered again; Cancel changes nothing.
TEST(ViewerMouseModes, FindNodeAndCell) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    f.view.Origin = PixelPoint{-2000, 3000};
    f.view.UpdateNodePositions();
    const int repaints = f.host.repaints;

    f.runner.ids = {15, 0, std::nullopt};
    f.modes.OnFindNode(f.runner);
    const PixelPoint p = f.view.NodeScreenPoints[14];
    EXPECT_LE(std::abs(p.x - 400), 1);
    EXPECT_LE(std::abs(p.y - 300), 1);
    EXPECT_EQ(f.host.repaints, repaints + 1);
        EXPECT_GT(f.MarkedPixels(), 0);
    EXPECT_EQ(f.view.MouseMode, 1);

    f.modes.OnFindNode(f.runner);
    ASSERT_EQ(f.mouse.messages.size(), 1u);
    EXPECT_EQ(f.mouse.messages[0], (ShownMessage{"Find Node", "Invalid node ID.", MessageIcon::kExclamation}));
    f.modes.OnFindNode(f.runner);  // cancelled
    EXPECT_EQ(f.runner.shownIds, (std::vector<int>{1, 15, 0}));
    EXPECT_EQ(f.ids.node, 0);

    f.runner.ids = {9, 17};
    f.view.Origin = PixelPoint{5000, -4000};
    f.view.UpdateNodePositions();
    f.modes.OnFindCell(f.runner);
    EXPECT_EQ(f.view.MouseMode, 2);
    const Cell& cell = f.doc.Cells[8];
    long long sx = 0, sy = 0;
    for (const Node* n : cell.vertices) {
        sx += f.view.NodeScreenPoints[n->number].x;
        sy += f.view.NodeScreenPoints[n->number].y;
    }
    EXPECT_LE(std::llabs(sx / 3 - 400), 1);
    EXPECT_LE(std::llabs(sy / 3 - 300), 1);
    f.modes.OnFindCell(f.runner);
    EXPECT_EQ(f.mouse.messages.back(), (ShownMessage{"Find Cell", "Invalid cell ID.", MessageIcon::kExclamation}));
    EXPECT_EQ(f.ids.cell, 17);
}

// Zoom At opens on the current scale; a factor that is not a number is refused at OK with
// the dialog's message and focus, and the scale stays.
TEST(ViewerMouseModes, ZoomAtDialog) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    f.runner.factors = {std::nan(""), HUGE_VAL, 3.0};
    f.modes.OnZoomAt(f.runner);
    f.modes.OnZoomAt(f.runner);
    EXPECT_EQ(f.view.Scale, 40.0);
    ASSERT_EQ(f.runner.refusals.size(), 2u);
    for (const SettingsRefusal& r : f.runner.refusals) {
        EXPECT_EQ(r.message, "Please enter a number.");
        EXPECT_EQ(r.control, ZoomAtDlg::kFactorEdit);
    }
    ASSERT_TRUE(f.modes.Execute(ID_ZOOM_AT, &f.runner));
    EXPECT_EQ(f.view.Scale, 3.0);
    EXPECT_EQ(f.runner.shownFactors, (std::vector<double>{40.0, 40.0, 40.0}));

    const FindNodeDlg node;
    const FindCellDlg cell;
    const ZoomAtDlg zoom;
    EXPECT_EQ(std::string(node.Caption()) + "|" + cell.Caption() + "|" + zoom.Caption(), "Find Node|Find Cell|Zoom At");
    EXPECT_EQ(node.Template() * 10000 + cell.Template(), 1930194);
    ASSERT_NE(zoom.Find(1078), nullptr);
    EXPECT_STREQ(zoom.Find(1078)->label, "Magnification factor:");
    EXPECT_STREQ(node.Find(1130)->label, "Node ID:");
    EXPECT_STREQ(cell.Find(1131)->label, "Cell ID:");
}

// The zoom rectangle follows the pointer: after two moves only the last band is on the copy,
// so drawing it once more gives the frame back. A lost capture and a right click end the
// modes; a click animation counts one frame per click.
TEST(ViewerMouseModes, RubberBandCaptureLossAndClickAnimation) {
    MouseFixture f;
    ASSERT_TRUE(f.Open());
    const std::vector<std::uint32_t> frame = f.mouse.pixels;
    f.modes.OnZoomRegion();
    f.modes.OnLButtonDown(PixelPoint{100, 100});
    EXPECT_TRUE(f.mouse.captured);
    f.modes.OnMouseMove(PixelPoint{250, 180}, true);
    f.modes.OnMouseMove(PixelPoint{40, 220}, true);
    ASSERT_NE(f.mouse.pixels, frame);
    XorRectangle(*f.mouse.PresentedCopy(), Rect{40, 100, 100, 220});
    EXPECT_EQ(f.mouse.pixels, frame);
    f.modes.OnCaptureLost();
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_FALSE(f.mouse.captured);
    EXPECT_EQ(f.view.Scale, 40.0);

    f.modes.OnSelectNode();
    f.modes.OnMouseMove(PixelPoint{400, 300}, false);
    f.modes.OnCaptureLost();
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_EQ(f.view.PickedNode, nullptr);
    EXPECT_EQ(f.mouse.pixels, frame);

    f.view.MouseMode = MouseModeValue::kClickAnimation;
    f.Click(PixelPoint{10, 10});
    f.Click(PixelPoint{20, 10});
    EXPECT_EQ(f.mouse.animationClicks, 2);
    f.modes.OnContextMenu(PixelPoint{0, 0});
    EXPECT_EQ(f.view.MouseMode, 0);
    EXPECT_EQ(f.mouse.contextMenus, 0);
}
