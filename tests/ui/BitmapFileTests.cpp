#include <gtest/gtest.h>

#include "modeller/ui/core/BitmapFile.h"

using brisel::EncodeBitmap24;

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

}  // namespace

TEST(EncodeBitmap24, HeaderSizeAndPaddedBottomUpRows) {
    // 3 x 2 pixels: rows of 9 bytes padded to 12.
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9,  // bottom row
                                           10, 11, 12, 13, 14, 15, 16, 17, 18};
    const std::vector<std::uint8_t> file = EncodeBitmap24(3, 2, rgb);
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), 78u);   // file size
    EXPECT_EQ(U32(file, 10), 54u);  // bits offset: no colour table
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(U32(file, 18), 3u);
    EXPECT_EQ(U32(file, 22), 2u);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(U32(file, 34), 24u);  // image size
    // First stored row is the bottom row, each pixel blue, green, red.
    const std::vector<std::uint8_t> firstRow(file.begin() + 54, file.begin() + 66);
    EXPECT_EQ(firstRow, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
    EXPECT_EQ(file[66], 12);
    EXPECT_EQ(file[77], 0);
}

TEST(PackDib24, AWindowImageTakesExactlyItsHeadersAndRows) {
    // 1000 x 700 at 24 bits: 2 100 000 bytes of rows behind 14 + 40 bytes of headers.
    brisel::RgbImage image{1000, 700, std::vector<std::uint8_t>(1000 * 700 * 3, 7)};
    const std::vector<std::uint8_t> dib = brisel::PackDib24(image);
    EXPECT_EQ(dib.size(), 40u + 2100000u);
    EXPECT_EQ(brisel::DibWidth(dib), 1000);
    EXPECT_EQ(brisel::DibHeight(dib), 700);
    const std::vector<std::uint8_t> file = brisel::DibFileBytes(dib);
    ASSERT_EQ(file.size(), 14u + 40u + 2100000u);
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_TRUE(brisel::PackDib24(brisel::RgbImage{}).empty());
}

TEST(PackDib24, ImagesOfEveryRowPaddingReadBackEqual) {
    for (int width : {1, 2, 3, 4, 5, 7}) {
        brisel::RgbImage image{width, 3, {}};
        for (int i = 0; i < width * 3 * 3; ++i)
            image.rgb.push_back(std::uint8_t(i * 37 + width));
        brisel::RgbImage back;
        ASSERT_TRUE(brisel::UnpackDib24(brisel::PackDib24(image), back)) << width;
        EXPECT_EQ(back.width, width);
        EXPECT_EQ(back.height, 3);
        EXPECT_EQ(back.rgb, image.rgb) << width;
        const std::vector<std::uint8_t> file = EncodeBitmap24(width, 3, image.rgb);
        ASSERT_TRUE(brisel::DecodeBitmap24(file, back));
        EXPECT_EQ(back.rgb, image.rgb);
        // Cut short by one byte, or not a 24-bit image, the file is refused.
        EXPECT_FALSE(brisel::DecodeBitmap24({file.begin(), file.end() - 1}, back));
        std::vector<std::uint8_t> eightBit = file;
        eightBit[28] = 8;
        EXPECT_FALSE(brisel::DecodeBitmap24(eightBit, back));
    }
}

TEST(PrintRectangle, FullPrintableWidthAtTheWindowsAspect) {
    const struct {
        int w, h, page, dpiX, dpiY, height;
    } cases[] = {
        {800, 400, 4800, 600, 600, 2400},   // twice as wide as tall: half the width
        {701, 454, 1700, 200, 200, 1100},   // truncated from 1100.99
        {800, 400, 4800, 600, 300, 1200},   // fewer rows per inch: fewer rows
        {300, 600, 2000, 300, 300, 4000},   // taller than the page: not clipped
    };
    for (const auto& c : cases) {
        const brisel::PageRect r = brisel::PrintRectangle(c.w, c.h, c.page, c.dpiX, c.dpiY);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.Width(), c.page);
        EXPECT_EQ(r.Height(), c.height) << c.w << 'x' << c.h;
    }
    EXPECT_EQ(brisel::PrintRectangle(0, 400, 4800, 600, 600).Width(), 0);
}

TEST(StretchImage, CopiesAtOneSizeAndRepeatsPixelsWhenEnlarging) {
    // 2 x 2: top row red, green; bottom row blue, white.
    brisel::RgbImage image{2, 2, {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}};
    const auto pixel = [](const brisel::RgbImage& im, int column, int row) {
        const std::uint8_t* p = im.PixelFromTop(column, row);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const brisel::RgbImage same = brisel::StretchImage(image, 0, 0, 2, 2, 2, 2);
    EXPECT_EQ(same.rgb, image.rgb);
    const brisel::RgbImage big = brisel::StretchImage(image, 0, 0, 2, 2, 4, 4);
    EXPECT_EQ(pixel(big, 1, 1), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(big, 2, 1), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(big, 3, 3), (std::vector<int>{255, 255, 255}));
    // A source part: the bottom-left pixel alone, and a rectangle reaching outside.
    const brisel::RgbImage part = brisel::StretchImage(image, 0, 1, 1, 1, 3, 2);
    EXPECT_EQ(part.width, 3);
    EXPECT_EQ(pixel(part, 2, 1), (std::vector<int>{0, 0, 255}));
    const brisel::RgbImage clipped = brisel::StretchImage(image, 1, 1, 5, 5, 1, 1);
    EXPECT_EQ(pixel(clipped, 0, 0), (std::vector<int>{255, 255, 255}));
    EXPECT_TRUE(brisel::StretchImage(image, 2, 0, 1, 1, 1, 1).Empty());
}

TEST(PackGlyphRows, BottomRowFirstLeftmostPixelInTheHighBit) {
    // 10 x 2: top row pixels 0 and 9, bottom row pixel 1.
    std::vector<bool> ink(20, false);
    ink[0] = ink[9] = ink[11] = true;
    EXPECT_EQ(brisel::PackGlyphRows(10, 2, ink),
              (std::vector<std::uint8_t>{0x40, 0x00, 0x80, 0x40}));
    EXPECT_TRUE(brisel::PackGlyphRows(0, 12, {}).empty());
}
