// Images read back from the drawing window: the packed device-independent bitmap they are
// kept in, the ".bmp" file written from it, their placement on a printed page, and the
// 1-bit glyph images of the view's font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisel {

// An image as OpenGL reads it: rows of RGB triples without padding, the bottom row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel in `column` of `row` counted from the top.
    const std::uint8_t* PixelFromTop(int column, int row) const {
        return rgb.data() + (std::size_t(height - 1 - row) * std::size_t(width) + column) * 3;
    }
};

// Bytes of one stored row of a 24-bit bitmap: three per pixel, padded to a multiple of four.
std::uint32_t BitmapStride(int width);

// The packed bitmap: a 40-byte information header (24 bits per pixel, no compression, no
// colour table), then the rows blue-green-red, padded, the bottom row first. Exactly as long
// as the header and the rows. Empty for an empty image.
std::vector<std::uint8_t> PackDib24(const RgbImage& image);

// Width and height from a packed bitmap's header; 0 for a block too short to have one.
int DibWidth(const std::vector<std::uint8_t>& dib);
int DibHeight(const std::vector<std::uint8_t>& dib);

// The image of a packed 24-bit bitmap; false for a block that is not one or is short.
bool UnpackDib24(const std::vector<std::uint8_t>& dib, RgbImage& image);

// A ".bmp" file of a packed bitmap: the 14-byte file header ("BM", file size = block + 14,
// the offset of the bits behind the header and the colour table), then the block.
std::vector<std::uint8_t> DibFileBytes(const std::vector<std::uint8_t>& dib);

// The same for an image given as its size and its RGB rows, bottom row first.
std::vector<std::uint8_t> EncodeBitmap24(int width, int height,
                                         const std::vector<std::uint8_t>& rgbBottomUp);

// The image of a 24-bit ".bmp" file (rows bottom up, no compression); false for any other
// file or a short one.
bool DecodeBitmap24(const std::vector<std::uint8_t>& file, RgbImage& image);

// Writes the bytes as the whole file, replacing the file there only once all of them are
// written (platform/OutputFile.h); false, with errno set, when they cannot be.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The same, with what the system said (quarn::platform::OutputCheck::Reason) in `reason`
// when they cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& reason);

// Where the window's image goes on a printed page: the full printable width, the height
// keeping the window's aspect on the printer's pixels (in pixels, from the page's top-left
// corner). Empty for a window without area.
struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
PageRect PrintRectangle(int windowWidth, int windowHeight, int pageWidthPixels, int dpiX,
                        int dpiY);

// The part of the image inside the source rectangle (columns and rows from the top-left),
// brought to the destination size by taking for every destination pixel the source pixel it
// falls on. The source rectangle is clipped to the image.
RgbImage StretchImage(const RgbImage& image, int srcLeft, int srcTop, int srcWidth,
                      int srcHeight, int dstWidth, int dstHeight);

// A glyph as OpenGL's bitmap call takes it: rows from the bottom up, each row whole bytes
// with the leftmost pixel in the highest bit. `ink` holds width x height flags row by row
// from the top.
std::vector<std::uint8_t> PackGlyphRows(int width, int height, const std::vector<bool>& ink);

}  // namespace brisel
