// The view's commands on generated result files: fields, vectors and zones with their
// exclusions, the show toggles, the configurations, the default font and colours through
// scripted choosers, the logo, and the enable and check rules of every item.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/ViewCommands.h"
#include "QuarnPost/core/ViewHost.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_gen;
using namespace quarn_test;

namespace {

// A document, its view on a window of 800 x 600 and the view's commands, in a folder of
// their own. The default result has varying strains, three points per cell and displacements.
struct CommandFixture {
    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};
    ViewCommands commands{view, host};

    bool Open(PointLayout points = PointLayout::kThreePerCell) {
        const ResultSet r = MakeResultSet({RectangleMesh(10, 5, 4, 2, 0.0)}, 0, points, MarkedSmoothField);
        if (!WriteResultFile(r, "r.out") || !doc.OnOpenDocument("r.out")) return false;
        view.OnInitialUpdate();
        return true;
    }
    ViewCommandState State(bool enabled, bool checked = false) const { return ViewCommandState{true, enabled, checked}; }
};

std::size_t CountOf(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&prefix](const std::string& c) {
        return c.rfind(prefix, 0) == 0;
    }));
}

// Pixels of the colour inside the box.
int PixelsOf(const CDib& frame, ColorRef color, const Rect& box) {
    const SoftwareCanvas c = frame.SelectInto();
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += c.GetPixel(Point{double(x), double(y)}) == color;
    return n;
}

}  // namespace

// Choosing a field shows it with its ruler; choosing it again switches both off and leaves
// the ruler's range at the field's, over a range set in between. Another item switches over
// at once. Every choice repaints once.
TEST(ViewerCommands, FieldChosenTwiceGoesOff) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    const double low = f.doc.MinValue[QuantityCodes::kStrainXX], high = f.doc.MaxValue[QuantityCodes::kStrainXX];
    ASSERT_LT(low, high);

    ASSERT_TRUE(f.commands.Execute(ID_STRAIN_XX));
    EXPECT_EQ(v.ContourQuantity, QuantityCodes::kStrainXX);
    EXPECT_EQ(v.ShowRuler, 1);
    EXPECT_EQ(f.commands.Update(ID_STRAIN_XX), f.State(true, true));
    EXPECT_EQ(f.commands.Update(ID_SHOW_COLOR_RULER), f.State(true, true));
    EXPECT_EQ(v.Ruler.Minimum(), low);
    EXPECT_EQ(v.Ruler.Maximum(), high);
    EXPECT_EQ(f.host.repaints, 1);

    v.Ruler.SetValueRange(-1.0, 1.0);
    ASSERT_TRUE(f.commands.Execute(ID_STRAIN_XX));
    EXPECT_EQ(v.ContourQuantity, 0);
    EXPECT_EQ(v.ShowRuler, 0);
    EXPECT_EQ(f.commands.Update(ID_STRAIN_XX), f.State(true, false));
    EXPECT_EQ(f.commands.Update(ID_SHOW_COLOR_RULER), f.State(false, false));
    EXPECT_EQ(v.Ruler.Minimum(), low);
    EXPECT_EQ(v.Ruler.Maximum(), high);
    EXPECT_EQ(f.host.repaints, 2);

    // Each item's code; exactly the shown one is checked.
    const struct {
        int id, code;
    } items[] = {{32400, 16}, {32401, 17}, {32402, 18}, {32403, 19}, {32404, 20}, {32405, 21},
                 {32407, 32}, {32408, 33}, {32409, 34}, {32410, 35}, {32411, 36}, {32412, 37}};
    for (const auto& item : items) {
        ASSERT_TRUE(f.commands.Execute(item.id));
        EXPECT_EQ(v.ContourQuantity, item.code) << item.id;
        EXPECT_EQ(v.ShowRuler, 1) << item.id;
        EXPECT_EQ(v.Ruler.Maximum(), f.doc.MaxValue[static_cast<std::size_t>(item.code)]) << item.id;
        for (const auto& other : items)
            EXPECT_EQ(f.commands.Update(other.id).checked, other.id == item.id) << item.id << " " << other.id;
    }
    EXPECT_EQ(f.host.repaints, 2 + 12);
}

// A vector field comes with its legend and the magnitude's largest value as reference, next
// to a contour field; again, both go off with the reference kept.
TEST(ViewerCommands, VectorFieldBesideAContourField) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    f.commands.Execute(ID_MISES_STRESS);
    ASSERT_TRUE(f.commands.Execute(ID_DISPLACEMENT_VECTOR));
    EXPECT_EQ(v.VectorKind, 1);
    EXPECT_EQ(v.ShowVectorScale, 1);
    EXPECT_EQ(v.ContourQuantity, QuantityCodes::kMisesStress);
    EXPECT_EQ(v.ShowRuler, 1);
    EXPECT_GT(f.doc.MaxValue[1], 0.0);
    EXPECT_EQ(v.Arrows.ReferenceValue(), f.doc.MaxValue[1]);
    EXPECT_EQ(f.commands.Update(ID_DISPLACEMENT_VECTOR), f.State(true, true));
    EXPECT_EQ(f.commands.Update(ID_VELOCITY_VECTOR), f.State(true, false));
    EXPECT_EQ(f.commands.Update(ID_SHOW_VECTOR_SCALE), f.State(true, true));

    v.Arrows.SetReferenceValue(123.0);
    f.commands.Execute(ID_DISPLACEMENT_VECTOR);
    EXPECT_EQ(v.VectorKind, 0);
    EXPECT_EQ(v.ShowVectorScale, 0);
    EXPECT_EQ(v.Arrows.ReferenceValue(), f.doc.MaxValue[1]);
    EXPECT_EQ(f.commands.Update(ID_SHOW_VECTOR_SCALE), f.State(false, false));
    EXPECT_EQ(f.commands.Update(ID_MOVE_VECTOR_SCALE), f.State(false));

    f.commands.Execute(ID_ACCELERATION_VECTOR);
    EXPECT_EQ(v.VectorKind, 3);
    EXPECT_EQ(v.Arrows.ReferenceValue(), f.doc.MaxValue[3]);
    EXPECT_EQ(f.host.repaints, 4);
}

// A zone over a stress field and displacement vectors: field, vectors, ruler and legend go
// off and the zone is drawn; the bits toggle one by one; a field or vector clears them all.
TEST(ViewerCommands, ZonesAndFieldsExcludeEachOther) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    f.commands.Execute(ID_STRESS_XX);
    f.commands.Execute(ID_DISPLACEMENT_VECTOR);
    ASSERT_EQ(f.commands.Update(ID_ELASTIC_ZONE), f.State(true, false));

    ASSERT_TRUE(f.commands.Execute(ID_ELASTIC_ZONE));
    EXPECT_EQ(v.ZoneFlags, 0x1);
    EXPECT_EQ((std::vector<int>{v.ContourQuantity, v.VectorKind, v.ShowRuler, v.ShowVectorScale}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(f.commands.Update(ID_ELASTIC_ZONE), f.State(true, true));
    EXPECT_EQ(f.commands.Update(ID_STRESS_XX), f.State(true, false));
    EXPECT_EQ(f.commands.Update(ID_SHOW_COLOR_RULER), f.State(false, false));
    // The generator's points are all plastic: one plastic-only zone paints them.
    f.commands.Execute(ID_PLASTIC_ZONE);
    EXPECT_EQ(v.ZoneFlags, 0x11);
    RecordingCanvas frame;
    v.PaintFrame(frame, nullptr, Rect{0, 0, 800, 600});
    EXPECT_EQ(CountOf(frame.Calls(), "Polygon"), 4u * f.doc.Cells.size());
    EXPECT_EQ(CountOf(frame.Calls(), "TextOut"), 0u);  // neither ruler nor legend labels

    f.commands.Execute(ID_FAILURE_ZONE);
    f.commands.Execute(ID_ELASTIC_ZONE);
    EXPECT_EQ(v.ZoneFlags, 0x110);
    EXPECT_EQ(f.commands.Update(ID_ELASTIC_ZONE), f.State(true, false));
    EXPECT_EQ(f.commands.Update(ID_PLASTIC_ZONE), f.State(true, true));
    EXPECT_EQ(f.commands.Update(ID_FAILURE_ZONE), f.State(true, true));
    f.commands.Execute(ID_STRAIN_YY);
    EXPECT_EQ(v.ZoneFlags, 0);
    f.commands.Execute(ID_PLASTIC_ZONE);
    f.commands.Execute(ID_VELOCITY_VECTOR);
    EXPECT_EQ(v.ZoneFlags, 0);
    EXPECT_EQ(f.host.repaints, 2 + 7);

    // Without three points per cell the zone items are greyed.
    CommandFixture g;
    ASSERT_TRUE(g.Open(PointLayout::kDefaultPoint));
    g.view.ZoneFlags = 0x111;
    for (const int id : {ID_ELASTIC_ZONE, ID_PLASTIC_ZONE, ID_FAILURE_ZONE})
        EXPECT_EQ(g.commands.Update(id), g.State(false, true)) << id;
}

// Each show toggle flips its flag and check mark and repaints; twice gives the start back.
TEST(ViewerCommands, ShowToggles) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    const struct {
        int id;
        int* flag;
    } toggles[] = {{ID_SHOW_NODES, &v.ShowNodes},       {ID_SHOW_CELLS, &v.ShowCells},
                   {ID_SHOW_BORDER, &v.ShowBorder},     {ID_SHOW_COLOR_RULER, &v.ShowRuler},
                   {ID_SHOW_VECTOR_SCALE, &v.ShowVectorScale}, {ID_SHOW_LOGO, &v.ShowLogo}};
    int repaints = 0;
    for (const auto& t : toggles) {
        const int start = *t.flag;
        for (const int expected : {1 - start, start}) {
            ASSERT_TRUE(f.commands.Execute(t.id));
            EXPECT_EQ(*t.flag, expected) << t.id;
            EXPECT_EQ(f.commands.Update(t.id).checked, expected == 1) << t.id;
            EXPECT_EQ(f.host.repaints, ++repaints) << t.id;
        }
    }
    EXPECT_EQ(v.ShowBorder, 1);
}

// The enable rules that follow from the view's state: the ruler and legend toggles need their
// field, the move modes their object shown.
TEST(ViewerCommands, EnableRulesOfTheView) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    EXPECT_EQ(f.commands.Update(ID_SHOW_COLOR_RULER), f.State(false, false));
    EXPECT_EQ(f.commands.Update(ID_MOVE_COLOR_RULER), f.State(false));
    f.commands.Execute(ID_STRESS_YY);
    EXPECT_EQ(f.commands.Update(ID_MOVE_COLOR_RULER), f.State(true));
    f.commands.Execute(ID_SHOW_COLOR_RULER);  // the ruler hidden, the field shown
    EXPECT_EQ(f.commands.Update(ID_SHOW_COLOR_RULER), f.State(true, false));
    EXPECT_EQ(f.commands.Update(ID_MOVE_COLOR_RULER), f.State(false));

    EXPECT_EQ(f.commands.Update(ID_MOVE_VECTOR_SCALE), f.State(false));
    v.ShowVectorScale = 1;
    EXPECT_EQ(f.commands.Update(ID_MOVE_VECTOR_SCALE), f.State(true));
    EXPECT_EQ(f.commands.Update(ID_MOVE_LOGO), f.State(false));
    f.commands.Execute(ID_SHOW_LOGO);
    EXPECT_EQ(f.commands.Update(ID_MOVE_LOGO), f.State(true));
    EXPECT_EQ(f.commands.Update(ID_SHOW_LOGO), f.State(true, true));
    EXPECT_EQ(f.commands.Update(ID_FOREGROUND_COLOR), f.State(true));
    EXPECT_EQ(f.commands.Update(ID_INDICATOR_CURSOR), f.State(true));
    EXPECT_EQ(f.commands.Update(ID_INDICATOR_STEP), f.State(true));
}

// The commands the document enables once a result is loaded, and the items left to others:
// those get no state here and are not run.
TEST(ViewerCommands, DocumentRulesAndCommandsHandledElsewhere) {
    CommandFixture f;
    f.doc.OnNewDocument();
    f.view.OnInitialUpdate();
    const std::vector<int> loaded = {57634, 32002, 32003, 32902, 57607, 57609, 32106, 32107, 32108, 32906,
                                     32109, 32110, 32910, 32200, 32202, 33006, 33009, 33008, 32208};
    for (const int id : loaded) EXPECT_EQ(f.commands.Update(id), f.State(false)) << id;
    ASSERT_TRUE(f.Open());
    for (const int id : loaded) EXPECT_EQ(f.commands.Update(id), f.State(true)) << id;

    // Handled by nothing, by the settings dialogs, or by the modes, steps, images, sections
    // and the frame.
    const int elsewhere[] = {32209, 32406, 32413, 32600, 32601, 32204, 32205, 32206, 32207, 32863, 32864,
                             32901, 32911, 32500, 32502, 32913, 32988, 32000, 32001, 32700, 57608, 32865,
                             57664, 57667, 57669, 57670, 0,     -1};
    const double scale = f.view.Scale;
    for (const int id : elsewhere) {
        EXPECT_EQ(f.commands.Update(id), ViewCommandState{}) << id;
        EXPECT_FALSE(f.commands.Execute(id)) << id;
    }
    // The document's commands of later parts are not run here either.
    for (const int id : {32002, 32003, 32108, 32906, 32109, 32208, 33006, 57634, 32902, 57607, 32910})
        EXPECT_FALSE(f.commands.Execute(id)) << id;
    EXPECT_EQ(f.host.repaints, 0);
    EXPECT_EQ(f.view.Scale, scale);
    EXPECT_TRUE(f.host.fontRequests.empty() && f.host.colorRequests.empty());

    // Zoom In, Zoom Out and Restore All are the view's own.
    ASSERT_TRUE(f.commands.Execute(ID_ZOOM_IN));
    EXPECT_EQ(f.view.Scale, 2 * scale);
    ASSERT_TRUE(f.commands.Execute(ID_ZOOM_OUT));
    EXPECT_EQ(f.view.Scale, scale);
    ASSERT_TRUE(f.commands.Execute(ID_RESTORE_ALL));
    EXPECT_EQ(f.view.Scale, 1.0);
    EXPECT_EQ(f.host.repaints, 3);

    // The window binds exactly the commands Execute runs: every other id of the resources is
    // left to others or greyed.
    const std::vector<int>& listed = ViewCommands::Commands();
    for (int id = 32000; id <= 33010; ++id) {
        const bool runs = f.commands.Execute(id);
        EXPECT_EQ(runs, std::binary_search(listed.begin(), listed.end(), id)) << id;
    }
}

// The current configuration moves every node by its displacement at once; choosing the
// configuration shown does nothing.
TEST(ViewerCommands, Configurations) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    const std::vector<PixelPoint> initial = v.NodeScreenPoints;
    EXPECT_EQ(f.commands.Update(ID_INITIAL_CONFIGURATION), f.State(true, true));
    EXPECT_EQ(f.commands.Update(ID_CURRENT_CONFIGURATION), f.State(true, false));
    ASSERT_TRUE(f.commands.Execute(ID_INITIAL_CONFIGURATION));
    EXPECT_EQ(f.host.repaints, 0);

    ASSERT_TRUE(f.commands.Execute(ID_CURRENT_CONFIGURATION));
    EXPECT_EQ(v.Configuration, 1);
    EXPECT_EQ(f.host.repaints, 1);
    EXPECT_EQ(f.commands.Update(ID_INITIAL_CONFIGURATION), f.State(true, false));
    EXPECT_EQ(f.commands.Update(ID_CURRENT_CONFIGURATION), f.State(true, true));
    int moved = 0;
    for (std::size_t i = 0; i < f.doc.Nodes.size(); ++i) {
        const Node& n = f.doc.Nodes[i];
        EXPECT_EQ(v.NodeScreenPoints[i], v.ModelToScreen(n.x + n.ux, n.y + n.uy)) << i;
        moved += !(v.NodeScreenPoints[i] == initial[i]);
    }
    EXPECT_EQ(moved, static_cast<int>(f.doc.Nodes.size()));  // ux is the step marker, -1
    const std::vector<PixelPoint> current = v.NodeScreenPoints;
    f.commands.Execute(ID_CURRENT_CONFIGURATION);
    EXPECT_EQ(f.host.repaints, 1);
    EXPECT_EQ(v.NodeScreenPoints, current);

    f.commands.Execute(ID_INITIAL_CONFIGURATION);
    EXPECT_EQ(v.Configuration, 0);
    EXPECT_EQ(v.NodeScreenPoints, initial);
    EXPECT_EQ(f.host.repaints, 2);
}

// The colour choosers open on the current colour; OK takes the choice and repaints, Cancel
// changes nothing. A new background changes the picture but not the node symbols' fill; the
// foreground draws the border.
TEST(ViewerCommands, BackgroundAndForegroundColours) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    v.ShowNodes = 1;
    const ColorRef startFill = Rgb(0, 0, 0);
    const std::unique_ptr<CDib> before = v.RenderFrame();
    ASSERT_TRUE(before);

    const ColorRef paper = Rgb(250, 240, 230), ink = Rgb(10, 20, 200);
    f.host.colorAnswers = {std::nullopt, paper, std::nullopt, ink};
    f.commands.Execute(ID_BACKGROUND_COLOR);  // Cancel
    EXPECT_EQ(v.BackgroundColor, Rgb(0, 0, 0));
    EXPECT_EQ(f.host.repaints, 0);
    f.commands.Execute(ID_BACKGROUND_COLOR);
    EXPECT_EQ(v.BackgroundColor, paper);
    EXPECT_EQ(f.host.repaints, 1);
    f.commands.Execute(ID_FOREGROUND_COLOR);  // Cancel
    EXPECT_EQ(v.ForegroundColor, Rgb(0, 255, 0));
    f.commands.Execute(ID_FOREGROUND_COLOR);
    EXPECT_EQ(v.ForegroundColor, ink);
    EXPECT_EQ(f.host.repaints, 2);
    EXPECT_EQ(f.host.colorRequests,
              (std::vector<ColorRef>{Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(0, 255, 0), Rgb(0, 255, 0)}));

    const std::unique_ptr<CDib> after = v.RenderFrame();
    ASSERT_TRUE(after);
    const Rect corner{0, 0, 100, 100};
    EXPECT_EQ(PixelsOf(*before, Rgb(0, 0, 0), corner), 100 * 100);
    EXPECT_EQ(PixelsOf(*after, paper, corner), 100 * 100);
    // The left border runs along x = 200 from y 200 to 400.
    EXPECT_GT(PixelsOf(*after, ink, Rect{199, 250, 202, 350}), 90);
    EXPECT_EQ(PixelsOf(*before, ink, Rect{0, 0, 800, 600}), 0);

    int shape = 0, size = 0, flag = 0, width = 0;
    ColorRef fg = 0, fill = 1;
    v.NodePainter.GetSymbol(shape, size, flag, width, fg, fill);
    EXPECT_EQ(fill, startFill);
    RecordingCanvas nodes;
    v.DrawNodes(nodes, Rect{0, 0, 800, 600});
    EXPECT_GT(CountOf(nodes.Calls(), "Ellipse"), 0u);
    EXPECT_EQ(CountOf(nodes.Calls(), "SelectBrush 00000000"), CountOf(nodes.Calls(), "Ellipse"));
}

// The font chooser opens on the default font and text colour. OK makes the choice the
// default and the label font of the ruler, the arrow legend, the cells and the nodes, each
// keeping its other settings; Cancel changes nothing.
TEST(ViewerCommands, FontReachesEveryLabel) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    v.Ruler.SetDisplay(11, 22, 33, 44, 1, v.DefaultFont, v.TextColor);
    v.Arrows.SetScale(0, 55, 66, 77, 8, 2.5, v.DefaultFont, v.TextColor);
    v.Arrows.SetAutoReference(9.5);
    v.NodePainter.SetIdFont(5, 6, v.DefaultFont, v.TextColor);
    const LogFont startFont = v.DefaultFont;
    const ColorRef startColor = v.TextColor;

    const LogFont chosen{-20, 700, true, "Courier"};
    const ColorRef colour = Rgb(1, 2, 3);
    f.host.fontAnswers = {std::nullopt, FontChoice{chosen, colour}};
    f.commands.Execute(ID_SET_FONT);  // Cancel
    EXPECT_EQ(v.DefaultFont, startFont);
    EXPECT_EQ(v.TextColor, startColor);
    EXPECT_EQ(f.host.repaints, 0);

    f.commands.Execute(ID_SET_FONT);
    EXPECT_EQ(f.host.repaints, 1);
    ASSERT_EQ(f.host.fontRequests.size(), 2u);
    EXPECT_EQ(f.host.fontRequests[1].font, startFont);
    EXPECT_EQ(f.host.fontRequests[1].color, startColor);
    EXPECT_EQ(v.DefaultFont, chosen);
    EXPECT_EQ(v.TextColor, colour);

    int left = 0, top = 0, width = 0, height = 0, frame = 0;
    LogFont font;
    ColorRef color = 0;
    v.Ruler.GetDisplay(left, top, width, height, frame, font, color);
    EXPECT_EQ((std::vector<int>{left, top, width, height, frame}), (std::vector<int>{11, 22, 33, 44, 1}));
    EXPECT_EQ(font, chosen);
    EXPECT_EQ(color, colour);

    int autoScale = 1, x = 0, y = 0, length = 0, scaleWidth = 0;
    double reference = 0;
    v.Arrows.GetScale(autoScale, x, y, length, scaleWidth, reference, font, color);
    EXPECT_EQ((std::vector<int>{autoScale, x, y, length, scaleWidth}), (std::vector<int>{0, 55, 66, 77, 8}));
    EXPECT_EQ(reference, 2.5);
    EXPECT_EQ(v.Arrows.GetAutoReference(), 9.5);
    EXPECT_EQ(font, chosen);
    EXPECT_EQ(color, colour);
    // With auto scale on the shown reference stays too, though it differs from the auto one.
    f.host.fontAnswers = {FontChoice{startFont, startColor}};
    v.Arrows.SetScale(1, 55, 66, 77, 8, 0.0, chosen, colour);  // takes the auto reference 9.5
    v.Arrows.SetAutoReference(4.0);
    f.commands.Execute(ID_SET_FONT);
    EXPECT_EQ(v.Arrows.ReferenceValue(), 9.5);
    EXPECT_EQ(v.Arrows.GetAutoReference(), 4.0);
    EXPECT_EQ(v.DefaultFont, startFont);

    f.host.fontAnswers = {FontChoice{chosen, colour}};
    f.commands.Execute(ID_SET_FONT);
    v.CellPainter.GetIdFont(font, color);
    EXPECT_EQ(font, chosen);
    EXPECT_EQ(color, colour);
    int offsetX = 0, offsetY = 0;
    v.NodePainter.GetIdFont(offsetX, offsetY, font, color);
    EXPECT_EQ((std::vector<int>{offsetX, offsetY}), (std::vector<int>{5, 6}));
    EXPECT_EQ(font, chosen);
    EXPECT_EQ(color, colour);

    // The ruler's labels are drawn with it.
    f.commands.Execute(ID_STRESS_XX);
    RecordingCanvas ruler;
    v.Ruler.Draw(ruler);
    EXPECT_GT(CountOf(ruler.Calls(), "SelectFont -20 700 1 Courier"), 0u);
    EXPECT_GT(CountOf(ruler.Calls(), "SetTextColor 00030201"), 0u);
}

// The logo: the program's name at its location in the default font and text colour, drawn
// last and only while shown.
TEST(ViewerCommands, Logo) {
    CommandFixture f;
    ASSERT_TRUE(f.Open());
    CQuarnPostView& v = f.view;
    const Rect client{0, 0, 800, 600};
    RecordingCanvas hidden;
    v.PaintFrame(hidden, nullptr, client);
    EXPECT_EQ(CountOf(hidden.Calls(), "TextOut"), 0u);

    f.commands.Execute(ID_SHOW_LOGO);
    RecordingCanvas shown;
    v.PaintFrame(shown, nullptr, client);
    const std::vector<std::string>& calls = shown.Calls();
    ASSERT_GE(calls.size(), 9u);
    const std::vector<std::string> logo(calls.end() - 9, calls.end());
    EXPECT_EQ(logo, (std::vector<std::string>{"SelectFont -13 0 0 Arial", "SetTextColor 0000FFFF",
                                              "SetBkMode transparent", "SetTextAlign 0", "TextOut 10 10 QuarnPost",
                                              "SetTextAlign 0", "SetBkMode opaque", "SetTextColor 00000000",
                                              "SelectFont 0 400 0 "}));

    // Its pixels lie in the text's box and move with the location.
    const std::unique_ptr<CDib> at10 = v.RenderFrame();
    ASSERT_TRUE(at10);
    SoftwareCanvas measure = at10->SelectInto();
    measure.SelectFont(v.DefaultFont);
    const Size extent = measure.GetTextExtent("QuarnPost");
    const Rect box{10, 10, 10 + extent.cx, 10 + extent.cy};
    const int inBox = PixelsOf(*at10, v.TextColor, box);
    EXPECT_GT(inBox, 40);
    EXPECT_EQ(PixelsOf(*at10, v.TextColor, Rect{0, 0, 800, 200}), inBox);
    v.LogoLocation = PixelPoint{300, 100};
    const std::unique_ptr<CDib> moved = v.RenderFrame();
    ASSERT_TRUE(moved);
    EXPECT_EQ(PixelsOf(*moved, v.TextColor, box), 0);
    EXPECT_EQ(PixelsOf(*moved, v.TextColor, Rect{300, 100, 300 + extent.cx, 100 + extent.cy}), inBox);

    f.commands.Execute(ID_SHOW_LOGO);
    const std::unique_ptr<CDib> off = v.RenderFrame();
    ASSERT_TRUE(off);
    EXPECT_EQ(PixelsOf(*off, v.TextColor, Rect{0, 0, 800, 600}), 0);
}
