// The viewer's picture through the toolkit: a probe under the virtual X server saves the
// frame as a bitmap file and as a JPEG, copies it to the clipboard and reads it back, and
// prints it on a page at 600 dpi; the pictures are read back and compared with the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
// The 800 x 600 view at 600 dpi is 5000 x 3750 printer pixels; on a page 1200 wide it shrinks
// to 1200 x 900, one and a half times the screen's size, centred vertically from row 375.
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 1650;
constexpr int kPictureTop = 375;
constexpr int kPictureHeight = 900;
// The border's page: 800 wide, so the picture is 800 x 600 from row 250.
constexpr int kLinesWidth = 800;
constexpr int kLinesHeight = 1100;
constexpr int kLinesTop = 250;

std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// A 32-bit uncompressed ".bmp" file (rows bottom-up, B, G, R, unused) as an image.
brisel::RgbImage ReadImage32(const std::string& path) {
    const std::string bytes = ReadFile(path);
    brisel::RgbImage image;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || (Le32(bytes, 28) & 0xFFFFu) != 32 ||
        Le32(bytes, 30) != 0) {
        ADD_FAILURE() << path << " is not a 32-bit bitmap file";
        return image;
    }
    const std::size_t offset = Le32(bytes, 10);
    const int width = static_cast<int>(Le32(bytes, 18)), height = static_cast<int>(Le32(bytes, 22));
    if (width <= 0 || height <= 0 || bytes.size() < offset + std::size_t(width) * std::size_t(height) * 4) {
        ADD_FAILURE() << path << " is short";
        return image;
    }
    image.width = width;
    image.height = height;
    image.rgb.reserve(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
        const std::size_t at = offset + 4 * i;
        image.rgb.push_back(static_cast<std::uint8_t>(bytes[at + 2]));
        image.rgb.push_back(static_cast<std::uint8_t>(bytes[at + 1]));
        image.rgb.push_back(static_cast<std::uint8_t>(bytes[at]));
    }
    return image;
}

// The pixel at a column and a row from the top.
Rgb At(const brisel::RgbImage& image, int x, int y) { return PixelFromBottom(image, x, image.height - 1 - y); }

class ImageTransfer : public BriselGui {
protected:
    void SetUp() override {
        BriselGui::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const RunResult made = RunProgram(BinaryPath("quarn_make_results"), {"steps", "0", File("plate")});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const RunResult result = RunUnderX(BinaryPath("gui_transfer_probe"), {File("plate.out"), dir_.Path()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("LeakSanitizer"), std::string::npos) << result.output;
        probe_ = ReadState(File("probe.txt"));
        frame_ = ReadImage32(File("frame.bmp"));
        ASSERT_EQ(frame_.width, kFrameWidth);
        ASSERT_EQ(frame_.height, kFrameHeight);
    }

    State probe_;
    brisel::RgbImage frame_;
};

TEST_F(ImageTransfer, JpegIsTheFrameWithinTheCodersLoss) {
    EXPECT_EQ(probe_.at("jpeg.saved"), "1");
    EXPECT_EQ(probe_.at("messages"), "");
    const std::string jpeg = ReadFile(File("frame.jpg"));
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[2]), 0xFF);

    ASSERT_EQ(probe_.at("jpeg.decoded"), "1");
    const brisel::RgbImage decoded = ReadImage(File("jpeg.bmp"));
    ASSERT_EQ(decoded.width, kFrameWidth);
    ASSERT_EQ(decoded.height, kFrameHeight);
    // The mean difference of each channel: a swapped channel or a shifted row is far off.
    long long sum[3] = {0, 0, 0};
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            const Rgb a = At(frame_, x, y), b = At(decoded, x, y);
            sum[0] += std::abs(a.r - b.r);
            sum[1] += std::abs(a.g - b.g);
            sum[2] += std::abs(a.b - b.b);
        }
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(static_cast<double>(sum[c]) / (kFrameWidth * kFrameHeight), 3.0) << "channel " << c;
}

TEST_F(ImageTransfer, ClipboardHoldsTheFramePixelForPixel) {
    ASSERT_EQ(probe_.at("clipboard.put"), "1");
    ASSERT_EQ(probe_.at("clipboard.read"), "1");
    const brisel::RgbImage copied = ReadImage(File("clipboard.bmp"));
    ASSERT_EQ(copied.width, kFrameWidth);
    ASSERT_EQ(copied.height, kFrameHeight);
    int differing = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (!(At(copied, x, y) == At(frame_, x, y)) && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << ',' << y << ": " << At(copied, x, y) << " for " << At(frame_, x, y);
    EXPECT_EQ(differing, 0);
}

// The runs of a colour along a column (vertical) or a row of the image: (first pixel, length).
std::vector<std::pair<int, int>> Runs(const brisel::RgbImage& image, int index, bool vertical, const Rgb& colour) {
    std::vector<std::pair<int, int>> runs;
    const int length = vertical ? image.height : image.width;
    for (int i = 0; i < length; ++i) {
        if (!(At(image, vertical ? index : i, vertical ? i : index) == colour)) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

TEST_F(ImageTransfer, PrintedPageIsTheFrameEnlargedWithLinesAtThePrintersResolution) {
    ASSERT_EQ(probe_.at("page.printed"), "1");
    const brisel::RgbImage page = ReadImage(File("page.bmp"));
    ASSERT_EQ(page.width, kPageWidth);
    ASSERT_EQ(page.height, kPageHeight);
    const Rgb white{255, 255, 255};
    const Rgb background = At(frame_, 0, kFrameHeight - 1);

    // The picture fills the width and is centred vertically: white above and below it, the
    // view's background at its corners.
    for (const int y : {0, kPictureTop - 1, kPictureTop + kPictureHeight, kPageHeight - 1})
        EXPECT_EQ(Runs(page, y, false, white), (std::vector<std::pair<int, int>>{{0, kPageWidth}})) << "row " << y;
    for (const int y : {kPictureTop, kPictureTop + kPictureHeight - 1})
        for (const int x : {0, kPageWidth - 1}) EXPECT_EQ(At(page, x, y), background) << x << ',' << y;

    // The raster layer is the frame stretched by 1.5: every flat patch of the frame (no line
    // or label within four pixels) lands on the page in its colour, each of its pixels
    // covering the page pixels from 1.5 x to 1.5 (x + 1).
    int samples = 0, differing = 0;
    for (int y = 4; y < kFrameHeight - 4; y += 5)
        for (int x = 4; x < kFrameWidth - 4; x += 5) {
            const Rgb c = At(frame_, x, y);
            bool flat = !(c == background);
            for (int dy = -4; flat && dy <= 4; ++dy)
                for (int dx = -4; flat && dx <= 4; ++dx) flat = At(frame_, x + dx, y + dy) == c;
            if (!flat) continue;
            ++samples;
            for (const int py : {3 * y / 2, (3 * y + 2) / 2})
                for (const int px : {3 * x / 2, (3 * x + 2) / 2}) {
                    const Rgb p = At(page, px, kPictureTop + py);
                    if (!(p == c) && ++differing <= 5)
                        ADD_FAILURE() << "frame " << x << ',' << y << ' ' << c << " printed " << p;
                }
        }
    EXPECT_GT(samples, 100);
    EXPECT_EQ(differing, 0);

    // Printing gives every setting it scaled back.
    EXPECT_EQ(probe_.at("page.after"), probe_.at("page.before"));
}

// The plate's border alone: lines one pixel wide on the screen are drawn 600 / 144 pixels
// wide, truncated to 4, on the page, whichever way they run. (Slanted and curved edges are
// smoothed by the toolkit, so only straight ones are measured.)
TEST_F(ImageTransfer, PrintedLinesAreFourPixelsWideAt600Dpi) {
    ASSERT_EQ(probe_.at("lines.printed"), "1");
    const brisel::RgbImage page = ReadImage(File("lines.bmp"));
    ASSERT_EQ(page.width, kLinesWidth);
    ASSERT_EQ(page.height, kLinesHeight);
    const Rgb border = ColorOf(static_cast<std::uint32_t>(std::stoul(probe_.at("lines.border"))));
    // The plate's straight edges: two across the middle column, two across the middle row.
    int crossings = 0;
    for (const auto& [index, vertical] :
         {std::pair<int, bool>{kLinesWidth / 2, true}, {kLinesTop + kFrameHeight / 2, false}}) {
        for (const auto& [first, length] : Runs(page, index, vertical, border)) {
            ++crossings;
            EXPECT_EQ(length, 4) << (vertical ? "column " : "row ") << index << " at " << first;
        }
    }
    EXPECT_GE(crossings, 4);
}

}  // namespace
