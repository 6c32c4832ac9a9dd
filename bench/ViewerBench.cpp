// Times the result viewer's open of a result file and its redraws of one frame in the usual
// display modes, off screen, at a given client size.
//
//   quarn_viewer_bench <file.out> [repeats] [width height]    (default 20, 1280 x 1024)
//
// The open is the document's whole open: the checks of the file, the read of its last step
// and the ranges of every quantity. A redraw is the view's paint: the frame drawn into a
// fresh bitmap of the client size and copied onto the window's picture. Printed per mode:
// the best and the median of the repeats. Not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/DocumentHost.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/Quantities.h"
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
    return 0;
}
