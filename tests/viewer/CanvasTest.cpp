/*
 * Checks the drawing canvases pixel by pixel and call by call. Each SoftwareCanvas test wraps a
 * zero-filled Picture, whose surface points into its own pixel vector. It draws through the
 * canvas's pen, brush, font and clip state, then compares either the Rows text or single pixels
 * read back through PixelSurface::At, and most require OutsideWrites to stay zero. The XorMarks
 * test draws each mark twice over a noisy picture to show that the XOR undoes itself. The
 * RecordingCanvas test compares the exact text logged for each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "QuarnPost/core/BitmapFont.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/TextRasterizer.h"
#include "QuarnPost/core/XorMarks.h"

namespace quarn::post {
namespace {

// Pixels are stored as 0x00RRGGBB words, so these three read back as 0xFF0000, 0x0000FF and
// 0x00FF00; Rows and the raw pixel checks below rely on exactly those values.
constexpr ColorRef kPen = Rgb(255, 0, 0);
constexpr ColorRef kBrush = Rgb(0, 0, 255);
constexpr ColorRef kInk = Rgb(0, 255, 0);

// A small top-down picture, black at first, shown as rows of '.', 'P' (pen), 'B' (brush),
// '#' (text) and '?' (anything else).
struct Picture {
    // The surface points into pixels, so it stays valid only while this vector keeps its buffer;
    // the stride is w * 4 bytes because each pixel is one 32-bit word.
    Picture(int w, int h) : pixels(static_cast<std::size_t>(w) * h, 0u) {
        surface = PixelSurface{reinterpret_cast<std::uint8_t*>(pixels.data()), w, h, w * 4};
    }
    std::string Rows() const {
        std::string s;
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                const std::uint32_t p = *surface.At(x, y);
                // Any colour other than black, pen, brush and ink shows as '?', so a blend or a
                // wrong byte order fails the comparison visibly instead of matching by accident.
                s += p == 0 ? '.' : p == 0xFF0000u ? 'P' : p == 0x0000FFu ? 'B' : p == 0x00FF00u ? '#' : '?';
            }
            s += '\n';
        }
        return s;
    }
    std::vector<std::uint32_t> pixels;
    PixelSurface surface;
};

// Builds the expected Rows text with each row followed by a newline, the same shape Picture::Rows
// produces.
std::string Join(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) s += std::string(r) + '\n';
    return s;
}

// One line-drawing case: the end points, the pen style and width, and the expected Rows of a 6 x 6
// picture.
struct LineCase {
    const char* name;
    Point a, b;
    PenStyle style;
    int width;
    std::string expected;
};

// Each case expects the pixels from a up to but not including b. Horizontal (1,1) to (5,1) inks x
// 1..4, and reversed (4,4) to (0,0) inks 4 down to 1, leaving (0,0) black; a zero-length line inks
// nothing. A width-3 pen paints 3 x 3 around each drawn point, so (2,2)..(3,2) cover x 1..4 and y
// 1..3. Width 2 extends only right and down, giving x 2..4 and y 2..3.
TEST(SoftwareCanvas, LinesLeaveOutTheirLastPointAndFollowThePenStyle) {
    const LineCase cases[] = {
        {"horizontal", {1, 1}, {5, 1}, PenStyle::Solid, 1, Join({"......", ".PPPP.", "......", "......", "......", "......"})},
        {"vertical", {4, 5}, {4, 1}, PenStyle::Solid, 1, Join({"......", "......", "....P.", "....P.", "....P.", "....P."})},
        {"diagonal", {0, 0}, {4, 4}, PenStyle::Solid, 1, Join({"P.....", ".P....", "..P...", "...P..", "......", "......"})},
        {"reversed", {4, 4}, {0, 0}, PenStyle::Solid, 1, Join({"......", ".P....", "..P...", "...P..", "....P.", "......"})},
        {"steep", {0, 0}, {2, 5}, PenStyle::Solid, 1, Join({"P.....", "P.....", ".P....", ".P....", "..P...", "......"})},
        {"point", {3, 3}, {3, 3}, PenStyle::Solid, 1, Join({"......", "......", "......", "......", "......", "......"})},
        {"wide", {2, 2}, {4, 2}, PenStyle::Solid, 3, Join({"......", ".PPPP.", ".PPPP.", ".PPPP.", "......", "......"})},
        {"wide even", {2, 2}, {4, 2}, PenStyle::Solid, 2, Join({"......", "......", "..PPP.", "..PPP.", "......", "......"})},
    };
    // A fresh picture and canvas per case, so one case's pixels cannot leak into the next.
    for (const LineCase& c : cases) {
        Picture pic(6, 6);
        SoftwareCanvas canvas(pic.surface);
        canvas.SelectPen(Pen{c.style, c.width, kPen});
        canvas.Line(c.a, c.b);
        EXPECT_EQ(pic.Rows(), c.expected) << c.name;
        EXPECT_EQ(canvas.OutsideWrites(), 0u) << c.name;
    }
}

// The rows read Dash as 18 on and 6 off, Dot as 3 on and 3 off, and DashDot as 9 on, 6 off, 3 on,
// 6 off; the 100-pixel line runs past the 56-pixel picture and is cut at its right edge.
TEST(SoftwareCanvas, DashPatternsCountFromTheFirstPoint) {
    struct {
        PenStyle style;
        const char* row;
    } const cases[] = {
        {PenStyle::Dash, "PPPPPPPPPPPPPPPPPP......PPPPPPPPPPPPPPPPPP......PPPPPPPP"},
        {PenStyle::Dot, "PPP...PPP...PPP...PPP...PPP...PPP...PPP...PPP...PPP...PP"},
        {PenStyle::DashDot, "PPPPPPPPP......PPP......PPPPPPPPP......PPP......PPPPPPPP"},
    };
    for (const auto& c : cases) {
        Picture pic(56, 1);
        SoftwareCanvas canvas(pic.surface);
        canvas.SelectPen(Pen{c.style, 1, kPen});
        canvas.Line({0, 0}, {100, 0});
        EXPECT_EQ(pic.Rows(), std::string(c.row) + "\n");
        // Clipping the start away keeps the phase of the pattern.
        Picture clipped(56, 1);
        SoftwareCanvas part(clipped.surface);
        part.SelectPen(Pen{c.style, 1, kPen});
        // Clip to columns 10..55; the comparison skips the first ten columns, which stay black.
        part.SetClipRect(Rect{10, 0, 56, 1});
        part.Line({0, 0}, {100, 0});
        EXPECT_EQ(clipped.Rows().substr(10), std::string(c.row).substr(10) + "\n");
    }
}

TEST(SoftwareCanvas, PolygonFillsByEvenOddWithItsHoleAndOutline) {
    Picture pic(9, 9);
    SoftwareCanvas canvas(pic.surface);
    canvas.SelectPen(Pen{PenStyle::Solid, 1, kPen});
    canvas.SelectBrush(Brush::Solid(kBrush));
    // One closed point list holds both squares, the outer 0..7 and the inner 2..5, each returning
    // to its start. Points inside both are enclosed twice, an even count, so they stay unfilled
    // and form the hole. The connector from (0,0) to (2,2) is part of the outline, which is why
    // (1,1) is pen and not brush.
    canvas.Polygon({{0, 0}, {7, 0}, {7, 7}, {0, 7}, {0, 0}, {2, 2}, {5, 2}, {5, 5}, {2, 5}, {2, 2}});
    // Nothing lands in column 8 or row 8: coordinate 7 is the last one the outline reaches.
    EXPECT_EQ(pic.Rows(), Join({"PPPPPPPP.", "PPBBBBBP.", "PBPPPPBP.", "PBP..PBP.", "PBP..PBP.", "PBPPPPBP.",
                                "PBBBBBBP.", "PPPPPPPP.", "........."}));

    // A pixel is filled when its centre is inside; the outline then covers the edges.
    Picture tri(6, 5);
    SoftwareCanvas fill(tri.surface);
    fill.SelectPen(Pen{PenStyle::Solid, 1, kPen});
    fill.SelectBrush(Brush::Solid(kBrush));
    // Worked case: pixel (2,2) has centre (2.5,2.5), and at y 2.5 the slanted edge lies at x = 6 *
    // (1 - 2.5/4) = 2.25, so that centre is outside and stays black. On row 1 the edge is at x
    // 3.75, so centres 0.5..3.5 are filled before the outline covers the edges.
    fill.Polygon({{0, 0}, {6, 0}, {0, 4}});
    EXPECT_EQ(tri.Rows(), Join({"PPPPPP", "PBBBPP", "PB.P..", "PPP...", "P....."}));
}

TEST(SoftwareCanvas, EllipseAndRectangleFillAndFrameTheirBox) {
    Picture pic(4, 4);
    SoftwareCanvas canvas(pic.surface);
    canvas.SelectPen(Pen{PenStyle::Solid, 1, kPen});
    canvas.SelectBrush(Brush::Solid(kBrush));
    // The 4 x 4 box leaves its corners black, because the outline follows the ellipse and not the
    // box.
    canvas.Ellipse(Rect{0, 0, 4, 4});
    EXPECT_EQ(pic.Rows(), Join({".PP.", "PBBP", "PBBP", ".PP."}));

    Picture big(15, 11);
    SoftwareCanvas c2(big.surface);
    c2.SelectPen(Pen{PenStyle::Solid, 2, kPen});
    c2.SelectBrush(Brush::Solid(kBrush));
    // The box covers x 1..13 and y 1..9, with right and bottom exclusive, and is centred on (7,5).
    // The loops require the picture to mirror about x = 7 and y = 5 and column 0 and row 0 to stay
    // untouched.
    c2.Ellipse(Rect{1, 1, 14, 10});
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x) {
            const std::uint32_t p = *big.surface.At(x, y);
            EXPECT_EQ(p, *big.surface.At(14 - x, y)) << x << "," << y;
            EXPECT_EQ(p, *big.surface.At(x, 10 - y)) << x << "," << y;
            if (x == 0 || y == 0) {
                EXPECT_EQ(p, 0u);
            }
        }
    // The centre is brush; the width-2 pen covers two columns, 1 and 2, at the left tip; the box
    // corner stays black.
    EXPECT_EQ(*big.surface.At(7, 5), 0x0000FFu);
    EXPECT_EQ(*big.surface.At(1, 5), 0xFF0000u);
    EXPECT_EQ(*big.surface.At(2, 5), 0xFF0000u);
    EXPECT_EQ(*big.surface.At(1, 1), 0u);

    Picture rect(7, 6);
    SoftwareCanvas c3(rect.surface);
    c3.SelectPen(Pen{PenStyle::Solid, 1, kPen});
    c3.SelectBrush(Brush::Solid(kBrush));
    // The first frame covers x 1..4 and y 1..3, with brush inside at (2,2) and (3,2).
    c3.Rectangle(Rect{1, 1, 5, 4});
    c3.SelectBrush(Brush::Null());
    c3.Rectangle(Rect{7, 6, 3, 2});  // corners in either order; the null brush keeps the inside
    // The second frame spans x 3..6 and y 2..5. Its left edge turns (3,2) from brush to pen, and
    // (4,3), already pen from the first frame, lies inside it and keeps that colour.
    EXPECT_EQ(rect.Rows(), Join({".......", ".PPPP..", ".PBPPPP", ".PPPP.P", "...P..P", "...PPPP"}));
}

TEST(SoftwareCanvas, TextUsesTheBitmapFontAtItsScaleAndAlignment) {
    Picture pic(12, 10);
    SoftwareCanvas canvas(pic.surface);
    canvas.SetTextColor(kInk);
    canvas.SetBkMode(BkMode::Transparent);
    // At its default size the bitmap font gives each character a 6 x 10 cell. The picture shows
    // 'A' in the first cell, ending on row 7, and 'g' in the second, with its descender on rows 8
    // and 9.
    EXPECT_EQ(canvas.GetTextExtent("AB").cx, 12);
    EXPECT_EQ(canvas.GetTextExtent("AB").cy, 10);
    canvas.TextOut({0, 0}, "Ag");
    EXPECT_EQ(pic.Rows(), Join({"............", ".###........", "#...#.......", "#...#..####.", "#...#.#...#.",
                                "#####.#...#.", "#...#..####.", "#...#.....#.", "......#...#.", ".......###.."}));

    // Twice the size for a character height of 20; centred on x, baseline on y, opaque.
    Picture big(30, 30);
    SoftwareCanvas c2(big.surface);
    // A height of -20 doubles the 10-pixel default cell, giving 12 x 20 for one character.
    c2.SelectFont(LogFont{-20, 700, false, "Arial"});
    c2.SetTextColor(kInk);
    c2.SetBkColor(kBrush);
    c2.SetBkMode(BkMode::Opaque);
    c2.SetTextAlign(kAlignCenter | kAlignBaseline);
    EXPECT_EQ(c2.GetTextExtent("I").cx, 12);
    EXPECT_EQ(c2.GetTextExtent("I").cy, 20);
    // Centre alignment puts the cell's left edge at 15 - 12/2 = 9. Baseline alignment puts y = 20
    // sixteen rows below the cell top, which is eight unscaled rows, the same baseline as in the
    // default font.
    c2.TextOut({15, 20}, "I");
    // The cell runs from (9, 4) to (20, 23); "I" has its top bar on cell row 1, dots 1-3.
    EXPECT_EQ(*big.surface.At(8, 10), 0u);
    EXPECT_EQ(*big.surface.At(9, 4), 0x0000FFu);
    EXPECT_EQ(*big.surface.At(20, 23), 0x0000FFu);
    EXPECT_EQ(*big.surface.At(21, 23), 0u);
    // At scale 2, cell row 1 covers y 6..7 and dots 1..3 cover x 11..16, so (11,6) and (16,7) are
    // ink and (17,6) is the opaque background.
    EXPECT_EQ(*big.surface.At(11, 6), 0x00FF00u);
    EXPECT_EQ(*big.surface.At(16, 7), 0x00FF00u);
    EXPECT_EQ(*big.surface.At(17, 6), 0x0000FFu);
}

// A display font of three by two pixels for any text: full ink at (0, 0) and (1, 1), half ink
// at (2, 0); one row above the baseline.
class TinyFont : public TextRasterizer {
public:
    Size Extent(const LogFont&, const std::string&) const override { return Size{3, 2}; }
    // Records every font it is asked to rasterize, so the test can see what the canvas passed on.
    // Its coverage bytes run row by row: 255, 0, 128, then 0, 255, 0.
    TextImage Rasterize(const LogFont& font, const std::string&) const override {
        fonts.push_back(font);
        return TextImage{3, 2, 1, {255, 0, 128, 0, 255, 0}};
    }
    // Mutable because Rasterize is const; it keeps every call, and the test reads only the last
    // one.
    mutable std::vector<LogFont> fonts;
};

// Text through a display font: the coverage is blended in the text colour, placed by the
// alignment, turned with the escapement, and cut by the clip rectangle.
TEST(SoftwareCanvas, DisplayFontTextIsPlacedTurnedAndBlended) {
    // Each case draws "x" at (10,20). Left-top places the 3 x 2 image at x 10..12 and y 20..21,
    // and right-bottom moves it back by the extent to x 7, y 18. Centre-baseline puts its left at
    // 9 and, with one row above the baseline, its top at 19. With escapement 900, line pixel (col,
    // row) lands on (10 + row, 19 - col).
    const struct {
        unsigned align;
        int escapement;
        std::vector<PixelPoint> full;  // (0, 0), (1, 1) of the line
        PixelPoint half;               // (2, 0)
    } cases[] = {
        {kAlignLeft | kAlignTop, 0, {{10, 20}, {11, 21}}, {12, 20}},
        {kAlignRight | kAlignBottom, 0, {{7, 18}, {8, 19}}, {9, 18}},
        {kAlignCenter | kAlignBaseline, 0, {{9, 19}, {10, 20}}, {11, 19}},
        // Upwards: the line's columns run up the screen from the reference point.
        {kAlignLeft | kAlignTop, 900, {{10, 19}, {11, 18}}, {10, 17}},
    };
    TinyFont font;
    for (const auto& c : cases) {
        // Packs the alignment and the escapement into one number, so a failure shows which case it
        // came from.
        SCOPED_TRACE(c.align * 10000 + c.escapement);
        Picture pic(30, 30);
        SoftwareCanvas canvas(pic.surface);
        canvas.SetTextRasterizer(&font);
        LogFont turned;
        turned.escapement = c.escapement;
        turned.underline = true;
        canvas.SelectFont(turned);
        canvas.SetTextColor(Rgb(255, 255, 255));
        canvas.SetBkMode(BkMode::Transparent);
        canvas.SetTextAlign(c.align);
        EXPECT_EQ(canvas.GetTextExtent("x").cx, 3);
        canvas.TextOut({10, 20}, "x");
        // The font goes to the display unturned, its effects kept.
        EXPECT_EQ(font.fonts.back().escapement, 0);
        EXPECT_TRUE(font.fonts.back().underline);
        int inked = 0;
        for (std::uint32_t p : pic.pixels) inked += p != 0;
        // Only the three coverage pixels change: the canvas does not draw the underline kept in
        // the font, and the transparent background leaves zero-coverage pixels black.
        EXPECT_EQ(inked, 3);
        for (const PixelPoint& p : c.full) EXPECT_EQ(*pic.surface.At(p.x, p.y), 0xFFFFFFu) << p.x << ' ' << p.y;
        // Coverage 128 of white gives 0x80 in each channel.
        EXPECT_EQ(*pic.surface.At(c.half.x, c.half.y), 0x808080u);
    }

    // Half ink over red gives half the text colour and half the red; an opaque background
    // fills the extent first; the clip rectangle cuts the line.
    Picture pic(8, 4);
    // A red background, so the blend shows up in two channels.
    std::fill(pic.pixels.begin(), pic.pixels.end(), 0xFF0000u);
    SoftwareCanvas canvas(pic.surface);
    canvas.SetTextRasterizer(&font);
    canvas.SetTextColor(Rgb(0, 0, 255));
    canvas.SetBkMode(BkMode::Transparent);
    canvas.TextOut({0, 0}, "x");
    // Half ink (128) of blue over red: blue becomes 0x80 and red keeps 255 - 128 = 127, or 0x7F.
    EXPECT_EQ(*pic.surface.At(2, 0), 0x7F0080u);
    canvas.SetBkMode(BkMode::Opaque);
    canvas.SetBkColor(Rgb(0, 255, 0));
    // The clip covers x 4..5, while the image drawn at (4,1) would span x 4..6 and y 1..2.
    canvas.SetClipRect(Rect{4, 0, 6, 4});
    canvas.TextOut({4, 1}, "x");
    // (4,1) and (5,2) are full ink, and (5,1) has no ink, so it shows the opaque green. (6,1), the
    // half-ink pixel, is outside the clip and keeps its red.
    EXPECT_EQ(*pic.surface.At(4, 1), 0x0000FFu);
    EXPECT_EQ(*pic.surface.At(5, 1), 0x00FF00u);
    EXPECT_EQ(*pic.surface.At(5, 2), 0x0000FFu);
    EXPECT_EQ(*pic.surface.At(6, 1), 0xFF0000u);
    EXPECT_EQ(canvas.OutsideWrites(), 0u);
}

TEST(SoftwareCanvas, ClipRectangleAndBottomUpSurface) {
    // A bitmap's rows bottom-up: row 0 of the picture is the last row in memory.
    std::vector<std::uint32_t> mem(8 * 8, 0u);
    // The base pointer is the last row in memory and the stride is negative, so picture row y
    // lives at mem[(7 - y) * 8 + x], and (0,0) is mem[56].
    PixelSurface up{reinterpret_cast<std::uint8_t*>(mem.data() + 7 * 8), 8, 8, -8 * 4};
    SoftwareCanvas canvas(up);
    canvas.SelectPen(Pen{PenStyle::Solid, 1, kPen});
    canvas.SelectBrush(Brush::Solid(kBrush));
    // The clip covers x 2..4 and runs from y 3 past the bottom of the picture, so only rows 3..7
    // of it exist.
    canvas.SetClipRect(Rect{2, 3, 5, 20});
    canvas.Rectangle(Rect{0, 0, 8, 8});
    canvas.SetPixel({0, 0}, kPen);
    // Outside the clip, SetPixel changes nothing and GetPixel reports kInvalidColor.
    EXPECT_EQ(canvas.GetPixel({0, 0}), kInvalidColor);
    EXPECT_EQ(canvas.GetPixel({3, 4}), kBrush);
    canvas.ResetClip();
    canvas.SetPixel({0, 0}, kPen);
    EXPECT_EQ(canvas.GetPixel({0, 0}), kPen);
    EXPECT_EQ(mem[7 * 8], 0xFF0000u);
    int written = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t p = mem[static_cast<std::size_t>((7 - y) * 8 + x)];
            const bool inClip = x >= 2 && x < 5 && y >= 3;
            if (p != 0) ++written;
            if (inClip) {
                // Inside the clip, the frame's bottom row, y = 7, is pen and every other pixel is
                // brush.
                EXPECT_EQ(p, y == 7 ? 0xFF0000u : 0x0000FFu) << x << "," << y;
            }
        }
    // Fifteen clip pixels (3 columns by rows 3..7) plus the one SetPixel made after ResetClip.
    EXPECT_EQ(written, 3 * 5 + 1);
    EXPECT_EQ(canvas.OutsideWrites(), 0u);
}

TEST(SoftwareCanvas, HugeAndNonFiniteCoordinatesStayInsideThePicture) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Picture pic(16, 16);
    SoftwareCanvas canvas(pic.surface);
    canvas.SelectPen(Pen{PenStyle::Solid, 1, kPen});
    canvas.SelectBrush(Brush::Solid(kBrush));
    // These lines cross the picture from far outside, so they have to be cut to it geometrically:
    // the diagonal still inks every (i,i), and the horizontal line inks all of row 3.
    canvas.Line({-1e300, -1e300}, {1e300, 1e300});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(*pic.surface.At(i, i), 0xFF0000u) << i;
    canvas.Line({-1e300, 3}, {1e300, 3});
    for (int x = 0; x < 16; ++x) EXPECT_EQ(*pic.surface.At(x, 3), 0xFF0000u) << x;
    // Each call below either has a NaN or infinite coordinate or, like the far-away text, lies
    // wholly off the picture; none may change a pixel compared with this snapshot.
    const std::vector<std::uint32_t> before = pic.pixels;
    canvas.Line({0, 0}, {nan, 5});
    canvas.LineTo({15, 0});  // from a non-finite current position: nothing
    canvas.Line({inf, 2}, {5, 2});
    canvas.Polyline({{0, 1}, {10, 1}, {nan, nan}});
    canvas.Polygon({{0, 0}, {10, 0}, {0, -inf}});
    canvas.SetPixel({nan, 1}, kPen);
    canvas.TextOut({1, nan}, "x");
    canvas.TextOut({1e300, 1e300}, "far away");
    EXPECT_EQ(pic.pixels, before);

    // A wide dashed pen, shapes reaching the double and int extremes, and text starting far to the
    // left; the brush ends up covering (8,8), and no write may fall outside the picture.
    canvas.SelectPen(Pen{PenStyle::Dash, 7, kPen});
    canvas.Line({-1e300, 1e299}, {1e300, -3e299});
    canvas.Polygon({{-1e300, -1e300}, {1e300, -1e300}, {0, 1e300}});
    canvas.Ellipse(Rect{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(), std::numeric_limits<int>::max()});
    canvas.Rectangle(Rect{-2000000000, -2000000000, 2000000000, 2000000000});
    canvas.TextOut({-1e9, 4}, "a long line of text that starts far to the left");
    EXPECT_EQ(*pic.surface.At(8, 8), 0x0000FFu);
    EXPECT_EQ(canvas.OutsideWrites(), 0u);
}

TEST(XorMarks, EachMarkDrawnTwiceRestoresTheBufferByteForByte) {
    Picture pic(40, 30);
    // A fixed seed fills every pixel with reproducible noise, so an XOR mark that failed to undo
    // itself would show.
    std::uint32_t seed = 12345u;
    for (std::uint32_t& p : pic.pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = seed >> 8;
    }
    const std::vector<std::uint32_t> original = pic.pixels;
    const std::uint32_t p57 = *pic.surface.At(5, 7);
    // The mark XORs 0xFF00FF into each pixel it touches, as the check on the start point (5,7)
    // shows.
    XorLine(pic.surface, {5, 7}, {30, 20});
    EXPECT_EQ(*pic.surface.At(5, 7), p57 ^ 0xFF00FFu);
    XorLine(pic.surface, {5, 7}, {30, 20});
    EXPECT_EQ(pic.pixels, original);

    // Draws once and requires some change, then draws again and requires the buffer back byte for
    // byte.
    const auto twice = [&](auto draw) {
        draw();
        EXPECT_NE(pic.pixels, original);
        draw();
        EXPECT_EQ(0, std::memcmp(pic.pixels.data(), original.data(), original.size() * 4));
    };
    twice([&] { XorRectangle(pic.surface, Rect{3, 4, 25, 18}); });
    // The corners are given in reverse order.
    twice([&] { XorRectangle(pic.surface, Rect{30, 25, -5, -7}); });
    twice([&] { XorEllipse(pic.surface, Rect{2, 2, 38, 27}); });
    twice([&] { XorTriangle(pic.surface, {1, 1}, {35, 10}, {12, 28}); });
    // A line from far outside must still be cut and undone like the other marks.
    twice([&] { XorLine(pic.surface, {-1e300, 5}, {1e300, 9}); });

    // A rectangle's frame XORs each of its pixels once: the corners change too.
    XorRectangle(pic.surface, Rect{3, 4, 25, 18});
    // The top-left pixel (3,4) and the pixel (24,17) are each XORed once, and the interior pixel
    // (10,10) is untouched, so the frame stops before coordinates 25 and 18.
    EXPECT_EQ(*pic.surface.At(3, 4), original[4 * 40 + 3] ^ 0xFF00FFu);
    EXPECT_EQ(*pic.surface.At(24, 17), original[17 * 40 + 24] ^ 0xFF00FFu);
    EXPECT_EQ(*pic.surface.At(10, 10), original[10 * 40 + 10]);
}

// The log holds one string per call. Colours print as the ColorRef in hex, where Rgb(1,2,3) reads
// 00030201 with red in the lowest byte, the reverse of the 0x00RRGGBB pixel order.
TEST(RecordingCanvas, ListsCallsInOrderWithArguments) {
    RecordingCanvas canvas;
    // SelectPen returns the previous pen; the default pen records as style 0, width 1, black.
    const Pen old = canvas.SelectPen(Pen{PenStyle::DashDot, 2, Rgb(1, 2, 3)});
    EXPECT_EQ(old, Pen{});
    EXPECT_EQ(canvas.SelectPen(old), (Pen{PenStyle::DashDot, 2, Rgb(1, 2, 3)}));
    canvas.SelectBrush(Brush::Null());
    canvas.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
    canvas.SelectFont(LogFont{-12, 700, true, "Courier"});
    canvas.SetTextColor(Rgb(0, 0, 255));
    canvas.SetBkMode(BkMode::Transparent);
    canvas.SetTextAlign(kAlignCenter | kAlignTop);
    // A Line records as MoveTo followed by LineTo, and coordinates print without trailing zeros.
    canvas.Line({1, 2}, {3.5, 4});
    // A Polygon records its point count, then each x and y in turn.
    canvas.Polygon({{0, 0}, {5, 0}, {0, 5}});
    canvas.Ellipse(Rect{1, 2, 3, 4});
    canvas.Rectangle(Rect{-1, -2, 3, 4});
    canvas.SetPixel({7, 8}, Rgb(0, 255, 0));
    canvas.TextOut({10, 20}, "12");
    canvas.SetClipRect(Rect{0, 0, 80, 60});
    canvas.ResetClip();
    // Centre-top alignment records as 1.
    const std::vector<std::string> expected = {
        "SelectPen 3 2 00030201", "SelectPen 0 1 00000000", "SelectBrush null", "SelectBrush 000000FF",
        "SelectFont -12 700 1 Courier", "SetTextColor 00FF0000", "SetBkMode transparent", "SetTextAlign 1",
        "MoveTo 1 2", "LineTo 3.5 4", "Polygon 3 0 0 5 0 0 5", "Ellipse 1 2 3 4", "Rectangle -1 -2 3 4",
        "SetPixel 7 8 0000FF00", "TextOut 10 20 12", "SetClipRect 0 0 80 60", "ResetClip"};
    EXPECT_EQ(canvas.Calls(), expected);
}

}  // namespace
}  // namespace quarn::post
