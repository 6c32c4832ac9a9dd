/*
 * Packs, reads and writes uncompressed 24-bit bitmaps. PackDib24 turns an RGB image into a 40-byte
 * information header followed by BGR rows padded to four bytes, and UnpackDib24 reverses it.
 * DibFileBytes and DecodeBitmap24 add and strip the 14-byte file header. The rows keep their
 * stored order, which the bitmap format reads bottom-up. Beside these are file writing, the
 * printed page rectangle, nearest-pixel stretching and one-bit glyph packing.
 */
#include "modeller/ui/core/BitmapFile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string_view>

#include "platform/OutputFile.h"

namespace brisel {

namespace {

// The file header: "BM", the file size, two reserved words and the offset of the bits.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Little-endian, low byte first; bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t((v >> 8) & 0xff));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Does not check bounds: each caller first makes sure the vector holds at+4 bytes.
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return std::uint32_t(in[at]) | std::uint32_t(in[at + 1]) << 8 |
           std::uint32_t(in[at + 2]) << 16 | std::uint32_t(in[at + 3]) << 24;
}

}  // namespace

// Rows round up to whole four-byte words. Width 5 gives 15 bytes, and (15+3)&~3 makes that 16;
// width 4 stays at 12.
std::uint32_t BitmapStride(int width) { return (std::uint32_t(width) * 3 + 3) & ~3u; }

std::vector<std::uint8_t> PackDib24(const RgbImage& image) {
    // An empty vector is what the viewer treats as no image held.
    if (image.Empty())
        return {};
    const std::uint32_t stride = BitmapStride(image.width);
    const std::uint32_t imageSize = stride * std::uint32_t(image.height);
    std::vector<std::uint8_t> out;
    out.reserve(kInfoHeaderSize + imageSize);
    Put32(out, kInfoHeaderSize);
    Put32(out, std::uint32_t(image.width));
    Put32(out, std::uint32_t(image.height));
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 0);   // no compression
    Put32(out, imageSize);
    for (int i = 0; i < 4; ++i)  // resolution, colours used and important: none
        Put32(out, 0);
    for (int y = 0; y < image.height; ++y) {
        const std::size_t row = std::size_t(y) * std::size_t(image.width) * 3;
        for (int x = 0; x < image.width; ++x) {
            const std::size_t p = row + std::size_t(x) * 3;
            // Bytes missing from a short rgb vector are written as black, so the block always has
            // its full size.
            const bool have = p + 2 < image.rgb.size();
            out.push_back(have ? image.rgb[p + 2] : 0);
            out.push_back(have ? image.rgb[p + 1] : 0);
            out.push_back(have ? image.rgb[p] : 0);
        }
        // Pads the row out to the stride: width 5 adds a single zero byte after its 15.
        for (std::uint32_t pad = std::uint32_t(image.width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

int DibWidth(const std::vector<std::uint8_t>& dib) {
    // The width field at offset 4, read as signed; a block shorter than a header gives 0.
    return dib.size() >= kInfoHeaderSize ? int(std::int32_t(Get32(dib, 4))) : 0;
}

int DibHeight(const std::vector<std::uint8_t>& dib) {
    return dib.size() >= kInfoHeaderSize ? int(std::int32_t(Get32(dib, 8))) : 0;
}

bool UnpackDib24(const std::vector<std::uint8_t>& dib, RgbImage& image) {
    // The size check comes before any Get32 below, since Get32 itself checks nothing.
    if (dib.size() < kInfoHeaderSize || Get32(dib, 0) != kInfoHeaderSize)
        return false;
    const std::int32_t width = std::int32_t(Get32(dib, 4));
    const std::int32_t height = std::int32_t(Get32(dib, 8));
    // Bytes 14 and 15 hold the bit count; the 32-bit value at 16 is the compression, which must be
    // none.
    const std::uint32_t bitCount = std::uint32_t(dib[14]) | std::uint32_t(dib[15]) << 8;
    // A negative height, rows stored top-down, is refused along with zero sizes.
    if (width <= 0 || height <= 0 || bitCount != 24 || Get32(dib, 16) != 0)
        return false;
    const std::uint64_t stride = BitmapStride(width);
    // Computed in 64 bits so stride times height cannot wrap. Width 5 and height 2 need 40 + 2*16
    // = 72 bytes.
    if (dib.size() < kInfoHeaderSize + stride * std::uint64_t(height))
        return false;
    RgbImage out{width, height, {}};
    out.rgb.reserve(std::size_t(width) * std::size_t(height) * 3);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::size_t row = kInfoHeaderSize + std::size_t(y) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t p = row + std::size_t(x) * 3;
            out.rgb.insert(out.rgb.end(), {dib[p + 2], dib[p + 1], dib[p]});
        }
    }
    // The caller's image is replaced only here, so on every failure it keeps what it held.
    image = std::move(out);
    return true;
}

bool DecodeBitmap24(const std::vector<std::uint8_t>& file, RgbImage& image) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return false;
    // Byte 10 of the file header holds the offset of the bits from the start of the file.
    const std::uint32_t offset = Get32(file, 10);
    if (offset < kFileHeaderSize + kInfoHeaderSize || offset > file.size())
        return false;
    // The bits follow the header directly in the block the unpacker reads.
    std::vector<std::uint8_t> dib(file.begin() + kFileHeaderSize,
                                  file.begin() + kFileHeaderSize + kInfoHeaderSize);
    // Any bytes between the header and that offset are skipped. A larger information header fails
    // the unpacker's size test.
    dib.insert(dib.end(), file.begin() + offset, file.end());
    return UnpackDib24(dib, image);
}

std::vector<std::uint8_t> DibFileBytes(const std::vector<std::uint8_t>& dib) {
    if (dib.size() < kInfoHeaderSize)
        return {};
    // Bit counts up to 8 carry a colour table of 2^bits entries of four bytes.
    const std::uint32_t bitCount = std::uint32_t(dib[14]) | std::uint32_t(dib[15]) << 8;
    // 24 bits give no table; 8 bits would give 256 entries, that is 1024 bytes.
    const std::uint32_t colours = bitCount <= 8 ? 1u << bitCount : 0u;
    std::vector<std::uint8_t> out;
    out.reserve(kFileHeaderSize + dib.size());
    out.push_back('B');
    out.push_back('M');
    // File size is the block plus the file header: a 72-byte block gives 86.
    Put32(out, std::uint32_t(dib.size()) + kFileHeaderSize);
    Put32(out, 0);  // both reserved words
    // For a 40-byte header and 24 bits, the bits start at 14 + 40 = 54.
    Put32(out, kFileHeaderSize + Get32(dib, 0) + 4 * colours);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

std::vector<std::uint8_t> EncodeBitmap24(int width, int height,
                                         const std::vector<std::uint8_t>& rgbBottomUp) {
    // The rows are packed in the order given, so the first row in rgbBottomUp becomes the bottom
    // of the picture.
    return DibFileBytes(PackDib24(RgbImage{width, height, rgbBottomUp}));
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string reason;
    return WriteFileBytes(path, bytes, reason);
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& reason) {
    const quarn::platform::OutputCheck written = quarn::platform::WriteWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Callers may add what the system said.
    if (!written) {
        // errno is set from the write's error as well as reason, for callers that read errno.
        errno = written.error;
        reason = written.Reason();
    }
    return bool(written);
}

PageRect PrintRectangle(int windowWidth, int windowHeight, int pageWidthPixels, int dpiX,
                        int dpiY) {
    if (windowWidth <= 0 || windowHeight <= 0 || pageWidthPixels <= 0 || dpiX <= 0 || dpiY <= 0)
        return {};
    // Keeps the window's shape in physical size across the page width. An 800x600 window at 96 by
    // 96 dpi on a 4800-pixel-wide page gives 600*96*4800/(800*96) = 3600 pixels high.
    const double height = double(windowHeight) * dpiY * pageWidthPixels /
                          (double(windowWidth) * dpiX);
    return {0, 0, pageWidthPixels, int(height)};
}

RgbImage StretchImage(const RgbImage& image, int srcLeft, int srcTop, int srcWidth,
                      int srcHeight, int dstWidth, int dstHeight) {
    // The source rectangle is clipped to the image. The max guards the clamp bound against a
    // negative image width.
    const int left = std::clamp(srcLeft, 0, std::max(image.width, 0));
    const int top = std::clamp(srcTop, 0, std::max(image.height, 0));
    const int width = std::clamp(srcWidth, 0, image.width - left);
    const int height = std::clamp(srcHeight, 0, image.height - top);
    RgbImage out;
    if (width <= 0 || height <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return out;
    out.width = dstWidth;
    out.height = dstHeight;
    out.rgb.resize(std::size_t(dstWidth) * std::size_t(dstHeight) * 3);
    for (int row = 0; row < dstHeight; ++row) {
        // Nearest pixel, in 64 bits so the product cannot overflow. Shrinking 100 rows to 50 makes
        // destination row 10 read source row top+20.
        const int sourceRow = top + int(std::int64_t(row) * height / dstHeight);
        std::uint8_t* target =
            out.rgb.data() + std::size_t(dstHeight - 1 - row) * std::size_t(dstWidth) * 3;
        for (int column = 0; column < dstWidth; ++column) {
            const int sourceColumn = left + int(std::int64_t(column) * width / dstWidth);
            const std::uint8_t* p = image.PixelFromTop(sourceColumn, sourceRow);
            std::copy(p, p + 3, target + std::size_t(column) * 3);
        }
    }
    return out;
}

// One bit per pixel, with rows padded to whole bytes and the bottom row stored first; ink is read
// row by row from the top. The most significant bit is the leftmost pixel: width 10 gives 2 bytes
// per row, and x 9 sets mask 0x40 in byte 1.
std::vector<std::uint8_t> PackGlyphRows(int width, int height, const std::vector<bool>& ink) {
    if (width <= 0 || height <= 0)
        return {};
    const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
    std::vector<std::uint8_t> out(rowBytes * std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.data() + std::size_t(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // Pixels past the end of a short ink vector stay blank.
            if (at < ink.size() && ink[at])
                row[x / 8] |= std::uint8_t(0x80u >> (x % 8));
        }
    }
    return out;
}

}  // namespace brisel
