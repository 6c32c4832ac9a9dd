#include <gtest/gtest.h>

#include "BitmapFile.h"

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
