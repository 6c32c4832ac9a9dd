// The section curve window without its window: the plot's rectangle, axes, grid, tick marks,
// labels, curve, markers and titles for known samples, the printed page's scale, the menu's
// rules and commands, and the three curve dialogs' tables, conversions and refusals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/CurveDialogs.h"
#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SectionLine.h"
#include "QuarnPost/core/SectionView.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using quarn_test::ScopedTempDir;
using quarn_test::FileExists;
using quarn_test::ReadFile;
using quarn_test::WriteFile;

namespace {

// Quantity code every test plots unless told otherwise; drawing with it sets the y title to
// "Stress_xx", as the automatic-axes test checks.
constexpr int kStressXX = 32;

// A line of n samples at equal distances up to `length`, carrying sxx = value(i) in its
// records and as its evaluated values, so that the plot is the same whether or not the
// drawing recomputes them.
template <typename F>
std::unique_ptr<SectionLine> MakeLine(int n, double length, F value) {
    // Distances run evenly from 0 to length, so n must be at least 2; for example n = 3 and length
    // = 4 give 0, 2 and 4.
    auto line = std::make_unique<SectionLine>();
    line->SampleCount = n;
    line->QuantityCode = kStressXX;
    // Starting the range at +infinity and -infinity lets the first sample set both ends, so a
    // constant line ends with Minimum equal to Maximum.
    line->Minimum = std::numeric_limits<double>::infinity();
    line->Maximum = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double v = value(i);
        // The sample's x and the evaluated distance are the same number, so the plot matches
        // whichever one the drawing reads.
        line->Samples[k].x = length * i / (n - 1);
        line->Samples[k].sxx = v;
        line->Distances[k] = length * i / (n - 1);
        line->Values[k] = v;
        line->Minimum = std::min(line->Minimum, v);
        line->Maximum = std::max(line->Maximum, v);
    }
    return line;
}

struct CurveFixture {
    // Pointing the link's slot at the fixture's own line member lets Show swap lines later without
    // touching the link. OnInitialUpdate then sets the fonts from the host's screen resolution.
    CurveFixture() {
        link->slot = &line;
        view.OnInitialUpdate();
    }
    // Replaces the line the view sees and picks the quantity; code 0 stands for no quantity
    // chosen, which draws nothing.
    void Show(std::unique_ptr<SectionLine> l, int code = kStressXX) {
        line = std::move(l);
        view.QuantityCode = code;
    }
    // Draws into a recording canvas and returns each call as one text line, such as "TextOut 160
    // 485 ...", so tests can match calls by name and arguments.
    std::vector<std::string> Draw() {
        RecordingCanvas dc;
        view.OnDraw(dc);
        return dc.Calls();
    }

    // Members are built in declaration order: the line, link and host must exist before the view
    // that takes them, and the view before the commands that take it.
    std::unique_ptr<SectionLine> line;
    // Starts with no slot and the curve marked open; the constructor fills the slot.
    std::shared_ptr<SectionLink> link = std::make_shared<SectionLink>(SectionLink{nullptr, true});
    RecordingSectionViewHost host;
    SectionView view{link, host};
    SectionCurveCommands commands{view, host};
};

// A segment drawn by MoveTo then LineTo, with the pen it was drawn with.
struct Segment {
    // The pen selected last before the LineTo, so curve, grid and frame segments can be told apart
    // by colour or style.
    Pen pen;
    double x0, y0, x1, y1;
};

// Replays the recorded calls: SelectPen sets the current pen, MoveTo sets the current point, and
// each LineTo yields one segment from that point and then moves it. A polyline through n points
// therefore gives n - 1 segments.
std::vector<Segment> Segments(const std::vector<std::string>& calls) {
    std::vector<Segment> out;
    Pen pen;
    double cx = 0, cy = 0;
    for (const std::string& c : calls) {
        std::istringstream in(c);
        std::string name;
        in >> name;
        if (name == "SelectPen") {
            int style = 0;
            std::string color;
            in >> style >> pen.width >> color;
            pen.style = static_cast<PenStyle>(style);
            // The colour argument is written in hexadecimal, so it is parsed base 16 before being
            // cast back to a ColorRef.
            pen.color = static_cast<ColorRef>(std::stoul(color, nullptr, 16));
        } else if (name == "MoveTo") {
            in >> cx >> cy;
        } else if (name == "LineTo") {
            double x = 0, y = 0;
            in >> x >> y;
            out.push_back(Segment{pen, cx, cy, x, y});
            cx = x;
            cy = y;
        }
    }
    return out;
}

// Keeps the calls whose first word is exactly name; comparing name plus a space stops a name from
// also matching longer call names that begin with it.
std::vector<std::string> Named(const std::vector<std::string>& calls, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, name.size() + 1, name + " ") == 0) out.push_back(c);
    return out;
}

// Drops the '&' accelerator markers, so a menu text such as "Str&ess" compares equal to a plain
// title.
std::string Strip(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return out;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which
// then fails any comparison with real contents.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// ---- fields, plot rectangle and axes ----

TEST(SectionView, StartsWithTheWindowsDefaultsAndScreenFonts) {
    CurveFixture f;
    const SectionView& v = f.view;
    EXPECT_EQ(v.GeometryScale, 1.0);
    EXPECT_EQ(v.PenScale, 1.0);
    EXPECT_EQ(v.QuantityCode, 0);
    // Before any client size is read, the plot keeps the 400 x 300 rectangle at the origin.
    EXPECT_EQ(v.PlotRect, (Rect{0, 0, 400, 300}));
    // 383 is 511 without bit 7, so by default neither axis draws minor grid lines.
    EXPECT_EQ(v.XAxisFlags, 383);
    EXPECT_EQ(v.YAxisFlags, 383);
    EXPECT_EQ(v.XTitle, "Distance to Section Starting Point");
    EXPECT_EQ(v.YTitle, "");
    EXPECT_EQ(v.BackgroundColor, Rgb(255, 255, 255));
    EXPECT_EQ(v.CurveColor, Rgb(255, 0, 255));
    EXPECT_EQ(v.CurveWidth, 2);
    EXPECT_EQ(v.CurveStyle, kCurvePenSolid);
    EXPECT_EQ(v.MarkerColor, Rgb(0, 255, 0));
    EXPECT_EQ(v.MarkerSize, 4);
    EXPECT_EQ(v.MinorGridStyle, kCurvePenDot);
    // -13 and -16 are 10 and 12 points at 96 pixels per inch: 10 * 96 / 72 = 13.3 and 12 * 96 / 72
    // = 16.
    EXPECT_EQ(v.MarkFont, (LogFont{-13, 400, false, "Arial"}));
    EXPECT_EQ(v.TitleFont, (LogFont{-16, 400, false, "Arial"}));

    // The point sizes follow the screen: 10 and 12 points at 120 pixels per inch.
    f.host.logPixelsY = 120;
    // Calling it again recomputes the heights from the new resolution: 10 * 120 / 72 = 16.7 gives
    // -17 and 12 * 120 / 72 = 20 gives -20.
    f.view.OnInitialUpdate();
    EXPECT_EQ(f.view.MarkFont.height, -17);
    EXPECT_EQ(f.view.TitleFont.height, -20);
}

TEST(SectionView, PlotRectangleLeavesTwoTenthsLeftAndBelowAndTakesSmallClientsAsDefault) {
    struct Case {
        Rect client;
        double scale;
        Rect plot;
    };
    // Left is two tenths of the width, top one tenth of the height, right the width less a tenth,
    // and bottom the height less two tenths. For 805 x 99: 805 / 10 = 80, giving left 160 and
    // right 725, while the height is replaced by 300, giving top 30 and bottom 240. GeometryScale
    // multiplies the result: 160 * 6.25 = 1000.
    const Case cases[] = {
        {{0, 0, 800, 600}, 1.0, {160, 60, 720, 480}},
        {{0, 0, 50, 50}, 1.0, {80, 30, 360, 240}},     // both sides too small: 400 x 300
        {{0, 0, 805, 99}, 1.0, {160, 30, 725, 240}},   // integer tenths; the height alone replaced
        {{0, 0, 800, 600}, 6.25, {1000, 375, 4500, 3000}},
    };
    for (const Case& c : cases) {
        CurveFixture f;
        f.host.client = c.client;
        f.view.GeometryScale = c.scale;
        f.view.ComputePlotRect();
        EXPECT_EQ(f.view.PlotRect, c.plot) << c.client.right << " x " << c.client.bottom;
    }
}

TEST(SectionView, AutomaticAxesFollowTheLineAndWidenEqualLimits) {
    struct Case {
        double value;
        double low, high;
    };
    // Equal limits are widened by a twentieth of the value each way, or by 1 at zero: 2.0 gives
    // 1.9 to 2.1, and -4.0 gives -4.2 to -3.8.
    for (const Case& c : {Case{2.0, 1.9, 2.1}, Case{0.0, -1.0, 1.0}, Case{-4.0, -4.2, -3.8}}) {
        CurveFixture f;
        f.Show(MakeLine(10, 8.0, [&](int) { return c.value; }));
        f.Draw();
        EXPECT_DOUBLE_EQ(f.view.YMinimum, c.low) << c.value;
        EXPECT_DOUBLE_EQ(f.view.YMaximum, c.high) << c.value;
        EXPECT_EQ(f.view.XMinimum, 0.0);
        EXPECT_EQ(f.view.XMaximum, 8.0);
        EXPECT_EQ(f.view.YTitle, "Stress_xx");
    }

    // Manual limits, divisions and titles stay as they were set, widened only when equal.
    CurveFixture f;
    f.Show(MakeLine(10, 8.0, [](int i) { return i * 1.0; }));
    // Clearing every flag makes both axes manual, so the draw keeps the set limits, divisions and
    // titles instead of taking them from the line.
    f.view.XAxisFlags = 0;
    f.view.YAxisFlags = 0;
    f.view.XMinimum = f.view.XMaximum = 20.0;
    f.view.YMinimum = -3.0;
    f.view.YMaximum = 7.0;
    f.view.XMajorDivisions = 2;
    f.view.XTitle = "mine";
    f.Draw();
    // The manual equal limits 20 and 20 are widened the same way as automatic ones: by 5 percent
    // of 20, giving 19 and 21.
    EXPECT_EQ(f.view.XMinimum, 19.0);
    EXPECT_EQ(f.view.XMaximum, 21.0);
    EXPECT_EQ(f.view.YMinimum, -3.0);
    EXPECT_EQ(f.view.YMaximum, 7.0);
    EXPECT_EQ(f.view.XMajorDivisions, 2);
    EXPECT_EQ(f.view.XTitle, "mine");
    // With the y flags cleared, the draw does not fill in the quantity title either.
    EXPECT_EQ(f.view.YTitle, "");
}

TEST(SectionView, DrawsNothingWithoutALineOrAQuantity) {
    CurveFixture f;
    EXPECT_TRUE(f.Draw().empty());  // no line
    // A line alone is not enough: quantity code 0 still leaves the canvas untouched.
    f.Show(MakeLine(5, 1.0, [](int i) { return double(i); }), 0);
    EXPECT_TRUE(f.Draw().empty());  // no quantity chosen yet
    f.view.QuantityCode = kStressXX;
    EXPECT_FALSE(f.Draw().empty());
    f.line.reset();  // the main view removed its line
    EXPECT_TRUE(f.Draw().empty());
    // A new line replots with the same quantity and its own samples.
    f.Show(MakeLine(4, 3.0, [](int i) { return -2.0 * i; }), f.view.QuantityCode);
    EXPECT_FALSE(f.Draw().empty());
    EXPECT_EQ(f.view.QuantityCode, kStressXX);
    EXPECT_EQ(f.view.XMaximum, 3.0);
    EXPECT_EQ(f.view.YMinimum, -6.0);
}

TEST(SectionView, MapsSamplesIntoThePlotAndMirrorsAMinimumAboveTheMaximum) {
    CurveFixture f;
    // Automatic limits take the samples' range exactly, 0 to 4 and 0 to 20, so the samples fall on
    // the plot's corners and its centre.
    f.Show(MakeLine(3, 4.0, [](int i) { return 10.0 * i; }));  // (0, 0), (2, 10), (4, 20)
    std::vector<Segment> curve;
    for (const Segment& s : Segments(f.Draw()))
        if (s.pen.color == f.view.CurveColor) curve.push_back(s);
    // Plot 160..720 x 60..480: the samples at the corners and the centre.
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[0].pen.width, 2);
    // The x values 0, 2 and 4 map to 160, 440 and 720 across 560 pixels; the y values 0, 10 and 20
    // map to 480, 270 and 60, with larger values higher on the screen.
    EXPECT_EQ((std::vector<double>{curve[0].x0, curve[0].y0, curve[0].x1, curve[0].y1, curve[1].x1, curve[1].y1}),
              (std::vector<double>{160, 480, 440, 270, 720, 60}));

    // Only the automatic-limit bits are cleared, so the manual YMinimum and YMaximum below are
    // used as set, even with the minimum above the maximum.
    f.view.YAxisFlags &= ~(kAxisAutoMinimum | kAxisAutoMaximum);
    f.view.YMinimum = 20.0;
    f.view.YMaximum = 0.0;
    // With the minimum at the top, y = 0, now the maximum, lands on the top edge at 60, and y = 20
    // on the bottom edge at 480.
    EXPECT_EQ(f.view.Map(0.0, 0.0).y, 60);
    EXPECT_EQ(f.view.Map(4.0, 20.0).y, 480);
    // Nothing is clipped: a value beyond a manual range leaves the plot.
    EXPECT_EQ(f.view.Map(8.0, -20.0).x, 1280);
    EXPECT_EQ(f.view.Map(8.0, -20.0).y, -360);
}

TEST(SectionView, DefaultFlagsGiveFourInnerGridLinesFortyNineTicksAndSixLabelsPerAxis) {
    CurveFixture f;
    // A thousand samples spanning 0 to 10 give round x limits for the label checks, while the sine
    // gives a y range that is not round.
    f.Show(MakeLine(1000, 10.0, [](int i) { return std::sin(i * 0.01); }));
    const std::vector<std::string> calls = f.Draw();
    const Rect r{160, 60, 720, 480};
    int vGrid = 0, hGrid = 0, vMajor = 0, vMinor = 0, hMajor = 0, hMinor = 0;
    std::vector<double> gridX;
    for (const Segment& s : Segments(calls)) {
        if (s.pen.color == f.view.CurveColor) continue;
        // Vertical grid lines run from bottom to top; the plot's own left and right sides are left
        // out of the count.
        if (s.x0 == s.x1 && s.y0 == r.bottom && s.y1 == r.top && s.x0 != r.left && s.x0 != r.right) {
            ++vGrid;
            gridX.push_back(s.x0);
            EXPECT_EQ(s.pen, (Pen{PenStyle::Solid, 1, 0}));
        }
        if (s.y0 == s.y1 && s.x0 == r.left && s.x1 == r.right && s.y0 != r.top && s.y0 != r.bottom) ++hGrid;
        // Major ticks rise 10 pixels from the bottom edge and minor ticks 5; the y axis ticks run
        // the same lengths right from the left edge.
        if (s.x0 == s.x1 && s.y0 == r.bottom && s.y1 == r.bottom - 10) ++vMajor;
        if (s.x0 == s.x1 && s.y0 == r.bottom && s.y1 == r.bottom - 5) ++vMinor;
        if (s.y0 == s.y1 && s.x0 == r.left && s.x1 == r.left + 10) ++hMajor;
        if (s.y0 == s.y1 && s.x0 == r.left && s.x1 == r.left + 5) ++hMinor;
    }
    EXPECT_EQ(vGrid, 4);
    EXPECT_EQ(hGrid, 4);
    EXPECT_EQ(gridX, (std::vector<double>{272, 384, 496, 608}));
    EXPECT_EQ(vMajor, 4);
    // 45 = 5 major divisions times 9 inner minor ticks each; with the 4 major ticks, that makes 49
    // ticks per axis.
    EXPECT_EQ(vMinor, 45);
    EXPECT_EQ(hMajor, 4);
    EXPECT_EQ(hMinor, 45);

    const std::vector<std::string> texts = Named(calls, "TextOut");
    ASSERT_EQ(texts.size(), 14u);  // 6 + 6 labels and the two titles
    // X labels sit 5 pixels below the plot at each major division and are printed with "%10.2e",
    // which pads them to ten characters.
    EXPECT_EQ(texts[0], "TextOut 160 485   0.00e+00");
    EXPECT_EQ(texts[5], "TextOut 720 485   1.00e+01");
    // The y minimum comes from the sine samples rather than a round number, so the expected label
    // is formatted the same way from the view's own value.
    EXPECT_EQ(texts[6], "TextOut 155 472 " + [&] {
                  char t[32];
                  std::snprintf(t, sizeof t, "%10.2e", f.view.YMinimum);
                  return std::string(t);
              }());
    // The top y label's reference is 8 pixels above the plot's top edge, as the bottom one is 8
    // above the bottom edge (472 = 480 - 8).
    EXPECT_EQ(texts[11].substr(0, 15), "TextOut 155 52 ");
    // The x title is centred under the plot at x 440, halfway between 160 and 720; the y title
    // sits at half the plot's height, 270.
    EXPECT_EQ(texts[12], "TextOut 440 540 Distance to Section Starting Point");
    EXPECT_EQ(texts[13], "TextOut 40 270 Stress_xx");
    // The y title alone is turned, centred on its bottom edge.
    const auto fonts = Named(calls, "SelectFont");
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "SelectFont -16 400 0 Arial escapement 900"), fonts.end());
    const auto aligns = Named(calls, "SetTextAlign");
    EXPECT_NE(std::find(aligns.begin(), aligns.end(), "SetTextAlign 9"), aligns.end());

    // Minor grid lines come with bit 7, major ones with bit 4 only.
    f.view.XAxisFlags |= kAxisMinorGrid;
    f.view.YAxisFlags &= ~kAxisMajorGrid;
    int dotted = 0, across = 0;
    for (const Segment& s : Segments(f.Draw())) {
        if (s.pen.style == PenStyle::Dot) ++dotted;
        if (s.y0 == s.y1 && s.x0 == r.left && s.x1 == r.right && s.y0 != r.top && s.y0 != r.bottom) ++across;
    }
    // The dotted lines are exactly the 45 x minor positions, in the default dotted minor grid
    // style.
    EXPECT_EQ(dotted, 45);
    EXPECT_EQ(across, 0);
}

TEST(SectionView, MarkersTakeEveryNthSampleAndTheCountIsCutToTheSamples) {
    CurveFixture f;
    // With 999 as the length, sample i lies at x = i with value i, so Map(i, i) gives each
    // marker's centre.
    f.Show(MakeLine(1000, 999.0, [](int i) { return double(i); }));
    f.view.MarkerCount = 7;
    f.view.MarkerStyle = SectionView::kMarkerCircle;
    const std::vector<std::string> ellipses = Named(f.Draw(), "Ellipse");
    ASSERT_EQ(ellipses.size(), 7u);
    // Marker k takes sample k * 1000 / 7 in integer division: 2000 / 7 = 285, for example, not 2 *
    // 142 = 284.
    const int marked[] = {0, 142, 285, 428, 571, 714, 857};
    for (int k = 0; k < 7; ++k) {
        const Point p = f.view.Map(marked[k], marked[k]);
        char expected[64];
        // A marker of size 4 is drawn in a box reaching 2 pixels either side of the mapped sample.
        std::snprintf(expected, sizeof expected, "Ellipse %d %d %d %d", int(p.x) - 2, int(p.y) - 2, int(p.x) + 2,
                      int(p.y) + 2);
        EXPECT_EQ(ellipses[static_cast<std::size_t>(k)], expected);
    }

    // "None" hides the curve; the squares stay, filled in their colour, and a count above the
    // samples is stored back as the sample count.
    f.Show(MakeLine(3, 2.0, [](int i) { return double(i); }));
    f.view.CurveStyle = kCurvePenNull;
    f.view.MarkerStyle = SectionView::kMarkerSquare;
    f.view.MarkerFill = 1;
    f.view.MarkerCount = 50;
    const std::vector<std::string> calls = f.Draw();
    // A count above the samples is stored back as the sample count, so the view's field changes as
    // a side effect of drawing.
    EXPECT_EQ(f.view.MarkerCount, 3);
    EXPECT_EQ(Named(calls, "Rectangle").size(), 3u);
    // Filled markers select a brush in the marker colour, the green default.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectBrush 0000FF00"), calls.end());
    for (const Segment& s : Segments(calls)) {
        // With the curve pen set to none, no segment is drawn in the curve colour; only frame,
        // grid and tick segments remain.
        EXPECT_NE(s.pen.color, f.view.CurveColor);
    }
}

TEST(SectionView, QuantityItemsSetTheirCodeAndTheirMenuTextIsTheTitle) {
    const quarn::platform::MenuTable* menu = FindMenuTable(IDR_SECTION_CURVE);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> popups;
    for (const auto& e : menu->entries) popups.push_back(e.text);
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Setting", "&Displacement", "&Velocity", "&Acceleration",
                                                "Strai&n", "Str&ess", "&Other"}));
    int quantityItems = 0;
    // QuantityOf gives 0 for any command that is not a quantity item, so file, setting and popup
    // entries are skipped.
    quarn::platform::ForEachMenuItem(menu->entries, [&](const quarn::platform::MenuEntry& e) {
        const int code = SectionCurveCommands::QuantityOf(e.command);
        if (code == 0) return;
        ++quantityItems;
        // A fresh fixture per item keeps one item's code and repaint count from leaking into the
        // next check.
        CurveFixture f;
        f.commands.Execute(e.command);
        EXPECT_EQ(f.view.QuantityCode, code);
        EXPECT_EQ(f.host.repaints, 1);
        f.view.SetQuantityTitle();
        // Each quantity item's y title is its menu text without the accelerator marker.
        EXPECT_EQ(f.view.YTitle, Strip(e.text)) << e.command;
    });
    EXPECT_EQ(quantityItems, 29);

    // Codes no item sets.
    const std::pair<int, const char*> others[] = {
        {1, "Displacement"}, {2, "Velocity"}, {3, "Acceleration"}, {4, "Force"}};
    for (const auto& [code, title] : others) EXPECT_STREQ(SectionView::QuantityTitle(code), title);
    CurveFixture f;
    f.view.YTitle = "kept";
    // A code with no title leaves whatever y title is already set.
    f.view.QuantityCode = 11;
    f.view.SetQuantityTitle();
    EXPECT_EQ(f.view.YTitle, "kept");
}

TEST(SectionView, MenuUpdateRules) {
    CurveFixture f;
    const quarn::platform::MenuTable* menu = FindMenuTable(IDR_SECTION_CURVE);
    ASSERT_NE(menu, nullptr);
    quarn::platform::ForEachMenuItem(menu->entries, [&](const quarn::platform::MenuEntry& e) {
        // Every command in the curve menu is handled here, and none is ever shown checked while no
        // quantity is plotted.
        const ViewCommandState s = f.commands.Update(e.command);
        EXPECT_TRUE(s.handled) << e.command;
        const bool file = e.command == ID_CURVE_SAVE || e.command == ID_CURVE_COPY_IMAGE || e.command == ID_CURVE_PRINT;
        const bool dead = e.command == ID_CURVE_MORE_STRAIN || e.command == ID_CURVE_MORE_STRESS;
        EXPECT_EQ(s.enabled, !file && !dead) << e.command;
        EXPECT_FALSE(s.checked);
        // Execute reports false only for the two commands that are always disabled.
        EXPECT_EQ(f.commands.Execute(e.command), !dead) << e.command;
        // Executing a quantity item sets a code, which would enable the file items for the next
        // entry, so the code is cleared after each one.
        f.view.QuantityCode = 0;
    });
    // Close is among the items executed in the loop, which accounts for one of the two closes
    // counted below.
    EXPECT_EQ(f.host.prints, 0);  // Print does nothing while nothing is plotted

    f.commands.Execute(ID_CURVE_MOMENT);
    for (int id : {ID_CURVE_SAVE, ID_CURVE_COPY_IMAGE, ID_CURVE_PRINT})
        EXPECT_EQ(f.commands.Update(id), (ViewCommandState{true, true, false}));
    // Once a quantity is plotted, its own item is checked and the file items are enabled, while
    // other quantity items are enabled but not checked.
    EXPECT_EQ(f.commands.Update(ID_CURVE_MOMENT), (ViewCommandState{true, true, true}));
    EXPECT_EQ(f.commands.Update(ID_CURVE_STRESS_XX), (ViewCommandState{true, true, false}));
    // A command outside this menu gets the default state, which is not handled.
    EXPECT_EQ(f.commands.Update(ID_SHOW_CURVES), ViewCommandState{});
    EXPECT_FALSE(f.commands.Execute(ID_CURVE_MORE_STRESS));
    f.commands.Execute(ID_CURVE_PRINT);
    f.commands.Execute(ID_CURVE_CLOSE);
    EXPECT_EQ(f.host.prints, 1);
    EXPECT_EQ(f.host.closes, 2);
}

TEST(SectionView, TheLinkOutlivesTheWindowAndIsMarkedClosed) {
    auto link = std::make_shared<SectionLink>(SectionLink{nullptr, true});
    RecordingSectionViewHost host;
    {
        // Creating the view leaves the link open; only destroying it changes that.
        SectionView view(link, host);
        EXPECT_TRUE(link->curveOpen);
    }
    // The view marks the curve closed when destroyed and keeps no owning copy of the link, so the
    // caller's pointer is the only owner left.
    EXPECT_FALSE(link->curveOpen);
    EXPECT_EQ(link.use_count(), 1);
}

// ---- pixels and printing ----

TEST(SectionView, FramePixelsShowTheCurveOnTheBackgroundAndTheYTitleUpright) {
    CurveFixture f;
    // A constant line widens the y limits to 4.75 and 5.25, putting the value 5 at the plot's
    // vertical middle.
    f.Show(MakeLine(100, 1.0, [](int) { return 5.0; }));  // a flat line across the middle
    const std::unique_ptr<CDib> frame = f.view.RenderFrame();
    ASSERT_NE(frame, nullptr);
    const SoftwareCanvas px = frame->SelectInto();
    const Point centre = f.view.Map(0.5, 5.0);
    EXPECT_EQ(centre.y, 270);
    EXPECT_EQ(px.GetPixel(centre), Rgb(255, 0, 255));
    EXPECT_EQ(px.GetPixel(Point{10, 10}), Rgb(255, 255, 255));
    // x 160 is the plot's left edge, and y 300 lies between its top at 60 and bottom at 480, so
    // this pixel is on the frame.
    EXPECT_EQ(px.GetPixel(Point{160, 300}), Rgb(0, 0, 0));  // the frame's left edge

    // The title left of the labels runs upwards: its ink is taller than wide and lies left
    // of its reference point (40, 270), centred on it.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    // Only the strip left of x 60 is scanned; the y labels are referenced at x 155, so any ink
    // found here is taken as the y title's.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 60; ++x)
            if (px.GetPixel(Point{double(x), double(y)}) != Rgb(255, 255, 255)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_LT(maxX, 40);
    EXPECT_GE(minX, 20);
    // A title written upwards has ink far taller than it is wide.
    EXPECT_GT(maxY - minY, 5 * (maxX - minX));
    EXPECT_LE(std::abs((minY + maxY) / 2 - 270), 6);
}

TEST(SectionView, PrintScalesTheClientToThePrinterAndRestoresTheSettings) {
    struct Case {
        int pageWidth, pageHeight;
        double scale;
        PixelPoint origin;
    };
    // 800 x 600 screen pixels at 96 per inch on a 600 per inch printer: 5000 x 3750, centred;
    // on a page too small the image shrinks to fit.
    const Case cases[] = {{5100, 6600, 6.25, {-50, -1425}}, {2500, 3300, 3.125, {0, -712}}};
    for (const Case& c : cases) {
        CurveFixture f;
        f.Show(MakeLine(3, 4.0, [](int i) { return 10.0 * i; }));
        const LogFont titleFont = f.view.TitleFont;
        RecordingCanvas page;
        f.view.DrawScaled(page, PrintDevice{c.pageWidth, c.pageHeight, 600, 600, 96, 96});

        const std::vector<Segment> segments = Segments(page.Calls());
        ASSERT_FALSE(segments.empty());
        // The frame's first corner: the plot's top left at the printer's scale, moved by the
        // page's origin; frame and curve pens a quarter point per screen pixel of width.
        EXPECT_EQ(segments[0].x0, std::trunc(160 * c.scale) - c.origin.x) << c.scale;
        EXPECT_EQ(segments[0].y0, std::trunc(60 * c.scale) - c.origin.y) << c.scale;
        EXPECT_EQ(segments[0].pen.width, 4);
        for (const Segment& s : segments)
            if (s.pen.color == f.view.CurveColor) {
                EXPECT_EQ(s.pen.width, 4);
            }
        const auto fonts = Named(page.Calls(), "SelectFont");
        // The first font drawn is the mark font scaled: int(-13 * 6.25) truncates -81.25 to -81.
        EXPECT_EQ(fonts.front(), "SelectFont " + std::to_string(int(-13 * c.scale)) + " 400 0 Arial");

        // DrawScaled changes the scales and fonts only while it draws and restores them
        // afterwards, so the screen view keeps its settings after printing.
        EXPECT_EQ(f.view.GeometryScale, 1.0);
        EXPECT_EQ(f.view.PenScale, 1.0);
        EXPECT_EQ(f.view.TitleFont, titleFont);
    }
}

TEST(SectionView, TurnedTextIsTheUprightTextTurnedAQuarterAboutItsReference) {
    struct Picture {
        std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(120 * 120, 0xFFFFFF);
        // A 120 x 120 white picture with 32-bit pixels, so each row is 480 bytes.
        PixelSurface surface{reinterpret_cast<std::uint8_t*>(pixels.data()), 120, 120, 120 * 4};
    };
    const LogFont font{-16, 400, false, "Arial"};
    // Three alignments in both background modes check that the rotation holds for every reference
    // and for an opaque background box.
    for (const unsigned align : {kAlignLeft | kAlignTop, kAlignCenter | kAlignBottom, kAlignRight | kAlignBaseline}) {
        for (const BkMode mode : {BkMode::Transparent, BkMode::Opaque}) {
            Picture upright, turned;
            SoftwareCanvas a(upright.surface), b(turned.surface);
            for (Canvas* c : {static_cast<Canvas*>(&a), static_cast<Canvas*>(&b)}) {
                c->SetTextAlign(align);
                c->SetBkMode(mode);
                c->SetBkColor(Rgb(0, 0, 255));
            }
            LogFont up = font;
            up.escapement = 900;
            a.SelectFont(font);
            b.SelectFont(up);
            a.TextOut(Point{60, 60}, "Ab");
            b.TextOut(Point{60, 60}, "Ab");
            // Upright pixel (60 + u, 60 + v) lands on (60 + v, 59 - u).
            int differences = 0, ink = 0;
            for (int v = -60; v < 60; ++v)
                for (int u = -59; u < 60; ++u) {
                    const ColorRef p = a.GetPixel(Point{60.0 + u, 60.0 + v});
                    if (p != Rgb(255, 255, 255)) ++ink;
                    if (p != b.GetPixel(Point{60.0 + v, 59.0 - u})) ++differences;
                }
            // Some ink is required, so a picture that draws nothing cannot pass the comparison.
            EXPECT_GT(ink, 0);
            EXPECT_EQ(differences, 0) << align;
        }
    }
}

// ---- commands ----

TEST(SectionView, SaveCurveWritesTheCaptureAndReportsAFileItCannotWrite) {
    ScopedTempDir dir;
    CurveFixture f;
    f.Show(MakeLine(50, 3.0, [](int i) { return std::cos(i * 0.2); }));
    const std::string path = dir.Path() + "/curve.bmp";

    // The host's default save path is empty, which stands for Cancel; it shows no message.
    EXPECT_FALSE(f.commands.OnSaveCurve());  // cancelled: silent
    EXPECT_TRUE(f.host.messages.empty());
    ASSERT_EQ(f.host.saveDialogs.size(), 1u);
    EXPECT_EQ(f.host.saveDialogs[0].fileName, "");
    EXPECT_EQ(f.host.saveDialogs[0].defaultExtension, "bmp");
    // The filter lists bitmap files first, then all files.
    EXPECT_EQ(f.host.saveDialogs[0].filter, "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");

    f.host.savePath = path;
    ASSERT_TRUE(f.commands.Execute(ID_CURVE_SAVE));
    EXPECT_EQ(f.host.windowUpdates, 1);
    const std::unique_ptr<CDib> frame = f.view.RenderFrame();
    const auto block = BitmapToDib(*frame);
    ASSERT_TRUE(block.has_value());
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    // The file is the device-independent bitmap block behind the 14-byte bitmap file header.
    ASSERT_EQ(bytes.size(), block->size() + 14);
    EXPECT_TRUE(std::equal(block->begin(), block->end(), bytes.begin() + 14));
    // Each save opens the dialog with an empty name rather than the last path used.
    EXPECT_EQ(f.host.saveDialogs.back().fileName, "");  // the name is not remembered

    // Copy puts the same picture on the clipboard.
    f.commands.Execute(ID_CURVE_COPY_IMAGE);
    ASSERT_EQ(f.host.clipboard.size(), 1u);
    EXPECT_EQ(f.host.clipboard[0], *block);

    f.host.savePath = dir.Path() + "/missing/curve.bmp";
    EXPECT_FALSE(f.commands.OnSaveCurve());
    ASSERT_EQ(f.host.messages.size(), 1u);
    // A write failure is reported with the path and the system's reason; the function returns
    // false.
    EXPECT_EQ(f.host.messages[0].text, "Can not save to file " + dir.Path() + "/missing/curve.bmp (No such file or directory).\n");

    // The window writes bitmaps only: any other ending gets ".bmp", and a name so changed
    // that is taken is replaced only after a Yes.
    for (const char* other : {"/curve.png", "/curve.jpg"}) {
        f.host.savePath = dir.Path() + other;
        // Any ending other than ".bmp" gets ".bmp" appended, so curve.png is written as
        // curve.png.bmp and curve.png itself is never created.
        ASSERT_TRUE(f.commands.OnSaveCurve()) << other;
        EXPECT_FALSE(FileExists(dir.Path() + other));
        EXPECT_EQ(FileBytes(dir.Path() + other + ".bmp"), bytes) << other;
    }
    // These appended names were new, so no question was asked.
    EXPECT_TRUE(f.host.questions.empty());
    WriteFile(dir.Path() + "/curve.png.bmp", "kept");
    f.host.savePath = dir.Path() + "/curve.png";
    // No shows the dialog again; Cancel there saves nothing.
    const std::size_t dialogs = f.host.saveDialogs.size();
    // The appended name is taken now: answering No reopens the dialog, and the empty path there
    // cancels, which makes two dialogs and saves nothing.
    EXPECT_FALSE(f.commands.OnSaveCurve());
    EXPECT_EQ(f.host.saveDialogs.size(), dialogs + 2);
    ASSERT_EQ(f.host.questions.size(), 1u);
    EXPECT_EQ(f.host.questions[0].text, dir.Path() + "/curve.png.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadFile(dir.Path() + "/curve.png.bmp"), "kept");
    // A name given the second time is saved.
    f.host.againPaths = {dir.Path() + "/second.bmp"};
    // The second dialog supplies a new name, which is saved; the question about the taken name was
    // asked again first, making two.
    EXPECT_TRUE(f.commands.OnSaveCurve());
    EXPECT_EQ(FileBytes(dir.Path() + "/second.bmp"), bytes);
    EXPECT_EQ(ReadFile(dir.Path() + "/curve.png.bmp"), "kept");
    EXPECT_EQ(f.host.questions.size(), 2u);
    f.host.yes = true;
    // With Yes the taken name is overwritten with the capture.
    EXPECT_TRUE(f.commands.OnSaveCurve());
    EXPECT_EQ(FileBytes(dir.Path() + "/curve.png.bmp"), bytes);
    EXPECT_EQ(f.host.messages.size(), 1u);
}

TEST(SectionView, ColourAndFontCommandsStoreTheChoiceOnOkOnly) {
    CurveFixture f;
    // The first colour answer is Cancel and the second picks a colour, so only the second click
    // changes the background.
    f.host.colorAnswers = {std::nullopt, Rgb(1, 2, 3)};
    f.commands.Execute(ID_CURVE_BACKGROUND_COLOR);
    EXPECT_EQ(f.view.BackgroundColor, Rgb(255, 255, 255));
    f.commands.Execute(ID_CURVE_BACKGROUND_COLOR);
    EXPECT_EQ(f.view.BackgroundColor, Rgb(1, 2, 3));
    // Both requests open on the colour in force when the dialog opens; the cancelled click changed
    // nothing, so both show white.
    EXPECT_EQ(f.host.colorRequests, (std::vector<ColorRef>{Rgb(255, 255, 255), Rgb(255, 255, 255)}));
    // Only the accepted change repaints.
    EXPECT_EQ(f.host.repaints, 1);

    f.host.fontAnswers = {FontChoice{LogFont{-30, 700, true, "Serif"}, Rgb(9, 9, 9)}};
    f.commands.Execute(ID_CURVE_TITLE_FONT);
    EXPECT_EQ(f.view.TitleFont, (LogFont{-30, 700, true, "Serif"}));
    EXPECT_EQ(f.view.TitleColor, Rgb(9, 9, 9));
    // The font dialog opens on the current title font. Accepting stores both font and colour, and
    // the count checked is the host's invalidations, not repaints.
    EXPECT_EQ(f.host.fontRequests[0].font, (LogFont{-16, 400, false, "Arial"}));
    EXPECT_EQ(f.host.invalidations, 1);
}

TEST(SectionView, AxisCommandLoadsTheDialogAndTakesItBackOnOk) {
    CurveFixture f;
    f.host.axis = [](CurveAxisDlg& d) {
        // Before the first plot the limits show 0.0.
        EXPECT_EQ(d.x.minimum, 0.0);
        EXPECT_EQ(d.y.maximum, 0.0);
        EXPECT_EQ(d.x.title, "Distance to Section Starting Point");
        EXPECT_EQ(d.GetXAxisFlags(), 383);
        *d.Check(1105) = 0;  // x major tick marks off: the minor ones go with them
        *d.Check(1109) = 0;  // y minimum manual
        d.y.minimum = 5.0;
        // A minimum above the maximum passes validation and is stored as typed.
        d.y.maximum = -5.0;  // mirrored: accepted
        d.y.title = "typed";
        return true;
    };
    EXPECT_TRUE(f.commands.OnAxis());
    EXPECT_EQ(f.view.XAxisFlags, 383 & ~(kAxisMajorTicks | kAxisMinorTicks));
    EXPECT_EQ(f.view.YAxisFlags, 383 & ~kAxisAutoMinimum);
    EXPECT_EQ(f.view.YMinimum, 5.0);
    EXPECT_EQ(f.view.YTitle, "typed");

    f.host.axis = [](CurveAxisDlg& d) {
        d.x.majorDivisions = 40;
        // Returning false is Cancel: edits made in the dialog are dropped, and the default five
        // divisions stay.
        return false;
    };
    EXPECT_FALSE(f.commands.OnAxis());
    EXPECT_EQ(f.view.XMajorDivisions, 5);
}

TEST(SectionView, CurveCommandLimitsTheMarkerCountToTheLine) {
    struct Case {
        bool withLine;
        int typed;
        int stored;
        const char* total;
    };
    // The typed count is limited to between 0 and the line's sample count; with no line, it is
    // stored as typed and the total shows 0.
    const Case cases[] = {
        {true, 5000, 1000, "1000 points in total."},
        {true, -3, 0, "1000 points in total."},
        {true, 7, 7, "1000 points in total."},
        {false, 5000, 5000, "0 points in total."},  // no line: nothing to limit to
    };
    for (const Case& c : cases) {
        CurveFixture f;
        if (c.withLine) f.Show(MakeLine(1000, 1.0, [](int) { return 0.0; }));
        std::string shown;
        f.host.curve = [&](CurveSettingDlg& d) {
            shown = d.totalText;
            d.markerCount = c.typed;
            // Line item 0 is the "none" curve pen, as the pen list test shows.
            d.lineItem = 0;
            d.markerStyle = 2;
            return true;
        };
        EXPECT_TRUE(f.commands.OnCurve());
        EXPECT_EQ(shown, c.total);
        EXPECT_EQ(f.view.MarkerCount, c.stored) << c.typed;
        EXPECT_EQ(f.view.CurveStyle, kCurvePenNull);
        EXPECT_EQ(f.view.MarkerStyle, 2);
    }
}

TEST(SectionView, GridCommandRoundTripsBothPens) {
    CurveFixture f;
    f.host.grid = [](GridDlg& d) {
        // The dialog opens on the solid major and dotted minor defaults; major item 2 is read back
        // as the dash pen.
        EXPECT_EQ(d.majorItem, 0);
        EXPECT_EQ(d.minorItem, 1);
        d.majorItem = 2;
        d.minorWidth = 3;
        return true;
    };
    EXPECT_TRUE(f.commands.Execute(ID_CURVE_GRID));
    EXPECT_EQ(f.view.MajorGridStyle, kCurvePenDash);
    EXPECT_EQ(f.view.MinorGridStyle, kCurvePenDot);
    EXPECT_EQ(f.view.MinorGridWidth, 3);
    EXPECT_EQ(f.host.repaints, 1);
}

// ---- the dialogs ----

TEST(CurveDialogs, RefuseCountsOutsideTheirRangesAndLimitsThatAreNotNumbers) {
    struct Case {
        std::function<void(CurveAxisDlg&)> edit;
        int control;
        const char* message;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each refusal names the control to focus and its message: 1 to 50 for major divisions, 1 to
    // 10 for minor ones, and any limit that is not finite.
    const Case cases[] = {
        {[](CurveAxisDlg& d) { d.x.majorDivisions = 0; }, 1104, "Please enter an integer between 1 and 50."},
        {[](CurveAxisDlg& d) { d.y.majorDivisions = 51; }, 1116, "Please enter an integer between 1 and 50."},
        {[](CurveAxisDlg& d) { d.x.minorDivisions = 11; }, 1068, "Please enter an integer between 1 and 10."},
        {[](CurveAxisDlg& d) { d.y.minorDivisions = 0; }, 1070, "Please enter an integer between 1 and 10."},
        {[inf](CurveAxisDlg& d) { d.y.maximum = inf; }, 1115, "Please enter a number."},
    };
    for (const Case& c : cases) {
        CurveAxisDlg d;
        // A new dialog's default values pass, so each refusal below comes from the single edit
        // made.
        ASSERT_FALSE(d.Validate().has_value());
        c.edit(d);
        const auto refusal = d.Validate();
        ASSERT_TRUE(refusal.has_value()) << c.control;
        EXPECT_EQ(refusal->control, c.control);
        EXPECT_EQ(refusal->message, c.message);
    }
    CurveAxisDlg mirrored;
    mirrored.SetXAxis(10.0, -10.0, 50, 10, "t");
    EXPECT_FALSE(mirrored.Validate().has_value());

    CurveSettingDlg curve;
    curve.lineWidth = 51;
    // The line width shares the 1 to 50 range; the error names the control that holds the bad
    // value.
    EXPECT_EQ(curve.Validate()->control, 1116);
    curve.lineWidth = 50;
    curve.markerSize = 0;
    EXPECT_EQ(curve.Validate()->control, 1121);
    curve.markerSize = 1;
    curve.markerCount = -100000;  // the window's to limit
    // The marker count is not range-checked here; limiting it to the samples is left to OnCurve.
    EXPECT_FALSE(curve.Validate().has_value());

    GridDlg grid;
    grid.minorWidth = 0;
    EXPECT_EQ(grid.Validate()->control, 1133);
    EXPECT_EQ(grid.Validate()->message, "Please enter an integer between 1 and 50.");
}

TEST(CurveDialogs, AxisFlagsPackTheBoxesAndMinorNeedsMajor) {
    struct Case {
        int in;
        int out;
    };
    const Case cases[] = {
        {383, 383},
        {511, 511},
        {511 & ~kAxisMajorTicks, 511 & ~(kAxisMajorTicks | kAxisMinorTicks)},
        {511 & ~kAxisMajorGrid, 511 & ~(kAxisMajorGrid | kAxisMinorGrid)},
        {kAxisMinorTicks | kAxisMinorGrid, 0},
        {0xFFFF, 511},  // bits above 8 are not kept
    };
    for (const Case& c : cases) {
        CurveAxisDlg d;
        d.SetXAxisFlags(c.in);
        d.SetYAxisFlags(c.in);
        EXPECT_EQ(d.GetXAxisFlags(), c.out) << c.in;
        EXPECT_EQ(d.GetYAxisFlags(), c.out) << c.in;
    }
    CurveAxisDlg d;
    d.SetYAxis(-1.5, 2.5, 7, 3, "y");
    double lo = 0, hi = 0;
    int major = 0, minor = 0;
    std::string title;
    d.GetYAxis(lo, hi, major, minor, title);
    EXPECT_EQ((std::vector<double>{lo, hi, double(major), double(minor)}), (std::vector<double>{-1.5, 2.5, 7, 3}));
    EXPECT_EQ(title, "y");

    // Every box and edit the flags and values name is in the table, each once, all enabled.
    std::vector<int> ids;
    for (const SettingsControl& c : d.Controls())
        if (c.id != kStaticControl) ids.push_back(c.id);
    EXPECT_EQ(ids.size(), 28u);
    std::sort(ids.begin(), ids.end());
    // After sorting, no two neighbouring ids are equal, so each control id appears once.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (int id : ids) EXPECT_TRUE(d.IsEnabled(id));
    EXPECT_EQ(d.Find(1069)->kind, ControlKind::TextEdit);
    EXPECT_STREQ(d.Find(1121)->label, "Title:");
    EXPECT_STREQ(d.Caption(), "Axis Properties");
}

TEST(CurveDialogs, PenStyleListsReadBothWaysAndKeepUnknownValues) {
    CurveSettingDlg curve;
    struct LineCase {
        int style;
        int item;
    };
    // Curve list items 0 to 3 are none, solid, dot and dash, and reading an item back gives the
    // same pen style.
    for (const LineCase& c : {LineCase{kCurvePenNull, 0}, LineCase{kCurvePenSolid, 1}, LineCase{kCurvePenDot, 2},
                              LineCase{kCurvePenDash, 3}}) {
        curve.SetLine(c.style, 3, Rgb(1, 1, 1));
        EXPECT_EQ(curve.lineItem, c.item);
        int style = -1, width = 0;
        ColorRef color = 0;
        curve.GetLine(style, width, color);
        EXPECT_EQ(style, c.style);
    }
    // A style with no entry leaves the list on its previous item, dash from the loop above, while
    // the width is still stored.
    curve.SetLine(3 /* dash-dot: no entry */, 4, Rgb(2, 2, 2));
    EXPECT_EQ(curve.lineItem, 3);
    EXPECT_EQ(curve.lineWidth, 4);
    curve.lineItem = 9;
    int style = 42, width = 0;
    ColorRef color = 0;
    curve.GetLine(style, width, color);
    // An item outside the list leaves the caller's style as it was, while the colour is still
    // filled in.
    EXPECT_EQ(style, 42);
    EXPECT_EQ(color, Rgb(2, 2, 2));

    GridDlg grid;
    grid.SetMajorGrid(kCurvePenDash, 2);
    // The grid lists have no "none" entry, so a null style leaves the minor item on its previous
    // value.
    grid.SetMinorGrid(kCurvePenNull, 5);  // no entry: the list stays
    EXPECT_EQ(grid.majorItem, 2);
    EXPECT_EQ(grid.minorItem, 0);
    EXPECT_EQ(grid.minorWidth, 5);
    grid.minorItem = -1;
    int minorStyle = 77, minorWidth = 0;
    grid.GetMinorGrid(minorStyle, minorWidth);
    // Item -1 leaves the style unwritten, but the width is still returned.
    EXPECT_EQ(minorStyle, 77);
    EXPECT_EQ(minorWidth, 5);
    ASSERT_EQ(grid.Find(1126)->items.size(), 3u);
    EXPECT_STREQ(grid.Find(1126)->items[1], "Dot Line");
    EXPECT_STREQ(grid.Find(1130)->items[2], "Dash Line");
}

TEST(CurveDialogs, ColourButtonsStoreOnOkAndSwatchesShowTheirColours) {
    CurveSettingDlg d;
    d.SetLine(kCurvePenSolid, 2, Rgb(255, 0, 255));
    d.SetMarker(1, 4, Rgb(0, 255, 0), 1);
    ColorRef openedOn = 0;
    EXPECT_FALSE(d.OnLineColor([&](ColorRef& c) {
        openedOn = c;
        c = Rgb(1, 2, 3);
        // Returning false is Cancel: the colour edited in the callback is not kept.
        return false;  // Cancel
    }));
    EXPECT_EQ(openedOn, Rgb(255, 0, 255));
    EXPECT_EQ(d.lineColor, Rgb(255, 0, 255));
    EXPECT_TRUE(d.OnMarkerColor([](ColorRef& c) {
        c = Rgb(7, 8, 9);
        return true;
    }));
    // The two swatches report the current line and marker colours, while a control without a
    // swatch reports none.
    EXPECT_EQ(*d.OnCtlColor(1125), Rgb(7, 8, 9));
    EXPECT_EQ(*d.OnCtlColor(1124), Rgb(255, 0, 255));
    EXPECT_FALSE(d.OnCtlColor(1120).has_value());
    EXPECT_EQ(*d.Color(1118), Rgb(7, 8, 9));

    int style = 0, size = 0, fill = 0;
    ColorRef color = 0;
    d.GetMarker(style, size, color, fill);
    EXPECT_EQ((std::vector<int>{style, size, fill}), (std::vector<int>{1, 4, 1}));
    // The count and the total are set together, and the total is shown as "N points in total."
    d.SetMarkerCount(12, 345);
    EXPECT_EQ(d.GetMarkerCount(), 12);
    EXPECT_EQ(d.totalText, "345 points in total.");
    EXPECT_EQ(d.Find(1120)->kind, ControlKind::Text);
    EXPECT_STREQ(d.Caption(), "Curve");
}
