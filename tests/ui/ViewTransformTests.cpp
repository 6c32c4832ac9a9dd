// The drawing view's transform: fitting the drawing with Zoom All, and window points to
// model points and back.
#include <gtest/gtest.h>

#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/DrawingViewState.h"

using namespace brisel::model;

using brisel::DrawingViewState;

namespace {

void Window(DrawingViewState& view, int width, int height) {
    view.m_nCx = width;
    view.m_nCy = height;
}

CEntity* Line(CBriselDoc& doc, double x1, double y1, double x2, double y2) {
    return doc.AddEntity("LINE", x1, y1, x2, y2, 0.0, 255, "", 0);
}

}  // namespace

TEST(ZoomAll, FitsALineIntoTheMiddleHalfOfTheWindow) {
    CBriselDoc doc;
    Line(doc, 0, 0, 100, 0);
    DrawingViewState view;
    Window(view, 400, 300);
    ASSERT_TRUE(view.ZoomAll(doc));
    EXPECT_DOUBLE_EQ(view.m_dScale, 2.0);
    EXPECT_DOUBLE_EQ(view.m_dSnapTolerance, 3.0);
    // From pixel 100 to 300, a quarter of the height from the bottom.
    const brisel::ModelPoint a = view.ModelToWindow(0, 0), b = view.ModelToWindow(100, 0);
    EXPECT_DOUBLE_EQ(a.x, 100.0);
    EXPECT_DOUBLE_EQ(b.x, 300.0);
    EXPECT_DOUBLE_EQ(a.y, 75.0);
    EXPECT_DOUBLE_EQ(b.y, 75.0);
}

TEST(ZoomAll, TheLimitingDimensionSpansHalfTheWindow) {
    const struct {
        const char* name;
        void (*build)(CBriselDoc&);
        double xmin, ymin, scale;  // in a 400 x 300 window
    } cases[] = {
        // Tall: the height limits, 150 pixels for 30 units.
        {"vertical line", [](CBriselDoc& d) { Line(d, 5, -10, 5, 20); }, 5, -10, 5.0},
        // A circle by its whole box, 20 x 20.
        {"circle", [](CBriselDoc& d) { d.AddEntity("CIRCLE", 0, 0, 0, 0, 10, 255, "", 0); },
         -10, -10, 7.5},
        // A quarter arc is fitted as if it were its whole circle.
        {"arc", [](CBriselDoc& d) { d.AddEntity("ARC", 1, 2, 0, 1.5707963268, 4, 255, "", 0); },
         -3, -2, 18.75},
        // A square (the shape being dragged) adds nothing; the box then grows from the origin.
        {"square first",
         [](CBriselDoc& d) {
             d.AddEntity("SQUARE", 50, 50, 60, 60, 0, 255, "", 0);
             Line(d, 10, 10, 20, 15);
         },
         0, 0, 10.0},
        {"square later",
         [](CBriselDoc& d) {
             Line(d, 10, 10, 20, 15);
             d.AddEntity("SQUARE", 50, 50, 60, 60, 0, 255, "", 0);
         },
         10, 10, 20.0},
    };
    for (const auto& c : cases) {
        CBriselDoc doc;
        c.build(doc);
        DrawingViewState view;
        Window(view, 400, 300);
        ASSERT_TRUE(view.ZoomAll(doc)) << c.name;
        EXPECT_DOUBLE_EQ(view.m_dScale, c.scale) << c.name;
        const brisel::ModelPoint corner = view.ModelToWindow(c.xmin, c.ymin);
        EXPECT_NEAR(corner.x, 100.0, 1e-9) << c.name;
        EXPECT_NEAR(corner.y, 75.0, 1e-9) << c.name;
    }
}

TEST(ZoomAll, ChangesNothingWithoutAnExtentOrAWindow) {
    CBriselDoc empty;
    CBriselDoc point;
    Line(point, 3, 4, 3, 4);
    CBriselDoc line;
    Line(line, 0, 0, 10, 0);
    const struct {
        CBriselDoc* doc;
        int width, height;
    } cases[] = {{&empty, 400, 300}, {&point, 400, 300}, {&line, 0, 300}, {&line, 400, 0}};
    for (const auto& c : cases) {
        DrawingViewState view;
        Window(view, c.width, c.height);
        view.m_dScale = 3.0;
        view.m_dPanX = 7.0;
        EXPECT_FALSE(view.ZoomAll(*c.doc));
        EXPECT_EQ(view.m_dScale, 3.0);
        EXPECT_EQ(view.m_dPanX, 7.0);
        EXPECT_EQ(view.m_dSnapTolerance, 6.0);
    }
}

TEST(ViewTransform, ScreenToModelUndoesModelToWindowWithRowsFromTheTop) {
    DrawingViewState view;
    Window(view, 640, 480);
    view.m_dScale = 2.5;
    view.m_dPanX = 33.0;
    view.m_dPanY = -12.0;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.5, -4.0}, {-7.25, 100.0}}) {
        const brisel::ModelPoint w = view.ModelToWindow(x, y);
        const brisel::ModelPoint m = view.ScreenToModel(w.x, view.m_nCy - w.y);
        EXPECT_DOUBLE_EQ(m.x, x);
        EXPECT_DOUBLE_EQ(m.y, y);
    }
}
