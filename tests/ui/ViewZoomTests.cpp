// The drawing view's view commands without a window: the bounds of the scale, the view a new
// window starts with, the command states, the pointer shapes, and where the grips of
// selected entities land on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingPass.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ViewControl.h"

using namespace brisel;
using namespace brisel::model;

namespace {

constexpr double kMin = DrawingViewState::kMinScale;
constexpr double kMax = DrawingViewState::kMaxScale;

void Window(DrawingViewState& view, int width, int height) {
    view.m_nCx = width;
    view.m_nCy = height;
}

// The model point in the middle of a 400 x 300 window.
ModelPoint Centre(const DrawingViewState& view) { return view.ScreenToModel(200, 150); }

// The grip squares of a pass, in window pixels (column, row from the bottom): the centre
// and the half-size of each blue loop.
struct Grip {
    double x, y, h;
};
class GripRecorder : public ViewRenderer {
public:
    void SetColor(double r, double g, double b) override { blue_ = r == 0 && g == 0 && b == 1; }
    void DrawLoop(const std::vector<RenderVertex>& v) override {
        if (!blue_ || v.size() != 4)
            return;
        grips.push_back({(v[0].x + v[2].x) / 2 + dx_, (v[0].y + v[2].y) / 2 + dy_,
                         (v[2].x - v[0].x) / 2});
    }
    void PushTranslation(double x, double y, double) override {
        dx_ = x;
        dy_ = y;
    }
    void DrawLine(const RenderVertex&, const RenderVertex&) override {}
    void DrawStrip(const std::vector<RenderVertex>&) override {}
    void DrawPoint(const RenderVertex&) override {}
    void SetLineStipple(int, unsigned short) override {}
    void EnableLineStipple(bool) override {}
    double GetLineWidth() const override { return 1.0; }
    void SetLineWidth(double) override {}
    void DrawRasterText(const RenderVertex&, const std::string&) override {}
    void Clear(double, double, double) override {}
    void PopTransform() override {}
    void SetPointSize(double) override {}
    void Finish() override {}

    std::vector<Grip> grips;

private:
    bool blue_ = false;
    double dx_ = 0.0, dy_ = 0.0;
};

}  // namespace

TEST(ViewScale, ZoomingStopsAtTheBoundsAndKeepsTheCentre) {
    const struct {
        const char* name;
        double start, factor, result;
    } cases[] = {
        {"in", 3.0, 2.0, 6.0},
        {"out", 3.0, 0.5, 1.5},
        {"in at the top", kMax, 2.0, kMax},
        {"in to the top", 0.75 * kMax, 2.0, kMax},
        {"out at the bottom", kMin, 0.5, kMin},
        {"out to the bottom", 1.5 * kMin, 0.5, kMin},
    };
    for (const auto& c : cases) {
        DrawingViewState view;
        Window(view, 400, 300);
        view.m_dScale = c.start;
        view.m_dSnapTolerance = 6.0 / c.start;
        view.m_dPanX = 130.0;
        view.m_dPanY = -40.0;
        const ModelPoint before = Centre(view);
        ASSERT_TRUE(view.ZoomAboutCentre(c.start * c.factor)) << c.name;
        EXPECT_EQ(view.m_dScale, c.result) << c.name;
        EXPECT_DOUBLE_EQ(view.m_dSnapTolerance, 6.0 / c.result) << c.name;
        const ModelPoint after = Centre(view);
        EXPECT_NEAR(after.x, before.x, 1e-12 * std::fabs(before.x)) << c.name;
        EXPECT_NEAR(after.y, before.y, 1e-12 * std::fabs(before.y)) << c.name;
    }
}

TEST(ViewScale, ScalesThatAreNoPositiveNumberChangeNothing) {
    for (double s : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        DrawingViewState view;
        Window(view, 400, 300);
        view.m_dPanX = 7.0;
        EXPECT_FALSE(view.SetScaleAbout(10.0, 10.0, s)) << s;
        EXPECT_FALSE(view.ZoomAboutCentre(s)) << s;
        EXPECT_EQ(view.m_dScale, 1.0);
        EXPECT_EQ(view.m_dPanX, 7.0);
        EXPECT_EQ(view.m_dSnapTolerance, 6.0);
    }
    // Infinity is as far as the scale goes.
    DrawingViewState view;
    Window(view, 400, 300);
    ASSERT_TRUE(view.ZoomAboutCentre(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(view.m_dScale, kMax);
}

TEST(ViewScale, AViewWithoutScaleGetsTheModelOriginInTheMiddle) {
    DrawingViewState view;
    Window(view, 400, 300);
    view.m_dScale = 0.0;
    ASSERT_TRUE(view.SetScaleAbout(25.0, 30.0, 2.0));
    EXPECT_EQ(view.m_dScale, 2.0);
    EXPECT_EQ(view.m_dPanX, 200.0);
    EXPECT_EQ(view.m_dPanY, 150.0);
    EXPECT_EQ(view.m_dSnapTolerance, 3.0);
}

TEST(ViewScale, ZoomAllStaysWithinTheBounds) {
    const struct {
        const char* name;
        double length, scale;
    } cases[] = {{"tiny", 1e-12, kMax}, {"huge", 1e15, kMin}};
    for (const auto& c : cases) {
        CBriselDoc doc;
        doc.AddEntity("LINE", 1.0, 2.0, 1.0 + c.length, 2.0, 0.0, 255, "", 0);
        DrawingViewState view;
        Window(view, 400, 300);
        ASSERT_TRUE(view.ZoomAll(doc)) << c.name;
        EXPECT_EQ(view.m_dScale, c.scale) << c.name;
        EXPECT_DOUBLE_EQ(view.m_dSnapTolerance, 6.0 / c.scale) << c.name;
        // The start of the line still lands a quarter into the window.
        const ModelPoint corner = view.ModelToWindow(1.0, 2.0);
        EXPECT_NEAR(corner.x, 100.0, 1e-6) << c.name;
        EXPECT_NEAR(corner.y, 75.0, 1e-6) << c.name;
    }
}

// An opened model is fitted into every size the window gets (a window manager maximises the
// frame after it shows) until the user moves the view; then the view stays as left.
TEST(ViewScale, AnOpenedModelIsFittedUntilTheUserMovesTheView) {
    CBriselDoc doc;
    doc.AddEntity("LINE", 1.0, 2.0, 11.0, 7.0, 0.0, 255, "", 0);
    const auto fitted = [&doc](int width, int height) {
        DrawingViewState fit;
        Window(fit, width, height);
        EXPECT_TRUE(fit.ZoomAll(doc));
        return std::vector<double>{fit.m_dScale, fit.m_dPanX, fit.m_dPanY};
    };
    const auto shown = [](const DrawingViewState& v) {
        return std::vector<double>{v.m_dScale, v.m_dPanX, v.m_dPanY};
    };
    DrawingViewState view;
    // Opened before the window has an area: nothing to fit into yet.
    EXPECT_FALSE(view.FitOpenedModel(doc));
    EXPECT_EQ(shown(view), (std::vector<double>{1.0, 0.0, 0.0}));
    for (const auto& [w, h] : {std::pair{20, 20}, std::pair{640, 380}, std::pair{911, 698}}) {
        Window(view, w, h);
        EXPECT_TRUE(view.RefitAfterResize(doc)) << w;
        EXPECT_EQ(shown(view), fitted(w, h)) << w;
    }
    // The user pans: the next size change keeps the view.
    view.m_dPanX += 5.0;
    const std::vector<double> panned = shown(view);
    Window(view, 800, 600);
    EXPECT_FALSE(view.RefitAfterResize(doc));
    EXPECT_EQ(shown(view), panned);
    Window(view, 900, 600);
    EXPECT_FALSE(view.RefitAfterResize(doc));
    // Opening again fits at once in a window that has its area.
    EXPECT_TRUE(view.FitOpenedModel(doc));
    EXPECT_EQ(shown(view), fitted(900, 600));
}

TEST(RestoreView, GoesBackToTheViewANewWindowStartsWith) {
    DrawingViewState view;
    Window(view, 400, 300);
    ASSERT_TRUE(view.ZoomAboutCentre(8.0));
    view.m_dPanX += 13.0;
    view.m_nMouseMode = MouseModes::kZoomRectangle;
    view.RestoreView();
    EXPECT_EQ(view.m_dScale, 1.0);
    EXPECT_EQ(view.m_dPanX, 0.0);
    EXPECT_EQ(view.m_dPanY, 0.0);
    EXPECT_EQ(view.m_dSnapTolerance, 6.0);
    EXPECT_EQ(view.m_nMouseMode, 0);
    // The model origin is the lower-left corner again.
    const ModelPoint origin = view.ScreenToModel(0, 300);
    EXPECT_EQ(origin.x, 0.0);
    EXPECT_EQ(origin.y, 0.0);
}

TEST(ViewCommandStates, TranslateAndZoomAreCheckedWhileTheirModeLasts) {
    DrawingViewState view;
    for (int mode : {0, 1, 2, 100}) {
        view.m_nMouseMode = mode;
        const CommandState pan = ViewControlCommandState(ID_TRANSLATE, view);
        const CommandState zoom = ViewControlCommandState(ID_ZOOM_REGION, view);
        EXPECT_TRUE(pan.handled && pan.enabled && zoom.handled && zoom.enabled);
        EXPECT_EQ(pan.checked, mode == 1) << mode;
        EXPECT_EQ(zoom.checked, mode == 2) << mode;
    }
    for (int command : {ID_ZOOM_IN, ID_ZOOM_OUT, ID_RESTORE_VIEW, ID_BACKGROUND_COLOR,
                        ID_LINE_COLOR, ID_RUBBER_BAND_COLOR, ID_FONT, ID_VIEW_EXIT}) {
        const CommandState state = ViewControlCommandState(command, view);
        EXPECT_TRUE(state.handled && state.enabled && !state.checked) << command;
    }
    EXPECT_FALSE(ViewControlCommandState(ID_DRAW_LINE, view).handled);
}

TEST(ViewCursor, EachMouseModeHasItsPointer) {
    const struct {
        int mode;
        ViewCursor cursor;
    } cases[] = {{0, ViewCursor::Cross},     {4, ViewCursor::Cross},  {1, ViewCursor::Hand},
                 {3, ViewCursor::Hand},      {2, ViewCursor::Magnifier}, {100, ViewCursor::Move},
                 {101, ViewCursor::Arrow},   {5, ViewCursor::Default}, {-1, ViewCursor::Default}};
    for (const auto& c : cases)
        EXPECT_EQ(CursorForMouseMode(c.mode), c.cursor) << c.mode;
}

TEST(SelectedGrips, SitOnTheGripPointsTwoPixelsWideAtAnyScale) {
    CBriselDoc doc;
    doc.AddEntity("LINE", 0, 0, 2, 1, 0, 255, "", 1);
    doc.AddEntity("ARC", 1, 1, 0, std::acos(-1.0), 1, 255, "", 1);  // upper half circle
    doc.AddEntity("LINE", 5, 5, 6, 5, 0, 255, "", 0);                // not selected
    doc.m_nCommand = CommandCodes::kSelectObjects;
    DrawingViewState view;
    Window(view, 400, 300);
    view.m_dPanX = 30.0;
    view.m_dPanY = 20.0;
    ASSERT_TRUE(view.SetScaleAbout(0.0, 0.0, 10.0));  // the model origin to the middle
    GripRecorder r;
    RunDrawingPass(r, doc, view);
    // Line: both ends and the middle; arc: start, end and the top at the mean angle.
    const std::vector<ModelPoint> points = {{0, 0}, {2, 1}, {1, 0.5}, {2, 1}, {0, 1}, {1, 2}};
    ASSERT_EQ(r.grips.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ModelPoint at = view.ModelToWindow(points[i].x, points[i].y);
        EXPECT_NEAR(r.grips[i].x, at.x, 1e-9) << i;
        EXPECT_NEAR(r.grips[i].y, at.y, 1e-9) << i;
        EXPECT_NEAR(r.grips[i].h, 2.0, 1e-12) << i;
    }
    EXPECT_NEAR(r.grips[0].x, 200.0, 1e-9);
    EXPECT_NEAR(r.grips[0].y, 150.0, 1e-9);

    // Outside "select objects" no grips.
    doc.m_nCommand = CommandCodes::kLine;
    GripRecorder other;
    RunDrawingPass(other, doc, view);
    EXPECT_TRUE(other.grips.empty());
}
