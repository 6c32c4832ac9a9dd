// One device-independent bitmap: its 40-byte information header, its colour table and its
// pixel rows (bottom-up, each padded to 4 bytes), read from and written to BMP files. The
// view draws every frame into a 32-bit one through its pixel surface.
//
// The header and the colour table are kept as values; the pixel rows live in the class's
// own 4-byte aligned store, in an attached block, or in place in a mapped file.
#pragma once

#include "QuarnPost/core/PixelSurface.h"
#include "QuarnPost/core/SoftwareCanvas.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn::post {

class DocumentHost;

struct BitmapInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    bool operator==(const RgbQuad& o) const {
        return blue == o.blue && green == o.green && red == o.red && reserved == o.reserved;
    }
};

// The device-dependent bitmap of the stand-in: the picture decoded to 0x00RRGGBB, top row first.
struct DeviceBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class CDib {
public:
    enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2 };
    static constexpr std::size_t kFileHeaderBytes = 14;
    static constexpr std::size_t kInfoHeaderBytes = 40;

    CDib();
    CDib(int width, int height, int bitCount);
    ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Where the message boxes go; without a host they are only kept as the last message.
    void SetHost(DocumentHost* host) { m_host = host; }
    const std::string& LastMessage() const { return m_lastMessage; }

    // Allocates the (zeroed) pixels of an uncompressed bitmap that has a header and no pixels yet.
    bool MakeSection();
    bool HasSection() const { return m_hasSection; }
    // The pixels as a surface a canvas paints on: only a 32-bit uncompressed bitmap whose pixels
    // are 4-byte aligned has one; otherwise the surface is empty.
    PixelSurface Surface() const;

    // A canvas painting on the pixels (one that draws nothing when there is no surface).
    SoftwareCanvas SelectInto() const { return SoftwareCanvas(Surface()); }
    // The whole picture stretched onto the rectangle (x, y, width, height) of the canvas;
    // false, nothing drawn, without a header or pixels that decode.
    bool DrawTo(Canvas& dc, int x, int y, int width, int height) const;

    // (width, height); (0, 0) without a header.
    std::pair<int, int> GetSize() const;

    // No palettes on this platform: the palette is the colour table kept as it is.
    bool MakePalette();
    bool MakeHalftonePalette() { return false; }
    int RealizePalette(bool background = false);
    bool HasPalette() const { return m_hasPalette; }
    const std::vector<RgbQuad>& Palette() const { return m_palette; }

    // The picture decoded from whatever encoding the pixels hold; none when the pixel byte
    // count is 0 or the pixels cannot be decoded.
    std::optional<DeviceBitmap> MakeDeviceBitmap() const;

    // 0x00BBGGRR as a COLORREF; only 24- and 32-bit bitmaps change.
    void FillColor(std::uint32_t colorref);

    // A packed block: header, colour table, pixels. With mustFree the block (from std::malloc)
    // becomes the bitmap's and is freed with std::free on release, also when the call fails.
    bool AttachMemory(std::uint8_t* block, std::size_t blockBytes, bool mustFree);

    bool ReadFrom(std::istream& in);
    bool ReadSection(std::istream& in);
    bool WriteTo(std::ostream& out);

    // The share flag has no counterpart here: other readers are never locked out.
    bool OpenMappedFile(const std::string& path, bool share = false);
    bool SaveToMappedFile(const std::string& path);

    // RLE4 for 4-bit and RLE8 for 8-bit bitmaps when compress is set, else back to rows.
    bool Compress(bool compress = true);

    // Storing writes the bitmap at the stream's position, loading reads one from there.
    bool Serialize(std::iostream& stream, bool storing);

    void Clear();
    // Colours used when the header gives them, else the count a bit count implies;
    // std::invalid_argument for a bit count no bitmap has.
    int CountColorEntries(int bitCount) const;
    // std::invalid_argument for a header whose size is not 40.
    void UpdateSizes();
    void CloseMappedFile();

    bool HasHeader() const { return m_hasHeader; }
    const BitmapInfoHeader& Header() const { return m_header; }
    int ColorTableEntries() const { return m_nColorTableEntries; }
    const std::vector<RgbQuad>& ColorTable() const { return m_colors; }
    void SetColorEntry(int index, RgbQuad color);
    std::uint8_t* Pixels() const { return m_pixels; }
    std::uint32_t PixelBytes() const { return m_pixelBytes; }
    bool IsMapped() const { return m_mapView != nullptr; }

    // Bytes of one pixel row, padded to 32 bits.
    static std::uint64_t RowBytes(int bitCount, int width);

private:
    void Message(const std::string& text);
    bool ReadHeaderPart(std::istream& in, bool sectionOnly, std::uint64_t& pixelOffset, std::uint64_t& available);
    void AdoptHeader(const BitmapInfoHeader& header, std::vector<RgbQuad> colors);
    void OwnPixels(std::size_t bytes);

    DocumentHost* m_host = nullptr;
    std::string m_lastMessage;

    bool m_hasHeader = false;
    BitmapInfoHeader m_header;
    std::vector<RgbQuad> m_colors;
    int m_nColorTableEntries = 0;
    std::uint32_t m_pixelBytes = 0;

    std::uint8_t* m_pixels = nullptr;
    std::vector<std::uint32_t> m_pixelStore;  // the owned pixels, 4-byte aligned
    bool m_hasSection = false;

    std::uint8_t* m_attached = nullptr;  // an attached block freed on release
    bool m_hasPalette = false;
    std::vector<RgbQuad> m_palette;

    int m_mapFile = -1;
    std::uint8_t* m_mapView = nullptr;
    std::size_t m_mapBytes = 0;
};

}  // namespace quarn::post
