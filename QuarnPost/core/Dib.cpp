/*
 * Loads, holds, draws and saves a device-independent bitmap in the BMP layout: a file header
 * starting "BM", an information header, a colour table, then the pixels. Pixels arrive through
 * AttachMemory (a block with no file header), ReadFrom and ReadSection (a stream) or
 * OpenMappedFile (a shared file mapping). Each loader calls Clear first, checks the header with
 * CheckInfo against the bytes on hand, and lets AdoptHeader set the header, m_pixelBytes and the
 * colour table. m_pixels then points into the attached block, the mapping or m_pixelStore, and
 * Clear releases whichever of these is held. DrawTo draws uncompressed 32-bit pixels in place and
 * decodes every other format through MakeDeviceBitmap, while Compress converts 4- and 8-bit
 * pictures between RLE and plain rows.
 */
#include "QuarnPost/core/Dib.h"

#include "QuarnPost/core/DocumentHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::post {

namespace {

// Largest width or height accepted from a header from outside; it keeps the products in CheckInfo
// and the decoders small enough for 64-bit arithmetic.
constexpr int kMaxSide = 32767;

// Header fields are stored low byte first, so these read the same on any host; bytes 0x34 0x12
// give 0x1234.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Low-byte-first writers, the inverse of Get16 and Get32.
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Reads each field from its fixed offset. Width, height and resolutions are signed, so the
// unsigned read is cast back: a stored height of 0xFFFFFFFF becomes -1, which CheckInfo then
// refuses because it is below 1.
BitmapInfoHeader ParseInfo(const std::uint8_t* p) {
    BitmapInfoHeader h;
    h.size = Get32(p);
    h.width = static_cast<std::int32_t>(Get32(p + 4));
    h.height = static_cast<std::int32_t>(Get32(p + 8));
    h.planes = Get16(p + 12);
    h.bitCount = Get16(p + 14);
    h.compression = Get32(p + 16);
    h.sizeImage = Get32(p + 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(Get32(p + 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(Get32(p + 28));
    h.clrUsed = Get32(p + 32);
    h.clrImportant = Get32(p + 36);
    return h;
}

void PutInfo(std::uint8_t* p, const BitmapInfoHeader& h) {
    Put32(p, h.size);
    Put32(p + 4, static_cast<std::uint32_t>(h.width));
    Put32(p + 8, static_cast<std::uint32_t>(h.height));
    Put16(p + 12, h.planes);
    Put16(p + 14, h.bitCount);
    Put32(p + 16, h.compression);
    Put32(p + 20, h.sizeImage);
    Put32(p + 24, static_cast<std::uint32_t>(h.xPelsPerMeter));
    Put32(p + 28, static_cast<std::uint32_t>(h.yPelsPerMeter));
    Put32(p + 32, h.clrUsed);
    Put32(p + 36, h.clrImportant);
}

// Entries are copied in file byte order into RgbQuad's members; WriteTo writes them back as blue,
// green, red, reserved.
std::vector<RgbQuad> ParseColors(const std::uint8_t* p, int entries) {
    std::vector<RgbQuad> colors(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i, p += 4) colors[static_cast<std::size_t>(i)] = {p[0], p[1], p[2], p[3]};
    return colors;
}

// The only depths this code sizes, decodes or writes.
bool ValidBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Table size when clrUsed is 0: 2, 16 or 256 entries for 1, 4 and 8 bits, and none for the
// direct-colour depths.
int DefaultEntries(int bits) { return bits <= 8 ? (1 << bits) : 0; }

// What a header from outside must hold before anything is sized from it: entry count and
// pixel byte count come out bounded (the caller still checks them against the bytes it has).
bool CheckInfo(const BitmapInfoHeader& h, bool uncompressedOnly, int& entries, std::uint64_t& pixelBytes) {
    if (h.size != CDib::kInfoHeaderBytes || h.planes != 1 || !ValidBitCount(h.bitCount)) return false;
    if (h.width < 1 || h.width > kMaxSide || h.height < 1 || h.height > kMaxSide) return false;
    // clrUsed may not exceed 256, and for paletted depths it may not exceed 2^bits, so a 4-bit
    // picture lists at most 16 colours.
    if (h.clrUsed > 256 || (h.bitCount <= 8 && h.clrUsed > (1u << h.bitCount))) return false;
    // RLE is allowed only with its matching depth, RLE8 at 8 bits and RLE4 at 4 bits;
    // uncompressedOnly, which ReadSection sets, refuses RLE altogether.
    const bool rle = (h.compression == CDib::kRle8 && h.bitCount == 8) || (h.compression == CDib::kRle4 && h.bitCount == 4);
    if (h.compression != CDib::kRgb && (uncompressedOnly || !rle)) return false;
    entries = h.clrUsed != 0 ? static_cast<int>(h.clrUsed) : DefaultEntries(h.bitCount);
    // Example: 24 bits at width 10 gives RowBytes 32, and height 3 gives 96 bytes.
    const std::uint64_t rows = CDib::RowBytes(h.bitCount, h.width) * static_cast<std::uint64_t>(h.height);
    // A nonzero sizeImage is used as given, which is how RLE data is sized; when it is 0 the
    // computed size is used.
    pixelBytes = h.sizeImage != 0 ? h.sizeImage : rows;
    // Rows shorter than the picture would be read beyond their end.
    return h.compression != CDib::kRgb || pixelBytes >= rows;
}

// One palette index per pixel, bottom row first, from 1-, 4- or 8-bit rows or RLE4/RLE8 data.
std::optional<std::vector<std::uint8_t>> DecodeIndices(const BitmapInfoHeader& h, const std::uint8_t* data, std::size_t bytes) {
    const int w = h.width, ht = h.height;
    if (w < 1 || ht < 1 || data == nullptr) return std::nullopt;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(ht), 0);
    const int bits = h.bitCount;
    // Uncompressed rows are padded to 4 bytes, and the whole picture must fit in `bytes` before
    // any row is read.
    if (h.compression == CDib::kRgb) {
        const std::uint64_t rowBytes = CDib::RowBytes(bits, w);
        if (rowBytes * static_cast<std::uint64_t>(ht) > bytes) return std::nullopt;
        for (int y = 0; y < ht; ++y) {
            const std::uint8_t* row = data + rowBytes * static_cast<std::uint64_t>(y);
            for (int x = 0; x < w; ++x) {
                std::uint8_t v = 0;
                // The leftmost pixel sits in the high bits of each byte: at 4 bits x=0 takes the
                // high nibble and x=1 the low one, and at 1 bit x=0 takes bit 7.
                if (bits == 8) v = row[x];
                else if (bits == 4) v = static_cast<std::uint8_t>((row[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F);
                else v = static_cast<std::uint8_t>((row[x / 8] >> (7 - x % 8)) & 1);
                out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = v;
            }
        }
        return out;
    }
    // x and y are wide signed counters, so deltas and long runs cannot wrap them; put drops any
    // pixel that falls outside the picture but still advances x.
    const bool four = h.compression == CDib::kRle4;
    long long x = 0, y = 0;
    auto put = [&](std::uint8_t v) {
        if (x >= 0 && x < w && y >= 0 && y < ht)
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = v;
        ++x;
    };
    std::size_t i = 0;
    // Each step reads a byte pair. A nonzero first byte is a run of that many pixels of the second
    // byte (whose two nibbles alternate in RLE4), and a zero first byte makes the second byte an
    // escape.
    while (i + 1 < bytes) {
        const std::uint8_t a = data[i++], b = data[i++];
        if (a != 0) {
            for (int k = 0; k < a; ++k) put(four ? static_cast<std::uint8_t>((k % 2) ? (b & 0x0F) : (b >> 4)) : b);
        } else if (b == 0) {
            x = 0;
            ++y;
        } else if (b == 1) {
            return out;
        } else if (b == 2) {
            if (i + 1 >= bytes) return std::nullopt;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            const std::size_t n = four ? (b + 1u) / 2u : b;
            if (i + n > bytes) return std::nullopt;
            for (int k = 0; k < b; ++k)
                put(four ? static_cast<std::uint8_t>((k % 2) ? (data[i + k / 2] & 0x0F) : (data[i + k / 2] >> 4)) : data[i + k]);
            i += n + (n & 1);
        }
    }
    // Data that runs out without an end-of-bitmap escape still yields what was decoded so far.
    return out;
}

// The format's run-length encoding of index rows: runs of two or more equal pixels as
// encoded runs, stretches of three or more without a run in absolute mode, end of line
// after each row but the last, which ends the bitmap.
std::vector<std::uint8_t> EncodeRle(const std::vector<std::uint8_t>& idx, int w, int h, bool four) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = idx.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 2) {
                out.push_back(static_cast<std::uint8_t>(run));
                // In RLE4 the run byte repeats the index in both nibbles, so the alternating
                // nibbles draw one colour.
                out.push_back(four ? static_cast<std::uint8_t>((row[x] << 4) | row[x]) : row[x]);
                x += run;
                continue;
            }
            int len = 1;
            while (x + len < w && len < 255 && !(x + len + 1 < w && row[x + len] == row[x + len + 1])) ++len;
            // Absolute mode needs at least 3 pixels because counts 0 to 2 are the escapes; shorter
            // stretches are written as runs of length 1.
            if (len >= 3) {
                out.push_back(0);
                out.push_back(static_cast<std::uint8_t>(len));
                std::size_t n = 0;
                if (four) {
                    for (int k = 0; k < len; k += 2, ++n)
                        out.push_back(static_cast<std::uint8_t>((row[x + k] << 4) | (k + 1 < len ? row[x + k + 1] : 0)));
                } else {
                    for (int k = 0; k < len; ++k, ++n) out.push_back(row[x + k]);
                }
                // Absolute data is padded to an even byte count, which matches the step
                // DecodeIndices takes.
                if (n & 1) out.push_back(0);
            } else {
                for (int k = 0; k < len; ++k) {
                    out.push_back(1);
                    // A one-pixel RLE4 run puts the index in the high nibble, the nibble drawn
                    // first.
                    out.push_back(four ? static_cast<std::uint8_t>(row[x + k] << 4) : row[x + k]);
                }
            }
            x += len;
        }
        // Each row ends with an end-of-line pair, and the last row ends with end of bitmap (0, 1)
        // instead.
        out.push_back(0);
        out.push_back(y + 1 < h ? 0 : 1);
    }
    return out;
}

// The inverse of DecodeIndices' uncompressed branch: indexes are ORed into zeroed, padded rows
// with the leftmost pixel in the high bits.
std::vector<std::uint8_t> PackRows(const std::vector<std::uint8_t>& idx, int w, int h, int bits) {
    const std::uint64_t rowBytes = CDib::RowBytes(bits, w);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = out.data() + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = idx[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            if (bits == 8) row[x] = v;
            else if (bits == 4) row[x / 2] |= static_cast<std::uint8_t>((v & 0x0F) << ((x % 2) ? 0 : 4));
            else row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
        }
    }
    return out;
}

// Writes "BM", the size field, a zero for the two reserved 16-bit words, and the pixel offset at
// byte 10.
void WriteFileHeader(std::uint8_t* p, std::uint32_t sizeField, std::uint32_t offset) {
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, sizeField);
    Put32(p + 6, 0);
    Put32(p + 10, offset);
}

}  // namespace

// Rows are padded to whole 32-bit words: 4 bits at width 9 is 36 bits, and (36+31)/32*4 gives 8
// bytes. A depth or width of 0 or less gives 0.
std::uint64_t CDib::RowBytes(int bitCount, int width) {
    if (bitCount <= 0 || width <= 0) return 0;
    return (static_cast<std::uint64_t>(bitCount) * static_cast<std::uint64_t>(width) + 31) / 32 * 4;
}

CDib::CDib() = default;

// Builds a blank uncompressed header whose clrUsed and clrImportant state the table size, so a
// saved file declares it. No pixel memory exists until MakeSection.
CDib::CDib(int width, int height, int bitCount) {
    const int entries = CountColorEntries(bitCount);
    BitmapInfoHeader h;
    h.size = kInfoHeaderBytes;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = static_cast<std::uint16_t>(bitCount);
    h.compression = kRgb;
    h.clrUsed = static_cast<std::uint32_t>(entries);
    h.clrImportant = static_cast<std::uint32_t>(entries);
    AdoptHeader(h, std::vector<RgbQuad>(static_cast<std::size_t>(entries)));
}

CDib::~CDib() { Clear(); }

// The text is kept as the last message and is also shown by the host when there is one.
void CDib::Message(const std::string& text) {
    m_lastMessage = text;
    if (m_host) m_host->ShowMessage(text);
}

// Sizes come from the header first; after that, CountColorEntries reads the adopted clrUsed. The
// given colours are then cut to that count, or extended with value-initialised entries.
void CDib::AdoptHeader(const BitmapInfoHeader& header, std::vector<RgbQuad> colors) {
    m_header = header;
    m_hasHeader = true;
    UpdateSizes();
    m_nColorTableEntries = CountColorEntries(m_header.bitCount);
    colors.resize(static_cast<std::size_t>(m_nColorTableEntries));
    m_colors = std::move(colors);
}

// The store is a vector of 32-bit words so m_pixels is 4-byte aligned, which Surface requires; the
// byte count is rounded up, so 10 bytes take 3 words.
void CDib::OwnPixels(std::size_t bytes) {
    m_pixelStore.assign((bytes + 3) / 4, 0u);
    m_pixels = reinterpret_cast<std::uint8_t*>(m_pixelStore.data());
}

// A header's nonzero clrUsed is used, capped at 256; otherwise the depth's default applies, and an
// unsupported depth throws std::invalid_argument.
int CDib::CountColorEntries(int bitCount) const {
    if (m_hasHeader && m_header.clrUsed != 0) return static_cast<int>(std::min<std::uint32_t>(m_header.clrUsed, 256));
    if (!ValidBitCount(bitCount)) throw std::invalid_argument("bit count");
    return DefaultEntries(bitCount);
}

// m_pixelBytes is sizeImage when that is set; otherwise it is padded row bytes times height, with
// a negative height counting as 0, and a total beyond 32 bits throws length_error.
void CDib::UpdateSizes() {
    if (!m_hasHeader) return;
    if (m_header.size != kInfoHeaderBytes) throw std::invalid_argument("bitmap header size");
    if (m_header.sizeImage != 0) {
        m_pixelBytes = m_header.sizeImage;
        return;
    }
    const std::uint64_t bytes = RowBytes(m_header.bitCount, m_header.width) *
                                static_cast<std::uint64_t>(std::max<std::int32_t>(m_header.height, 0));
    if (bytes > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("bitmap size");
    m_pixelBytes = static_cast<std::uint32_t>(bytes);
}

// Unmaps before closing the descriptor and returns to the unmapped state, so a second call does
// nothing.
void CDib::CloseMappedFile() {
    if (m_mapView) munmap(m_mapView, m_mapBytes);
    if (m_mapFile >= 0) close(m_mapFile);
    m_mapView = nullptr;
    m_mapBytes = 0;
    m_mapFile = -1;
}

// Releases all three possible owners of m_pixels and forgets the header. The attached block goes
// to std::free, so blocks handed over with mustFree must come from malloc.
void CDib::Clear() {
    CloseMappedFile();
    std::free(m_attached);
    m_attached = nullptr;
    m_hasHeader = false;
    m_header = BitmapInfoHeader{};
    m_colors.clear();
    m_nColorTableEntries = 0;
    m_pixelBytes = 0;
    m_pixels = nullptr;
    m_pixelStore = std::vector<std::uint32_t>();
    m_hasSection = false;
    m_hasPalette = false;
    m_palette.clear();
}

// Only an uncompressed header with no pixels yet gets its own zeroed store; m_hasSection then
// makes Compress refuse.
bool CDib::MakeSection() {
    if (!m_hasHeader || m_pixels || m_header.compression != kRgb || m_pixelBytes == 0) return false;
    OwnPixels(m_pixelBytes);
    m_hasSection = true;
    return true;
}

// Direct access is given only to aligned, uncompressed 32-bit pixels covering the whole picture;
// otherwise top stays null. Rows are stored bottom first, so with height 3 and rowBytes 40, top is
// m_pixels+80 and the -40 step walks down to row 0.
PixelSurface CDib::Surface() const {
    PixelSurface s;
    if (!m_hasHeader || !m_pixels || m_header.bitCount != 32 || m_header.compression != kRgb) return s;
    if (m_header.width < 1 || m_header.height < 1) return s;
    if (reinterpret_cast<std::uintptr_t>(m_pixels) % 4 != 0) return s;
    const std::uint64_t rowBytes = RowBytes(32, m_header.width);
    if (rowBytes * static_cast<std::uint64_t>(m_header.height) > m_pixelBytes) return s;
    s.width = m_header.width;
    s.height = m_header.height;
    s.rowBytes = -static_cast<std::ptrdiff_t>(rowBytes);
    s.top = m_pixels + static_cast<std::ptrdiff_t>(rowBytes) * (m_header.height - 1);
    return s;
}

std::pair<int, int> CDib::GetSize() const {
    if (!m_hasHeader) return {0, 0};
    return {m_header.width, m_header.height};
}

// The palette is a copy of the table with reserved bytes cleared; a bitmap with no table has none.
bool CDib::MakePalette() {
    if (m_nColorTableEntries == 0) return false;
    m_palette = m_colors;
    for (RgbQuad& c : m_palette) c.reserved = 0;
    m_hasPalette = true;
    return true;
}

int CDib::RealizePalette(bool /*background*/) { return 0; }

// Indexes outside the table are ignored.
void CDib::SetColorEntry(int index, RgbQuad color) {
    if (index >= 0 && index < m_nColorTableEntries) m_colors[static_cast<std::size_t>(index)] = color;
}

// Pixels that Surface accepts are drawn in place; any other format is decoded into a top-down copy
// that lives only for this call.
bool CDib::DrawTo(Canvas& dc, int x, int y, int width, int height) const {
    const Rect dest{x, y, x + width, y + height};
    const PixelSurface own = Surface();
    if (own.top) {
        dc.DrawImage(own, dest);
        return true;
    }
    std::optional<DeviceBitmap> decoded = MakeDeviceBitmap();
    if (!decoded) return false;
    PixelSurface s;
    s.top = reinterpret_cast<std::uint8_t*>(decoded->pixels.data());
    s.width = decoded->width;
    s.height = decoded->height;
    s.rowBytes = static_cast<std::ptrdiff_t>(decoded->width) * 4;
    dc.DrawImage(s, dest);
    return true;
}

// Produces top-down 0x00RRGGBB words; `at` flips the stored bottom-first row numbers, so yBottom 0
// lands in the last output row.
std::optional<DeviceBitmap> CDib::MakeDeviceBitmap() const {
    if (m_pixelBytes == 0 || !m_pixels || !m_hasHeader) return std::nullopt;
    const BitmapInfoHeader& h = m_header;
    if (h.width < 1 || h.height < 1 || !ValidBitCount(h.bitCount)) return std::nullopt;
    DeviceBitmap d;
    d.width = h.width;
    d.height = h.height;
    d.pixels.assign(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height), 0u);
    auto at = [&](int x, int yBottom) -> std::uint32_t& {
        return d.pixels[static_cast<std::size_t>(h.height - 1 - yBottom) * static_cast<std::size_t>(h.width) +
                        static_cast<std::size_t>(x)];
    };
    if (h.bitCount <= 8) {
        const auto idx = DecodeIndices(h, m_pixels, m_pixelBytes);
        if (!idx) return std::nullopt;
        for (int y = 0; y < h.height; ++y)
            for (int x = 0; x < h.width; ++x) {
                const std::uint8_t v = (*idx)[static_cast<std::size_t>(y) * static_cast<std::size_t>(h.width) + static_cast<std::size_t>(x)];
                // Indexes beyond the colour table leave the pixel black (0).
                if (v < m_colors.size()) {
                    const RgbQuad& c = m_colors[v];
                    at(x, y) = (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
                }
            }
        return d;
    }
    if (h.compression != kRgb) return std::nullopt;
    const std::uint64_t rowBytes = RowBytes(h.bitCount, h.width);
    if (rowBytes * static_cast<std::uint64_t>(h.height) > m_pixelBytes) return std::nullopt;
    for (int y = 0; y < h.height; ++y) {
        const std::uint8_t* row = m_pixels + rowBytes * static_cast<std::uint64_t>(y);
        for (int x = 0; x < h.width; ++x) {
            std::uint32_t r = 0, g = 0, b = 0;
            // Each 5-bit field is scaled to 0..255: 31 gives 255 and 16 gives 131.
            if (h.bitCount == 16) {  // 5 bits each of red, green and blue
                const std::uint16_t v = Get16(row + 2 * x);
                r = ((v >> 10) & 31u) * 255u / 31u;
                g = ((v >> 5) & 31u) * 255u / 31u;
                b = (v & 31u) * 255u / 31u;
            } else {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (h.bitCount / 8u);
                b = p[0];
                g = p[1];
                r = p[2];
            }
            at(x, y) = (r << 16) | (g << 8) | b;
        }
    }
    return d;
}

// The colour's low byte is red, then green, then blue, and the pixel stores them as blue, green,
// red. For example, 0x0000FF paints pure red. Only uncompressed 24- and 32-bit pictures are
// filled.
void CDib::FillColor(std::uint32_t colorref) {
    if (!m_hasHeader || !m_pixels || m_header.compression != kRgb) return;
    const int bytesPer = m_header.bitCount == 32 ? 4 : m_header.bitCount == 24 ? 3 : 0;
    if (bytesPer == 0 || m_header.width < 1 || m_header.height < 1) return;
    const std::uint64_t rowBytes = RowBytes(m_header.bitCount, m_header.width);
    // Fills only as many rows as the pixel bytes hold; rowBytes is nonzero because the width is at
    // least 1.
    const std::uint64_t rows = std::min<std::uint64_t>(static_cast<std::uint64_t>(m_header.height), m_pixelBytes / rowBytes);
    const std::uint8_t red = colorref & 0xFF, green = (colorref >> 8) & 0xFF, blue = (colorref >> 16) & 0xFF;
    for (std::uint64_t y = 0; y < rows; ++y) {
        std::uint8_t* p = m_pixels + rowBytes * y;
        for (int x = 0; x < m_header.width; ++x, p += bytesPer) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
            if (bytesPer == 4) p[3] = 0;
        }
    }
}

// The block holds the information header, the table and the pixels, with no file header; m_pixels
// points into it. With mustFree the block is owned at once, so a refusal frees it too.
bool CDib::AttachMemory(std::uint8_t* block, std::size_t blockBytes, bool mustFree) {
    Clear();
    if (mustFree) m_attached = block;
    int entries = 0;
    std::uint64_t pixelBytes = 0;
    if (block == nullptr || blockBytes < kInfoHeaderBytes) {
        Clear();
        Message("AttachMemory error");
        return false;
    }
    const BitmapInfoHeader h = ParseInfo(block);
    if (!CheckInfo(h, false, entries, pixelBytes) ||
        kInfoHeaderBytes + 4u * static_cast<std::uint64_t>(entries) + pixelBytes > blockBytes) {
        Clear();
        Message("AttachMemory error");
        return false;
    }
    AdoptHeader(h, ParseColors(block + kInfoHeaderBytes, entries));
    m_pixels = block + kInfoHeaderBytes + 4u * static_cast<std::size_t>(entries);
    MakePalette();
    return true;
}

// Reads the file header, the information header and the colour table, leaves the stream at
// the pixels and gives their offset and the bytes the file holds from its start.
bool CDib::ReadHeaderPart(std::istream& in, bool sectionOnly, std::uint64_t& pixelOffset, std::uint64_t& available) {
    // The bitmap may start partway into the stream: available counts the bytes from that point to
    // the end, and the pixel offset is taken from that point.
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1)) return false;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(start);
    if (!in || end == std::istream::pos_type(-1) || end < start) return false;
    available = static_cast<std::uint64_t>(end - start);

    std::uint8_t fileHeader[kFileHeaderBytes];
    std::uint8_t info[kInfoHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(fileHeader), kFileHeaderBytes)) return false;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return false;
    if (!in.read(reinterpret_cast<char*>(info), kInfoHeaderBytes)) return false;
    const BitmapInfoHeader h = ParseInfo(info);
    int entries = 0;
    std::uint64_t pixelBytes = 0;
    if (!CheckInfo(h, sectionOnly, entries, pixelBytes)) return false;
    pixelOffset = Get32(fileHeader + 10);
    const std::uint64_t tableEnd = kFileHeaderBytes + kInfoHeaderBytes + 4u * static_cast<std::uint64_t>(entries);
    // The pixels must start after the colour table and end within the stream.
    if (pixelOffset < tableEnd || pixelOffset > available || pixelBytes > available - pixelOffset) return false;
    std::vector<std::uint8_t> table(4u * static_cast<std::size_t>(entries));
    if (!table.empty() && !in.read(reinterpret_cast<char*>(table.data()), static_cast<std::streamsize>(table.size()))) return false;
    AdoptHeader(h, ParseColors(table.data(), entries));
    // Skips any gap between the colour table and the pixels.
    in.seekg(start + static_cast<std::streamoff>(pixelOffset));
    return static_cast<bool>(in);
}

// Reads the pixels into the bitmap's own store; on any failure the bitmap is left empty and "Read
// error" is reported.
bool CDib::ReadFrom(std::istream& in) {
    Clear();
    std::uint64_t offset = 0, available = 0;
    if (ReadHeaderPart(in, false, offset, available)) {
        MakePalette();
        OwnPixels(m_pixelBytes);
        if (m_pixelBytes == 0 || in.read(reinterpret_cast<char*>(m_pixels), m_pixelBytes)) return true;
    }
    Clear();
    Message("Read error");
    return false;
}

// Accepts only uncompressed data and reads it into the store MakeSection creates, which also makes
// Compress refuse this bitmap later.
bool CDib::ReadSection(std::istream& in) {
    Clear();
    std::uint64_t offset = 0, available = 0;
    if (ReadHeaderPart(in, true, offset, available)) {
        MakePalette();
        RealizePalette();
        if (MakeSection() && in.read(reinterpret_cast<char*>(m_pixels), m_pixelBytes)) return true;
    }
    Clear();
    Message("ReadSection error");
    return false;
}

// The size field is written as 0, and the pixel offset is the length of the headers plus the
// table, so the pixels follow the table directly.
bool CDib::WriteTo(std::ostream& out) {
    if (!m_hasHeader || (m_pixelBytes != 0 && !m_pixels)) {
        Message("write error");
        return false;
    }
    const std::size_t tableBytes = 4u * static_cast<std::size_t>(m_nColorTableEntries);
    std::vector<std::uint8_t> head(kFileHeaderBytes + kInfoHeaderBytes + tableBytes);
    WriteFileHeader(head.data(), 0, static_cast<std::uint32_t>(head.size()));
    PutInfo(head.data() + kFileHeaderBytes, m_header);
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        std::uint8_t* p = head.data() + kFileHeaderBytes + kInfoHeaderBytes + 4 * i;
        p[0] = m_colors[i].blue;
        p[1] = m_colors[i].green;
        p[2] = m_colors[i].red;
        p[3] = m_colors[i].reserved;
    }
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (m_pixelBytes != 0) out.write(reinterpret_cast<const char*>(m_pixels), m_pixelBytes);
    out.flush();
    if (!out) {
        Message("write error");
        return false;
    }
    return true;
}

// The file is mapped read-write and shared, so pixel changes go to the file. m_pixels stays valid
// until Clear or CloseMappedFile; the share argument is not used.
bool CDib::OpenMappedFile(const std::string& path, bool /*share*/) {
    Clear();
    m_mapFile = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct stat st {};
    if (m_mapFile < 0 || fstat(m_mapFile, &st) != 0 || st.st_size <= 0 ||
        static_cast<std::uint64_t>(st.st_size) > std::numeric_limits<std::size_t>::max()) {
        Clear();
        Message("Empty bitmap file");
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(st.st_size);
    void* view = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_mapFile, 0);
    if (view == MAP_FAILED) {
        Clear();
        Message("Empty bitmap file");
        return false;
    }
    m_mapView = static_cast<std::uint8_t*>(view);
    m_mapBytes = bytes;
    const std::uint8_t* p = m_mapView;
    int entries = 0;
    std::uint64_t pixelBytes = 0;
    bool ok = bytes >= kFileHeaderBytes + kInfoHeaderBytes && p[0] == 'B' && p[1] == 'M';
    BitmapInfoHeader h;
    std::uint64_t offset = 0;
    if (ok) {
        h = ParseInfo(p + kFileHeaderBytes);
        offset = Get32(p + 10);
        ok = CheckInfo(h, false, entries, pixelBytes) &&
             offset >= kFileHeaderBytes + kInfoHeaderBytes + 4u * static_cast<std::uint64_t>(entries) &&
             offset <= bytes && pixelBytes <= bytes - offset;
    }
    if (!ok) {
        Clear();
        Message("Invalid bitmap file");
        return false;
    }
    AdoptHeader(h, ParseColors(p + kFileHeaderBytes + kInfoHeaderBytes, entries));
    m_pixels = m_mapView + offset;
    MakePalette();
    return true;
}

// Copies the picture, drops the old mapping, creates a new file of the exact size and maps it,
// then writes the headers, the table and the pixels. On success the bitmap points into the new
// mapping.
bool CDib::SaveToMappedFile(const std::string& path) {
    if (!m_hasHeader || (m_pixelBytes != 0 && !m_pixels)) {
        Message("write error");
        return false;
    }
    // A copy first: the file may be the one this bitmap has mapped.
    const std::vector<std::uint8_t> pixels(m_pixels, m_pixels + m_pixelBytes);
    const BitmapInfoHeader header = m_header;
    const std::vector<RgbQuad> colors = m_colors;
    // colors.size() is the table entry count that AdoptHeader fixed.
    const std::uint32_t offset = static_cast<std::uint32_t>(kFileHeaderBytes + kInfoHeaderBytes + 4u * colors.size());
    const std::uint64_t total = std::uint64_t{offset} + pixels.size();
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        Message("write error");
        return false;
    }
    // Closing here, after the copy, lets the same path be truncated and mapped again.
    CloseMappedFile();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    void* view = MAP_FAILED;
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(total)) == 0)
        view = mmap(nullptr, static_cast<std::size_t>(total), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        if (fd >= 0) close(fd);
        // The picture stays, now in the bitmap's own store.
        Clear();
        AdoptHeader(header, colors);
        OwnPixels(pixels.size());
        if (!pixels.empty()) std::memcpy(m_pixels, pixels.data(), pixels.size());
        MakePalette();
        Message("write error");
        return false;
    }
    auto* p = static_cast<std::uint8_t*>(view);
    WriteFileHeader(p, static_cast<std::uint32_t>(total), offset);
    PutInfo(p + kFileHeaderBytes, header);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        std::uint8_t* c = p + kFileHeaderBytes + kInfoHeaderBytes + 4 * i;
        c[0] = colors[i].blue;
        c[1] = colors[i].green;
        c[2] = colors[i].red;
        c[3] = colors[i].reserved;
    }
    if (!pixels.empty()) std::memcpy(p + offset, pixels.data(), pixels.size());
    // Clear finds no mapping, since it was closed above and fd is stored only afterwards; the
    // saved header and colours are then adopted again.
    Clear();
    m_mapFile = fd;
    m_mapView = p;
    m_mapBytes = static_cast<std::size_t>(total);
    AdoptHeader(header, colors);
    m_pixels = m_mapView + offset;
    MakePalette();
    return true;
}

// Works only on 4- and 8-bit bitmaps that are not sections. The current pixels, plain or RLE, are
// decoded to indexes and re-encoded; sizeImage is set to the new length, so UpdateSizes takes it.
bool CDib::Compress(bool compress) {
    if (!m_hasHeader || m_hasSection || (m_header.bitCount != 4 && m_header.bitCount != 8)) return false;
    const auto idx = DecodeIndices(m_header, m_pixels, m_pixelBytes);
    if (!idx) return false;
    BitmapInfoHeader h = m_header;
    std::vector<std::uint8_t> pixels;
    if (compress) {
        h.compression = h.bitCount == 4 ? kRle4 : kRle8;
        pixels = EncodeRle(*idx, h.width, h.height, h.bitCount == 4);
        if (pixels.empty()) {
            Message("Driver can't do compression");
            return false;
        }
        if (pixels.size() > std::numeric_limits<std::uint32_t>::max()) {
            Message("Unable to compress this DIB");
            return false;
        }
    } else {
        h.compression = kRgb;
        pixels = PackRows(*idx, h.width, h.height, h.bitCount);
    }
    h.sizeImage = static_cast<std::uint32_t>(pixels.size());
    const std::vector<RgbQuad> colors = m_colors;
    Clear();
    AdoptHeader(h, colors);
    OwnPixels(pixels.size());
    if (!pixels.empty()) std::memcpy(m_pixels, pixels.data(), pixels.size());
    MakePalette();
    return true;
}

// Storing flushes and then writes; loading reads from the stream's current position.
bool CDib::Serialize(std::iostream& stream, bool storing) {
    if (storing) {
        stream.flush();
        return WriteTo(stream);
    }
    return ReadFrom(stream);
}

}  // namespace quarn::post
