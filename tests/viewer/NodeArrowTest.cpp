/*
 * Exercises ArrowScale and PostNode with gtest. Most cases compare the exact calls a
 * RecordingCanvas records as text, such as "SelectPen style width colour", where a colour is the
 * ColorRef in hex and Rgb(1, 2, 3) reads 00030201. Other cases paint through a SoftwareCanvas into
 * a Picture and read the pixels back. ArrowScale turns a model vector into pixels through its
 * reference value and scale length, then draws a shaft and a filled head. PostNode reads a Node
 * given by SetNode, picks one of its vectors by kind and draws it through the ArrowScale given by
 * SetArrowScale, so the node and the scale must outlive its drawing calls. Every drawing is
 * expected to leave the canvas settings at their defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "QuarnPost/core/ArrowScale.h"
#include "QuarnPost/core/PostNode.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SoftwareCanvas.h"

namespace quarn::post {
namespace {

using Calls = std::vector<std::string>;

// A Picture starts with every pixel zero, which reads back as kBlack; kRed is the arrow colour
// used here, and an unstyled ArrowScale also draws in it, as the zero-length case records
// 000000FF.
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kRed = Rgb(255, 0, 0);

// A black picture of its own pixels, painted through a software canvas.
struct Picture {
    // pixels is declared before canvas, so it is built first and Surface can hand its buffer to
    // the canvas; in the other order the canvas would point into an unbuilt vector. One uint32 per
    // pixel gives the row stride of w * 4 bytes.
    Picture(int w, int h) : pixels(static_cast<std::size_t>(w) * h, 0u), canvas(Surface(w, h)) {}
    PixelSurface Surface(int w, int h) {
        return PixelSurface{reinterpret_cast<std::uint8_t*>(pixels.data()), w, h, static_cast<std::ptrdiff_t>(w) * 4};
    }
    ColorRef At(int x, int y) const { return canvas.GetPixel(Point{double(x), double(y)}); }
    // The points that are no longer black.
    std::vector<std::pair<int, int>> Painted(int w, int h) const {
        std::vector<std::pair<int, int>> out;
        // Rows are scanned top to bottom and left to right, so the result is ordered by y then x
        // and compares directly with a listed vector.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) != kBlack) out.emplace_back(x, y);
        return out;
    }
    std::vector<std::uint32_t> pixels;
    SoftwareCanvas canvas;
};

// The calls a canvas gets when an arrow restores the default pen and brush.
const char* const kRestoreBrush = "SelectBrush 00FFFFFF";
// Every arrow and legend ends its call list with these two, brush first and then pen, after its
// own drawing.
const char* const kRestorePen = "SelectPen 0 1 00000000";

// A negative headLength is a percentage of the arrow's length and a positive one a fixed pixel
// length, cut to the arrow. reference is the value drawn at the scale length, 100 pixels by
// default, so the vector (12, 0) at reference 100 is 12 pixels long.
struct ArrowCase {
    const char* name;
    int headLength;
    double reference;
    double vx, vy;
    Calls expected;
};

TEST(ArrowScale, ArrowTipAndHeadCornersAreTruncatedAfterAddingAHalf) {
    // Traced for the unit vector: 1 / 1 × 100 puts the tip at 100, and the head corners sit 2.5 to
    // either side; adding a half and truncating toward zero turns -2.5 into -2 and 2.5 into 3.
    // Upward, -2 × 100 = -200 becomes -199.5 and then -199.
    const ArrowCase cases[] = {
        {"defaults, unit vector", -10, 1.0, 1, 0,
         {"SelectPen 0 1 000000FF", "SelectBrush 000000FF", "MoveTo 0 0", "LineTo 100 0", "Polygon 3 100 0 91 -2 91 3",
          kRestoreBrush, kRestorePen}},
        {"half vector", -10, 1.0, 0.5, 0,
         {"SelectPen 0 1 000000FF", "SelectBrush 000000FF", "MoveTo 0 0", "LineTo 50 0", "Polygon 3 50 0 46 0 46 1",
          kRestoreBrush, kRestorePen}},
        // A fixed head of 20 on a 12-pixel arrow is cut to 12: corners 11 back, 3 to either side.
        {"head cut to the arrow", 20, 100.0, 12, 0,
         {"SelectPen 0 1 000000FF", "SelectBrush 000000FF", "MoveTo 0 0", "LineTo 12 0", "Polygon 3 12 0 1 -2 1 3",
          kRestoreBrush, kRestorePen}},
        {"upward, screen y down", -10, 1.0, 0, -2,
         {"SelectPen 0 1 000000FF", "SelectBrush 000000FF", "MoveTo 0 0", "LineTo 0 -199",
          "Polygon 3 0 -199 -4 -179 5 -179", kRestoreBrush, kRestorePen}},
    };
    // Each case builds a new scale and canvas, so no style or reference carries over; SCOPED_TRACE
    // names the failing case.
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArrowScale scale;
        // SetArrowStyle takes head length, line style, width and colour, as the pen recorded for
        // (1, 3, blue) in the next test shows.
        scale.SetArrowStyle(c.headLength, 0, 1, kRed);
        scale.SetReferenceValue(c.reference);
        RecordingCanvas dc;
        // DrawArrow takes the start in pixels and the vector in model units. The recorded order is
        // pen, brush, the shaft from start to tip, then the head as a three-point polygon
        // beginning at the tip.
        scale.DrawArrow(0, 0, c.vx, c.vy, dc);
        EXPECT_EQ(dc.Calls(), c.expected);
    }
}

TEST(ArrowScale, ArrowUsesTheLineStyleWidthAndColourAndPaintsOnlyItsShape) {
    ArrowScale scale;
    scale.SetArrowStyle(-10, 1, 3, Rgb(0, 0, 255));
    RecordingCanvas rec;
    scale.DrawArrow(5, 10, 1, 0, rec);
    // The first call is the pen, built from style 1, width 3 and the blue colour.
    EXPECT_EQ(rec.Calls().at(0), "SelectPen 1 3 00FF0000");

    scale.SetArrowStyle(-10, 0, 1, kRed);
    // 120 pixels leave room on both sides of the 100-pixel arrow, which starts at x 5 and ends at
    // 105.
    Picture pic(120, 20);
    scale.DrawArrow(5, 10, 1, 0, pic.canvas);
    for (int x = 5; x <= 105; ++x) EXPECT_EQ(pic.At(x, 10), kRed) << x;  // shaft and tip
    // The neighbours at x 4 and 106 stay black, so the shaft begins exactly at the start point and
    // stops at the tip.
    EXPECT_EQ(pic.At(4, 10), kBlack);
    EXPECT_EQ(pic.At(106, 10), kBlack);
    // (97, 11) lies in the filled head below the shaft, while (50, 11), beside the one-pixel
    // shaft, stays black.
    EXPECT_EQ(pic.At(97, 11), kRed);  // inside the head
    EXPECT_EQ(pic.At(50, 11), kBlack);
    // Nothing painted is any colour but red, so the head's outline and its fill both use the arrow
    // colour.
    for (const auto& [x, y] : pic.Painted(120, 20)) EXPECT_EQ(pic.At(x, y), kRed);
}

TEST(ArrowScale, NoArrowWhileTheReferenceIsNotPositiveAndFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative, NaN and both infinities must each block drawing, even for the zero vector
    // that would otherwise record a single SetPixel.
    for (double reference : {0.0, -1.0, std::nan(""), inf, -inf}) {
        SCOPED_TRACE(reference);
        ArrowScale scale;
        scale.SetReferenceValue(reference);
        EXPECT_FALSE(scale.CanDrawArrows());
        RecordingCanvas dc;
        scale.DrawArrow(10, 10, 1, 1, dc);
        scale.DrawArrow(10, 10, 0, 0, dc);
        // A node with ux = 1, drawn through a PostNode sharing this scale, must also record
        // nothing.
        Node node;
        node.ux = 1;
        PostNode post;
        post.SetNode(&node);
        post.SetArrowScale(&scale);
        post.DrawVector(dc);
        EXPECT_TRUE(dc.Calls().empty());
        // The legend still tells which value stands behind the scale length.
        scale.DrawLegend(dc);
        // Only arrows depend on a usable reference; the legend records its calls regardless.
        EXPECT_NE(dc.Calls().size(), 0u);
    }
}

TEST(ArrowScale, ArrowOfLengthZeroIsItsStartPoint) {
    // A fresh scale has reference 1 and draws red. The zero vector records one SetPixel at the
    // start point and paints exactly that pixel.
    ArrowScale scale;
    RecordingCanvas dc;
    scale.DrawArrow(7, 8, 0, 0, dc);
    EXPECT_EQ(dc.Calls(), (Calls{"SetPixel 7 8 000000FF"}));

    Picture pic(16, 16);
    scale.DrawArrow(7, 8, 0, 0, pic.canvas);
    EXPECT_EQ(pic.Painted(16, 16), (std::vector<std::pair<int, int>>{{7, 8}}));
    EXPECT_EQ(pic.At(7, 8), kRed);
}

TEST(ArrowScale, HugeOrNonFiniteVectorsStayOnTheirLineWithoutOverflow) {
    ArrowScale scale;  // reference 1, 100 pixels per unit
    Picture pic(100, 100);
    // Far beyond any int, pointing down right at a slope of one half.
    scale.DrawArrow(10, 10, 1e12, 5e11, pic.canvas);
    EXPECT_EQ(pic.At(10, 10), kRed);
    // (50, 30) is 40 right and 20 down from the start, and (98, 54) is 88 right and 44 down; both
    // lie on the slope of one half, while (90, 90) lies off the line.
    EXPECT_EQ(pic.At(50, 30), kRed);
    EXPECT_EQ(pic.At(98, 54), kRed);
    EXPECT_EQ(pic.At(90, 90), kBlack);
    // No write fell outside the 100 × 100 surface, so the arrow was cut to it rather than drawn
    // with overflowed coordinates.
    EXPECT_EQ(pic.canvas.OutsideWrites(), 0u);

    const double inf = std::numeric_limits<double>::infinity();
    RecordingCanvas dc;
    // A NaN or infinite component, or a vector whose pixel length overflows a double, records no
    // call at all, not even a pen.
    scale.DrawArrow(10, 10, std::nan(""), 0, dc);
    scale.DrawArrow(10, 10, inf, 1, dc);
    scale.DrawArrow(10, 10, 1e308, 1e308, dc);  // a pixel vector beyond the doubles
    EXPECT_TRUE(dc.Calls().empty());
}

// length is the legend arrow's length in pixels; geometry holds the expected shaft and head that
// follow the pen and brush.
struct LegendCase {
    const char* name;
    int headLength, length;
    Calls geometry;  // line and head after the pen and brush
};

TEST(ArrowScale, LegendArrowPointsRightAndIsLabelledBelowItsMiddle) {
    // Traced for the first case: 10 percent of 100 gives a head of 10, so the corners sit at x 100
    // and y 20 ± 2.5, which become 22 and 18 after adding a half and truncating. In the second
    // case a fixed head of 50 is cut to the length 30, which puts the corners back at the start x
    // 10 with half width 7.5: 27 and 13.
    const LegendCase cases[] = {
        {"head of ten percent", -10, 100, {"MoveTo 10 20", "LineTo 110 20", "Polygon 3 110 20 100 22 100 18"}},
        {"fixed head cut to the length", 50, 30, {"MoveTo 10 20", "LineTo 40 20", "Polygon 3 40 20 10 27 10 13"}},
        {"odd length halves down", -25, 41, {"MoveTo 10 20", "LineTo 51 20", "Polygon 3 51 20 41 22 41 18"}},
    };
    LogFont font;
    font.height = -12;
    font.faceName = "Arial";
    for (const LegendCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArrowScale scale;
        scale.SetArrowStyle(c.headLength, 2, 1, kRed);
        // SetScale takes, in GetScale's order, the auto-scale flag, x, y, length, width,
        // reference, font and colour. The legend pen takes style 2 and the colour from the arrow
        // style, but width 4 from here.
        scale.SetScale(0, 10, 20, c.length, 4, 2.5, font, Rgb(0, 255, 0));
        RecordingCanvas dc;
        scale.DrawLegend(dc);
        Calls expected{"SelectPen 2 4 000000FF", "SelectBrush 000000FF"};
        expected.insert(expected.end(), c.geometry.begin(), c.geometry.end());
        // The label sits at the arrow's middle by integer division: 41 / 2 = 20 gives x 30 in the
        // odd case.
        const std::string labelX = std::to_string(10 + c.length / 2);
        for (const char* call : {"SelectFont -12 400 0 Arial", "SetTextColor 0000FF00", "SetBkMode transparent",
                                 "SetTextAlign 1"})
            expected.push_back(call);
        // The text is the reference 2.5 in scientific notation, on y 29, below the arrow's line at
        // y 20.
        expected.push_back("TextOut " + labelX + " 29   2.50000e+00");
        // Each text setting goes back to its default, in reverse order of setting, before the
        // brush and pen.
        for (const char* call : {"SetTextAlign 0", "SetBkMode opaque", "SetTextColor 00000000", "SelectFont 0 400 0 ",
                                 kRestoreBrush, kRestorePen})
            expected.push_back(call);
        EXPECT_EQ(dc.Calls(), expected);
    }
}

TEST(ArrowScale, AutoScaleBringsTheAutoReferenceBack) {
    // With the auto-scale flag 0, SetScale's reference replaces the one set earlier, and
    // ApplyAutoScale keeps it even after SetAutoReference.
    ArrowScale scale;
    scale.SetReferenceValue(4.0);
    scale.SetScale(0, 0, 0, 100, 5, 2.0, LogFont{}, 0);
    EXPECT_EQ(scale.ReferenceValue(), 2.0);
    scale.SetAutoReference(8.0);
    scale.ApplyAutoScale();
    EXPECT_EQ(scale.ReferenceValue(), 2.0);
    // Flag 1 makes SetScale take the stored auto reference 8 in place of the 2.0 passed, and
    // ApplyAutoScale then picks up the later auto reference 3.
    scale.SetScale(1, 0, 0, 100, 5, 2.0, LogFont{}, 0);
    EXPECT_EQ(scale.ReferenceValue(), 8.0);
    scale.SetAutoReference(3.0);
    scale.ApplyAutoScale();
    // The outputs start at values GetScale must overwrite; reference can only become 3 if it is
    // written.
    int autoScale = 0, x = 0, y = 0, length = 0, width = 0;
    double reference = 0;
    LogFont font;
    ColorRef color = 1;
    scale.GetScale(autoScale, x, y, length, width, reference, font, color);
    EXPECT_EQ(reference, 3.0);
}

TEST(PostNode, VectorByKindAndDrawnWithTheModelYAxisUp) {
    Node node;
    node.ux = 1, node.uy = 2, node.vx = 3, node.vy = 4, node.ax = 5, node.ay = 6, node.fx = 7, node.fy = 8;
    PostNode post;
    post.SetNode(&node);
    // Kinds 0 and 1 give the displacement, 2 the velocity, 3 the acceleration and 4 the force; 5
    // and -1, outside that range, also give the displacement.
    const struct {
        int kind;
        double vx, vy;
    } cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 3, 4}, {3, 5, 6}, {4, 7, 8}, {5, 1, 2}, {-1, 1, 2}};
    for (const auto& c : cases) {
        post.SetVectorKind(c.kind);
        double vx = 0, vy = 0;
        post.GetVector(vx, vy);
        EXPECT_EQ(vx, c.vx) << c.kind;
        EXPECT_EQ(vy, c.vy) << c.kind;
    }

    // A velocity set by hand (files never hold one), reference 1, scale length 100.
    Node moving;
    moving.vx = 0, moving.vy = 2;
    ArrowScale scale;
    post.SetNode(&moving);
    post.SetArrowScale(&scale);
    post.SetVectorKind(2);
    post.SetScreenPoint(50, 250);
    RecordingCanvas dc;
    // The velocity (0, 2) points up in the model and so up on the screen. As in the upward arrow
    // case, -2 becomes -199 pixels, and the tip lands at 250 - 199 = 51.
    post.DrawVector(dc);
    EXPECT_EQ(dc.Calls(), (Calls{"SelectPen 0 1 000000FF", "SelectBrush 000000FF", "MoveTo 50 250", "LineTo 50 51",
                                 "Polygon 3 50 51 46 71 55 71", kRestoreBrush, kRestorePen}));
}

TEST(PostNode, InsideIncludesAllFourEdges) {
    PostNode post;
    // Each side of the rectangle (0, 0)-(99, 49) is checked at its edge and one past it, so the
    // corners and all four edges count as inside.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {99, 49, true}, {99, 0, true}, {0, 49, true},  {50, 20, true},
                 {100, 49, false}, {99, 50, false}, {-1, 0, false}, {0, -1, false}};
    for (const auto& c : cases) {
        post.SetScreenPoint(c.x, c.y);
        EXPECT_EQ(post.IsInside(0, 0, 99, 49), c.inside) << c.x << "," << c.y;
    }
}

TEST(PostNode, DrawWritesTheNumberThenTheSymbolAndRestoresTheCanvas) {
    Node node;
    // The number shown is one more than node.number: 41 is written as "42".
    node.number = 41;
    LogFont font;
    font.height = -10;
    font.faceName = "Arial";
    PostNode post;
    post.SetNode(&node);
    post.SetScreenPoint(30, 40);
    post.SetShowFlags(1, 1);
    // SetSymbol takes shape, size, a background flag, pen width, outline colour and fill colour.
    // Here an opaque circle of size 6, drawn with width 2, fills the box 30 ± 3 by 40 ± 3, that is
    // 27..33 by 37..43.
    post.SetSymbol(PostNode::kCircle, 6, 1, 2, Rgb(0, 0, 255), Rgb(0, 255, 0));
    // The id text is offset by (3, -4) from the screen point (30, 40), so TextOut lands at (33,
    // 36).
    post.SetIdFont(3, -4, font, Rgb(1, 2, 3));
    RecordingCanvas dc;
    post.Draw(dc);
    // The number is drawn and its text settings reset before the symbol's pen, brush and
    // background are set.
    EXPECT_EQ(dc.Calls(), (Calls{"SelectFont -10 400 0 Arial", "SetTextColor 00030201", "SetBkMode transparent",
                                 "SetTextAlign 0", "TextOut 33 36 42", "SetTextAlign 0", "SetBkMode opaque",
                                 "SetTextColor 00000000", "SelectFont 0 400 0 ", "SelectPen 0 2 00FF0000",
                                 "SelectBrush 0000FF00", "SetBkMode opaque", "Ellipse 27 37 33 43", "SetBkMode opaque",
                                 kRestoreBrush, kRestorePen}));
    // Every setting is back at the canvas's default.
    EXPECT_EQ(dc.SelectPen(Pen{}), Pen{});
    // Selecting each default again must give back the default, so Draw left none of its own
    // settings selected.
    EXPECT_EQ(dc.SelectBrush(Brush{}), Brush::Solid(Rgb(255, 255, 255)));
    EXPECT_EQ(dc.SelectFont(LogFont{}), LogFont{});
    EXPECT_EQ(dc.SetTextColor(0), 0u);
    EXPECT_EQ(dc.SetBkMode(BkMode::Opaque), BkMode::Opaque);
    EXPECT_EQ(dc.SetTextAlign(0), 0u);

    // Either part alone, and the transparent background of a symbol without the flag.
    post.SetShowFlags(0, 1);
    RecordingCanvas idOnly;
    post.Draw(idOnly);
    EXPECT_EQ(idOnly.Calls().at(4), "TextOut 33 36 42");
    EXPECT_EQ(idOnly.Calls().size(), 9u);
    post.SetShowFlags(1, 0);
    // A background flag of 0 gives SetBkMode transparent. Size 5 halves to 2 around the point,
    // which gives the box 28..32 by 38..42.
    post.SetSymbol(PostNode::kSquare, 5, 0, 1, Rgb(0, 0, 255), Rgb(0, 255, 0));
    RecordingCanvas symbolOnly;
    post.Draw(symbolOnly);
    EXPECT_EQ(symbolOnly.Calls(), (Calls{"SelectPen 0 1 00FF0000", "SelectBrush 0000FF00", "SetBkMode transparent",
                                 "Rectangle 28 38 32 42", "SetBkMode opaque", kRestoreBrush, kRestorePen}));
}

TEST(PostNode, SymbolPixels) {
    constexpr ColorRef kOutline = Rgb(0, 0, 255);
    constexpr ColorRef kFill = Rgb(0, 255, 0);
    // Shape 0 (and any unknown shape) is one pixel of the outline colour, whatever the size.
    for (int shape : {0, 7}) {
        for (int size : {0, 1, 2, 9, 1000}) {
            SCOPED_TRACE(std::to_string(shape) + " " + std::to_string(size));
            Picture pic(20, 20);
            PostNode post;
            post.SetScreenPoint(10, 10);
            post.SetSymbol(shape, size, 1, 3, kOutline, kFill);
            post.Draw(pic.canvas);
            EXPECT_EQ(pic.Painted(20, 20), (std::vector<std::pair<int, int>>{{10, 10}}));
            EXPECT_EQ(pic.At(10, 10), kOutline);
        }
    }
    // A square of size 4 covers the box (8, 8) to (11, 11): outline around a 2 x 2 fill.
    Picture pic(20, 20);
    PostNode post;
    post.SetScreenPoint(10, 10);
    post.SetSymbol(PostNode::kSquare, 4, 1, 1, kOutline, kFill);
    post.Draw(pic.canvas);
    // The 4 × 4 box has 16 pixels: 12 on the outline and 4 inside it.
    EXPECT_EQ(pic.Painted(20, 20).size(), 16u);
    for (int y = 8; y < 12; ++y)
        for (int x = 8; x < 12; ++x)
            EXPECT_EQ(pic.At(x, y), (x == 8 || x == 11 || y == 8 || y == 11) ? kOutline : kFill) << x << "," << y;
    // A circle stays inside its box; a node on the picture's corner paints only what is inside.
    Picture round(20, 20);
    post.SetSymbol(PostNode::kCircle, 8, 1, 1, kOutline, kFill);
    post.Draw(round.canvas);
    for (const auto& [x, y] : round.Painted(20, 20)) {
        EXPECT_TRUE(x >= 6 && x < 14 && y >= 6 && y < 14) << x << "," << y;
    }
    // The circle's centre takes the fill, and its leftmost column at x 6 takes the outline.
    EXPECT_EQ(round.At(10, 10), kFill);
    EXPECT_EQ(round.At(6, 10), kOutline);
    // At (19, 19) most of the circle's box lies beyond the 20 × 20 picture, yet nothing is written
    // outside it.
    post.SetScreenPoint(19, 19);
    post.Draw(round.canvas);
    EXPECT_EQ(round.canvas.OutsideWrites(), 0u);
    // Sizes that would carry the box beyond the ints.
    post.SetScreenPoint(1 << 30, -(1 << 30));
    // Half of INT_MAX around a point at ±2^30 passes the int range on both sides; drawing must
    // still write nothing outside the surface.
    post.SetSymbol(PostNode::kSquare, std::numeric_limits<int>::max(), 1, 1, kOutline, kFill);
    post.Draw(round.canvas);
    EXPECT_EQ(round.canvas.OutsideWrites(), 0u);
}

}  // namespace
}  // namespace quarn::post
