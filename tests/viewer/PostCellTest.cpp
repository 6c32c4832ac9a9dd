/*
 * Exercises PostCell, which colours one triangular cell of three nodes by a chosen nodal quantity.
 * Prepare reads the quantity at each vertex and sorts the values together with their screen
 * points. The DIB and canvas fills, contour lines, band polygons and edge drawing then work from
 * that sorted state, while HitTest and InterpolateNode answer point queries on the screen
 * triangle. A Scene wires nodes, Cell, ColorRuler and painter together, and Bitmap is a 32-bit
 * bottom-up pixel buffer whose untouched bytes keep a mark. Both fills are expected to return 2
 * when the clip rectangle holds the whole triangle and 1 when it cuts it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuarnPost/core/Cell.h"
#include "QuarnPost/core/ColorRuler.h"
#include "QuarnPost/core/Node.h"
#include "QuarnPost/core/PostCell.h"
#include "QuarnPost/core/Quantities.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SoftwareCanvas.h"

namespace quarn::post {
namespace {

using Pixel = std::pair<int, int>;  // x, y on the screen
using PixelSet = std::set<Pixel>;

// One cell of three nodes whose stress xx are the given values, a ruler and the painter
// aimed at them.
struct Scene {
    // cell.vertices hold the addresses of this Scene's own nodes, so a Scene has to stay where it
    // was built while its painter is used.
    Scene(const double (&values)[3], const int (&points)[6]) {
        for (int k = 0; k < 3; ++k) {
            nodes[k].sxx = values[k];
            cell.vertices[k] = &nodes[k];
        }
        // Ten smooth, linear levels over 0 .. 100; on this ruler a value of 70 fills with Rgb(255,
        // 127, 0).
        ruler.SetScale(0, ColorRuler::kSmoothColor, ColorRuler::kLinear, 10, 1, 0.0, 100.0);
        painter.SetCell(&cell);
        painter.SetRuler(&ruler);
        painter.SetQuantity(QuantityCodes::kStressXX);
        // The six ints are the x and y of vertices 0, 1 and 2 in turn.
        painter.SetScreenPoints(points[0], points[1], points[2], points[3], points[4], points[5]);
    }
    Node nodes[3];
    Cell cell;
    ColorRuler ruler;
    PostCell painter;
};

// A 32-bit bottom-up bitmap of exactly its own size (so that the address sanitizer sees any
// write past it), every byte first set to a mark no fill writes.
struct Bitmap {
    // Every byte starts at 0xAB. The fill writes byte 3 of each pixel as 0, as the top-row check
    // shows, so that byte tells whether a pixel was written.
    Bitmap(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4, 0xAB) {}
    std::size_t Offset(int x, int y) const {
        // Rows are stored bottom-up: screen row y lives in memory row height - 1 - y. In a 10-high
        // bitmap, screen row 0 therefore starts at byte 4 × 9 × 10 = 360.
        return 4 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(height - 1 - y) * width);
    }
    bool Written(int x, int y) const { return bytes[Offset(x, y) + 3] != 0xAB; }
    ColorRef Color(int x, int y) const {
        const std::uint8_t* p = &bytes[Offset(x, y)];
        // Each pixel holds blue, green and red, then the fourth byte.
        return Rgb(p[2], p[1], p[0]);
    }
    PixelSet WrittenPixels() const {
        PixelSet s;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Written(x, y)) s.insert({x, y});
        return s;
    }
    // The rectangle is passed as left, top, right, bottom; the clipped checks show that left and
    // top are included and right and bottom are left out.
    int Fill(const PostCell& painter, int left, int top, int right, int bottom) {
        return painter.FillIntoDib(bytes.data(), width, height, left, top, right, bottom);
    }
    int width, height;
    std::vector<std::uint8_t> bytes;
};

// The pixels of the calls "SetPixel x y colour" a recording canvas kept.
PixelSet SetPixels(const RecordingCanvas& dc) {
    PixelSet s;
    for (const std::string& call : dc.Calls()) {
        int x = 0, y = 0;
        // Calls of any other form fail to yield two numbers and are skipped.
        if (std::sscanf(call.c_str(), "SetPixel %d %d", &x, &y) == 2) s.insert({x, y});
    }
    return s;
}

// Uses the same half-open bounds as the fill rectangle, so it predicts a clipped fill from a whole
// one.
PixelSet Within(const PixelSet& s, int left, int top, int right, int bottom) {
    PixelSet out;
    for (const Pixel& p : s)
        if (p.first >= left && p.first < right && p.second >= top && p.second < bottom) out.insert(p);
    return out;
}

std::string Hex(ColorRef c) {
    char buf[16];
    // Eight hex digits of the ColorRef match the colour text a RecordingCanvas records, so
    // expected calls can be built from ruler colours.
    std::snprintf(buf, sizeof buf, "%08X", c);
    return buf;
}

// The right triangle (0,0), (0,8), (8,8): row y holds x = 0 .. y, and its largest y, row 8,
// belongs to no row span the fill writes.
constexpr int kStairs[6] = {0, 0, 0, 8, 8, 8};

TEST(PostCellValues, CodesOfTheTableAreReadOthersGiveZero) {
    Node nodes[3];
    for (int k = 0; k < 3; ++k) {
        Node& n = nodes[k];
        n.ux = 1.0 + k;
        n.uy = -2.0;
        n.fx = 3.0;
        n.exx = 0.1 * (k + 1);
        n.eyy = -0.2 * k;
        n.exy = 0.05 + k;
        n.sxx = 10.0 * (3 - k);
        n.syy = -4.0 + k;
        n.sxy = 2.5 * k;
    }
    Cell cell;
    for (int k = 0; k < 3; ++k) cell.vertices[k] = &nodes[k];
    PostCell painter;
    painter.SetCell(&cell);
    // Runs from -1 to the last table code. Only 16 to 21 and 32 to 37 read the node through
    // QuantityValue; every other code, -1 included, gives 0 at each vertex.
    for (int code = -1; code < QuantityCodes::kTableSize; ++code) {
        painter.SetQuantity(code);
        painter.Prepare();
        const bool inTable = (code >= 16 && code <= 21) || (code >= 32 && code <= 37);
        std::vector<double> expected;
        for (const Node& n : nodes) expected.push_back(inTable ? QuantityValue(n, code) : 0.0);
        // Prepare leaves Values ascending, so the expectation is sorted too.
        std::sort(expected.begin(), expected.end());
        const double* v = painter.Values();
        EXPECT_EQ(std::vector<double>(v, v + 3), expected) << "code " << code;
    }
}

TEST(PostCellValues, SortingCarriesEachPointWithItsValueAndKeepsEqualOnesInOrder) {
    // Values 30, 10 and 20 at (1, 2), (3, 4) and (5, 6) sort to 10 at (3, 4), 20 at (5, 6) and 30
    // at (1, 2), each point moving with its value.
    Scene s({30.0, 10.0, 20.0}, {1, 2, 3, 4, 5, 6});
    s.painter.Prepare();
    EXPECT_EQ(std::vector<double>(s.painter.Values(), s.painter.Values() + 3), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(s.painter.Points()[0], (PixelPoint{3, 4}));
    EXPECT_EQ(s.painter.Points()[1], (PixelPoint{5, 6}));
    EXPECT_EQ(s.painter.Points()[2], (PixelPoint{1, 2}));

    // Equal values keep the vertex order, so the first and last points stay those of vertices 0
    // and 2.
    Scene same({7.0, 7.0, 7.0}, {1, 2, 3, 4, 5, 6});
    same.painter.Prepare();
    EXPECT_EQ(same.painter.Points()[0], (PixelPoint{1, 2}));
    EXPECT_EQ(same.painter.Points()[2], (PixelPoint{5, 6}));
}

TEST(PostCellFill, EqualValuesFillOneColourAtBottomUpOffsetsAndLeaveTheLargestRow) {
    Scene s({70.0, 70.0, 70.0}, kStairs);
    s.painter.Prepare();
    Bitmap bmp(10, 10);
    // The rectangle holds the whole triangle, so the fill returns 2.
    EXPECT_EQ(bmp.Fill(s.painter, 0, 0, 10, 10), 2);

    // Row 0 holds only (0, 0), and each row y from 1 to 7 holds x 0 to y with the right end
    // included; row 8 stays unwritten.
    PixelSet expected{{0, 0}};
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x <= y; ++x) expected.insert({x, y});
    EXPECT_EQ(bmp.WrittenPixels(), expected);
    for (const Pixel& p : expected) EXPECT_EQ(bmp.Color(p.first, p.second), Rgb(255, 127, 0));
    // Screen row 0 is the last row of the memory, bytes blue, green, red, 0.
    const std::size_t top = 4 * 9 * 10;
    EXPECT_EQ(std::vector<std::uint8_t>(bmp.bytes.begin() + top, bmp.bytes.begin() + top + 8),
              (std::vector<std::uint8_t>{0, 127, 255, 0, 0xAB, 0xAB, 0xAB, 0xAB}));

    RecordingCanvas dc;
    // A cell of one value draws no contour line.
    s.painter.DrawContourLines(dc);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(PostCellFill, SmoothColourFollowsThePlaneValueOfEachPixel) {
    // Value 10 x over the triangle x + y <= 10.
    Scene s({0.0, 0.0, 100.0}, {0, 0, 0, 10, 10, 0});
    s.painter.Prepare();
    Bitmap bmp(12, 12);
    EXPECT_EQ(bmp.Fill(s.painter, 0, 0, 12, 12), 2);
    // Traced: (7, 1) has value 70, the colour of the equal-values case. (3, 1) and (3, 5) both
    // have 30, since y does not change the value. (0, 4) is 0, the ruler's bottom colour Rgb(0, 0,
    // 255).
    EXPECT_EQ(bmp.Color(7, 1), Rgb(255, 127, 0));
    EXPECT_EQ(bmp.Color(3, 1), Rgb(0, 255, 127));
    EXPECT_EQ(bmp.Color(3, 5), Rgb(0, 255, 127));
    EXPECT_EQ(bmp.Color(0, 4), Rgb(0, 0, 255));
}

TEST(PostCellFill, ClippedFillWritesOnlyInsideTheRectangleAndNeverOutsideTheBitmap) {
    // All three vertices lie outside the 40 × 40 bitmap, at negative x, at negative y and below
    // its bottom row.
    Scene s({0.0, 50.0, 100.0}, {-10, 5, 30, -8, 25, 45});
    s.painter.Prepare();
    // A rectangle far larger than the bitmap holds the whole triangle: only the bitmap bounds
    // the writes.
    Bitmap whole(40, 40);
    EXPECT_EQ(whole.Fill(s.painter, -100, -100, 100, 100), 2);
    const PixelSet all = whole.WrittenPixels();
    // More than 600 pixels are written, a lower bound for the part of the triangle that lies on
    // the bitmap.
    EXPECT_GT(all.size(), 600u);

    Bitmap clipped(40, 40);
    EXPECT_EQ(clipped.Fill(s.painter, 5, 6, 20, 30), 1);
    // Clipping removes pixels but changes none inside the rectangle: the clipped set is the whole
    // set cut to x 5 .. 20 and y 6 .. 30.
    EXPECT_EQ(clipped.WrittenPixels(), Within(all, 5, 6, 20, 30));
}

TEST(PostCellFill, HugeTriangleFillsTheVisibleRectangleOnly) {
    constexpr int k = 1 << 30;
    // Vertices at ±2^30 make a triangle that covers the whole bitmap.
    Scene s({0.0, 50.0, 100.0}, {-k, -k, -k, k, k, 0});
    s.painter.Prepare();
    Bitmap bmp(64, 48);
    // The rectangle cuts the triangle, so the fill returns 1, and every pixel of the box is
    // written with none beyond it.
    EXPECT_EQ(bmp.Fill(s.painter, 8, 4, 40, 30), 1);
    PixelSet box;
    for (int y = 4; y < 30; ++y)
        for (int x = 8; x < 40; ++x) box.insert({x, y});
    EXPECT_EQ(bmp.WrittenPixels(), box);

    Bitmap full(64, 48);
    const int big = std::numeric_limits<int>::max();
    // With the widest int rectangle the triangle fits inside it again, giving 2, and the bitmap
    // alone bounds the writes to all 64 × 48 pixels.
    EXPECT_EQ(full.Fill(s.painter, -big, -big, big, big), 2);
    EXPECT_EQ(full.WrittenPixels().size(), 64u * 48u);
}

TEST(PostCellFill, TriangleOfNoAreaOnTheScreenIsSkippedByBothFills) {
    // The three points lie on the line y = x, so the screen triangle has no area.
    Scene s({0.0, 50.0, 100.0}, {1, 1, 4, 4, 8, 8});
    s.painter.Prepare();
    Bitmap bmp(10, 10);
    // Both fills still return 2, since the rectangle holds the points, and neither writes
    // anything.
    EXPECT_EQ(bmp.Fill(s.painter, 0, 0, 10, 10), 2);
    EXPECT_TRUE(bmp.WrittenPixels().empty());
    RecordingCanvas dc;
    EXPECT_EQ(s.painter.FillPixels(dc, 0, 0, 10, 10), 2);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(PostCellFill, PixelsThroughACanvasLeaveOutEachSpansRightEnd) {
    Scene s({0.0, 50.0, 100.0}, kStairs);
    s.painter.Prepare();
    PixelSet expected;
    // Through a canvas, row y writes x 0 to y - 1: the right end of each span is left out, so row
    // 0 writes nothing, unlike the DIB fill.
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < y; ++x) expected.insert({x, y});
    RecordingCanvas dc;
    EXPECT_EQ(s.painter.FillPixels(dc, 0, 0, 100, 100), 2);
    EXPECT_EQ(SetPixels(dc), expected);

    RecordingCanvas part;
    // Cut by the rectangle x 2 .. 5, y 3 .. 6, the canvas fill returns 1 and writes exactly the
    // matching subset.
    EXPECT_EQ(s.painter.FillPixels(part, 2, 3, 5, 6), 1);
    EXPECT_EQ(SetPixels(part), Within(expected, 2, 3, 5, 6));
}

// Level count 2 over 0 .. 1 in the line-only style: levels 0, 0.5 and the top 1.
struct LineScene : Scene {
    // The vertices are (0, 0), (10, 0) and (0, 10); Prepare runs after the line-only ruler
    // replaces Scene's default one.
    LineScene(const double (&values)[3]) : Scene(values, {0, 0, 10, 0, 0, 10}) {
        ruler.SetScale(0, ColorRuler::kLineOnly, ColorRuler::kLinear, 2, 1, 0.0, 1.0);
        painter.Prepare();
    }
};

TEST(PostCellLines, ValuesZeroZeroOneGiveAPixelAtVertexZeroAndTheMidpointLine) {
    LineScene s({0.0, 0.0, 1.0});
    std::vector<std::uint32_t> pixels(12 * 12, 0u);
    // 12 uint32 words per row give a stride of 48 bytes.
    SoftwareCanvas dc(PixelSurface{reinterpret_cast<std::uint8_t*>(pixels.data()), 12, 12, 12 * 4});
    s.painter.DrawContourLines(dc);
    // Level 0 in the ruler's bottom colour, level 0.5 from the middle of edge 1-2 to the
    // middle of edge 2-0 with its end pixel, level 1 nothing.
    const ColorRef blue = ColorRuler::ColorOfFraction(0.0), middle = ColorRuler::ColorOfFraction(0.5);
    std::vector<std::uint32_t> expected(12 * 12, 0u);
    // In the canvas's words, red sits in bits 16 to 23 and blue in the lowest byte, so the blue of
    // level 0 is 0x0000FF.
    expected[0] = 0x0000FFu;
    // Level 0.5 runs from (5, 5), the middle of edge 1-2, to (0, 5), the middle of edge 2-0,
    // covering row 5 from x 0 to 5 with the end pixel.
    for (int x = 0; x <= 5; ++x) expected[5 * 12 + x] = (RedOf(middle) << 16) | (GreenOf(middle) << 8);
    EXPECT_EQ(pixels, expected);
    EXPECT_EQ(blue, Rgb(0, 0, 255));
    int style = -1, width = -1;
    ColorRef last = 0;
    // The style reports the colour of the last line drawn, level 0.5, because level 1 drew
    // nothing.
    s.painter.GetContourLineStyle(style, width, last);
    EXPECT_EQ(last, middle);
}

TEST(PostCellLines, LevelEqualToTheMiddleValueStartsAtItsVertex) {
    LineScene s({0.0, 0.5, 1.0});
    RecordingCanvas dc;
    s.painter.DrawContourLines(dc);
    const std::string middle = Hex(s.ruler.GetColor(0.5));
    const std::string bottom = Hex(s.ruler.GetColor(0.0));
    // Level 0 meets only vertex 0 and is drawn as a one-point line plus its end pixel. Level 0.5
    // starts at vertex 1, (10, 0), and ends at (0, 5) on edge 2-0. Each level selects its own pen
    // and afterwards a pen of colour 00000000.
    EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                              "SelectPen 0 1 " + bottom, "MoveTo 0 0", "LineTo 0 0", "SetPixel 0 0 " + bottom,
                              "SelectPen 0 1 00000000",  //
                              "SelectPen 0 1 " + middle, "MoveTo 10 0", "LineTo 0 5", "SetPixel 0 5 " + middle,
                              "SelectPen 0 1 00000000"}));
}

TEST(PostCellBands, StripsBelowAndAboveTheSplitPointInTheirBandColours) {
    // Values 0, 0.5 and 1 at (0, 0), (40, 0) and (0, 40), with four leaped bands over 0 .. 1.
    Scene s({0.0, 0.5, 1.0}, {0, 0, 40, 0, 0, 40});
    s.ruler.SetScale(0, ColorRuler::kLeapedColor, ColorRuler::kLinear, 4, 1, 0.0, 1.0);
    s.painter.Prepare();
    RecordingCanvas dc;
    s.painter.FillBands(dc);
    const std::string band[4] = {Hex(Rgb(0, 159, 255)), Hex(Rgb(0, 255, 31)), Hex(Rgb(255, 223, 0)),
                                 Hex(Rgb(255, 0, 95))};
    auto polygon = [](const std::string& colour, const std::string& points) {
        // Each band polygon is drawn with a width-0 pen and a brush of the band colour; then a
        // default pen and a white brush are selected.
        return std::vector<std::string>{"SelectPen 0 0 " + colour, "SelectBrush " + colour, "Polygon " + points,
                                        "SelectPen 0 1 00000000", "SelectBrush 00FFFFFF"};
    };
    std::vector<std::string> expected;
    // The lower part of the triangle gives the first three pieces and the upper part the last
    // three; pieces without area are still drawn.
    for (const auto& piece : std::vector<std::pair<std::string, std::string>>{
             {band[0], "4 0 0 0 0 0 10 20 0"},       // below level 0.25
             {band[1], "4 20 0 0 10 0 20 40 0"},     // 0.25 .. 0.5, up to Q and P1
             {band[2], "4 40 0 0 20 0 20 40 0"},   // the rest of the lower part: no area
             {band[2], "4 40 0 0 20 0 20 40 0"},   // level 0.5 at the upper part's start: no area
             {band[2], "4 40 0 0 20 0 30 20 20"},  // 0.5 .. 0.75
             {band[3], "4 20 20 0 30 0 40 0 40"}}) {  // above 0.75
        const std::vector<std::string> calls = polygon(piece.first, piece.second);
        expected.insert(expected.end(), calls.begin(), calls.end());
    }
    EXPECT_EQ(dc.Calls(), expected);

    // When all three values fall in one band, the cell is drawn as a single triangle in the colour
    // of the band holding the first value.
    for (const auto& values : std::vector<std::vector<double>>{{0.3, 0.35, 0.4}, {0.6, 0.6, 0.6}}) {
        Scene one({values[0], values[1], values[2]}, {0, 0, 40, 0, 0, 40});
        one.ruler.SetScale(0, ColorRuler::kLeapedColor, ColorRuler::kLinear, 4, 1, 0.0, 1.0);
        one.painter.Prepare();
        RecordingCanvas single;
        one.painter.FillBands(single);
        EXPECT_EQ(single.Calls(), polygon(Hex(one.ruler.GetColor(values[0])), "3 0 0 40 0 0 40")) << values[0];
    }
}

TEST(PostCellContours, FlagsAndStyleChooseWhatIsDrawnWithTheFillLast) {
    Scene s({0.0, 50.0, 100.0}, {0, 0, 40, 0, 0, 40});
    // Show flags (1, 0) turn the edges on and the number off.
    s.painter.SetShowFlags(1, 0);

    // Line only: the fill flag draws nothing.
    s.ruler.SetScale(0, ColorRuler::kLineOnly, ColorRuler::kLinear, 4, 1, 0.0, 100.0);
    // Contour flags are given as line, then fill.
    s.painter.SetContourFlags(0, 1);
    RecordingCanvas lineOnly;
    s.painter.DrawContours(lineOnly, 0, 0, 100, 100);
    EXPECT_TRUE(lineOnly.Calls().empty());

    // Leaped colour with both flags: edges, then lines, then the band polygons over them.
    s.ruler.SetScale(0, ColorRuler::kLeapedColor, ColorRuler::kLinear, 4, 1, 0.0, 100.0);
    s.painter.SetContourFlags(1, 1);
    RecordingCanvas leaped;
    s.painter.DrawAll(leaped, 0, 0, 100, 100);
    const std::vector<std::string>& calls = leaped.Calls();
    // first gives the index of the first call starting with name, or the call count if there is
    // none; last gives one past the index of the last such call, or 0 if there is none.
    auto first = [&calls](const std::string& name) {
        return std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(name, 0) == 0; }) -
               calls.begin();
    };
    auto last = [&calls](const std::string& name) {
        return calls.rend() - std::find_if(calls.rbegin(), calls.rend(),
                                           [&](const std::string& c) { return c.rfind(name, 0) == 0; });
    };
    ASSERT_FALSE(calls.empty());
    // The edges come first, in the default edge colour 0000FF00.
    EXPECT_EQ(calls[0], "SelectPen 0 1 0000FF00");  // the edges
    EXPECT_LT(first("SetPixel"), first("Polygon"));
    // Because last counts one past the final match, these show that every SetPixel and LineTo
    // precedes the first Polygon.
    EXPECT_LT(last("SetPixel"), first("Polygon"));
    EXPECT_LT(last("LineTo"), first("Polygon"));

    // Smooth colour without lines: the pixels through the canvas.
    s.ruler.SetScale(0, ColorRuler::kSmoothColor, ColorRuler::kLinear, 4, 1, 0.0, 100.0);
    // Edges, number and lines are all off, so only the smooth fill remains, sent as SetPixel
    // calls.
    s.painter.SetShowFlags(0, 0);
    s.painter.SetContourFlags(0, 1);
    RecordingCanvas smooth;
    s.painter.DrawAll(smooth, 0, 0, 100, 100);
    EXPECT_FALSE(smooth.Calls().empty());
    for (const std::string& c : smooth.Calls()) EXPECT_EQ(c.rfind("SetPixel ", 0), 0u) << c;
}

TEST(PostCellDraw, EdgesFromVertexTwoAndTheNumberCentredWithSettingsRestored) {
    // The vertices are (0, 0), (0, 10) and (11, 10), with cell number 6.
    Scene s({0.0, 0.0, 0.0}, {0, 0, 0, 10, 11, 10});
    s.cell.number = 6;
    LogFont font;
    font.height = -14;
    font.faceName = "Sans";
    s.painter.SetIdFont(font, Rgb(1, 2, 3));
    s.painter.SetEdgeStyle(2, 3, Rgb(10, 20, 30));
    s.painter.SetShowFlags(1, 1);
    RecordingCanvas dc;
    s.painter.Draw(dc);
    // The edges start at vertex 2 and run through vertices 0 and 1 back to 2. The label is the
    // number 6 plus one, at ((0 + 0 + 11) / 3, (0 + 10 + 10) / 3) truncated to (3, 6). Alignment,
    // text colour and font then return to their defaults.
    EXPECT_EQ(dc.Calls(), (std::vector<std::string>{
                              "SelectPen 2 3 001E140A", "SetBkMode transparent", "MoveTo 11 10", "LineTo 0 0",
                              "LineTo 0 10", "LineTo 11 10", "SelectPen 0 1 00000000", "SelectFont -14 400 0 Sans",
                              "SetTextColor 00030201", "SetTextAlign 1", "SetBkMode transparent", "TextOut 3 6 7",
                              "SetTextAlign 0", "SetTextColor 00000000", "SelectFont 0 400 0 "}));
}

// The square (0,0)-(10,10) cut along its diagonal into two cells that run counter-clockwise
// on the screen.
TEST(PostCellQueries, SharedEdgesBelongToBothCellsClockwiseAndFlatOnesToNone) {
    // inside lists points HitTest must accept and InterpolateNode must fill; outside lists points
    // both must refuse.
    struct Case {
        const char* name;
        int points[6];
        std::vector<Pixel> inside, outside;
    };
    // The two counter-clockwise halves share the diagonal, so (5, 5) and (0, 0) are inside both.
    // The clockwise order and the collinear points contain nothing.
    const Case cases[] = {
        {"lower left", {0, 0, 0, 10, 10, 10}, {{5, 5}, {0, 0}, {1, 9}, {0, 10}}, {{3, 1}, {11, 10}}},
        {"upper right", {0, 0, 10, 10, 10, 0}, {{5, 5}, {3, 1}, {10, 0}}, {{1, 3}, {-1, 0}}},
        {"clockwise", {0, 0, 10, 10, 0, 10}, {}, {{3, 7}, {5, 5}, {0, 0}}},
        {"no area", {0, 0, 5, 5, 10, 10}, {}, {{5, 5}, {0, 0}, {2, 2}}},
    };
    for (const Case& c : cases) {
        Scene s({1.0, 2.0, 3.0}, c.points);
        for (const Pixel& p : c.inside) {
            EXPECT_TRUE(s.painter.HitTest(p.first, p.second)) << c.name << " " << p.first << "," << p.second;
            Node node;
            EXPECT_EQ(s.painter.InterpolateNode(p.first, p.second, node), 1) << c.name;
        }
        for (const Pixel& p : c.outside) {
            EXPECT_FALSE(s.painter.HitTest(p.first, p.second)) << c.name << " " << p.first << "," << p.second;
            Node untouched;
            untouched.sxx = -7.0;
            // Outside the cell, InterpolateNode returns 0 and writes nothing: the sxx mark and the
            // default block both stay.
            EXPECT_EQ(s.painter.InterpolateNode(p.first, p.second, untouched), 0) << c.name;
            EXPECT_EQ(untouched.sxx, -7.0);
            EXPECT_EQ(untouched.block, 0);
        }
    }
}

TEST(PostCellQueries, InterpolationWeighsEveryNodalFieldAndTakesTheCellsIds) {
    Scene s({0.0, 0.0, 0.0}, {0, 0, 0, 10, 10, 10});
    // Pointers to members let one loop give each field distinct values at the three vertices.
    double Node::*const fields[] = {&Node::x,  &Node::y,  &Node::ux,  &Node::uy,  &Node::vx,  &Node::vy,
                                    &Node::ax, &Node::ay, &Node::fx,  &Node::fy,  &Node::exx, &Node::eyy,
                                    &Node::exy, &Node::sxx, &Node::syy, &Node::sxy};
    int i = 0;
    for (double Node::*f : fields) {
        s.nodes[0].*f = 2.0 * i;
        s.nodes[1].*f = 100.0 + i;
        s.nodes[2].*f = 4.0 * i + 1.0;
        ++i;
    }
    // These are cell ids the node must take from the cell.
    s.cell.block = 3;
    s.cell.phase = 4;
    s.cell.material = 5;
    Node out;
    // number and flags are set beforehand to show that interpolation leaves them alone.
    out.number = 42;
    out.flags = 9;
    // On the diagonal, halfway between vertices 0 and 2.
    ASSERT_EQ(s.painter.InterpolateNode(5, 5, out), 1);
    i = 0;
    for (double Node::*f : fields) {
        // At (5, 5), halfway along the diagonal from vertex 0 at (0, 0) to vertex 2 at (10, 10),
        // vertex 1 at (0, 10) weighs nothing, so each field is the mean of vertices 0 and 2.
        EXPECT_DOUBLE_EQ(out.*f, 0.5 * (2.0 * i) + 0.5 * (4.0 * i + 1.0)) << "field " << i;
        ++i;
    }
    EXPECT_EQ(out.block, 3);
    EXPECT_EQ(out.phase, 4);
    EXPECT_EQ(out.material, 5);
    EXPECT_EQ(out.number, 42);
    EXPECT_EQ(out.flags, 9);
}

}  // namespace
}  // namespace quarn::post
