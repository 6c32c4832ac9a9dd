// The viewer's canvas on a wx device context: a probe draws each scene on a memory bitmap
// under the virtual X server and the pictures are read back. The toolkit smooths edges, so
// only insides and far-off background are compared exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kBlack{0, 0, 0};

class DcCanvasScenes : public BriselGui {
protected:
    void SetUp() override {
        BriselGui::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const RunResult result = RunUnderX(BinaryPath("gui_canvas_probe"), {dir_.Path()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
        probe_ = ReadState(File("probe.txt"));
    }

    brisel::RgbImage Scene(const std::string& name) {
        brisel::RgbImage image = ReadImage(File(name + ".bmp"));
        EXPECT_EQ(image.width, 64);
        EXPECT_EQ(image.height, 48);
        return image;
    }
    // The pixel at a column and a row from the top.
    static Rgb At(const brisel::RgbImage& image, int x, int y) {
        return PixelFromBottom(image, x, image.height - 1 - y);
    }
    // How many pixels of [x0, x1) x [y0, y1) have the colour.
    static int Count(const brisel::RgbImage& image, int x0, int y0, int x1, int y1, const Rgb& c) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(image, x, y) == c;
        return n;
    }

    State probe_;
};

TEST_F(DcCanvasScenes, PolygonFillsByEvenOddAndFiguresFillTheirBoxes) {
    const brisel::RgbImage polygon = Scene("polygon");
    EXPECT_EQ(At(polygon, 14, 24), kRed);    // between the two squares
    EXPECT_EQ(At(polygon, 48, 24), kRed);
    EXPECT_EQ(At(polygon, 32, 24), kWhite);  // the hole: inside twice
    EXPECT_EQ(At(polygon, 60, 24), kWhite);
    EXPECT_EQ(At(polygon, 32, 42), kWhite);
    EXPECT_EQ(Count(polygon, 0, 45, 64, 48, Rgb{0, 128, 0}), 64 * 3);

    const brisel::RgbImage figures = Scene("figures");
    // Rectangle [4, 28) x [4, 20), a band of 2 pixels inside the box, then the brush.
    EXPECT_EQ(At(figures, 16, 12), kGreen);
    for (const int x : {4, 5, 26, 27}) EXPECT_EQ(At(figures, x, 12), kBlack) << x;
    for (const int y : {4, 5, 18, 19}) EXPECT_EQ(At(figures, 16, y), kBlack) << y;
    EXPECT_EQ(At(figures, 3, 12), kWhite);
    EXPECT_EQ(At(figures, 28, 12), kWhite);
    EXPECT_EQ(At(figures, 16, 20), kWhite);
    // The null brush leaves the inside alone.
    EXPECT_EQ(At(figures, 16, 35), kWhite);
    EXPECT_EQ(At(figures, 4, 35), kBlack);
    // Ellipse in [36, 60) x [4, 44): its centre in the brush, the box's corners outside it.
    EXPECT_EQ(At(figures, 48, 24), kBlue);
    EXPECT_EQ(At(figures, 37, 5), kWhite);
    EXPECT_EQ(At(figures, 58, 42), kWhite);
    EXPECT_EQ(At(figures, 62, 24), kWhite);
}

TEST_F(DcCanvasScenes, LinesKeepTheirWidthStyleAndFarEnds) {
    const brisel::RgbImage lines = Scene("lines");
    // Width 3 about row 10.
    for (int x = 8; x < 56; ++x) {
        EXPECT_EQ(At(lines, x, 9), kRed) << x;
        EXPECT_EQ(At(lines, x, 10), kRed) << x;
        EXPECT_EQ(At(lines, x, 11), kRed) << x;
        EXPECT_EQ(At(lines, x, 14), kWhite) << x;
    }
    // A dashed line has gaps along its row.
    EXPECT_GT(Count(lines, 4, 24, 60, 25, kBlue), 10);
    EXPECT_GT(Count(lines, 4, 24, 60, 25, kWhite), 3);
    // Ends at +-1e300 still draw the line through the picture.
    EXPECT_EQ(Count(lines, 0, 38, 64, 39, Rgb{0, 128, 0}), 64);
}

TEST_F(DcCanvasScenes, ImagesAreCopiedAndStretchedToTheNearestPixel) {
    const Rgb picture[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 0}, {0, 255, 255}, {32, 32, 32}}};
    const brisel::RgbImage images = Scene("images");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(images, 2 + x, 2 + y), picture[y][x]) << x << ',' << y;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(At(images, 10 + x, 2 + y), picture[y / 2][x / 2]) << x << ',' << y;
    EXPECT_EQ(Count(images, 0, 0, 64, 48, kWhite), 64 * 48 - 6 - 24);

    // A destination of 2^31 x 2^31 pixels: only the part on the picture is built, and all of
    // it falls on the source's middle pixel of its bottom row.
    const brisel::RgbImage huge = Scene("hugeimage");
    EXPECT_EQ(Count(huge, 0, 0, 64, 48, picture[1][1]), 64 * 48);
}

TEST_F(DcCanvasScenes, TextLandsInItsExtentByTheAlignment) {
    const auto [cx, cy] = Pair(probe_, "text.extent");
    ASSERT_GT(cx, 10);
    ASSERT_GT(cy, 10);
    ASSERT_LT(cx, 30);
    ASSERT_LT(cy, 22);
    const brisel::RgbImage text = Scene("text");
    // Left and top at (2, 2), on a transparent background: ink in the text colour, and the
    // pixels between the letters left white.
    EXPECT_GT(Count(text, 2, 2, 2 + cx, 2 + cy, kRed), 0);
    EXPECT_GT(Count(text, 2, 2, 2 + cx, 2 + cy, kWhite), 0);
    EXPECT_EQ(Count(text, 2, 2, 2 + cx, 2 + cy, kGreen), 0);
    // Right and bottom at (62, 46), opaque: the extent has no white left.
    const int x0 = 62 - cx, y0 = 46 - cy;
    EXPECT_GT(Count(text, x0, y0, 62, 46, kRed), 0);
    EXPECT_GT(Count(text, x0, y0, 62, 46, kGreen), 0);
    EXPECT_EQ(Count(text, x0, y0, 62, 46, kWhite), 0);
    // Nothing outside the two extents.
    const int inside = cx * cy * 2;
    EXPECT_EQ(Count(text, 0, 0, 64, 48, kWhite), 64 * 48 - inside + Count(text, 2, 2, 2 + cx, 2 + cy, kWhite));

    // Centred on x = 32 with the baseline on row 30: capitals stand on it.
    const brisel::RgbImage baseline = Scene("baseline");
    int left = 64, right = -1, lowest = -1;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (!(At(baseline, x, y) == kWhite)) {
                left = std::min(left, x);
                right = std::max(right, x);
                lowest = std::max(lowest, y);
            }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR(lowest, 29, 1);
    EXPECT_NEAR((left + right + 1) / 2.0, 32, 2);
    EXPECT_LE(right - left + 1, std::stoi(probe_.at("baseline.extent")));
}

TEST_F(DcCanvasScenes, NonFinitePointsDrawNothing) {
    EXPECT_EQ(Count(Scene("nonfinite"), 0, 0, 64, 48, kWhite), 64 * 48);
}

TEST_F(DcCanvasScenes, ClipRectangleLimitsDrawingAndReading) {
    const brisel::RgbImage clip = Scene("clip");
    EXPECT_EQ(Count(clip, 10, 10, 30, 30, kRed), 20 * 20);
    EXPECT_EQ(Count(clip, 0, 0, 64, 48, kRed), 20 * 20);
    EXPECT_EQ(At(clip, 40, 40), kBlack);
    const std::string invalid = std::to_string(0xFFFFFFFFu);
    EXPECT_EQ(probe_.at("clip.inside"), std::to_string(0x0000FFu));
    EXPECT_EQ(probe_.at("clip.outside"), invalid);
    EXPECT_EQ(probe_.at("clip.reset"), "0");
    EXPECT_EQ(probe_.at("clip.beyond"), invalid);
}

}  // namespace
