// Times the result viewer's open of a result file and its redraws of one frame in the usual
// display modes, off screen, at a given client size.
//
//   quarn_viewer_bench <file.out> [repeats] [width height]    (default 20, 1280 x 1024)
//
// The open is the document's whole open: the checks of the file, the read of its last step
// and the ranges of every quantity. A redraw is the view's paint: the frame drawn into a
// fresh bitmap of the client size and copied onto the window's picture. A section is the
// section line's fill of 1000 samples, typed between two model points or dragged between two
// client pixels after the fit (the drag starts off the body and is trimmed to it). Printed
// per mode: the best and the median of the repeats. Not a test.
//
// The sections are laid across the plate `quarn_make_results large` writes; on another file
// their check of the samples fails.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/DocumentHost.h"
#include "QuarnPost/core/MouseModes.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/Quantities.h"
#include "QuarnPost/core/SectionCommands.h"
#include "QuarnPost/core/SectionLine.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/ViewHost.h"

using namespace quarn::post;

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    double best = 0.0;
    double median = 0.0;
};

// Milliseconds of `repeats` runs of `work`.
Timing Measure(int repeats, const std::function<bool()>& work, bool& ok) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const Clock::time_point start = Clock::now();
        ok = work() && ok;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return Timing{ms.front(), ms[ms.size() / 2]};
}

void Report(const char* what, const Timing& t) {
    std::printf("  %-52s %9.1f ms %9.1f ms\n", what, t.best, t.median);
}

// The ruler's style with every other setting kept.
void SetRulerStyle(ColorRuler& ruler, int style) {
    int autoScale = 0, oldStyle = 0, mode = 0, major = 0, minor = 0;
    double lo = 0.0, hi = 0.0;
    ruler.GetScale(autoScale, oldStyle, mode, major, minor, lo, hi);
    ruler.SetScale(autoScale, style, mode, major, minor, lo, hi);
}

// The generated plate: the quarter x, y in [0, 10] of a plate with a hole of radius 1 at the
// origin.
constexpr double kPlateSide = 10.0;
constexpr double kHoleRadius = 1.0;

struct ModelPoint {
    double x = 0.0, y = 0.0;
};

bool InPlate(ModelPoint p) {
    return p.x >= 0.0 && p.x <= kPlateSide && p.y >= 0.0 && p.y <= kPlateSide &&
           p.x * p.x + p.y * p.y >= kHoleRadius * kHoleRadius;
}

ModelPoint Along(ModelPoint a, ModelPoint b, double t) {
    return ModelPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

double Distance(ModelPoint a, ModelPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Where the segment from a to b first and last lies on the plate, walked in steps far finer
// than a pixel; false when it misses the plate.
bool PlateCrossing(ModelPoint a, ModelPoint b, ModelPoint& first, ModelPoint& last) {
    constexpr int kSteps = 200000;
    int lo = -1, hi = -1;
    for (int i = 0; i <= kSteps; ++i) {
        if (!InPlate(Along(a, b, static_cast<double>(i) / kSteps))) continue;
        if (lo < 0) lo = i;
        hi = i;
    }
    if (lo < 0) return false;
    first = Along(a, b, static_cast<double>(lo) / kSteps);
    last = Along(a, b, static_cast<double>(hi) / kSteps);
    return true;
}

// What a filled section must show: at least `minimum` samples (all of them when the line
// lies inside the plate), its first and last samples within `tolerance` of the ends the
// plate's geometry gives.
struct SectionExpectation {
    const char* name = "";
    int minimum = SectionLine::kCapacity;
    ModelPoint first, last;
    double tolerance = 0.0;
};

// Loud about a section that is missing, short or misplaced.
bool SectionAsExpected(const CQuarnPostView& view, const SectionExpectation& e) {
    const SectionLine* line = view.Section.get();
    if (line == nullptr) {
        std::fprintf(stderr, "quarn_viewer_bench: %s: no section line\n", e.name);
        return false;
    }
    const int n = line->SampleCount;
    if (n < e.minimum || n > SectionLine::kCapacity) {
        std::fprintf(stderr, "quarn_viewer_bench: %s: %d samples, expected %d to %d\n", e.name, n, e.minimum,
                     SectionLine::kCapacity);
        return false;
    }
    const Node& s0 = line->Samples.front();
    const Node& s1 = line->Samples[static_cast<std::size_t>(n - 1)];
    const double d0 = Distance(ModelPoint{s0.x, s0.y}, e.first);
    const double d1 = Distance(ModelPoint{s1.x, s1.y}, e.last);
    if (!(d0 <= e.tolerance && d1 <= e.tolerance)) {
        std::fprintf(stderr,
                     "quarn_viewer_bench: %s: runs from (%.6f, %.6f) to (%.6f, %.6f), expected (%.6f, %.6f) to "
                     "(%.6f, %.6f) within %.2g\n",
                     e.name, s0.x, s0.y, s1.x, s1.y, e.first.x, e.first.y, e.last.x, e.last.y, e.tolerance);
        return false;
    }
    return true;
}

void ReportSamples(const CQuarnPostView& view) {
    const SectionLine& line = *view.Section;
    const Node& s0 = line.Samples.front();
    const Node& s1 = line.Samples[static_cast<std::size_t>(line.SampleCount - 1)];
    std::printf("    %d samples from (%.4f, %.4f) to (%.4f, %.4f)\n", line.SampleCount, s0.x, s0.y, s1.x, s1.y);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarn_viewer_bench <file.out> [repeats] [width height]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int width = argc > 4 ? std::atoi(argv[3]) : 1280;
    const int height = argc > 4 ? std::atoi(argv[4]) : 1024;
    if (width < 1 || height < 1) {
        std::fprintf(stderr, "quarn_viewer_bench: the size must be positive\n");
        return 2;
    }

    bool ok = true;
    RecordingDocumentHost quietHost;
    const Timing open = Measure(repeats, [&] {
        CQuarnPostDoc doc(quietHost);
        return doc.OnOpenDocument(path);
    }, ok);
    RecordingDocumentHost host;
    CQuarnPostDoc doc(host);
    if (!ok || !doc.OnOpenDocument(path)) {
        std::fprintf(stderr, "quarn_viewer_bench: %s does not open\n", path.c_str());
        return 1;
    }
    std::printf("%s: %d nodes, %d cells, %d boundary segments; %d x %d pixels\n", path.c_str(), doc.NodeCount,
                doc.CellCount, doc.SegmentCount, width, height);
    std::printf("  %-52s %12s %12s\n", "", "best", "median");
    Report("open (checks, last step, ranges)", open);

    RecordingViewHost viewHost;
    viewHost.client = Rect{0, 0, width, height};
    CQuarnPostView view(doc, viewHost);
    view.OnInitialUpdate();
    CDib window(width, height, 32);
    if (!window.MakeSection()) return 1;
    SoftwareCanvas windowCanvas = window.SelectInto();
    auto redraw = [&] {
        view.OnDraw(windowCanvas);
        return true;
    };

    const int mises = QuantityCodes::kMisesStress;
    view.ContourQuantity = mises;
    view.Ruler.SetValueRange(doc.MinValue[mises], doc.MaxValue[mises]);
    view.ShowCells = 1;
    view.ShowBorder = 1;
    view.ShowRuler = 1;
    SetRulerStyle(view.Ruler, ColorRuler::kSmoothColor);
    Report("smooth colour, cell edges, border, ruler", Measure(repeats, redraw, ok));
    SetRulerStyle(view.Ruler, ColorRuler::kLeapedColor);
    Report("leaped colour, cell edges, border, ruler", Measure(repeats, redraw, ok));
    view.ShowCells = 0;
    SetRulerStyle(view.Ruler, ColorRuler::kLineOnly);
    Report("line-only contours, border, ruler", Measure(repeats, redraw, ok));

    view.ContourQuantity = 0;
    view.ShowRuler = 0;
    view.ShowNodes = 1;
    view.VectorKind = QuantityCodes::kDisplacement;
    view.Arrows.SetReferenceValue(doc.MaxValue[QuantityCodes::kDisplacement]);
    view.ShowVectorScale = 1;
    Report("node symbols, displacement arrows, border, legend", Measure(repeats, redraw, ok));
    if (windowCanvas.OutsideWrites() != 0) {
        std::fprintf(stderr, "quarn_viewer_bench: writes outside the picture\n");
        return 1;
    }

    // The sections, on the view as fitted and drawn: the drag's hit test takes the cells'
    // screen points from the last paint.
    if (!view.HasNodeScreenPoints) {
        std::fprintf(stderr, "quarn_viewer_bench: the paint left no screen points for the drag\n");
        return 1;
    }
    RecordingMouseHost mouseHost;
    FindIds findIds;
    MouseModes mouse(view, viewHost, mouseHost, findIds);
    RecordingSectionHost sectionHost;
    SectionCommands sections(view, viewHost, sectionHost, mouse);
    const int positions = SectionLine::kCapacity;

    // Typed: inside the plate all the way, so every position lies over a cell. One from just
    // above the top of the hole to just below the top edge, where the stress concentrates;
    // one diagonal from beside the hole to near the far corner.
    struct Cut {
        const char* name;
        ModelPoint from, to;
    };
    const Cut typed[] = {
        {"section typed: hole top to top edge", {0.1, 1.05}, {0.1, 9.95}},
        {"section typed: diagonal beside the hole", {1.9, 0.05}, {9.1, 9.95}},
    };
    for (const Cut& c : typed) {
        if (!InPlate(c.from) || !InPlate(c.to)) {
            std::fprintf(stderr, "quarn_viewer_bench: %s: an end lies off the plate\n", c.name);
            return 1;
        }
        const SectionExpectation e{c.name, positions, c.from, c.to, 1e-9};
        Report(c.name, Measure(repeats, [&] {
            view.Section = std::make_unique<SectionLine>();
            if (!sections.SampleSectionLine(c.from.x, c.from.y, c.to.x, c.to.y)) {
                std::fprintf(stderr, "quarn_viewer_bench: %s: the line is refused\n", c.name);
                return false;
            }
            return SectionAsExpected(view, e);
        }, ok));
        if (view.Section) ReportSamples(view);
    }

    // Dragged along the same two lines from off the body (inside the hole, below the plate) to
    // beyond its outer edge: the walk trims the line to the pixels over a cell. The trimmed
    // ends sit within a pixel or so of the plate's border, so the positions that close to
    // an end may fall just off the mesh.
    const Cut dragged[] = {
        {"section dragged: hole to top edge, trimmed", {0.1, 0.5}, {0.1, 10.5}},
        {"section dragged: diagonal across the plate, trimmed", {1.5, -0.5}, {9.5, 10.5}},
    };
    const double pixelTolerance = 2.0 / view.Scale;
    for (const Cut& c : dragged) {
        const PixelPoint p0 = view.ModelToScreen(c.from.x, c.from.y);
        const PixelPoint p1 = view.ModelToScreen(c.to.x, c.to.y);
        const Rect client = viewHost.client;
        for (const PixelPoint& p : {p0, p1})
            if (p.x < client.left || p.x >= client.right || p.y < client.top || p.y >= client.bottom) {
                std::fprintf(stderr, "quarn_viewer_bench: %s: (%d, %d) lies outside the window\n", c.name, p.x, p.y);
                return 1;
            }
        ModelPoint first, last;
        if (InPlate(c.from) || InPlate(c.to) || !PlateCrossing(c.from, c.to, first, last)) {
            std::fprintf(stderr, "quarn_viewer_bench: %s: the drag must cross the plate from off it\n", c.name);
            return 1;
        }
        const double step = Distance(first, last) / (positions - 1);
        const int slack = static_cast<int>(std::ceil(pixelTolerance / step));
        const SectionExpectation e{c.name, positions - 2 * slack, first, last, pixelTolerance};
        Report(c.name, Measure(repeats, [&] {
            view.Section = std::make_unique<SectionLine>();
            if (!sections.CreateSectionLine(p0, p1)) {
                std::fprintf(stderr, "quarn_viewer_bench: %s: the drag makes no line\n", c.name);
                return false;
            }
            return SectionAsExpected(view, e);
        }, ok));
        if (view.Section) ReportSamples(view);
    }
    view.Section.reset();
    return ok ? 0 : 1;
}
