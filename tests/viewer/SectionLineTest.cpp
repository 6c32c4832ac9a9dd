// The section line without a window: sampling along a line through a mesh with linear
// fields (positions, distances, direction and interpolated values), the quantities along the
// line (rotated stresses and strains, the moment of the normal stress), the lines that fail,
// the mouse drag and the Section menu's commands through recording hosts, the XOR drawing on
// a presented copy, and the section data file read back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/MouseModes.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SectionCommands.h"
#include "QuarnPost/core/SectionLine.h"
#include "QuarnPost/core/ViewHost.h"
#include "QuarnPost/core/XorMarks.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_gen;
using namespace quarn_test;

namespace {

constexpr ColorRef kBackground = Rgb(10, 20, 30);

// The fields every test mesh carries: linear in x and y, so that interpolation over any
// triangle gives them back exactly. Strains are the stresses' pattern scaled by 1e-3, the
// shear strain the engineering gxy.
NodeValues LinearField(double x, double y, double) {
    return NodeValues{0.01 * x + 0.02 * y,          -0.01 * y + 0.005 * x,
                      1e-3 * (3 + 2 * x),           1e-3 * (1 - y),
                      1e-3 * (0.5 + 0.1 * x),       3 + 2 * x,
                      1 - y,                        0.5 + 0.1 * x};
}

// Pure shear strain gxy = 2e-3 and a uniform stress sxx = syy = 7 everywhere.
NodeValues ShearField(double, double, double) { return NodeValues{0, 0, 0, 0, 2e-3, 7, 7, 0}; }

void ExpectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::max(std::fabs(expected), 1e-300)) << what << ": "
                                                                                               << actual << " vs "
                                                                                               << expected;
}

// The rectangle [0, 10] x [0, 5] of 10 x 5 squares, opened in a view of 800 x 600: scale 40,
// model (x, y) at pixel (200 + 40 x, 400 - 40 y). Both presented copies are plain.
struct SectionFixture {
    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};
    RecordingMouseHost mouse;
    FindIds ids;
    MouseModes modes{view, host, mouse, ids};
    RecordingSectionHost section;
    SectionCommands commands{view, host, section, modes};

    // `keep` chooses the cells of the mesh (by their centroid); all by default.
    bool Open(const NodeField& field = LinearField,
              const std::function<bool(double, double)>& keep = nullptr) {
        PlaneMesh mesh = RectangleMesh(10, 5, 10, 5, 0.0);
        if (keep) {
            std::vector<std::array<int, 3>> kept;
            for (const auto& c : mesh.cells) {
                double cx = 0, cy = 0;
                for (int v : c) {
                    cx += mesh.nodes[static_cast<std::size_t>(v)][0] / 3;
                    cy += mesh.nodes[static_cast<std::size_t>(v)][1] / 3;
                }
                if (keep(cx, cy)) kept.push_back(c);
            }
            mesh.cells = kept;
        }
        const ResultSet r = MakeResultSet({mesh}, 0, PointLayout::kDefaultPoint, field);
        if (!WriteResultFile(r, "r.out") || !doc.OnOpenDocument("r.out")) return false;
        view.OnInitialUpdate();
        mouse.Present(800, 600, kBackground);
        section.Present(800, 600, kBackground);
        return view.Scale == 40.0 && view.Origin == (PixelPoint{200, 400});
    }
    // A line of two samples at exactly these points.
    void SetLine(double ax, double ay, double bx, double by) {
        view.Section = std::make_unique<SectionLine>();
        SectionLine& line = *view.Section;
        line.SampleCount = 2;
        line.Samples[0].x = ax;
        line.Samples[0].y = ay;
        line.Samples[1].x = bx;
        line.Samples[1].y = by;
        line.ComputeGeometry();
    }
    bool Sample(double sx, double sy, double ex, double ey) {
        view.Section = std::make_unique<SectionLine>();
        return commands.SampleSectionLine(sx, sy, ex, ey);
    }
    double Value(int code, int i) {
        view.Section->ComputeValues(code);
        return view.Section->Values[static_cast<std::size_t>(i)];
    }
    void Drag(PixelPoint from, PixelPoint to) {
        modes.OnMouseMove(from, false);
        modes.OnLButtonDown(from);
        modes.OnMouseMove(PixelPoint{(from.x + to.x) / 2, (from.y + to.y) / 2}, true);
        modes.OnMouseMove(to, true);
        modes.OnLButtonUp(to);
    }
    int MarkedPixels() const { return section.PixelsOtherThan(kBackground); }
};

std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Along y = 2.5 from x = 1 to 9: 1000 samples at x = 1 + 8 i / 999, distances x - 1, the
// direction of the line, and the fields' values; the quantities along a horizontal line are
// the stored components (normal stress syy, shear sxy, shear strain gxy, normal strain eyy).
TEST(ViewerSectionLine, HorizontalLineSamplesTheFields) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.Sample(1, 2.5, 9, 2.5));
    SectionLine& line = *f.view.Section;
    ASSERT_EQ(line.SampleCount, 1000);
    EXPECT_EQ(line.TangentX, 1.0);
    EXPECT_EQ(line.TangentY, 0.0);
    EXPECT_EQ(line.NormalX, -0.0);
    EXPECT_EQ(line.NormalY, 1.0);
    EXPECT_EQ(line.Distances[0], 0.0);
    ExpectRelative(line.SampleStep, 8.0 / 999, 1e-14, "step");

    const int codes[] = {5, 6, 16, 17, 18, 22, 23, 32, 33, 34, 38, 39, 48, 49};
    std::vector<std::vector<double>> values;
    for (int code : codes) {
        line.ComputeValues(code);
        values.push_back(line.Values);
    }
    for (int i = 0; i < 1000; ++i) {
        const Node& s = line.Samples[static_cast<std::size_t>(i)];
        const double x = 1 + 8.0 * i / 999;
        const std::string at = "sample " + std::to_string(i);
        ExpectRelative(s.x, x, 1e-12, at + " x");
        EXPECT_EQ(s.y, 2.5) << at;
        ExpectRelative(line.Distances[static_cast<std::size_t>(i)] + 1.0, x, 1e-12, at + " distance");
        EXPECT_EQ(s.number, -1) << at;
        const NodeValues v = LinearField(s.x, s.y, 0);
        const double stored[] = {s.ux, s.uy, s.exx, s.eyy, s.exy, s.sxx, s.syy, s.sxy};
        for (std::size_t k = 0; k < 8; ++k) ExpectRelative(stored[k], v[k], 1e-12, at + " field " + std::to_string(k));
        // ux, uy, exx, eyy, gxy, eyy (normal), gxy (shear), sxx, syy, sxy, syy, sxy, uy, ux
        const double expected[] = {v[0], v[1], v[2], v[3], v[4], v[3], v[4], v[5], v[6], v[7], v[6], v[7], v[1], v[0]};
        for (std::size_t c = 0; c < std::size(codes); ++c)
            ExpectRelative(values[c][static_cast<std::size_t>(i)], expected[c], 1e-12,
                           at + " code " + std::to_string(codes[c]));
    }
    // The range of the last code evaluated (49, ux = 0.01 x + 0.05 growing along the line).
    EXPECT_EQ(line.Minimum, line.Values[0]);
    EXPECT_EQ(line.Maximum, line.Values[999]);
    line.ComputeValues(0);
    EXPECT_EQ(line.QuantityCode, 0);
    EXPECT_EQ(line.Minimum, 0.0);
    EXPECT_EQ(line.Maximum, 0.0);
}

// A line at 30 degrees: the normal is the tangent turned counter-clockwise, and the normal
// and shear quantities are the tensors rotated onto it (stress and strain, with the shear
// strain's engineering convention on both sides).
TEST(ViewerSectionLine, InclinedLineRotatesTheTensors) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    ASSERT_TRUE(f.Sample(2, 1, 2 + 6 * c, 1 + 6 * s));
    SectionLine& line = *f.view.Section;
    ASSERT_EQ(line.SampleCount, 1000);
    ExpectRelative(line.TangentX, c, 1e-12, "tx");
    ExpectRelative(line.TangentY, s, 1e-12, "ty");
    ExpectRelative(line.NormalX, -s, 1e-12, "nx");
    ExpectRelative(line.NormalY, c, 1e-12, "ny");
    const double n[2] = {-s, c}, t[2] = {c, s};

    for (int i : {0, 1, 500, 998, 999}) {
        const Node& p = line.Samples[static_cast<std::size_t>(i)];
        ExpectRelative(line.Distances[static_cast<std::size_t>(i)], 6.0 * i / 999, 1e-12, "distance");
        const NodeValues v = LinearField(p.x, p.y, 0);
        const double sigma[2][2] = {{v[5], v[7]}, {v[7], v[6]}};
        const double eps[2][2] = {{v[2], v[4] / 2}, {v[4] / 2, v[3]}};
        const auto form = [](const double m[2][2], const double a[2], const double b[2]) {
            double r = 0;
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 2; ++k) r += a[j] * m[j][k] * b[k];
            return r;
        };
        const std::string at = "sample " + std::to_string(i);
        ExpectRelative(f.Value(38, i), form(sigma, n, n), 1e-12, at + " normal stress");
        ExpectRelative(f.Value(39, i), form(sigma, t, n), 1e-12, at + " shear stress");
        ExpectRelative(f.Value(22, i), form(eps, n, n), 1e-12, at + " normal strain");
        ExpectRelative(f.Value(23, i), 2 * form(eps, t, n), 1e-12, at + " shear strain");
        ExpectRelative(f.Value(48, i), v[0] * n[0] + v[1] * n[1], 1e-12, at + " normal displacement");
        ExpectRelative(f.Value(49, i), v[0] * t[0] + v[1] * t[1], 1e-12, at + " tangential displacement");
    }
}

// Pure shear gxy = 2e-3: principal strains of +-1e-3 (the tensor shear is half the stored
// value); along the diagonal the normal strain is -1e-3 and the shear strain vanishes.
TEST(ViewerSectionLine, PureShearStrains) {
    SectionFixture f;
    ASSERT_TRUE(f.Open(ShearField));
    struct Case {
        double sx, sy, ex, ey;
        double normal, shear;
    } cases[] = {{1, 2.5, 9, 2.5, 0.0, 2e-3}, {1, 1, 4, 4, -1e-3, 0.0}, {4, 4, 1, 1, -1e-3, 0.0}};
    for (const Case& k : cases) {
        ASSERT_TRUE(f.Sample(k.sx, k.sy, k.ex, k.ey));
        for (int i : {0, 999}) {
            EXPECT_NEAR(f.Value(19, i), 1e-3, 1e-15);
            EXPECT_NEAR(f.Value(20, i), -1e-3, 1e-15);
            EXPECT_NEAR(f.Value(22, i), k.normal, 1e-15) << k.sx;
            EXPECT_NEAR(f.Value(23, i), k.shear, 1e-15) << k.sx;
        }
    }
}

// Constant normal stress sigma over n samples h apart: M_0 = sigma h^2 n (n - 1) / 2, the
// last the negative, the middle one zero for odd n; without a known step the strips take the
// first spacing.
TEST(ViewerSectionLine, MomentOfConstantStress) {
    struct Case {
        int n;
        double h, sigma;
        bool stepKnown;
    } cases[] = {{2, 0.5, 3.0, true}, {7, 0.25, -2.0, true}, {1000, 8.0 / 999, 5.0, true}, {11, 1.5, 4.0, false}};
    for (const Case& c : cases) {
        SectionLine line;
        line.SampleCount = c.n;
        for (int i = 0; i < c.n; ++i) {
            Node& s = line.Samples[static_cast<std::size_t>(i)];
            s.x = 2.0 + i * c.h;
            s.y = -1.0;
            s.sxx = 100.0;  // along the line: no part of the normal stress
            s.syy = c.sigma;
        }
        if (c.stepKnown) line.SampleStep = c.h;
        line.ComputeGeometry();
        line.ComputeValues(54);
        const double m0 = c.sigma * c.h * c.h * c.n * (c.n - 1) / 2;
        const std::string at = "n " + std::to_string(c.n);
        ExpectRelative(line.Values[0], m0, 1e-10, at + " first");
        ExpectRelative(line.Values[static_cast<std::size_t>(c.n - 1)], -m0, 1e-10, at + " last");
        if (c.n % 2 == 1) {
            EXPECT_NEAR(line.Values[static_cast<std::size_t>(c.n / 2)], 0.0, 1e-10 * std::fabs(m0)) << at;
        }
        const double ends[2] = {line.Values[0], line.Values[static_cast<std::size_t>(c.n - 1)]};
        EXPECT_EQ(line.Minimum, std::min(ends[0], ends[1])) << at;
        EXPECT_EQ(line.Maximum, std::max(ends[0], ends[1])) << at;
    }
}

// A hole across the line (the squares between x = 4 and 6 left out): the samples on both
// sides are packed, the distances jump, and the moment's strips stay one sampling step wide,
// also when the second position already falls into the hole.
TEST(ViewerSectionLine, HoleKeepsTheStripWidth) {
    SectionFixture f;
    ASSERT_TRUE(f.Open(LinearField, [](double x, double) { return x < 4 || x > 6; }));
    struct Case {
        double sx, ex;
    } cases[] = {{1, 9}, {3.999, 9}};
    for (const Case& c : cases) {
        ASSERT_TRUE(f.Sample(c.sx, 2.5, c.ex, 2.5));
        const SectionLine& line = *f.view.Section;
        const double h = (c.ex - c.sx) / 999;
        ExpectRelative(line.SampleStep, h, 1e-14, "step");
        ASSERT_LT(line.SampleCount, 1000);
        ASSERT_GT(line.SampleCount, 500);
        double gap = 0;
        for (int i = 1; i < line.SampleCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_FALSE(line.Samples[k].x > 4.0 && line.Samples[k].x < 6.0) << i;
            gap = std::max(gap, line.Distances[k] - line.Distances[k - 1]);
        }
        EXPECT_GT(gap, 1.99);
        double m0 = 0;
        for (int i = 0; i < line.SampleCount; ++i)
            m0 += h * line.Samples[static_cast<std::size_t>(i)].syy * line.Distances[static_cast<std::size_t>(i)];
        ExpectRelative(f.Value(54, 0), m0, 1e-10, "moment");
    }
    // The second case's first spacing is the whole hole, not the step.
    EXPECT_GT(f.view.Section->Distances[1], 1.99);
}

// Lines with nothing to sample along fail and leave the sample count: equal points, a step
// that vanishes in floating point, a step too small to move the position, a line touching
// the mesh in one position, a line beside it, numbers that are not finite.
TEST(ViewerSectionLine, DegenerateLinesFail) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* what;
        double sx, sy, ex, ey;
    } cases[] = {
        {"equal points", 3, 2, 3, 2},
        {"vanishing step", 0, 2, tiny, 2},
        {"step below the rounding", 1, 2, std::nextafter(1.0, 2.0), 2},
        {"one covered position", -9.99, 2, 0.0, 2},
        {"beside the mesh", -1, 6, 11, 6},
        {"infinite end", 1, 2, inf, 2},
        {"not a number", nan, 2, 5, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(f.Sample(c.sx, c.sy, c.ex, c.ey)) << c.what;
        EXPECT_EQ(f.view.Section->SampleCount, 1000) << c.what;
    }
    EXPECT_TRUE(f.Sample(1, 2, 2, 2));  // the fixture's mesh does sample
}

// On an edge between two cells the lower-numbered cell gives the values, and a point beyond
// every cell gives none.
TEST(ViewerSectionLine, InterpolateAtPointTakesTheFirstCell) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    Node record;
    const int cell = f.commands.InterpolateAtPoint(3.0, 2.5, record);
    ASSERT_GE(cell, 0);
    for (int i = 0; i < cell; ++i) EXPECT_FALSE(f.doc.Cells[static_cast<std::size_t>(i)].Contains(3.0, 2.5));
    EXPECT_EQ(record.x, 3.0);
    ExpectRelative(record.sxx, 9.0, 1e-12, "sxx");
    EXPECT_EQ(f.commands.InterpolateAtPoint(10.5, 2.5, record), -1);
}

// A drag in section mode is trimmed to the first and last pixels over the mesh, in either
// direction; the rubber line is gone afterwards and the new line is drawn and shown.
TEST(ViewerSectionLine, MouseDragIsTrimmedToTheMesh) {
    const struct {
        PixelPoint from, to;
    } drags[] = {{{100, 300}, {500, 300}}, {{700, 340}, {300, 180}}, {{150, 450}, {650, 150}}};
    for (const auto& d : drags) {
        SectionFixture f;
        ASSERT_TRUE(f.Open());
        f.commands.OnCreateSection();
        EXPECT_EQ(f.view.MouseMode, MouseModeValue::kCreateSection);
        f.Drag(d.from, d.to);

        // The first and last pixels of the walk that lie over a cell.
        const long long n = std::max(std::llabs(d.to.x - d.from.x), std::llabs(d.to.y - d.from.y));
        const double dx = double(d.to.x - d.from.x) / n, dy = double(d.to.y - d.from.y) / n;
        std::vector<PixelPoint> covered;
        for (long long r = 0; r <= n; ++r) {
            const PixelPoint p{int(std::trunc(d.from.x + r * dx)), int(std::trunc(d.from.y + r * dy))};
            if (f.modes.FindCellAtPixel(p.x, p.y) >= 0) covered.push_back(p);
        }
        ASSERT_GE(covered.size(), 2u);
        double ax, ay, bx, by;
        f.view.ScreenToModel(covered.front().x, covered.front().y, ax, ay);
        f.view.ScreenToModel(covered.back().x, covered.back().y, bx, by);

        ASSERT_TRUE(f.view.Section);
        const SectionLine& line = *f.view.Section;
        EXPECT_EQ(line.Samples[0].x, ax);
        EXPECT_EQ(line.Samples[0].y, ay);
        EXPECT_EQ(line.Distances[0], 0.0);
        const double step = std::hypot(bx - ax, by - ay) / 999;
        const Node& last = line.Samples[static_cast<std::size_t>(line.SampleCount - 1)];
        // The last position lands on the last covered point up to the sum's rounding, or one
        // step short when the rounding carried it just outside the mesh.
        EXPECT_LE(std::hypot(last.x - bx, last.y - by), step * 1.0001);
        EXPECT_GE(line.SampleCount, 999);

        EXPECT_EQ(f.view.MouseMode, MouseModeValue::kNone);
        EXPECT_FALSE(f.mouse.captured);
        EXPECT_EQ(f.view.SectionLineShown, 1);
        EXPECT_GT(f.MarkedPixels(), 0);
        EXPECT_EQ(f.host.repaints, 0);
        EXPECT_TRUE(f.section.messages.empty());
        // The rubber line was erased from the copy it was drawn on.
        for (int y = 0; y < f.mouse.height; y += 1)
            for (int x = 0; x < f.mouse.width; x += 1) ASSERT_EQ(f.mouse.PixelAt(x, y), kBackground) << x << "," << y;
        EXPECT_TRUE(f.commands.Update(ID_REMOVE_SECTION).enabled);
    }
}

// A drag beside the mesh, one that touches it only at its corner pixel, and a click: no line, no
// message, mode 0, Remove Section greyed.
TEST(ViewerSectionLine, FailedDragsAreDroppedSilently) {
    const struct {
        PixelPoint from, to;
    } drags[] = {{{100, 50}, {700, 50}}, {{100, 300}, {300, 100}}, {{300, 300}, {300, 300}}};
    for (const auto& d : drags) {
        SectionFixture f;
        ASSERT_TRUE(f.Open());
        f.commands.OnCreateSection();
        f.Drag(d.from, d.to);
        EXPECT_FALSE(f.view.Section);
        EXPECT_TRUE(f.section.messages.empty());
        EXPECT_EQ(f.view.MouseMode, MouseModeValue::kNone);
        EXPECT_FALSE(f.mouse.captured);
        EXPECT_EQ(f.view.SectionLineShown, 0);
        EXPECT_EQ(f.MarkedPixels(), 0);
        EXPECT_FALSE(f.commands.Update(ID_REMOVE_SECTION).enabled);
        EXPECT_FALSE(f.commands.Update(ID_SHOW_SECTION_LINE).enabled);
        EXPECT_TRUE(f.commands.Update(ID_CREATE_SECTION).enabled);
    }
}

// The XOR drawing: a segment and hatch ticks every 10 pixels on the side away from the
// normal; a line under 10 pixels gets one tick at its start; drawing again restores the copy.
TEST(ViewerSectionLine, DrawingHasTicksAndUndoesItself) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    const std::vector<std::uint32_t> plain = f.section.pixels;

    f.SetLine(1, 2.5, 9, 2.5);  // pixels (240, 300) to (560, 300): 32 intervals
    f.commands.DrawSectionLine();
    for (int x = 240; x < 560; ++x) EXPECT_EQ(f.section.PixelAt(x, 300), kXorMarkColor ^ kBackground) << x;
    int ticks = 0;
    for (int x = 200; x < 600; ++x) ticks += f.section.PixelAt(x, 303) != kBackground;
    EXPECT_EQ(ticks, 33);
    for (int i = 0; i <= 32; ++i) EXPECT_NE(f.section.PixelAt(240 + 10 * i - 3, 303), kBackground) << i;
    for (int x = 200; x < 600; ++x) EXPECT_EQ(f.section.PixelAt(x, 297), kBackground) << x;  // none above
    f.commands.DrawSectionLine();
    EXPECT_EQ(f.section.pixels, plain);

    f.SetLine(1, 2.5, 1.125, 2.5);  // 5 pixels
    f.commands.DrawSectionLine();
    ticks = 0;
    for (int x = 200; x < 600; ++x) ticks += f.section.PixelAt(x, 303) != kBackground;
    EXPECT_EQ(ticks, 1);
    EXPECT_NE(f.section.PixelAt(237, 303), kBackground);
    f.commands.DrawSectionLine();
    EXPECT_EQ(f.section.pixels, plain);

    // Zoomed in far, the line runs far beyond the copy: only the ticks near it are drawn,
    // and the drawing still undoes itself.
    f.view.Scale = 4e7;
    f.commands.DrawSectionLine();
    f.commands.DrawSectionLine();
    EXPECT_EQ(f.section.pixels, plain);

    f.view.Section.reset();
    f.commands.DrawSectionLine();
    EXPECT_EQ(f.section.pixels, plain);
}

// Create Section over a line: No keeps the line, its drawing and the mode; Yes erases the
// drawing, drops the line, tells an open curve window and enters section mode.
TEST(ViewerSectionLine, CreateSectionAsksBeforeDroppingTheLine) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    const std::vector<std::uint32_t> plain = f.section.pixels;
    ASSERT_TRUE(f.Sample(1, 2.5, 9, 2.5));
    f.commands.OnShowSectionLine();
    ASSERT_EQ(f.view.SectionLineShown, 1);
    const std::vector<std::uint32_t> drawn = f.section.pixels;
    const SectionLine* line = f.view.Section.get();
    f.view.CurveWindowOpen = 1;

    f.section.yesNoAnswers = {false};
    EXPECT_TRUE(f.commands.Execute(ID_CREATE_SECTION));
    ASSERT_EQ(f.section.questions.size(), 1u);
    EXPECT_EQ(f.section.questions[0],
              (ShownMessage{"Create Section", "The existing section line will be destroyed.\nContinue anyway?",
                            MessageIcon::kExclamation}));
    EXPECT_EQ(f.view.Section.get(), line);
    EXPECT_EQ(f.section.pixels, drawn);
    EXPECT_EQ(f.view.SectionLineShown, 1);
    EXPECT_EQ(f.view.MouseMode, MouseModeValue::kNone);
    EXPECT_EQ(f.host.curveInvalidations, 0);

    f.section.yesNoAnswers = {true};
    EXPECT_TRUE(f.commands.Execute(ID_CREATE_SECTION));
    EXPECT_FALSE(f.view.Section);
    EXPECT_EQ(f.section.pixels, plain);
    EXPECT_EQ(f.view.SectionLineShown, 0);
    EXPECT_EQ(f.view.MouseMode, MouseModeValue::kCreateSection);
    EXPECT_EQ(f.view.AnchorPoint, (PixelPoint{-100, -100}));
    EXPECT_EQ(f.host.curveInvalidations, 1);

    // Without a line there is nothing to ask.
    EXPECT_TRUE(f.commands.Execute(ID_CREATE_SECTION));
    EXPECT_EQ(f.section.questions.size(), 2u);
}

// Remove Section and Show Section Line: removal erases a shown line and leaves mode 33; the
// show command toggles the drawing and its check mark; a repaint wipes both.
TEST(ViewerSectionLine, RemoveAndShowSectionLine) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    const std::vector<std::uint32_t> plain = f.section.pixels;
    ASSERT_TRUE(f.Sample(1, 1, 9, 4));
    EXPECT_EQ(f.commands.Update(ID_SHOW_SECTION_LINE), (ViewCommandState{true, true, false}));
    EXPECT_TRUE(f.commands.Execute(ID_SHOW_SECTION_LINE));
    EXPECT_EQ(f.commands.Update(ID_SHOW_SECTION_LINE), (ViewCommandState{true, true, true}));
    EXPECT_NE(f.section.pixels, plain);
    EXPECT_TRUE(f.commands.Execute(ID_SHOW_SECTION_LINE));
    EXPECT_EQ(f.section.pixels, plain);
    EXPECT_EQ(f.view.SectionLineShown, 0);

    EXPECT_TRUE(f.commands.Execute(ID_SHOW_SECTION_LINE));
    f.view.CurveWindowOpen = 1;
    EXPECT_TRUE(f.commands.Execute(ID_REMOVE_SECTION));
    EXPECT_FALSE(f.view.Section);
    EXPECT_EQ(f.section.pixels, plain);
    EXPECT_EQ(f.view.SectionLineShown, 0);
    EXPECT_EQ(f.view.MouseMode, MouseModeValue::kRemoveSection);
    EXPECT_EQ(f.host.curveInvalidations, 1);
    for (int id : {ID_REMOVE_SECTION, ID_SECTION_PROPERTIES, ID_EXPORT_SECTION_DATA, ID_SHOW_SECTION_LINE}) {
        EXPECT_EQ(f.commands.Update(id), (ViewCommandState{true, false, false})) << id;
        EXPECT_FALSE(f.commands.Execute(id)) << id;
    }
    EXPECT_EQ(f.commands.Update(ID_SHOW_CURVES), (ViewCommandState{true, true, false}));
    EXPECT_EQ(f.commands.Update(ID_ZOOM_IN), ViewCommandState{});

    // A repaint (a zoom) paints over the line and clears its check; the command shows the
    // line again on the new frame.
    ASSERT_TRUE(f.Sample(1, 1, 9, 4));
    EXPECT_TRUE(f.commands.Execute(ID_SHOW_SECTION_LINE));
    RecordingCanvas window;
    f.view.OnZoomIn();
    f.view.OnDraw(window);
    f.section.Present(800, 600, kBackground);
    EXPECT_EQ(f.commands.Update(ID_SHOW_SECTION_LINE), (ViewCommandState{true, true, false}));
    EXPECT_TRUE(f.commands.Execute(ID_SHOW_SECTION_LINE));
    EXPECT_EQ(f.view.SectionLineShown, 1);
    EXPECT_NE(f.section.pixels, plain);

    // Opening a result file drops the line.
    f.view.OnInitialUpdate();
    EXPECT_FALSE(f.view.Section);
}

// Create Section waits for a loaded result.
TEST(ViewerSectionLine, CreateSectionNeedsAResult) {
    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost host;
    CQuarnPostView view{doc, host};
    RecordingMouseHost mouse;
    MouseModes modes{view, host, mouse};
    RecordingSectionHost section;
    SectionCommands commands{view, host, section, modes};
    EXPECT_EQ(commands.Update(ID_CREATE_SECTION), (ViewCommandState{true, false, false}));
    EXPECT_FALSE(commands.Execute(ID_CREATE_SECTION));
    EXPECT_EQ(view.MouseMode, 0);
}

// The dialog's table, its points, and the refusal of numbers that are not finite, each on
// its own edit.
TEST(ViewerSectionLine, SectionDialogModel) {
    SectionDlg dlg;
    EXPECT_EQ(dlg.Template(), 185);
    EXPECT_STREQ(dlg.Caption(), "Section Properties");
    std::vector<int> edits;
    for (const SettingsControl& c : dlg.Controls())
        if (c.kind == ControlKind::RealEdit) edits.push_back(c.id);
    EXPECT_EQ(edits, (std::vector<int>{1095, 1096, 1097, 1068}));
    ASSERT_NE(dlg.Find(1094), nullptr);
    EXPECT_EQ(dlg.Find(1094)->kind, ControlKind::Check);
    EXPECT_STREQ(dlg.Find(1094)->label, "&Show section line");
    EXPECT_TRUE(dlg.showLine);

    dlg.SetPoints(1, -2, 3e300, -4e-300);
    double v[4];
    dlg.GetPoints(v[0], v[1], v[2], v[3]);
    EXPECT_EQ((std::vector<double>(v, v + 4)), (std::vector<double>{1, -2, 3e300, -4e-300}));
    EXPECT_FALSE(dlg.Validate());

    const double bad[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (int k = 0; k < 4; ++k)
        for (double b : bad) {
            double p[4] = {1, 2, 3, 4};
            p[k] = b;
            dlg.SetPoints(p[0], p[1], p[2], p[3]);
            const auto refusal = dlg.Validate();
            ASSERT_TRUE(refusal) << k;
            EXPECT_EQ(refusal->message, "Please enter a number.");
            EXPECT_EQ(refusal->control, edits[static_cast<std::size_t>(k)]);
        }
}

// Section Properties: opens on the first and last samples; Cancel and a refused entry change
// nothing; typed points replace the line (drawn, shown, the curve window told); points
// beside the mesh leave no line and show the message.
TEST(ViewerSectionLine, SectionPropertiesRebuildsTheLine) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    const std::vector<std::uint32_t> plain = f.section.pixels;
    ASSERT_TRUE(f.Sample(1, 2.5, 9, 2.5));
    f.commands.OnShowSectionLine();
    const std::vector<std::uint32_t> drawn = f.section.pixels;
    const SectionLine* old = f.view.Section.get();
    f.view.CurveWindowOpen = 1;
    using A = RecordingSectionHost::DialogAnswer;

    f.section.dialogAnswers = {std::nullopt, A{1, 2, std::numeric_limits<double>::quiet_NaN(), 4}};
    EXPECT_TRUE(f.commands.Execute(ID_SECTION_PROPERTIES));
    EXPECT_TRUE(f.commands.Execute(ID_SECTION_PROPERTIES));
    ASSERT_EQ(f.section.dialogsShown.size(), 2u);
    const A shown = f.section.dialogsShown[0];
    EXPECT_EQ(shown.sx, 1.0);
    EXPECT_EQ(shown.sy, 2.5);
    EXPECT_EQ(shown.ex, f.view.Section->Samples[999].x);
    EXPECT_EQ(shown.ey, 2.5);
    ASSERT_EQ(f.section.refusals.size(), 1u);
    EXPECT_EQ(f.section.refusals[0].control, SectionDlg::kEndXEdit);
    EXPECT_EQ(f.view.Section.get(), old);
    EXPECT_EQ(f.section.pixels, drawn);
    EXPECT_EQ(f.host.curveInvalidations, 0);

    f.section.dialogAnswers = {A{2, 1, 8, 4}};
    EXPECT_TRUE(f.commands.Execute(ID_SECTION_PROPERTIES));
    ASSERT_TRUE(f.view.Section);
    EXPECT_EQ(f.view.Section->Samples[0].x, 2.0);
    EXPECT_EQ(f.view.Section->Samples[0].y, 1.0);
    EXPECT_EQ(f.view.SectionLineShown, 1);
    EXPECT_EQ(f.host.curveInvalidations, 1);
    // Only the new line is on the copy: erasing it gives the plain copy back.
    f.commands.DrawSectionLine();
    EXPECT_EQ(f.section.pixels, plain);
    f.commands.DrawSectionLine();

    f.section.dialogAnswers = {A{-1, 6, 11, 6}};
    EXPECT_TRUE(f.commands.Execute(ID_SECTION_PROPERTIES));
    EXPECT_FALSE(f.view.Section);
    EXPECT_EQ(f.view.SectionLineShown, 0);
    EXPECT_EQ(f.section.pixels, plain);
    EXPECT_EQ(f.host.curveInvalidations, 2);
    ASSERT_EQ(f.section.messages.size(), 1u);
    EXPECT_EQ(f.section.messages[0],
              (ShownMessage{"Section Properties",
                            "Section properties are not defined properly.\nNo section line is created.",
                            MessageIcon::kExclamation}));
    EXPECT_TRUE(f.section.releases > 0);
}

// Show Curves: without a line the message, and an open window comes to the front; with a
// line the window opens once and is restored afterwards.
TEST(ViewerSectionLine, ShowCurvesOpensOrRestoresTheWindow) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    const ShownMessage noLine{"Section Curve", "There is no section line.", MessageIcon::kExclamation};

    EXPECT_TRUE(f.commands.Execute(ID_SHOW_CURVES));
    EXPECT_EQ(f.section.messages, (std::vector<ShownMessage>{noLine}));
    EXPECT_EQ(f.section.curveOpens, 0);
    EXPECT_EQ(f.view.CurveWindowOpen, 0);

    ASSERT_TRUE(f.Sample(1, 2.5, 9, 2.5));
    f.section.curveOpenSucceeds = false;
    f.commands.OnShowCurves();
    EXPECT_EQ(f.view.CurveWindowOpen, 0);
    f.section.curveOpenSucceeds = true;
    f.commands.OnShowCurves();
    EXPECT_EQ(f.view.CurveWindowOpen, 1);
    EXPECT_EQ(f.section.curveOpens, 2);
    f.commands.OnShowCurves();
    EXPECT_EQ(f.section.curveOpens, 2);
    EXPECT_EQ(f.section.curveRestores, 1);

    f.view.Section.reset();
    f.commands.OnShowCurves();
    EXPECT_EQ(f.section.messages, (std::vector<ShownMessage>{noLine, noLine}));
    EXPECT_EQ(f.section.curveRestores, 2);
}

// The section data file: the exact text of a small line, one 195-character line per sample.
TEST(ViewerSectionLine, SectionDataText) {
    SectionLine line;
    line.SampleCount = 2;
    Node& a = line.Samples[0];
    Node& b = line.Samples[1];
    a.x = 1;
    a.y = -2.5;
    b.x = 12345.678;
    b.y = -0.000123456;
    b.ux = 1e-300;
    b.sxy = -7.25e12;
    line.ComputeGeometry();
    const std::string text = SectionCommands::SectionDataText(line);
    std::string expected =
        "   1.0000e+00  -2.5000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00"
        "   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00"
        "   0.0000e+00\n"
        "   1.2346e+04  -1.2346e-04   1.2345e+04  1.0000e-300   0.0000e+00   0.0000e+00   0.0000e+00"
        "   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00"
        "  -7.2500e+12\n";
    EXPECT_EQ(text, expected);
}

// Export: without a line the message; Cancel writes nothing; a written file has one line of
// 195 characters per sample whose numbers read back as the samples printed; a file that
// cannot be made, or whose writing fails on the way, is reported and leaves no file.
TEST(ViewerSectionLine, ExportWritesTheSamples) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    EXPECT_FALSE(f.commands.ExportSectionData());
    EXPECT_EQ(f.section.messages,
              (std::vector<ShownMessage>{{"Export Section Data", "No section is created.", MessageIcon::kExclamation}}));
    EXPECT_TRUE(f.section.exportDialogs.empty());

    ASSERT_TRUE(f.Sample(1, 1, 9, 4));
    f.section.chosenPath.reset();
    EXPECT_FALSE(f.commands.ExportSectionData());
    ASSERT_EQ(f.section.exportDialogs.size(), 1u);
    EXPECT_EQ(f.section.exportDialogs[0].folder, f.doc.FileFolder);
    EXPECT_EQ(f.section.exportDialogs[0].defaultExtension, "dat");
    EXPECT_EQ(f.section.exportDialogs[0].filter, "Data Files (*.dat)|*.dat|All Files (*.*)|*.*||");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"r.out"}));

    f.section.chosenPath = "cut.dat";
    WriteFile("cut.dat", "old contents");
    EXPECT_TRUE(f.commands.Execute(ID_EXPORT_SECTION_DATA));
    const SectionLine& line = *f.view.Section;
    std::istringstream in(ReadFile("cut.dat"));
    std::string row;
    int rows = 0;
    while (std::getline(in, row)) {
        ASSERT_LT(rows, line.SampleCount);
        ASSERT_EQ(row.size(), 195u) << rows;
        const Node& s = line.Samples[static_cast<std::size_t>(rows)];
        const double want[15] = {s.x,  s.y,  line.Distances[static_cast<std::size_t>(rows)],
                                 s.ux, s.uy, s.vx, s.vy, s.ax, s.ay, s.exx, s.eyy, s.exy, s.sxx, s.syy, s.sxy};
        for (int k = 0; k < 15; ++k) {
            const double read = std::strtod(row.substr(static_cast<std::size_t>(13 * k), 13).c_str(), nullptr);
            char printed[32];
            std::snprintf(printed, sizeof printed, "%.4e", want[k]);
            EXPECT_EQ(read, std::strtod(printed, nullptr)) << rows << " " << k;
            EXPECT_LE(std::fabs(read - want[k]), 5e-5 * std::fabs(want[k]) + 1e-300) << rows << " " << k;
        }
        ++rows;
    }
    EXPECT_EQ(rows, line.SampleCount);
    EXPECT_EQ(FileSize("cut.dat"), 196L * line.SampleCount);
    EXPECT_EQ(f.section.messages.size(), 1u);

    // A folder that does not exist.
    f.section.chosenPath = "missing/cut.dat";
    EXPECT_FALSE(f.commands.ExportSectionData());
    ASSERT_EQ(f.section.messages.size(), 2u);
    EXPECT_EQ(f.section.messages[1], (ShownMessage{"Export Section Data", "Can not save to file missing/cut.dat (No such file or directory).\n",
                                                   MessageIcon::kExclamation}));

    // A write that fails after the file was opened: the process may write only 4 KiB.
    bool written = false;
    {
        const ScopedFileSizeLimit limit(4096);
        if (!limit.Applied()) GTEST_SKIP() << "file size already limited";
        f.section.chosenPath = "full.dat";
        written = f.commands.ExportSectionData();
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(f.section.messages.size(), 3u);
    EXPECT_EQ(f.section.messages[2].text, "Can not save to file full.dat (File too large).\n");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"cut.dat", "r.out"}));
}

// The export writes the file its answer names with ".dat", also where the name holds a dot of
// its own; where that file is there already the dialog asked nothing about it, so the export
// asks: No writes nothing and shows the dialog again, Yes replaces it.
TEST(ViewerSectionLine, ExportAsksBeforeTheNameWithItsEndingReplacesAFile) {
    SectionFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.Sample(1, 1, 9, 4));
    const long size = 196L * f.view.Section->SampleCount;
    f.section.chosenPath = "cut.v2";
    EXPECT_TRUE(f.commands.ExportSectionData());
    EXPECT_EQ(FileSize("cut.v2.dat"), size);
    EXPECT_TRUE(f.section.replaceQuestions.empty());

    const ShownMessage asked{"Export Section Data", "cut.v2.dat already exists.\nDo you want to replace it?"};
    WriteFile("cut.v2.dat", "kept");
    f.section.againPaths = {std::string("cut.txt"), std::nullopt};
    EXPECT_TRUE(f.commands.ExportSectionData());  // No, then another name
    EXPECT_EQ(ReadFile("cut.v2.dat"), "kept");
    EXPECT_EQ(FileSize("cut.txt.dat"), size);
    f.section.againPaths = {std::nullopt};
    EXPECT_FALSE(f.commands.ExportSectionData());  // No, then Cancel
    EXPECT_EQ(ReadFile("cut.v2.dat"), "kept");
    EXPECT_EQ(f.section.replaceQuestions, (std::vector<ShownMessage>{asked, asked}));
    EXPECT_EQ(f.section.exportDialogs.size(), 5u);
    f.section.replaceYes = true;
    EXPECT_TRUE(f.commands.ExportSectionData());
    EXPECT_EQ(FileSize("cut.v2.dat"), size);
    EXPECT_EQ(f.section.replaceQuestions.size(), 3u);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"cut.txt.dat", "cut.v2.dat", "r.out"}));
    EXPECT_TRUE(f.section.messages.empty());
}
