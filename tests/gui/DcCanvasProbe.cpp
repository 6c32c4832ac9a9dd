// Draws the viewer's canvas scenes on a wx memory bitmap through the device-context canvas:
// `gui_canvas_probe FOLDER` writes FOLDER/<scene>.bmp for each scene, on white, and
// FOLDER/probe.txt with what the canvas answered (text extents, pixels read back).
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "QuarnPost/ui/DcCanvas.h"

namespace {

using namespace quarn::post;

// Every saved picture is this size; the tests check each scene for 64 by 48.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Fed to the nonfinite scene, whose picture is expected to stay all white.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The 3 x 2 picture the image scenes copy, one colour a pixel (0x00RRGGBB words, top row first).
std::uint32_t g_picture[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0x202020};
// The six 4-byte words are handed over as bytes: 3 pixels wide, 2 high, and 3 x 4 = 12 bytes from
// one row to the next.
const PixelSurface kPicture{reinterpret_cast<std::uint8_t*>(g_picture), 3, 2, 12};

// Draws one scene on a white 24-bit bitmap and saves it as FOLDER/name.bmp; the result is whether
// the save succeeded.
bool Scene(const std::string& folder, const std::string& name, const std::function<void(DcCanvas&)>& draw) {
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        // The inner block ends the canvas and the memory DC before ConvertToImage reads the
        // bitmap. The canvas is declared after the DC, so it goes first.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DcCanvas canvas(dc);
        draw(canvas);
    }
    return bitmap.ConvertToImage().SaveFile(folder + "/" + name + ".bmp", wxBITMAP_TYPE_BMP);
}

// With ok &= every scene still runs after one fails. Values that cannot be seen in a picture go to
// probe.txt as key=value lines for the tests.
bool DrawScenes(const std::string& folder) {
    std::ofstream probe(folder + "/probe.txt");
    bool ok = true;
    // One point list: the outer square, a bridge, the inner square; the hole stays empty.
    ok &= Scene(folder, "polygon", [](DcCanvas& c) {
        c.SelectPen(Pen{PenStyle::Solid, 1, Rgb(0, 0, 255)});
        c.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
        // Outer square 8..56 by 8..40, closed at (8,8), then a bridge to the inner square 24..40
        // by 16..32. Even-odd filling leaves the inner square white, so (32,24) is checked as
        // white.
        c.Polygon({{8, 8}, {56, 8}, {56, 40}, {8, 40}, {8, 8}, {24, 16}, {40, 16}, {40, 32}, {24, 32}, {24, 16}});
        // Corners far beyond any picture, held at 2^30: the rows below 44 are inside.
        c.SelectPen(Pen{PenStyle::Solid, 1, Rgb(0, 128, 0)});
        c.SelectBrush(Brush::Solid(Rgb(0, 128, 0)));
        // The tests count all 64 x 3 pixels of rows 45 to 47 as this green.
        c.Polygon({{-1e300, 44}, {1e300, 44}, {1e300, 1e300}, {-1e300, 1e300}});
    });
    ok &= Scene(folder, "figures", [](DcCanvas& c) {
        c.SelectPen(Pen{PenStyle::Solid, 2, Rgb(0, 0, 0)});
        c.SelectBrush(Brush::Solid(Rgb(0, 255, 0)));
        // With the 2-pixel pen, the tests find the border band inside [4,28) x [4,20) and the
        // green brush within it.
        c.Rectangle(Rect{4, 4, 28, 20});
        c.SelectBrush(Brush::Solid(Rgb(0, 0, 255)));
        c.Ellipse(Rect{36, 4, 60, 44});
        c.SelectBrush(Brush::Null());
        // A null brush, so only the outline is drawn and the inside stays white.
        c.Rectangle(Rect{4, 26, 28, 44});
    });
    ok &= Scene(folder, "lines", [](DcCanvas& c) {
        c.SelectPen(Pen{PenStyle::Solid, 3, Rgb(255, 0, 0)});
        c.Line({4, 10}, {60, 10});
        c.SelectPen(Pen{PenStyle::Dash, 1, Rgb(0, 0, 255)});
        c.Polyline({{4, 24}, {60, 24}});
        // Ends far beyond any picture, held at 2^30.
        c.SelectPen(Pen{PenStyle::Solid, 1, Rgb(0, 128, 0)});
        c.Line({-1e300, 38}, {1e300, 38});
    });
    ok &= Scene(folder, "images", [](DcCanvas& c) {
        c.DrawImage(kPicture, Rect{2, 2, 5, 4});
        // A 3 x 2 source into a 6 x 4 box: each source pixel becomes a 2 x 2 block.
        c.DrawImage(kPicture, Rect{10, 2, 16, 6});
    });
    ok &= Scene(folder, "hugeimage", [](DcCanvas& c) {
        // A destination of 2^31 by 2^31 pixels centred on the origin. Every visible pixel is
        // expected to take the source's middle pixel of its bottom row.
        c.DrawImage(kPicture, Rect{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30});
    });
    ok &= Scene(folder, "text", [&probe](DcCanvas& c) {
        c.SelectFont(LogFont{-20, 700, false, ""});
        c.SetTextColor(Rgb(255, 0, 0));
        c.SetBkColor(Rgb(0, 255, 0));
        c.SetBkMode(BkMode::Transparent);
        // Written as "text.extent=cx cy". The tests use it to bound where the two strings' ink may
        // lie.
        const Size e = c.GetTextExtent("Hg");
        probe << "text.extent=" << e.cx << ' ' << e.cy << '\n';
        c.SetTextAlign(kAlignLeft | kAlignTop);
        c.TextOut({2, 2}, "Hg");
        c.SetBkMode(BkMode::Opaque);
        c.SetTextAlign(kAlignRight | kAlignBottom);
        // Anchored at its right and bottom corner, with an opaque background. The green background
        // then fills the whole extent.
        c.TextOut({62, 46}, "Hg");
    });
    ok &= Scene(folder, "baseline", [&probe](DcCanvas& c) {
        c.SelectFont(LogFont{-20, 700, false, ""});
        c.SetTextColor(Rgb(255, 0, 0));
        c.SetBkMode(BkMode::Transparent);
        probe << "baseline.extent=" << c.GetTextExtent("HH").cx << '\n';
        c.SetTextAlign(kAlignCenter | kAlignBaseline);
        // Centred on x = 32 with the baseline on row 30; the tests expect the lowest ink on row
        // 29, plus or minus 1.
        c.TextOut({32, 30}, "HH");
    });
    // Each call has a NaN or infinite coordinate.
    ok &= Scene(folder, "nonfinite", [](DcCanvas& c) {
        c.SelectPen(Pen{PenStyle::Solid, 3, Rgb(0, 0, 0)});
        c.SelectBrush(Brush::Solid(Rgb(0, 0, 0)));
        c.Line({kNaN, 10}, {50, 10});
        c.Line({10, 20}, {50, std::numeric_limits<double>::infinity()});
        c.MoveTo({10, kNaN});
        c.LineTo({50, 30});  // from a point that was never set
        c.Polyline({{4, 4}, {60, 4}, {60, kNaN}});
        c.Polygon({{4, 4}, {60, 4}, {kNaN, 44}});
        c.SetPixel({kNaN, 5}, Rgb(0, 0, 0));
        c.TextOut({kNaN, 5}, "Hg");
    });
    ok &= Scene(folder, "clip", [&probe](DcCanvas& c) {
        c.SelectPen(Pen{PenStyle::Solid, 1, Rgb(255, 0, 0)});
        c.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
        c.SetClipRect(Rect{10, 10, 30, 30});
        c.Rectangle(Rect{0, 0, kWidth, kHeight});
        // Red reads back as 0x0000FF. Outside the clip, and past the bitmap's edge, the read gives
        // 0xFFFFFFFF.
        probe << "clip.inside=" << c.GetPixel({20, 20}) << '\n';
        probe << "clip.outside=" << c.GetPixel({40, 40}) << '\n';
        c.ResetClip();
        c.SetPixel({40, 40}, Rgb(0, 0, 0));
        probe << "clip.reset=" << c.GetPixel({40, 40}) << '\n';
        probe << "clip.beyond=" << c.GetPixel({kWidth, 0}) << '\n';
        c.SetClipRect(Rect{30, 30, 30, 40});  // empty: nothing shows
        c.Rectangle(Rect{0, 0, kWidth, kHeight});
    });
    // Also fails when probe.txt could not be written.
    return ok && static_cast<bool>(probe.flush());
}

class CanvasProbeApp : public wxApp {
public:
    bool OnInit() override {
        // Any argument count other than one folder ends start-up here.
        if (argc != 2) return false;
        m_status = DrawScenes(argv[1].ToStdString()) ? 0 : 1;
        return true;
    }
    // Returns the status as the exit code without running an event loop, so the program ends once
    // the scenes are drawn.
    int OnRun() override { return m_status; }

private:
    // Stays 1 unless every scene succeeded.
    int m_status = 1;
};

}  // namespace

wxIMPLEMENT_APP(CanvasProbeApp);
