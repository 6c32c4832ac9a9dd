/*
 * Checks ColorRuler, which maps values to colours through a range, its levels and a style, and
 * draws a labelled colour bar. Ruler builds one through SetScale with auto scale off; LevelCount
 * is major * minor, and Levels holds one more entry, ending exactly at the maximum. Styles appear
 * as numbers: 0 line only, 1 leaped bands, 2 smooth; mode 1 is logarithmic. Colour checks compare
 * against ColorOfFraction, and drawing checks read a RecordingCanvas log or SoftwareCanvas pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "QuarnPost/core/ColorRuler.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SoftwareCanvas.h"

namespace quarn::post {
namespace {

constexpr ColorRef kBlue = Rgb(0, 0, 255);
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);

// A ruler of a fixed range, level counts and style.
ColorRuler Ruler(int style, double minimum, double maximum, int major = 10, int minor = 1, int mode = 0) {
    ColorRuler ruler;
    // Auto scale is 0, so the given minimum and maximum are used rather than any stored auto
    // range.
    ruler.SetScale(0, style, mode, major, minor, minimum, maximum);
    return ruler;
}

// Five equal bands run blue, cyan, green, yellow, red and magenta at fractions 0, 0.2, ..., 1, and
// between stops one channel moves with the truncated product. So 0.1 gives 127 (from 127.5) and
// 0.19999 gives 254. Fractions below 0, NaN and fractions above 1 clamp to the end colours.
TEST(ColorRuler, ColourMapBandsAndTruncation) {
    const struct {
        double t;
        ColorRef color;
    } cases[] = {
        {0.0, Rgb(0, 0, 255)},     {0.2, Rgb(0, 255, 255)},   {0.4, Rgb(0, 255, 0)},
        {0.6, Rgb(255, 255, 0)},   {0.8, Rgb(255, 0, 0)},     {1.0, Rgb(255, 0, 255)},
        {0.1, Rgb(0, 127, 255)},   {0.5, Rgb(127, 255, 0)},   {-3.0, kBlue},
        {std::nan(""), kBlue},     {7.0, Rgb(255, 0, 255)},   {0.19999, Rgb(0, 254, 255)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorRuler::ColorOfFraction(c.t), c.color) << c.t;
        // The channels start at 1, so a channel left unwritten would be caught.
        std::uint8_t r = 1, g = 1, b = 1;
        ColorRuler::ComponentsOfFraction(c.t, r, g, b);
        EXPECT_EQ(Rgb(r, g, b), c.color) << c.t;
    }
}

TEST(ColorRuler, ColourOfAValueByStyle) {
    const ColorRuler leaped = Ruler(ColorRuler::kLeapedColor, 0.0, 1.0);
    const ColorRuler smooth = Ruler(ColorRuler::kSmoothColor, 0.0, 1.0);
    const struct {
        const ColorRuler* ruler;
        double value, fraction;
    } cases[] = {
        // A band has the colour of its middle; a value on a level takes the band above it.
        {&leaped, 0.0, 0.05},   {&leaped, 0.05, 0.05}, {&leaped, 0.0999, 0.05}, {&leaped, 0.1, 0.15},
        {&leaped, 1.0, 1.0},    {&leaped, -5.0, 0.05}, {&leaped, 9.0, 1.0},     {&leaped, 0.95, 0.95},
        {&smooth, 2.0, 1.0},    {&smooth, -2.0, 0.0},  {&smooth, 0.3, 0.3},
    };
    // Worked cases: 0.1 is level 1, so it takes band 1 and fraction 0.15, while 0.0999 stays in
    // band 0 at 0.05. The maximum 1.0 gives fraction 1 rather than the top band's 0.95. Values
    // outside 0..1 clamp to 0.05 or 1 when leaped, and to 0 or 1 when smooth.
    for (const auto& c : cases) {
        const ColorRef expected = ColorRuler::ColorOfFraction(c.fraction);
        EXPECT_EQ(c.ruler->GetColor(c.value), expected) << c.value;
        std::uint8_t r = 0, g = 0, b = 0;
        c.ruler->GetColorComponents(c.value, r, g, b);
        EXPECT_EQ(Rgb(r, g, b), expected) << c.value;
    }
    // A line-only ruler over -3..7 gives level i the fraction i/10 exactly; level 4 is the value
    // 1.0, with fraction 0.4.
    const ColorRuler lines = Ruler(ColorRuler::kLineOnly, -3.0, 7.0);
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(lines.GetColor(lines.Levels()[static_cast<std::size_t>(i)]), ColorRuler::ColorOfFraction(i / 10.0))
            << i;
}

TEST(ColorRuler, ComponentsAreAlwaysWritten) {
    // Line-only values between levels and styles beyond the known ones take the smooth colour.
    for (int style : {0, 5, -1}) {  // line only, and two unknown styles
        const ColorRuler ruler = Ruler(style, 0.0, 1.0);
        for (double value : {0.55, -1.0, 3.0, std::nan("")}) {
            // Preset to 0xAB, so a path that skipped writing a channel would show.
            std::uint8_t r = 0xAB, g = 0xAB, b = 0xAB;
            ruler.GetColorComponents(value, r, g, b);
            // The expected colour comes from a smooth ruler over the same range.
            const ColorRef smooth = Ruler(ColorRuler::kSmoothColor, 0.0, 1.0).GetColor(value);
            EXPECT_EQ(Rgb(r, g, b), smooth) << style << " " << value;
            EXPECT_EQ(ruler.GetColor(value), smooth) << style << " " << value;
        }
    }
}

TEST(ColorRuler, LevelsAreEquallySpacedWithTheMaximumOnTop) {
    // Each level equals min + i * step exactly, and the last is set to the maximum, since 0.1 + 10
    // * 0.02 misses 0.3 in floating point.
    const ColorRuler ruler = Ruler(ColorRuler::kSmoothColor, 0.1, 0.3);
    const double step = (0.3 - 0.1) / 10;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ruler.Levels()[static_cast<std::size_t>(i)], 0.1 + i * step);
    ASSERT_NE(0.1 + 10 * step, 0.3);  // the case needs a last level that would miss
    EXPECT_EQ(ruler.Levels().back(), 0.3);

    // A default ruler covers 0..1 with ten levels.
    const ColorRuler fresh;
    ASSERT_EQ(fresh.Levels().size(), 11u);
    EXPECT_EQ(fresh.Levels()[3], 0.0 + 3 * 0.1);
    EXPECT_EQ(fresh.Levels()[10], 1.0);

    // No range: every level the minimum and every value blue, in every style.
    for (int style : {0, 1, 2}) {
        // A zero range gives every style blue for any value; SetValueRange to another flat range
        // behaves the same way.
        ColorRuler flat = Ruler(style, 3.0, 3.0);
        for (double level : flat.Levels()) EXPECT_EQ(level, 3.0);
        for (double value : {3.0, -1.0, 100.0}) EXPECT_EQ(flat.GetColor(value), kBlue) << style << " " << value;
        flat.SetValueRange(-2.0, -2.0);
        EXPECT_EQ(flat.GetColor(-2.0), kBlue);
    }
}

TEST(ColorRuler, AutoRangeFollowsOnlyWhileAutoScaleIsOn) {
    ColorRuler ruler;
    // SetAutoRange only stores a range. SetScale with auto scale 1 takes the stored 2..8 instead
    // of its own -1..5, and GetScale reports the range in use; LevelCount is 4 * 2 = 8.
    ruler.SetAutoRange(2.0, 8.0);
    ruler.SetScale(1, 2, 0, 4, 2, -1.0, 5.0);
    EXPECT_EQ(ruler.Minimum(), 2.0);
    EXPECT_EQ(ruler.Maximum(), 8.0);
    EXPECT_EQ(ruler.Range(), 6.0);
    EXPECT_EQ(ruler.LevelCount(), 8);
    EXPECT_EQ(ruler.Levels().size(), 9u);
    int autoScale = 0, style = 0, mode = 0, major = 0, minor = 0;
    double minimum = 0, maximum = 0;
    ruler.GetScale(autoScale, style, mode, major, minor, minimum, maximum);
    EXPECT_EQ((std::vector<double>{double(autoScale), double(style), double(mode), double(major), double(minor),
                                   minimum, maximum}),
              (std::vector<double>{1, 2, 0, 4, 2, 2.0, 8.0}));

    // With auto scale off, the given range is used and reported again, while the stored auto range
    // stays as it was.
    ruler.SetScale(0, 2, 0, 4, 2, -1.0, 5.0);
    EXPECT_EQ(ruler.Minimum(), -1.0);
    EXPECT_EQ(ruler.Levels().back(), 5.0);
    ruler.GetScale(autoScale, style, mode, major, minor, minimum, maximum);
    EXPECT_EQ(minimum, -1.0);
    EXPECT_EQ(maximum, 5.0);

    // A new step moves the range only under auto scale.
    ruler.SetAutoRange(10.0, 20.0);
    // Auto scale is off, so the minimum stays -1 even though GetAutoRange shows the new 10..20.
    ruler.ApplyAutoRange();
    EXPECT_EQ(ruler.Minimum(), -1.0);
    ruler.GetAutoRange(minimum, maximum);
    EXPECT_EQ(minimum, 10.0);
    EXPECT_EQ(maximum, 20.0);
    // Turning auto scale back on takes up the stored 10..20 at once.
    ruler.SetScale(1, 2, 0, 4, 2, -1.0, 5.0);
    EXPECT_EQ(ruler.Minimum(), 10.0);
    ruler.SetAutoRange(0.0, 80.0);
    ruler.ApplyAutoRange();
    // 0..80 over 8 levels gives a step of 10.
    EXPECT_EQ(ruler.Range(), 80.0);
    EXPECT_EQ(ruler.Levels()[1], 10.0);

    // Picking a quantity sets both ranges, auto scale or not.
    ruler.SetScale(0, 2, 0, 4, 2, -1.0, 5.0);
    ruler.SetValueRange(1.0, 3.0);
    EXPECT_EQ(ruler.Maximum(), 3.0);
    ruler.GetAutoRange(minimum, maximum);
    EXPECT_EQ(minimum, 1.0);
    EXPECT_EQ(maximum, 3.0);
    // 1..3 over 8 levels steps by 0.25, so level 2 is 1.5.
    EXPECT_EQ(ruler.Levels()[2], 1.5);
}

TEST(ColorRuler, LogarithmicLevelsOverAPositiveRange) {
    for (int style : {0, 1, 2}) {
        // 1..10000 over 4 levels in mode 1 gives one decade per level. The end levels match
        // exactly; the inner ones use EXPECT_DOUBLE_EQ because they may differ in the last bits.
        const ColorRuler ruler = Ruler(style, 1.0, 10000.0, 4, 1, ColorRuler::kLogarithmic);
        const std::vector<double>& levels = ruler.Levels();
        ASSERT_EQ(levels.size(), 5u);
        EXPECT_EQ(levels[0], 1.0);
        EXPECT_DOUBLE_EQ(levels[1], 10.0);
        EXPECT_DOUBLE_EQ(levels[2], 100.0);
        EXPECT_DOUBLE_EQ(levels[3], 1000.0);
        EXPECT_EQ(levels[4], 10000.0);
    }
    // Colours by the logarithmic position: 100 is half way; the band 10..100 shows its
    // geometric middle, at 1.5 of 4 decades.
    EXPECT_EQ(Ruler(2, 1.0, 10000.0, 4, 1, 1).GetColor(100.0), ColorRuler::ColorOfFraction(0.5));
    EXPECT_EQ(Ruler(1, 1.0, 10000.0, 4, 1, 1).GetColor(20.0), ColorRuler::ColorOfFraction(0.375));
    const ColorRuler lines = Ruler(0, 1.0, 10000.0, 4, 1, 1);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(lines.GetColor(lines.Levels()[static_cast<std::size_t>(i)]), ColorRuler::ColorOfFraction(i / 4.0));

    // The top level is the maximum exactly, and the levels rise evenly in log10.
    const ColorRuler odd = Ruler(2, 3.0, 7.7, 3, 2, 1);
    ASSERT_EQ(odd.Levels().size(), 7u);
    EXPECT_EQ(odd.Levels().back(), 7.7);
    for (int i = 1; i <= 6; ++i) {
        const double rise = std::log10(odd.Levels()[static_cast<std::size_t>(i)]) -
                            std::log10(odd.Levels()[static_cast<std::size_t>(i - 1)]);
        EXPECT_NEAR(rise, std::log10(7.7 / 3.0) / 6, 1e-12) << i;
    }

    // Not a positive rising range: linear levels and colours.
    const struct {
        double minimum, maximum;
    } linear[] = {{0.0, 100.0}, {-50.0, 50.0}, {5.0, 5.0}, {100.0, 1.0}};
    // A zero or negative minimum, a flat range and a falling range all use the linear formula,
    // including the negative step of 100..1.
    for (const auto& c : linear) {
        ColorRuler ruler = Ruler(2, c.minimum, c.maximum, 4, 1, 1);
        const double step = (c.maximum - c.minimum) / 4;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ruler.Levels()[static_cast<std::size_t>(i)], c.minimum + i * step) << c.minimum;
        EXPECT_EQ(ruler.Levels()[4], c.maximum);
    }
    // In linear -50..50, the value 0 is half way.
    EXPECT_EQ(Ruler(2, -50.0, 50.0, 4, 1, 1).GetColor(0.0), ColorRuler::ColorOfFraction(0.5));

    // Ranges set later are placed by the mode too.
    ColorRuler ruler = Ruler(2, 0.0, 1.0, 2, 1, 1);
    // 1..100 over 2 levels puts level 1 at 10, which is the log spacing.
    ruler.SetValueRange(1.0, 100.0);
    EXPECT_DOUBLE_EQ(ruler.Levels()[1], 10.0);
    // Auto scale is on, so the 0..0 passed here is not used; SetValueRange already stored 1..100
    // as the auto range, and ApplyAutoRange then brings in 0.01..1.
    ruler.SetScale(1, 2, 1, 2, 1, 0.0, 0.0);
    ruler.SetAutoRange(0.01, 1.0);
    ruler.ApplyAutoRange();
    EXPECT_DOUBLE_EQ(ruler.Levels()[1], 0.1);
    EXPECT_EQ(ruler.Levels()[2], 1.0);
}

TEST(ColorRuler, LabelsOfMajorLevelsAndTickPairsOfTheFrame) {
    LogFont font;
    font.height = -10;
    ColorRuler ruler = Ruler(ColorRuler::kLeapedColor, 0.0, 10.0, 5, 2);
    ASSERT_EQ(ruler.LevelCount(), 10);
    // x 100, y 50, width 20, height 400, frame on, then the label font and colour; the bar spans y
    // 50..450.
    ruler.SetDisplay(100, 50, 20, 400, 1, font, Rgb(0, 0, 128));

    RecordingCanvas dc;
    // Labels go only at the six major levels of the ten, at x 100 + 20 + 2 = 122, and at 450 - 6 =
    // 444 for the value 0, each one a major step above the last. The values print in padded
    // scientific notation. The log then ends opaque, with black text and a height-0 font.
    ruler.DrawLabels(dc);
    // Offset o = trunc(-10 x 0.6) = -6; major height 80.
    EXPECT_EQ(dc.Calls(),
              (std::vector<std::string>{"SelectFont -10 400 0 ", "SetTextColor 00800000", "SetBkMode transparent",
                                        "SetTextAlign 0", "TextOut 122 444    0.0000e+00",
                                        "TextOut 122 364    2.0000e+00", "TextOut 122 284    4.0000e+00",
                                        "TextOut 122 204    6.0000e+00", "TextOut 122 124    8.0000e+00",
                                        "TextOut 122 44    1.0000e+01", "SetTextAlign 0", "SetBkMode opaque",
                                        "SetTextColor 00000000", "SelectFont 0 400 0 "}));

    dc.Clear();
    // The frame is one closed outline, then tick pairs at the inner major levels 370, 290, 210 and
    // 130. Each pair runs from the left edge to 105 and from 116 to the right edge; the ends 50
    // and 450 get none, and the default pen is selected at the end.
    ruler.DrawFrame(dc);
    std::vector<std::string> frame{"SelectPen 0 1 00000000", "MoveTo 100 50",  "LineTo 100 450",
                                   "LineTo 120 450",         "LineTo 120 50", "LineTo 100 50"};
    for (int y : {130, 210, 290, 370})
        for (const std::string& call : {"MoveTo 100 " + std::to_string(y), "LineTo 105 " + std::to_string(y),
                                        "MoveTo 116 " + std::to_string(y), "LineTo 120 " + std::to_string(y)})
            frame.push_back(call);
    frame.push_back("SelectPen 0 1 00000000");
    EXPECT_EQ(dc.Calls(), frame);

    // The whole bar: the frame (its left edge) in the colour styles only, the labels last.
    for (int style : {0, 1, 2}) {
        ruler.SetScale(0, style, 0, 5, 2, 0.0, 10.0);
        RecordingCanvas bar;
        ruler.Draw(bar);
        int leftEdges = 0, labels = 0;
        for (const std::string& call : bar.Calls()) {
            leftEdges += call == "LineTo 100 450";
            labels += call.rfind("TextOut", 0) == 0;
        }
        // The left-edge call appears once in styles 1 and 2 and never in line-only style; every
        // style draws six labels and ends by resetting the font.
        EXPECT_EQ(leftEdges, style == 0 ? 0 : 1) << style;
        EXPECT_EQ(labels, 6) << style;
        EXPECT_EQ(bar.Calls().back(), "SelectFont 0 400 0 ") << style;
    }
}

// A white picture for the bar at (10, 10), 20 x 100, ten levels over 0..1.
struct BarPicture {
    // Every pixel starts white, so any pixel the bar does not reach reads back as kWhite.
    BarPicture()
        : pixels(160 * 130, 0x00FFFFFFu),
          canvas(PixelSurface{reinterpret_cast<std::uint8_t*>(pixels.data()), 160, 130, 160 * 4}) {}
    // Reads through the canvas, so colours come back as ColorRef values.
    ColorRef At(int x, int y) const { return canvas.GetPixel(Point{double(x), double(y)}); }
    std::vector<std::uint32_t> pixels;
    SoftwareCanvas canvas;
};

void DrawBar(BarPicture& pic, int style, int withFrame) {
    ColorRuler ruler = Ruler(style, 0.0, 1.0);
    // withFrame goes to SetDisplay as the frame flag.
    ruler.SetDisplay(10, 10, 20, 100, withFrame, LogFont{}, Rgb(0, 0, 128));
    ruler.Draw(pic.canvas);
    EXPECT_EQ(pic.canvas.OutsideWrites(), 0u);
}

TEST(ColorRuler, BarPixelsInEachStyle) {
    {
        SCOPED_TRACE("leaped, bands top down from the highest");
        BarPicture pic;
        DrawBar(pic, ColorRuler::kLeapedColor, 0);
        // Band r from the top covers y 10+10r to 19+10r across x 10..29, coloured by the middle of
        // band 9 - r.
        for (int r = 0; r < 10; ++r) {
            const ColorRef band = ColorRuler::ColorOfFraction(1.0 - (r + 0.5) / 10);
            for (int y = 10 + 10 * r; y < 20 + 10 * r; ++y) EXPECT_EQ(pic.At(20, y), band) << r << " " << y;
            EXPECT_EQ(pic.At(10, 15 + 10 * r), band) << r;
            EXPECT_EQ(pic.At(29, 15 + 10 * r), band) << r;
        }
        // Row 110, the bottom of the 100-pixel span, also takes the lowest band; row 111, column
        // 30 and row 9 are outside the bar.
        EXPECT_EQ(pic.At(20, 110), ColorRuler::ColorOfFraction(0.05));
        EXPECT_EQ(pic.At(20, 111), kWhite);
        EXPECT_EQ(pic.At(30, 50), kWhite);
        EXPECT_EQ(pic.At(20, 9), kWhite);
    }
    {
        SCOPED_TRACE("smooth, magenta on top and blue at the bottom");
        BarPicture pic;
        DrawBar(pic, ColorRuler::kSmoothColor, 0);
        // Top row magenta, bottom row blue, and row 60 in the middle at fraction 0.5.
        for (int x = 10; x < 30; ++x) {
            EXPECT_EQ(pic.At(x, 10), Rgb(255, 0, 255)) << x;
            EXPECT_EQ(pic.At(x, 110), kBlue) << x;
        }
        EXPECT_EQ(pic.At(20, 60), ColorRuler::ColorOfFraction(0.5));
        EXPECT_EQ(pic.At(30, 50), kWhite);
        EXPECT_EQ(pic.At(20, 111), kWhite);
    }
    {
        SCOPED_TRACE("line only, level lines in the level colours, no frame");
        BarPicture pic;
        DrawBar(pic, ColorRuler::kLineOnly, 1);
        // Level r's line lies at y 10 + 10r in the colour of fraction 1 - r/10. Between lines (y
        // 55) and at x 12 the picture stays white, so line-only style draws no frame even when
        // asked for one.
        for (int r = 0; r <= 10; ++r)
            EXPECT_EQ(pic.At(20, 10 + 10 * r), ColorRuler::ColorOfFraction(1.0 - r / 10.0)) << r;
        EXPECT_EQ(pic.At(20, 55), kWhite);
        EXPECT_EQ(pic.At(30, 50), kWhite);
        EXPECT_EQ(pic.At(12, 55), kWhite);
    }
    for (int style : {1, 2}) {
        SCOPED_TRACE("frame and ticks in style " + std::to_string(style));
        BarPicture pic;
        DrawBar(pic, style, 1);
        // The frame covers columns 10 and 30 and row 110; its right edge is one column past the
        // fill.
        for (int y = 10; y <= 110; ++y) {
            EXPECT_EQ(pic.At(10, y), kBlack) << y;
            EXPECT_EQ(pic.At(30, y), kBlack) << y;
        }
        for (int x = 10; x <= 30; ++x) EXPECT_EQ(pic.At(x, 110), kBlack) << x;
        // Major ticks every 10 pixels, 5 long from the left and 5 from the right edge.
        EXPECT_EQ(pic.At(14, 20), kBlack);
        // Ticks stop before their end points: the left tick covers x 10..14, the right one x
        // 26..29 beside the frame, and the middle of the bar keeps its fill.
        EXPECT_NE(pic.At(15, 20), kBlack);
        EXPECT_EQ(pic.At(26, 50), kBlack);
        EXPECT_NE(pic.At(25, 50), kBlack);
        EXPECT_NE(pic.At(20, 50), kBlack);
    }
}

}  // namespace
}  // namespace quarn::post
