// The result view's core: the fit of an opened result, the transform and its bounds, the zoom
// and pan rules, the zones, and the frame's passes in their order on generated result files.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/ViewHost.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_gen;
using namespace quarn_test;

namespace {

constexpr int kLimit = CQuarnPostView::kScreenLimit;

// A document and its view on a window of 800 x 600, in a folder of its own.
struct ViewFixture {
    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};

    bool Open(const ResultSet& r, const std::string& name = "r.out") {
        if (!WriteResultFile(r, name) || !doc.OnOpenDocument(name)) return false;
        view.OnInitialUpdate();
        return true;
    }
};

// One refinement step of a rectangle mesh of [0, length] x [0, height].
ResultSet RectangleResult(double length, double height, int nx, int ny, PointLayout points,
                          const NodeField& field = MarkedLinearField, double jitter = 0.0) {
    return MakeResultSet({RectangleMesh(length, height, nx, ny, jitter)}, 0, points, field);
}

struct Polygon {
    ColorRef brush;
    ColorRef pen;
    std::vector<PixelPoint> points;
};

// The polygons of a recording with the brush and pen colour each was drawn with.
std::vector<Polygon> PolygonsOf(const std::vector<std::string>& calls) {
    std::vector<Polygon> out;
    ColorRef brush = 0, pen = 0;
    for (const std::string& c : calls) {
        if (c.rfind("SelectBrush ", 0) == 0 && c != "SelectBrush null") {
            brush = static_cast<ColorRef>(std::stoul(c.substr(12), nullptr, 16));
        } else if (c.rfind("SelectPen ", 0) == 0) {
            pen = static_cast<ColorRef>(std::stoul(c.substr(c.rfind(' ') + 1), nullptr, 16));
        } else if (c.rfind("Polygon ", 0) == 0) {
            Polygon p{brush, pen, {}};
            const char* s = c.c_str() + 8;
            char* end = nullptr;
            const long n = std::strtol(s, &end, 10);
            for (long i = 0; i < n; ++i) {
                const double x = std::strtod(end, &end);
                const double y = std::strtod(end, &end);
                p.points.push_back(PixelPoint{static_cast<int>(x), static_cast<int>(y)});
            }
            out.push_back(p);
        }
    }
    return out;
}

// The calls that put pixels on the canvas, without the settings.
std::vector<std::string> DrawingCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind("SetPixel", 0) == 0 || (c.rfind("Select", 0) != 0 && c.rfind("Set", 0) != 0 && c != "ResetClip"))
            out.push_back(c);
    return out;
}

PixelPoint Mid(PixelPoint a, PixelPoint b) { return PixelPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The largest distance of a node's screen point from the client origin at `scale`, with the
// view's origin, in the undeformed configuration.
double FarthestNode(const CQuarnPostDoc& doc, const CQuarnPostView& v, double scale) {
    double far = 0;
    for (const Node& n : doc.Nodes) {
        far = std::max(far, std::fabs(v.Origin.x + std::trunc(n.x * scale)));
        far = std::max(far, std::fabs(v.Origin.y - std::trunc(n.y * scale)));
    }
    return far;
}

}  // namespace

// The fit: the box fills half of the first client area in its tighter direction and its
// centre lands on the window's centre; the drawing objects take their first settings.
TEST(ViewerView, FitAndFirstSettings) {
    ViewFixture f;
    f.host.logPixelsY = 120;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    CQuarnPostView& v = f.view;
    EXPECT_TRUE(v.FirstUpdateDone());
    EXPECT_EQ(v.FirstClientRect(), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(v.HomeOrigin, (PixelPoint{0, 599}));
    EXPECT_EQ(v.Scale, 40.0);  // x: 400 / 10, y: 300 / 5
    EXPECT_EQ(v.Origin, (PixelPoint{200, 400}));
    ASSERT_TRUE(v.HasNodeScreenPoints);
    ASSERT_EQ(v.NodeScreenPoints.size(), 15u);
    EXPECT_EQ(v.NodeScreenPoints[0], (PixelPoint{200, 400}));
    EXPECT_EQ(v.NodeScreenPoints[14], (PixelPoint{600, 200}));
    EXPECT_EQ(v.CurrentStep, -1);
    EXPECT_EQ(v.AnimationSteps, 1);

    EXPECT_EQ(v.DefaultFont.faceName, "Arial");
    EXPECT_EQ(v.DefaultFont.height, -17);  // 10 points at 120 pixels per inch
    int left = 0, top = 0, width = 0, height = 0, frame = 0;
    LogFont font;
    ColorRef color = 0;
    v.Ruler.GetDisplay(left, top, width, height, frame, font, color);
    EXPECT_EQ((std::vector<int>{left, top, width, height, frame}), (std::vector<int>{680, 60, 20, 480, 0}));
    EXPECT_EQ(font, v.DefaultFont);
    EXPECT_EQ(color, v.TextColor);
    EXPECT_EQ(v.Arrows.GetLocation(), (PixelPoint{680, 20}));
    int shape = 0, size = 0, background = 0, penWidth = 0;
    ColorRef fg = 0, fill = 1;
    v.NodePainter.GetSymbol(shape, size, background, penWidth, fg, fill);
    EXPECT_EQ((std::vector<int>{shape, size, background, penWidth}), (std::vector<int>{1, 2, 1, 1}));
    EXPECT_EQ(fg, Rgb(0, 255, 0));
    EXPECT_EQ(fill, Rgb(0, 0, 0));

    // Increments name the last increment as the shown step.
    ViewFixture g;
    ASSERT_TRUE(g.Open(PlateSteps(2)));
    EXPECT_EQ(g.view.CurrentStep, 2);
    EXPECT_EQ(g.view.AnimationSteps, 2);
    EXPECT_EQ(g.view.RefinementStepCount, 3);
    EXPECT_EQ(g.view.DefaultFont.height, -13);  // at 96 pixels per inch
}

// A box without width takes its scale from the height alone (the 1.0 of x counts in the
// minimum); an empty document keeps 1.0 with the model origin at the window's centre.
TEST(ViewerView, DegenerateBoxes) {
    const struct {
        double xmin, xmax, ymin, ymax, scale;
        PixelPoint origin;
    } cases[] = {
        {3, 3, 0, 1000, 0.3, {400 - 0, 300 + 150}},  // x 1.0, y 300 / 1000
        {3, 3, 0, 100, 1.0, {400 - 3, 300 + 50}},    // x 1.0 below y's 3.0
        {0, 0, 0, 0, 1.0, {400, 300}},
    };
    for (const auto& c : cases) {
        ViewFixture f;
        f.doc.OnNewDocument();
        f.doc.XMin = c.xmin;
        f.doc.XMax = c.xmax;
        f.doc.YMin = c.ymin;
        f.doc.YMax = c.ymax;
        f.view.OnInitialUpdate();
        EXPECT_EQ(f.view.Scale, c.scale) << c.ymax;
        EXPECT_EQ(f.view.Origin, c.origin) << c.ymax;
    }
}

// The home rectangle is the client area of the first update that has one: a later open in a
// window of another size keeps the fit and the home origin, and display settings survive it.
TEST(ViewerView, LaterOpensKeepTheFirstClientArea) {
    ViewFixture f;
    f.host.client = Rect{0, 0, 0, 0};
    f.doc.OnNewDocument();
    f.view.OnInitialUpdate();
    EXPECT_FALSE(f.view.FirstUpdateDone());
    EXPECT_EQ(f.view.Scale, 1.0);

    ASSERT_TRUE(WriteResultFile(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell), "a.out"));
    ASSERT_TRUE(WriteResultFile(RectangleResult(20, 20, 4, 4, PointLayout::kThreePerCell), "b.out"));
    f.host.client = Rect{800, 600, 0, 0};  // corners in any order
    ASSERT_TRUE(f.doc.OnOpenDocument("a.out"));
    f.view.OnInitialUpdate();
    EXPECT_TRUE(f.view.FirstUpdateDone());
    EXPECT_EQ(f.view.FirstClientRect(), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(f.view.Scale, 40.0);

    f.view.ContourQuantity = QuantityCodes::kStressXX;
    f.view.ZoneFlags = 0x111;
    f.view.CurveWindowOpen = 1;
    f.view.OnZoomIn();
    f.host.client = Rect{0, 0, 1600, 1200};
    ASSERT_TRUE(f.doc.OnOpenDocument("b.out"));
    f.view.OnInitialUpdate();
    EXPECT_EQ(f.view.FirstClientRect(), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(f.view.HomeOrigin, (PixelPoint{0, 599}));
    EXPECT_EQ(f.view.Scale, 15.0);  // 300 / 20, not 600 / 20
    EXPECT_EQ(f.view.Origin, (PixelPoint{400 - 150, 300 + 150}));
    EXPECT_EQ(f.view.NodeScreenPoints.size(), 25u);
    EXPECT_EQ(f.host.curveInvalidations, 1);
    EXPECT_EQ(f.view.ZoneFlags, 0x111);
    EXPECT_EQ(f.view.Ruler.Minimum(), f.doc.MinValue[QuantityCodes::kStressXX]);
    EXPECT_EQ(f.view.Ruler.Maximum(), f.doc.MaxValue[QuantityCodes::kStressXX]);
    EXPECT_EQ(f.view.Ruler.Maximum(), 100.0 + 10 * 20);  // sxx = 100 + 10 x of the second file
}

// The transform truncates toward zero before the sign of y is applied, and saturates.
// Until the user zooms, pans or moves a legend, the home rectangle follows the window's size
// (a window manager gives the frame its final size after the first file is open): the fit,
// the home origin and the legends' places are taken again; other settings stay.
TEST(ViewerView, HomeFollowsTheWindowUntilThePictureIsPlaced) {
    ViewFixture f;
    // A window without a client area at the first update takes its home at its first size.
    f.host.client = Rect{0, 0, 0, 0};
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    EXPECT_FALSE(f.view.FirstUpdateDone());
    f.host.client = Rect{0, 0, 800, 600};
    EXPECT_TRUE(f.view.OnClientSized());
    EXPECT_TRUE(f.view.FirstUpdateDone());
    EXPECT_EQ(f.view.Scale, 40.0);
    EXPECT_EQ(f.view.Origin, (PixelPoint{200, 400}));
    EXPECT_EQ(f.view.NodeScreenPoints[14], (PixelPoint{600, 200}));
    EXPECT_FALSE(f.view.OnClientSized());  // the same size again changes nothing

    LogFont big;
    big.height = -27;
    f.view.Ruler.SetLabelFont(big, Rgb(1, 2, 3));
    f.view.ContourQuantity = QuantityCodes::kStressXX;
    f.host.client = Rect{0, 0, 1600, 1200};
    EXPECT_TRUE(f.view.OnClientSized());
    EXPECT_EQ(f.view.FirstClientRect(), (Rect{0, 0, 1600, 1200}));
    EXPECT_EQ(f.view.HomeOrigin, (PixelPoint{0, 1199}));
    EXPECT_EQ(f.view.Scale, 80.0);  // x: 800 / 10, y: 600 / 5
    EXPECT_EQ(f.view.Origin, (PixelPoint{400, 800}));
    EXPECT_EQ(f.view.NodeScreenPoints[14], (PixelPoint{1200, 400}));
    int left = 0, top = 0, width = 0, height = 0, frame = 0;
    LogFont font;
    ColorRef color = 0;
    f.view.Ruler.GetDisplay(left, top, width, height, frame, font, color);
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{1480, 120, 20, 960}));
    EXPECT_EQ(font, big);
    EXPECT_EQ(f.view.Arrows.GetLocation(), (PixelPoint{1480, 20}));
    EXPECT_EQ(f.view.ContourQuantity, QuantityCodes::kStressXX);

    // Once the user has placed the picture, a new size takes nothing.
    const struct {
        const char* action;
        void (*run)(CQuarnPostView&);
    } actions[] = {
        {"zoom in", [](CQuarnPostView& v) { v.OnZoomIn(); }},
        {"zoom out", [](CQuarnPostView& v) { v.OnZoomOut(); }},
        {"zoom at", [](CQuarnPostView& v) { v.OnZoomAt(2.0); }},
        {"restore all", [](CQuarnPostView& v) { v.OnRestoreAll(); }},
        {"zoom region", [](CQuarnPostView& v) { v.ZoomRegion(Rect{100, 100, 300, 200}); }},
        {"translate", [](CQuarnPostView& v) { v.Translate(PixelPoint{0, 0}, PixelPoint{5, 5}); }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.action);
        ViewFixture g;
        ASSERT_TRUE(g.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
        g.view.OnZoomAt(std::nullopt);  // Zoom At cancelled places nothing
        a.run(g.view);
        const double scale = g.view.Scale;
        const PixelPoint origin = g.view.Origin;
        g.host.client = Rect{0, 0, 1600, 1200};
        EXPECT_FALSE(g.view.OnClientSized());
        EXPECT_EQ(g.view.FirstClientRect(), (Rect{0, 0, 800, 600}));
        EXPECT_EQ(g.view.Scale, scale);
        EXPECT_EQ(g.view.Origin, origin);
        EXPECT_EQ(g.view.Arrows.GetLocation(), (PixelPoint{680, 20}));
    }
}

TEST(ViewerView, TransformTruncatesAndSaturates) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    const CQuarnPostView& v = f.view;  // scale 40, origin (200, 400)
    const struct {
        double x, y;
        PixelPoint p;
    } cases[] = {
        {0.01, 0.01, {200, 400}},   // 0.4 pixels both ways: none
        {-0.01, -0.01, {200, 400}},
        {0.03, 0.03, {201, 399}},   // 1.2
        {-0.03, -0.03, {199, 401}},
        {2.5, 1.25, {300, 350}},
        {1e300, -1e300, {kLimit, kLimit}},
        {-1e300, 1e300, {-kLimit, -kLimit}},
        {std::numeric_limits<double>::quiet_NaN(), 0, {kLimit, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(v.ModelToScreen(c.x, c.y), c.p) << c.x << " " << c.y;
    double x = 0, y = 0;
    v.ScreenToModel(300, 350, x, y);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(y, 1.25);
    v.ScreenToModel(INT_MIN, INT_MAX, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

// A model far from its origin draws as the same model at its origin, to the pixel: the
// rectangle's coordinates stay exact when moved by these amounts, so only the transform
// could tell the two apart. Points map back to the model, the zooms work about the box's
// centre, and Restore All still shows the model origin at the home corner, one unit a pixel.
TEST(ViewerView, AModelFarFromItsOriginDrawsAsAtItsOrigin) {
    const auto frameOf = [](CQuarnPostView& v) {
        v.ShowCells = v.ShowNodes = 1;
        v.ZoneFlags = 0x111;
        std::unique_ptr<CDib> frame = v.RenderFrame();
        return frame ? std::vector<std::uint8_t>(frame->Pixels(), frame->Pixels() + frame->PixelBytes())
                     : std::vector<std::uint8_t>();
    };
    ViewFixture home;
    ASSERT_TRUE(home.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    const std::vector<std::uint8_t> expected = frameOf(home.view);
    ASSERT_FALSE(expected.empty());
    const double scale = home.view.Scale;

    const struct {
        double dx, dy;
    } offsets[] = {{2e8, 0}, {0, -2e8}, {-2e8, 2e8}, {1e15, -1e15}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(std::to_string(o.dx) + ", " + std::to_string(o.dy));
        PlaneMesh mesh = RectangleMesh(10, 5, 4, 2);
        for (auto& xy : mesh.nodes) {
            xy[0] += o.dx;
            xy[1] += o.dy;
        }
        ViewFixture f;
        ASSERT_TRUE(f.Open(MakeResultSet({mesh}, 0, PointLayout::kThreePerCell)));
        CQuarnPostView& v = f.view;
        EXPECT_EQ(v.Scale, scale);
        EXPECT_TRUE(frameOf(v) == expected);
        // The box centre on the window's centre, and back.
        EXPECT_EQ(v.ModelToScreen(o.dx + 5, o.dy + 2.5), (PixelPoint{400, 300}));
        double x = 0, y = 0;
        v.ScreenToModel(500, 250, x, y);
        EXPECT_EQ(x, o.dx + 7.5);
        EXPECT_EQ(y, o.dy + 3.75);

        v.OnZoomIn();
        EXPECT_EQ(v.Scale, 2 * scale);
        EXPECT_EQ(v.ModelToScreen(o.dx + 10, o.dy + 5), (PixelPoint{800, 100}));
        v.OnZoomOut();
        EXPECT_TRUE(frameOf(v) == expected);

        v.OnRestoreAll();
        EXPECT_EQ(v.Scale, 1.0);
        EXPECT_EQ(v.Origin, (PixelPoint{0, 599}));
        EXPECT_EQ(v.ModelToScreen(3, 4), (PixelPoint{3, 595}));
    }
}

// Configuration 1 places node i at (x + ux, y + uy); other values leave the points as they were.
TEST(ViewerView, DeformedConfiguration) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    CQuarnPostView& v = f.view;
    v.Configuration = 1;
    v.UpdateNodePositions();
    for (std::size_t i = 0; i < f.doc.Nodes.size(); ++i) {
        const Node& n = f.doc.Nodes[i];
        EXPECT_NE(n.ux, 0.0);
        EXPECT_EQ(v.NodeScreenPoints[i], v.ModelToScreen(n.x + n.ux, n.y + n.uy)) << i;
    }
    const std::vector<PixelPoint> deformed = v.NodeScreenPoints;
    v.Configuration = 2;
    v.OnZoomIn();
    EXPECT_EQ(v.NodeScreenPoints, deformed);
}

// Zoom In twice and Out twice give the scale back exactly about a fixed origin; Zoom At takes
// an absolute factor; Restore All gives the unfitted view. Each repaints at once.
TEST(ViewerView, ZoomAndRestore) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    CQuarnPostView& v = f.view;
    const double scale = v.Scale;
    const PixelPoint origin = v.Origin;
    v.OnZoomIn();
    v.OnZoomIn();
    EXPECT_EQ(v.Scale, 4 * scale);
    EXPECT_EQ(v.NodeScreenPoints[14], (PixelPoint{origin.x + 1600, origin.y - 800}));
    v.OnZoomOut();
    v.OnZoomOut();
    EXPECT_EQ(v.Scale, scale);
    EXPECT_EQ(v.Origin, origin);
    EXPECT_EQ(f.host.repaints, 4);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::optional<double> factor;
        double scale;
    } zoomAt[] = {{2.5, 2.5}, {0.0, 1.0}, {7.0, 7.0}, {-3.0, 1.0}, {std::nullopt, 1.0},
                  {nan, 1.0}, {inf, 1.0},  {-inf, 1.0}, {1e300, 1.0}};
    for (const auto& c : zoomAt) {
        v.OnZoomAt(c.factor);
        EXPECT_EQ(v.Scale, c.scale) << (c.factor ? *c.factor : -1);
        EXPECT_EQ(v.Origin, origin);
    }
    EXPECT_EQ(f.host.repaints, 4 + 9);

    v.OnRestoreAll();
    EXPECT_EQ(v.MouseMode, 21);
    EXPECT_EQ(v.Scale, 1.0);
    EXPECT_EQ(v.Origin, (PixelPoint{0, 599}));
    EXPECT_EQ(v.NodeScreenPoints[0], (PixelPoint{0, 599}));
    EXPECT_EQ(v.NodeScreenPoints[14], (PixelPoint{10, 594}));
    EXPECT_EQ(f.host.repaints, 14);
}

// The dragged rectangle's centre lands on the window's centre, scaled by the tighter ratio,
// at most 1000; a pan moves the origin by the drag.
TEST(ViewerView, ZoomRegionAndTranslate) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    CQuarnPostView& v = f.view;  // scale 40, origin (200, 400)
    double x = 0, y = 0;
    v.ScreenToModel(400, 275, x, y);
    v.ZoomRegion(Rect{500, 350, 300, 200});  // 200 x 150: 4 both ways
    EXPECT_EQ(v.Scale, 160.0);
    EXPECT_EQ(v.Origin, (PixelPoint{400 - 4 * (400 - 200), 300 - 4 * (275 - 400)}));
    EXPECT_EQ(v.ModelToScreen(x, y), (PixelPoint{400, 300}));
    EXPECT_EQ(v.NodeScreenPoints[0], v.Origin);

    v.ZoomRegion(Rect{100, 100, 500, 200});  // x 2, y 6: the smaller
    EXPECT_EQ(v.Scale, 320.0);
    v.OnRestoreAll();
    v.ZoomRegion(Rect{10, 500, 10, 500});  // a click: the cap, about the clicked point
    EXPECT_EQ(v.Scale, 1000.0);
    EXPECT_EQ(v.Origin, (PixelPoint{400 - 1000 * 10, 300 - 1000 * (500 - 599)}));

    const PixelPoint before = v.Origin;
    v.Translate(PixelPoint{50, 60}, PixelPoint{20, 100});
    EXPECT_EQ(v.Origin, (PixelPoint{before.x - 30, before.y + 40}));
    EXPECT_EQ(v.NodeScreenPoints[0], v.Origin);
    v.Origin = PixelPoint{INT_MAX - 5, INT_MIN + 5};
    v.Translate(PixelPoint{0, 0}, PixelPoint{100, -100});
    EXPECT_EQ(v.Origin, (PixelPoint{INT_MAX, INT_MIN}));
}

// Zooming in without end stops where a node would leave +-2^30 pixels; the frame drawn then
// walks no pixel outside its picture.
TEST(ViewerView, ZoomStopsAtTheScreenBound) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 8, 4, PointLayout::kThreePerCell, MarkedLinearField, 0.2)));
    CQuarnPostView& v = f.view;
    v.ShowCells = v.ShowNodes = 1;
    v.ZoneFlags = 0x111;
    v.VectorKind = 1;
    v.ShowRuler = v.ShowVectorScale = 1;
    v.ContourQuantity = QuantityCodes::kStressXX;
    for (int i = 0; i < 60; ++i) v.OnZoomIn();
    EXPECT_LE(FarthestNode(f.doc, v, v.Scale), kLimit);
    EXPECT_GT(FarthestNode(f.doc, v, 2 * v.Scale), kLimit);
    const double bound = v.Scale;
    for (int i = 0; i < 5; ++i) {
        v.ZoomRegion(Rect{400, 300, 400, 300});
        EXPECT_EQ(v.Scale, bound);
    }
    // The region zooms are refused while the fitted view zooms further.
    v.OnRestoreAll();
    for (int i = 0; i < 5; ++i) v.ZoomRegion(Rect{400, 300, 400, 300});
    EXPECT_LE(FarthestNode(f.doc, v, v.Scale), kLimit);
    EXPECT_GT(v.Scale, 1000.0);
    v.OnZoomAt(1e12);
    EXPECT_LE(FarthestNode(f.doc, v, v.Scale), kLimit);

    // Zooming out ends at the smallest normal scale: screen points still map back.
    const double zoomed = v.Scale;
    for (int i = 0; i < 1100; ++i) v.OnZoomOut();
    v.OnZoomAt(1e-320);
    EXPECT_GT(v.Scale, 0.0);
    double x = 0, y = 0;
    v.ScreenToModel(1, 1, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    v.OnZoomAt(zoomed);

    for (const int style : {0, 1, 2}) {
        int autoScale = 0, s = 0, mode = 0, major = 0, minor = 0;
        double low = 0, high = 0;
        v.Ruler.GetScale(autoScale, s, mode, major, minor, low, high);
        v.Ruler.SetScale(autoScale, style, mode, major, minor, low, high);
        for (const auto& p : v.NodeScreenPoints) {
            EXPECT_LE(std::abs(p.x), kLimit);
            EXPECT_LE(std::abs(p.y), kLimit);
        }
        CDib window(800, 600, 32);
        ASSERT_TRUE(window.MakeSection());
        SoftwareCanvas windowCanvas = window.SelectInto();
        v.OnDraw(windowCanvas);
        EXPECT_EQ(windowCanvas.OutsideWrites(), 0u);

        CDib frame(800, 600, 32);
        ASSERT_TRUE(frame.MakeSection());
        SoftwareCanvas memory = frame.SelectInto();
        v.PaintFrame(memory, frame.Pixels(), Rect{0, 0, 800, 600});
        EXPECT_EQ(memory.OutsideWrites(), 0u);
        EXPECT_EQ(std::memcmp(frame.Pixels(), window.Pixels(), frame.PixelBytes()), 0) << style;
    }
}

// The zones of one cell: corner k by integration point 3i + k, the centre by the majority.
TEST(ViewerView, ZonesOfACell) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 1, 1, PointLayout::kThreePerCell)));
    CQuarnPostView& v = f.view;
    v.BackgroundColor = Rgb(1, 2, 3);
    ASSERT_TRUE(v.ZonesAvailable());
    ASSERT_EQ(f.doc.CellCount, 2);
    PixelPoint p[3];
    for (int k = 0; k < 3; ++k) p[k] = v.NodeScreenPoints[static_cast<std::size_t>(f.doc.Cells[0].vertices[k]->number)];
    const PixelPoint m01 = Mid(p[0], p[1]), m12 = Mid(p[1], p[2]), m20 = Mid(p[2], p[0]);
    const std::vector<PixelPoint> corner[3] = {{p[0], m01, m20}, {p[1], m12, m01}, {p[2], m20, m12}};
    const std::vector<PixelPoint> centre = {m01, m12, m20};

    const ColorRef e = Rgb(0, 255, 0), pl = Rgb(0, 0, 255), fa = Rgb(255, 0, 0), bg = v.BackgroundColor;
    constexpr ColorRef none = 0xFFFFFFFFu;
    struct Corner {
        double strain;
        int state;
    };
    const struct {
        const char* name;
        Corner corners[3];
        int flags;
        ColorRef colors[4];  // corners 0-2 (none: undrawn), centre
    } cases[] = {
        {"three elastic", {{0, 0}, {0, 1}, {0, 0}}, 0x1, {e, e, e, e}},
        {"elastic, plastic, failed", {{0, 0}, {1e-3, 1}, {1e-3, 2}}, 0x111, {e, pl, fa, bg}},
        {"two elastic, plastic only", {{0, 0}, {0, 0}, {1e-3, 1}}, 0x10, {none, none, pl, bg}},
        {"two elastic, all", {{0, 0}, {0, 0}, {1e-3, 1}}, 0x111, {e, e, pl, e}},
        {"two plastic", {{2e-3, 0}, {0, 0}, {1e-3, 1}}, 0x110, {pl, none, pl, pl}},
        {"two failed", {{2e-3, 2}, {0, 2}, {1e-3, 2}}, 0x111, {fa, e, fa, fa}},
        {"strain 0 and state 2, elastic bit", {{0, 2}, {0, 2}, {0, 2}}, 0x1, {e, e, e, e}},
        {"strain 0 and state 2, failure bit", {{0, 2}, {0, 2}, {0, 2}}, 0x100, {fa, fa, fa, fa}},
        {"strain 0 and state 2, both", {{0, 2}, {0, 2}, {0, 2}}, 0x101, {e, e, e, e}},
        {"negative strain", {{-1e-3, 1}, {-1e-3, 1}, {-1e-3, 1}}, 0x11, {none, none, none, bg}},
    };
    for (const auto& c : cases) {
        for (int k = 0; k < 3; ++k) {
            f.doc.GaussPoints[static_cast<std::size_t>(k)].plasticStrain = c.corners[k].strain;
            f.doc.GaussPoints[static_cast<std::size_t>(k)].state = c.corners[k].state;
        }
        v.ZoneFlags = c.flags;
        RecordingCanvas rec;
        v.DrawZones(rec, Rect{0, 0, 800, 600});
        std::vector<Polygon> expected;
        for (int k = 0; k < 3; ++k)
            if (c.colors[k] != none) expected.push_back(Polygon{c.colors[k], c.colors[k], corner[k]});
        expected.push_back(Polygon{c.colors[3], c.colors[3], centre});
        const std::vector<Polygon> drawn = PolygonsOf(rec.Calls());
        ASSERT_GE(drawn.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(drawn[i].brush, expected[i].brush) << c.name << " " << i;
            EXPECT_EQ(drawn[i].pen, expected[i].pen) << c.name << " " << i;
            EXPECT_EQ(drawn[i].points, expected[i].points) << c.name << " " << i;
        }
        // The pen and brush of the canvas come back.
        EXPECT_EQ(rec.Calls().back(), "SelectPen 0 1 00000000") << c.name;
    }

    // The generator's own points of cell 1 (strains 3e-6 to 5e-6, none failed): three
    // plastic corners and a plastic centre after the last case's centre of cell 0.
    v.ZoneFlags = 0x111;
    RecordingCanvas rec;
    v.DrawZones(rec, Rect{0, 0, 800, 600});
    const std::vector<Polygon> drawn = PolygonsOf(rec.Calls());
    ASSERT_EQ(drawn.size(), 1 + 4u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(drawn[i].brush, pl);

    // No zone bit draws nothing at all.
    v.ZoneFlags = 0x1000;
    RecordingCanvas quiet;
    v.DrawZones(quiet, Rect{0, 0, 800, 600});
    EXPECT_TRUE(quiet.Calls().empty());
}

// Documents without three points per cell draw no zone whatever the bits: the solver's
// files (one point in all) and text result files (none).
TEST(ViewerView, NoZonesWithoutThreePointsPerCell) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kDefaultPoint)));
    EXPECT_EQ(f.doc.GaussPointCount, 1);
    EXPECT_FALSE(f.view.ZonesAvailable());
    f.view.ZoneFlags = 0x111;
    f.view.ShowBorder = 0;
    RecordingCanvas rec;
    f.view.PaintFrame(rec, nullptr, Rect{0, 0, 800, 600});
    EXPECT_TRUE(PolygonsOf(rec.Calls()).empty());

    const ResultSet r = RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell);
    WriteFile("r.msg", MessageText(r, 0));
    ASSERT_TRUE(f.doc.OnOpenDocument("r.msg"));
    f.view.OnInitialUpdate();
    EXPECT_FALSE(f.view.ZonesAvailable());
    RecordingCanvas text;
    f.view.DrawZones(text, Rect{0, 0, 800, 600});
    EXPECT_TRUE(text.Calls().empty());
}

// A frame is its passes in order: background, fill, zones, cells, border, nodes, ruler,
// vector legend. Each pass recorded alone draws a piece of the frame's recording, in order
// (the settings a pass restores depend on what came before it, so only drawing counts).
TEST(ViewerView, FramePassesInOrder) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    CQuarnPostView& v = f.view;
    v.ShowCells = v.ShowNodes = v.ShowRuler = v.ShowVectorScale = 1;
    v.ZoneFlags = 0x111;
    v.VectorKind = 1;
    v.ContourQuantity = QuantityCodes::kStressXX;
    v.Ruler.SetValueRange(f.doc.MinValue[32], f.doc.MaxValue[32]);
    const Rect client{0, 0, 800, 600};

    RecordingCanvas frame;
    v.PaintFrame(frame, nullptr, client);
    std::vector<std::string> pieces;
    const auto add = [&pieces](const RecordingCanvas& r) {
        pieces.insert(pieces.end(), r.Calls().begin(), r.Calls().end());
    };
    RecordingCanvas erase, zones, cells, border, nodes, ruler, legend;
    v.OnEraseBkgnd(erase, client);
    v.DrawZones(zones, client);
    v.DrawCells(cells, client);
    v.DrawBorder(border);
    v.DrawNodes(nodes, client);
    v.Ruler.Draw(ruler);
    v.Arrows.DrawLegend(legend);
    for (const RecordingCanvas* r : {&erase, &zones, &cells, &border, &nodes, &ruler, &legend}) add(*r);
    EXPECT_EQ(DrawingCalls(frame.Calls()), DrawingCalls(pieces));
    EXPECT_EQ(erase.Calls()[2], "Rectangle 0 0 800 600");
    EXPECT_EQ(PolygonsOf(zones.Calls()).size(), 16 * 4u);
    EXPECT_EQ(std::count_if(border.Calls().begin(), border.Calls().end(),
                            [](const std::string& c) { return c.rfind("LineTo", 0) == 0; }),
              f.doc.SegmentCount);
    for (const RecordingCanvas* r : {&cells, &nodes, &ruler, &legend}) EXPECT_FALSE(DrawingCalls(r->Calls()).empty());

    // The toggles leave their passes out.
    v.ShowBorder = v.ShowRuler = v.ShowVectorScale = 0;
    v.ZoneFlags = 0;
    RecordingCanvas bare;
    v.PaintFrame(bare, nullptr, client);
    pieces.clear();
    for (const RecordingCanvas* r : {&erase, &cells, &nodes}) add(*r);
    EXPECT_EQ(DrawingCalls(bare.Calls()), DrawingCalls(pieces));

    // The border joins the segments' end nodes with the view's pen.
    EXPECT_EQ(border.Calls().front(), "SelectPen 0 1 0000FF00");
    const Segment& s = f.doc.Segments[0];
    const PixelPoint a = v.NodeScreenPoints[static_cast<std::size_t>(s.start->number)];
    const PixelPoint b = v.NodeScreenPoints[static_cast<std::size_t>(s.end->number)];
    EXPECT_EQ(border.Calls()[1], "MoveTo " + std::to_string(a.x) + " " + std::to_string(a.y));
    EXPECT_EQ(border.Calls()[2], "LineTo " + std::to_string(b.x) + " " + std::to_string(b.y));
}

// OnDraw copies the frame onto the window whole; an empty client area paints nothing.
TEST(ViewerView, DrawCopiesTheFrame) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(RectangleResult(10, 5, 4, 2, PointLayout::kThreePerCell)));
    CQuarnPostView& v = f.view;
    v.BackgroundColor = Rgb(10, 20, 30);
    v.ForegroundColor = Rgb(255, 255, 255);
    v.ZoneFlags = 0x1;
    for (GaussPoint& g : f.doc.GaussPoints) g.plasticStrain = 0.0;
    v.SectionLineShown = 1;
    RecordingCanvas window;
    v.OnDraw(window);
    ASSERT_EQ(window.Calls().size(), 2u);
    EXPECT_EQ(window.Calls()[0], "SetBkColor 001E140A");
    EXPECT_EQ(window.Calls()[1].rfind("DrawImage", 0), 0u) << window.Calls()[1];
    EXPECT_EQ(v.SectionLineShown, 0);

    const std::unique_ptr<CDib> frame = v.RenderFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetSize(), (std::pair<int, int>{800, 600}));
    SoftwareCanvas c = frame->SelectInto();
    EXPECT_EQ(c.GetPixel(Point{2, 2}), v.BackgroundColor);
    // The zones cover what lies below; the border lies over the zones.
    EXPECT_EQ(c.GetPixel(Point{300, 300}), Rgb(0, 255, 0));
    EXPECT_EQ(c.GetPixel(Point{200, 350}), Rgb(255, 255, 255));  // on the left border

    f.host.client = Rect{0, 0, 0, 600};
    v.SectionLineShown = 1;
    RecordingCanvas none;
    v.OnDraw(none);
    EXPECT_TRUE(none.Calls().empty());
    EXPECT_EQ(v.SectionLineShown, 1);
    EXPECT_FALSE(v.RenderFrame());
}

// The node points follow the document's step, however many nodes it has.
TEST(ViewerView, NodePointsFollowTheLoadedStep) {
    ViewFixture f;
    ASSERT_TRUE(f.Open(PlateSteps(0)));
    EXPECT_EQ(f.view.NodeScreenPoints.size(), 561u);
    ASSERT_TRUE(f.doc.LoadRefinementStep(0));
    f.view.UpdateNodePositions();
    EXPECT_EQ(f.view.NodeScreenPoints.size(), 45u);
    ASSERT_TRUE(f.doc.LoadRefinementStep(2));
    f.view.OnZoomIn();
    ASSERT_EQ(f.view.NodeScreenPoints.size(), 561u);
    EXPECT_EQ(f.view.NodeScreenPoints[560], f.view.ModelToScreen(f.doc.Nodes[560].x, f.doc.Nodes[560].y));

    f.view.TemporaryPick = std::make_unique<Node>();
    f.view.PickedNode = f.view.TemporaryPick.get();
    f.view.HoverCell = &f.doc.Cells[0];
    f.view.ReleaseStepState();
    EXPECT_FALSE(f.view.TemporaryPick);
    EXPECT_EQ(f.view.PickedNode, nullptr);
    EXPECT_EQ(f.view.HoverCell, nullptr);
    EXPECT_FALSE(f.view.HasNodeScreenPoints);
    f.view.UpdateNodePositions();
    EXPECT_TRUE(f.view.NodeScreenPoints.empty());
}

namespace {

// sxx = 10 + 3x - 2y on a jittered 40 x 20 mesh of [0, 10] x [0, 5] (0 to 40 over the box),
// drawn at 800 x 600: scale 40, model origin at (200, 400).
NodeValues TiltedStress(double x, double y, double marker) {
    return NodeValues{marker, 0.0, 0.0, 0.0, 0.0, 10 + 3 * x - 2 * y, 0.0, 0.0};
}
double TiltedStressAt(double x, double y) { return 10 + 3 * x - 2 * y; }
// The field's change over one pixel across its level lines.
const double kPerPixel = std::sqrt(3.0 * 3.0 + 2.0 * 2.0) / 40.0;

struct GoldenFixture : ViewFixture {
    bool OpenTilted() {
        if (!Open(MakeResultSet({RectangleMesh(10, 5, 40, 20, 0.25)}, 0, PointLayout::kThreePerCell, TiltedStress)))
            return false;
        view.ShowBorder = 0;
        view.ContourQuantity = QuantityCodes::kStressXX;
        view.Ruler.SetValueRange(doc.MinValue[32], doc.MaxValue[32]);
        return view.Scale == 40.0 && view.Origin == (PixelPoint{200, 400}) && view.Ruler.Minimum() == 0.0 &&
               view.Ruler.Maximum() == 40.0;
    }
    void SetStyle(int style) {
        int autoScale = 0, s = 0, mode = 0, major = 0, minor = 0;
        double low = 0, high = 0;
        view.Ruler.GetScale(autoScale, s, mode, major, minor, low, high);
        view.Ruler.SetScale(autoScale, style, mode, major, minor, low, high);
    }
    // Pixels at least 3 pixels inside the mesh's box.
    template <typename F>
    void ForInside(F f) const {
        for (int py = 203; py <= 397; ++py)
            for (int px = 203; px <= 597; ++px) {
                double x = 0, y = 0;
                view.ScreenToModel(px, py, x, y);
                f(px, py, TiltedStressAt(x, y));
            }
    }
    // Distance in pixels from the nearest level line of the ruler.
    double PixelsFromLevels(double v) const {
        double d = INFINITY;
        for (double level : view.Ruler.Levels()) d = std::min(d, std::fabs(v - level) / kPerPixel);
        return d;
    }
};

}  // namespace

// Leaped colour: every inside pixel away from the level lines has its band's colour exactly.
TEST(ViewerViewGolden, LeapedColour) {
    GoldenFixture f;
    ASSERT_TRUE(f.OpenTilted());
    f.SetStyle(ColorRuler::kLeapedColor);
    const std::unique_ptr<CDib> frame = f.view.RenderFrame();
    ASSERT_TRUE(frame);
    const SoftwareCanvas c = frame->SelectInto();
    long checked = 0, wrong = 0;
    f.ForInside([&](int px, int py, double v) {
        if (f.PixelsFromLevels(v) <= 2.0) return;
        ++checked;
        const ColorRef p = c.GetPixel(Point{double(px), double(py)});
        if (p != f.view.Ruler.GetColor(v) && wrong++ < 5)
            ADD_FAILURE() << px << " " << py << " " << v << " " << std::hex << p;
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 50000);
    // The fill pass alone colours the picture: the cells draw nothing in this style.
    RecordingCanvas cells;
    f.view.DrawCells(cells, Rect{0, 0, 800, 600});
    EXPECT_TRUE(cells.Calls().empty());
}

// Smooth colour: every inside pixel within 6 per channel of the field's colour there.
TEST(ViewerViewGolden, SmoothColour) {
    GoldenFixture f;
    ASSERT_TRUE(f.OpenTilted());
    f.SetStyle(ColorRuler::kSmoothColor);
    const std::unique_ptr<CDib> frame = f.view.RenderFrame();
    ASSERT_TRUE(frame);
    const SoftwareCanvas c = frame->SelectInto();
    long wrong = 0;
    int worst = 0;
    f.ForInside([&](int px, int py, double v) {
        const ColorRef p = c.GetPixel(Point{double(px), double(py)});
        const ColorRef e = f.view.Ruler.GetColor(v);
        const int d = std::max({std::abs(int(RedOf(p)) - int(RedOf(e))), std::abs(int(GreenOf(p)) - int(GreenOf(e))),
                                std::abs(int(BlueOf(p)) - int(BlueOf(e)))});
        worst = std::max(worst, d);
        if (d > 6 && wrong++ < 5) ADD_FAILURE() << px << " " << py << " " << v << " " << std::hex << p << " " << e;
    });
    EXPECT_EQ(wrong, 0) << "worst " << worst;
    RecordingCanvas cells;
    f.view.DrawCells(cells, Rect{0, 0, 800, 600});
    EXPECT_TRUE(cells.Calls().empty());
}

// Line only: no fill; each pixel in a level's colour lies within 2 pixels of that level's
// line, and every line runs through the mesh without a gap of more than 2 pixels.
TEST(ViewerViewGolden, LineOnly) {
    GoldenFixture f;
    ASSERT_TRUE(f.OpenTilted());
    f.SetStyle(ColorRuler::kLineOnly);
    const std::unique_ptr<CDib> frame = f.view.RenderFrame();
    ASSERT_TRUE(frame);
    const SoftwareCanvas c = frame->SelectInto();
    const std::vector<double>& levels = f.view.Ruler.Levels();
    const int count = f.view.Ruler.LevelCount();
    ASSERT_EQ(count, 10);
    std::vector<ColorRef> colours;
    for (int i = 0; i < count; ++i) colours.push_back(f.view.Ruler.GetColor(levels[static_cast<std::size_t>(i)]));
    long background = 0, onLines = 0, wrong = 0;
    for (int py = 0; py < 600; ++py)
        for (int px = 0; px < 800; ++px) {
            const ColorRef p = c.GetPixel(Point{double(px), double(py)});
            if (p == f.view.BackgroundColor) {
                ++background;
                continue;
            }
            const auto it = std::find(colours.begin(), colours.end(), p);
            if (it == colours.end()) {
                if (wrong++ < 5) ADD_FAILURE() << "colour " << std::hex << p << " at " << std::dec << px << " " << py;
                continue;
            }
            ++onLines;
            double x = 0, y = 0;
            f.view.ScreenToModel(px, py, x, y);
            const double level = levels[static_cast<std::size_t>(it - colours.begin())];
            const double d = std::fabs(TiltedStressAt(x, y) - level) / kPerPixel;
            if (d > 2.0 && wrong++ < 5) ADD_FAILURE() << px << " " << py << " is " << d << " pixels from " << level;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(background, 800 * 600 - 20000);
    EXPECT_GT(onLines, 9 * 150);
    // Along each line inside the box, one pixel of its colour within 2 pixels everywhere.
    for (int i = 1; i < count; ++i) {
        const double level = levels[static_cast<std::size_t>(i)];
        int gaps = 0;
        for (int px = 202; px <= 598; ++px) {
            const double x = (px - 200) / 40.0;
            const double y = (10 + 3 * x - level) / 2;  // on the line
            const double sy = 400 - 40 * y;
            if (sy < 202 || sy > 398) continue;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = c.GetPixel(Point{double(px + dx), std::floor(sy) + dy}) ==
                            colours[static_cast<std::size_t>(i)];
            gaps += !found;
        }
        EXPECT_EQ(gaps, 0) << "level " << level;
    }
    // The cells draw the lines in this style; no fill pass runs.
    RecordingCanvas cells;
    f.view.DrawCells(cells, Rect{0, 0, 800, 600});
    EXPECT_FALSE(cells.Calls().empty());
}
