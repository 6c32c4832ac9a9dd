// The viewer's bitmap: sizes, BMP files of every bit count written and read back to the byte,
// run-length encodings, malformed files refused without large allocations, mapped files.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/DocumentHost.h"
#include "tests/support/TestSupport.h"

// The largest single allocation while a reader runs: a file's claims must not size one. The
// sanitizer's allocator reports each allocation to a hook; other builds have no hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace {
// Reads switch this on just before a malformed file is parsed and off right after, so only the
// reader's own allocations are measured.
std::atomic<bool> g_tracking{false};
// Reset to zero before each case; afterwards it holds the byte count of the biggest single
// allocation made while tracking was on.
std::atomic<std::size_t> g_largest{0};

// Called by the sanitizer for every allocation; it only raises the recorded maximum, so smaller
// allocations leave it unchanged.
void OnMalloc(const volatile void*, std::size_t bytes) {
    if (g_tracking.load(std::memory_order_relaxed) && bytes > g_largest.load(std::memory_order_relaxed))
        g_largest.store(bytes, std::memory_order_relaxed);
}
// Frees matter only to the hook API, which installs both hooks together, so this one does nothing.
void OnFree(const volatile void*) {}

// The hooks are installed once, on the first call, through the function-local static. Where no
// sanitizer runtime defines the weak symbol, its address is null, so the result is false and
// callers skip the size check.
bool AllocationsSeen() {
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks != nullptr && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}
}  // namespace

using namespace quarn::post;
using namespace quarn_test;

namespace {

// Gives the whole file image a write produces. A failed write is recorded as a test failure, but
// whatever text was written is still returned.
std::string Bytes(CDib& dib) {
    std::ostringstream out;
    EXPECT_TRUE(dib.WriteTo(out));
    return out.str();
}

// Reads a little-endian 32-bit field, highest byte first into the shift: the bytes 0x36 0x00 0x00
// 0x00 give 54.
std::uint32_t At32(const std::string& s, std::size_t i) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    return v;
}
// Writes a 32-bit field in little-endian order, low byte first, overwriting four existing bytes;
// the string must already reach i + 3.
void Set32(std::string& s, std::size_t i, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s[i + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
}
// Writes a 16-bit field little-endian, like Set32, over two existing bytes.
void Set16(std::string& s, std::size_t i, std::uint16_t v) {
    s[i] = static_cast<char>(v);
    s[i + 1] = static_cast<char>(v >> 8);
}

// Counts this process's open descriptors through /proc/self/fd. Tests compare a count taken before
// and after to show that reads and mappings close what they open.
std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// A bitmap of a known pattern; palette bitmaps get distinct colours.
void Fill(CDib& dib, unsigned seed) {
    // An ASSERT here returns from Fill only, so a failed section leaves the calling test to fail
    // on its own checks.
    ASSERT_TRUE(dib.MakeSection());
    // The green channel 255 - i differs for every index below 256, so no two table entries are
    // equal.
    for (int i = 0; i < dib.ColorTableEntries(); ++i)
        dib.SetColorEntry(i, {static_cast<std::uint8_t>(i * 7 + seed), static_cast<std::uint8_t>(255 - i),
                              static_cast<std::uint8_t>(i * 3), 0});
    // rowBytes is the padded stride, used is the bytes that hold pixels: 13 pixels at 4 bits use
    // (52 + 7) / 8 = 7 bytes of an 8-byte row.
    const int bits = dib.Header().bitCount, w = dib.Header().width;
    const std::uint64_t rowBytes = CDib::RowBytes(bits, w), used = (static_cast<std::uint64_t>(bits) * w + 7) / 8;
    // Padding bytes past used stay zero, so a file written and read back can match byte for byte.
    for (int y = 0; y < dib.Header().height; ++y)
        for (std::uint64_t b = 0; b < rowBytes; ++b)
            dib.Pixels()[y * rowBytes + b] = b < used ? static_cast<std::uint8_t>(b * 37 + y * 11 + seed) : 0;
    // The unused bits of a row's last byte stay clear, as a writer leaves them.
    if (const int spare = static_cast<int>(used * 8 - static_cast<std::uint64_t>(bits) * w); spare > 0)
        for (int y = 0; y < dib.Header().height; ++y) dib.Pixels()[y * rowBytes + used - 1] &= static_cast<std::uint8_t>(0xFF << spare);
}

// Rows are padded to a multiple of four bytes: 100 x 50 at 32 bits is 400 x 50 = 20000 bytes, and
// 33 pixels at 1 bit need 5 bytes, padded to 8, times 3 rows = 24.
TEST(Dib, SizesOfNewBitmaps) {
    struct Case {
        int width, height, bits;
        std::uint32_t pixelBytes;
        int entries;
    };
    for (const Case c : {Case{100, 50, 32, 20000, 0}, Case{3, 2, 24, 24, 0}, Case{33, 3, 1, 24, 2}, Case{5, 1, 4, 4, 16},
                         Case{5, 2, 8, 16, 256}, Case{3, 1, 16, 8, 0}}) {
        SCOPED_TRACE(c.bits);
        CDib dib(c.width, c.height, c.bits);
        EXPECT_EQ(dib.GetSize(), std::make_pair(c.width, c.height));
        EXPECT_EQ(dib.PixelBytes(), c.pixelBytes);
        EXPECT_EQ(dib.ColorTableEntries(), c.entries);
        EXPECT_EQ(dib.Header().clrUsed, static_cast<std::uint32_t>(c.entries));
        // A new bitmap has only a header; no pixel memory exists until MakeSection.
        EXPECT_EQ(dib.Pixels(), nullptr);
        EXPECT_EQ(dib.MakePalette(), c.entries > 0);
        EXPECT_EQ(dib.HasPalette(), c.entries > 0);
        EXPECT_EQ(dib.RealizePalette(), 0);
        EXPECT_FALSE(dib.MakeHalftonePalette());
        // No device bitmap can be made while there are no pixels.
        EXPECT_FALSE(dib.MakeDeviceBitmap());
        ASSERT_TRUE(dib.MakeSection());
        // A second MakeSection is refused once a section exists.
        EXPECT_FALSE(dib.MakeSection());
        // Only a 32-bit section exposes a direct pixel surface.
        EXPECT_EQ(dib.Surface().top != nullptr, c.bits == 32);
    }
    CDib empty;
    EXPECT_EQ(empty.GetSize(), std::make_pair(0, 0));
    EXPECT_FALSE(empty.MakeSection());
    EXPECT_FALSE(empty.MakePalette());
    // Two bits per pixel is not a supported bit count, so the constructor throws.
    EXPECT_THROW(CDib(4, 4, 2), std::invalid_argument);
}

// Rows are 7 x 4 = 28 bytes; surface row 0 is memory row 4, which starts at offset 112.
TEST(Dib, SurfaceRunsTopDownOverBottomUpRows) {
    CDib dib(7, 5, 32);
    ASSERT_TRUE(dib.MakeSection());
    dib.FillColor(0x00007FFF);  // RGB(255, 127, 0)
    const PixelSurface s = dib.Surface();
    ASSERT_EQ(s.width, 7);
    ASSERT_EQ(s.height, 5);
    // FillColor takes red in the low byte, while the surface holds red in the third byte, so
    // 0x00007FFF appears as 0x00FF7F00.
    EXPECT_EQ(*s.At(6, 4), 0x00FF7F00u);
    *s.At(0, 0) = 0x00123456;  // the top row is the last one in memory
    EXPECT_EQ(dib.Pixels()[4 * 28 + 0], 0x56);
    EXPECT_EQ(dib.Pixels()[4 * 28 + 2], 0x12);
    const auto shown = dib.MakeDeviceBitmap();
    ASSERT_TRUE(shown);
    // The device bitmap runs top-down: index 0 is (0, 0), and index 34 = 4 * 7 + 6 is the
    // bottom-right pixel.
    EXPECT_EQ(shown->pixels[0], 0x00123456u);
    EXPECT_EQ(shown->pixels[34], 0x00FF7F00u);

    CDib rgb(3, 2, 24), indexed(3, 2, 8);
    ASSERT_TRUE(rgb.MakeSection());
    ASSERT_TRUE(indexed.MakeSection());
    rgb.FillColor(0x00010203);
    indexed.FillColor(0x00010203);
    const std::vector<std::uint8_t> row(rgb.Pixels(), rgb.Pixels() + 12);
    // A 24-bit row stores blue, green, red (1, 2, 3 for red 3), nine bytes padded to twelve with
    // zeros.
    EXPECT_EQ(row, (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 0, 0, 0}));
    // A palette bitmap ignores FillColor; its pixels stay zero.
    EXPECT_EQ(std::vector<std::uint8_t>(indexed.Pixels(), indexed.Pixels() + 8), std::vector<std::uint8_t>(8, 0));
}

// Source pixel (x, y) is Rgb(10x, 20y, 1), so each of the four is told apart by its red and green.
TEST(Dib, DrawToCopiesOrStretchesThePicture) {
    CDib source(2, 2, 32);
    ASSERT_TRUE(source.MakeSection());
    {
        SoftwareCanvas dc = source.SelectInto();
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y) dc.SetPixel(Point{double(x), double(y)}, Rgb(10 * x, 20 * y, 1));
    }
    CDib frame(5, 4, 32);
    ASSERT_TRUE(frame.MakeSection());
    SoftwareCanvas target = frame.SelectInto();
    ASSERT_TRUE(source.DrawTo(target, 1, 0, 4, 4));  // twice the size, one column in
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // Stretched twice from column 1, target x maps to source (x - 1) / 2: (3, 2) shows
            // source (1, 1), Rgb(10, 20, 1); column 0 is never drawn and stays black.
            const ColorRef expected = x == 0 ? Rgb(0, 0, 0) : Rgb(10 * ((x - 1) / 2), 20 * (y / 2), 1);
            EXPECT_EQ(target.GetPixel(Point{double(x), double(y)}), expected) << x << "," << y;
        }
    // At original size from (-1, -1) only source (1, 1) lands inside, at (0, 0); the rest is
    // clipped rather than written out of bounds.
    EXPECT_TRUE(source.DrawTo(target, -1, -1, 2, 2));  // cut at the picture's edge
    EXPECT_EQ(target.GetPixel(Point{0, 0}), Rgb(10, 20, 1));
    EXPECT_EQ(target.OutsideWrites(), 0u);

    CDib indexed(1, 1, 8);  // decoded through its colour table
    ASSERT_TRUE(indexed.MakeSection());
    // RgbQuad lists blue, green, red, so {3, 2, 1} is Rgb(1, 2, 3).
    indexed.SetColorEntry(0, RgbQuad{3, 2, 1, 0});
    ASSERT_TRUE(indexed.DrawTo(target, 4, 3, 1, 1));
    EXPECT_EQ(target.GetPixel(Point{4, 3}), Rgb(1, 2, 3));

    CDib empty;
    EXPECT_FALSE(empty.DrawTo(target, 0, 0, 5, 4));
}

TEST(Dib, EachBitCountWrittenAndReadBackEqualToTheByte) {
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CDib dib(13, 6, bits);
        Fill(dib, static_cast<unsigned>(bits));
        const std::string file = Bytes(dib);
        const std::size_t entries = static_cast<std::size_t>(dib.ColorTableEntries());
        // A file is a 14-byte file header, a 40-byte info header, four bytes per colour entry and
        // the padded rows.
        ASSERT_EQ(file.size(), 54 + 4 * entries + dib.PixelBytes());
        EXPECT_EQ(file.substr(0, 2), "BM");
        // WriteTo leaves the file-size field at zero.
        EXPECT_EQ(At32(file, 2), 0u);
        EXPECT_EQ(At32(file, 10), 54 + 4 * entries);

        // Read behind other data, as from an archive.
        std::stringstream stream;
        // Six bytes of other data come first; seeking past them checks that loading starts at the
        // stream position, not at offset zero.
        stream << "prefix";
        ASSERT_TRUE(dib.Serialize(stream, true));
        stream.seekg(6);
        CDib back;
        ASSERT_TRUE(back.Serialize(stream, false));
        EXPECT_EQ(Bytes(back), file);
        EXPECT_EQ(back.ColorTable(), dib.ColorTable());
        EXPECT_EQ(back.HasPalette(), entries > 0);
        const auto a = dib.MakeDeviceBitmap(), b = back.MakeDeviceBitmap();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->pixels, b->pixels);

        std::istringstream in(file);
        CDib section;
        // ReadSection loads uncompressed rows into a section, which the written bytes must also
        // match.
        ASSERT_TRUE(section.ReadSection(in));
        EXPECT_TRUE(section.HasSection());
        EXPECT_EQ(Bytes(section), file);
    }
    // The colour of a 1-bit pixel comes from its table entry.
    CDib mono(9, 1, 1);
    ASSERT_TRUE(mono.MakeSection());
    mono.SetColorEntry(1, {10, 20, 30, 0});
    // Pixels fill a byte from its top bit, so pixel 8 is the top bit of byte 1, giving 0x80.
    mono.Pixels()[1] = 0x80;  // pixel 8
    const auto shown = mono.MakeDeviceBitmap();
    ASSERT_TRUE(shown);
    // Pixel 8 takes entry 1, {10, 20, 30}, shown as red 30 = 0x1E, green 0x14, blue 0x0A; pixel 7
    // takes the untouched entry 0, which is black.
    EXPECT_EQ(shown->pixels[8], 0x001E140Au);
    EXPECT_EQ(shown->pixels[7], 0u);
}

// Rows with runs longer than 255, literal stretches, pairs and single pixels, odd widths.
std::vector<std::uint8_t> RleRow(int w, int y, int levels) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        int v;
        if (x < 300) v = y;                      // one run crossing 255
        else if (x < 310) v = x;                 // a literal stretch
        else if (x < 314) v = (x / 2);           // pairs
        else v = (x * 7 + y) % 3 == 0 ? x : y;   // mixed
        row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(v % levels);
    }
    return row;
}

TEST(Dib, RunLengthEncodingsRoundTrip) {
    for (const int bits : {4, 8}) {
        for (const int w : {333, 331, 1, 2, 3}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, width " + std::to_string(w));
            CDib dib(w, 4, bits);
            ASSERT_TRUE(dib.MakeSection());
            const std::uint64_t rowBytes = CDib::RowBytes(bits, w);
            for (int y = 0; y < 4; ++y) {
                const auto row = RleRow(w, y, 1 << bits);
                for (int x = 0; x < w; ++x) {
                    // At 4 bits two pixels share a byte, even x in the high nibble and odd x in
                    // the low; the OR relies on the section starting zeroed.
                    std::uint8_t& b = dib.Pixels()[y * rowBytes + (bits == 8 ? x : x / 2)];
                    b = bits == 8 ? row[x] : static_cast<std::uint8_t>(b | (row[x] << (x % 2 ? 0 : 4)));
                }
            }
            for (int i = 0; i < dib.ColorTableEntries(); ++i) dib.SetColorEntry(i, {static_cast<std::uint8_t>(i), 1, 2, 0});
            const std::string raw = Bytes(dib);
            const auto before = dib.MakeDeviceBitmap();

            // A bitmap with a section is left alone.
            EXPECT_FALSE(dib.Compress(true));
            std::istringstream rawIn(raw);
            CDib plain;
            ASSERT_TRUE(plain.ReadFrom(rawIn));
            ASSERT_TRUE(plain.Compress(true));
            EXPECT_EQ(plain.Header().compression, bits == 4 ? CDib::kRle4 : CDib::kRle8);
            // After compressing, sizeImage holds the encoded byte count, which PixelBytes then
            // reports.
            EXPECT_EQ(plain.Header().sizeImage, plain.PixelBytes());
            // Only rows wider than 300 hold the long run, so only they must shrink; one, two or
            // three pixels may encode larger.
            if (w > 300) {
                EXPECT_LT(plain.PixelBytes(), dib.PixelBytes());
            }
            const auto packed = plain.MakeDeviceBitmap();
            ASSERT_TRUE(packed);
            EXPECT_EQ(packed->pixels, before->pixels);

            // Through a file, then back to rows equal to the byte.
            std::istringstream in(Bytes(plain));
            CDib back;
            ASSERT_TRUE(back.ReadFrom(in));
            std::istringstream refused(Bytes(plain));
            // A compressed file cannot become a section.
            EXPECT_FALSE(CDib().ReadSection(refused));
            ASSERT_TRUE(back.Compress(false));
            EXPECT_EQ(back.Header().compression, CDib::kRgb);
            EXPECT_EQ(back.Header().sizeImage, dib.PixelBytes());
            std::string expected = raw;
            // Decompressing records the row bytes in sizeImage, at offset 14 + 20, the one field
            // where the result differs from the raw file.
            Set32(expected, 14 + 20, dib.PixelBytes());
            EXPECT_EQ(Bytes(back), expected);
        }
    }
}

TEST(Dib, RunLengthDataOfOtherWritersDecodes) {
    // RLE4 runs alternate two colours; a delta moves the position; absolute runs are padded.
    struct Case {
        int bits, width, height;
        std::vector<std::uint8_t> data;
        std::vector<std::uint8_t> indices;  // top row first
    };
    // Case 2 reads: absolute run of 3 (3, 4, 5, packed in two bytes, already even), then 2 pixels
    // of 7. Case 3: one 9 at the bottom left, a delta of 1 right and 1 up to the top row's x = 2,
    // then two 5s.
    const Case cases[] = {
        {4, 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}},
        {4, 5, 1, {0, 3, 0x34, 0x50, 2, 0x77, 0, 1}, {3, 4, 5, 7, 7}},
        {8, 4, 2, {1, 9, 0, 2, 1, 1, 2, 5, 0, 1}, {0, 0, 5, 5, 9, 0, 0, 0}},
        {8, 3, 1, {0, 3, 1, 2, 3, 0, 0, 1}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The block is an info header, 16 colour entries and the encoded data, with no 14-byte
        // file header, as AttachMemory expects.
        std::vector<std::uint8_t> block(40 + 4 * 16 + c.data.size(), 0);
        std::string header(40, '\0');
        Set32(header, 0, 40);
        Set32(header, 4, static_cast<std::uint32_t>(c.width));
        Set32(header, 8, static_cast<std::uint32_t>(c.height));
        Set16(header, 12, 1);
        Set16(header, 14, static_cast<std::uint16_t>(c.bits));
        Set32(header, 16, c.bits == 4 ? CDib::kRle4 : CDib::kRle8);
        Set32(header, 20, static_cast<std::uint32_t>(c.data.size()));
        // Offset 32 is the colour count, 16 here.
        Set32(header, 32, 16);
        std::memcpy(block.data(), header.data(), 40);
        // Blue is the low byte of a shown pixel, so narrowing each pixel to a byte yields the
        // index it came from.
        for (int i = 0; i < 16; ++i) block[40 + 4 * i] = static_cast<std::uint8_t>(i);  // blue = index
        std::memcpy(block.data() + 40 + 64, c.data.data(), c.data.size());
        CDib dib;
        // False keeps the block with the caller, so the vector's own memory is never freed by the
        // bitmap.
        ASSERT_TRUE(dib.AttachMemory(block.data(), block.size(), false));
        const auto shown = dib.MakeDeviceBitmap();
        ASSERT_TRUE(shown);
        EXPECT_EQ(std::vector<std::uint8_t>(shown->pixels.begin(), shown->pixels.end()), c.indices);
    }
}

TEST(Dib, MalformedFilesAreRefusedWithoutLargeAllocations) {
    std::string base;
    {
        CDib dib(5, 3, 8);
        EXPECT_TRUE(dib.MakeSection());
        base = Bytes(dib);
    }
    // Four colours instead of 256.
    Set32(base, 14 + 32, 4);
    Set32(base, 10, 54 + 16);
    base = base.substr(0, 54 + 16) + std::string(24, '\x05');
    {
        std::istringstream in(base);
        ASSERT_TRUE(CDib().ReadFrom(in));
    }
    std::string rle4 = base;
    Set16(rle4, 14 + 14, 4);
    Set32(rle4, 14 + 16, CDib::kRle4);
    Set32(rle4, 14 + 20, 4);
    // The RLE4 data is a run of five pixels from 0x11, then the end-of-bitmap code 0, 1.
    rle4.replace(70, 4, std::string("\x05\x11\x00\x01", 4));

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto with32 = [&](const char* name, std::size_t at, std::uint32_t v) {
        std::string s = base;
        Set32(s, at, v);
        cases.push_back({name, s});
    };
    auto with16 = [&](const char* name, std::size_t at, std::uint16_t v) {
        std::string s = base;
        Set16(s, at, v);
        cases.push_back({name, s});
    };
    cases.push_back({"type", "BA" + base.substr(2)});
    with32("core header", 14, 12);
    with32("header size 41", 14, 41);
    with32("width 0", 18, 0);
    with32("width 32768", 18, 32768);
    with32("width negative", 18, 0xFFFFFFFB);
    with32("height 0", 22, 0);
    with32("height 32768", 22, 32768);
    // A negative height would mean top-down rows, which the reader refuses.
    with32("top-down height", 22, 0xFFFFFFFD);
    with16("two planes", 26, 2);
    with16("bit count 2", 28, 2);
    with16("bit count 0", 28, 0);
    with16("bit count 65535", 28, 0xFFFF);
    with32("bitfields", 30, 3);
    with32("RLE4 on 8 bits", 30, CDib::kRle4);
    with32("unknown compression", 30, 0x7FFFFFFF);
    with32("image size 4 GiB", 34, 0xFFFFFFFF);
    with32("image size short of the rows", 34, 8);
    with32("image size beyond the file", 34, 25);
    with32("257 colours", 46, 257);
    with32("colours 4 GiB", 46, 0xFFFFFFFF);
    with32("pixel offset inside the colour table", 10, 54 + 15);
    with32("pixel offset beyond the file", 10, 95);
    with32("pixel offset 4 GiB", 10, 0xFFFFFFFF);
    {
        std::string s = rle4;
        Set32(s, 14 + 32, 17);
        Set32(s, 10, 54 + 68);
        // The 17-entry table ends at 54 + 68, and the file is lengthened so only the colour count
        // is wrong.
        cases.push_back({"17 colours on 4 bits", s + std::string(52, '\0')});
    }
    {
        std::string s = rle4;
        Set16(s, 28, 8);
        cases.push_back({"RLE4 on 8 bits", s});
    }
    // Cuts fall inside the file header, at its end, inside the info header, inside the colour
    // table, at the rows and one byte short.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{13}, std::size_t{14}, std::size_t{30},
                                  std::size_t{53}, std::size_t{60}, std::size_t{70}, base.size() - 1})
        cases.push_back({"cut", base.substr(0, cut)});

    ScopedTempDir dir;
    RecordingDocumentHost host;
    const std::size_t descriptors = OpenDescriptors();
    // Installed before tracking starts, so the hooks' own setup is never measured.
    AllocationsSeen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.bytes.size()));
        CDib dib;
        dib.SetHost(&host);
        host.messages.clear();
        g_largest = 0;
        g_tracking = true;
        std::istringstream in(c.bytes);
        EXPECT_FALSE(dib.ReadFrom(in));
        std::istringstream again(c.bytes);
        EXPECT_FALSE(dib.ReadSection(again));
        g_tracking = false;
        if (AllocationsSeen()) {
            // Only where the sanitizer hooks exist is the 4096-byte cap on any allocation checked.
            EXPECT_LE(g_largest.load(), 4096u);
        }
        WriteFile("bad.bmp", c.bytes);
        EXPECT_FALSE(dib.OpenMappedFile("bad.bmp"));
        // Each of the three refusals posts one message; an empty file is reported apart from a
        // malformed one.
        EXPECT_EQ(host.messages, (std::vector<std::string>{"Read error", "ReadSection error",
                                                           c.bytes.empty() ? "Empty bitmap file" : "Invalid bitmap file"}));
        // A refused read leaves neither header nor pixels behind.
        EXPECT_FALSE(dib.HasHeader());
        EXPECT_EQ(dib.Pixels(), nullptr);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);

    // The RLE4 file itself is sound, but a section takes rows only.
    std::istringstream in(rle4), section(rle4);
    CDib dib;
    EXPECT_TRUE(dib.ReadFrom(in));
    EXPECT_FALSE(dib.ReadSection(section));
    EXPECT_EQ(dib.LastMessage(), "ReadSection error");
}

TEST(Dib, WritingFailsWithItsMessage) {
    RecordingDocumentHost host;
    CDib empty;
    empty.SetHost(&host);
    std::ostringstream out;
    EXPECT_FALSE(empty.WriteTo(out));
    CDib dib(4, 4, 24);
    dib.SetHost(&host);
    ASSERT_TRUE(dib.MakeSection());
    std::ofstream closed;
    // A default-constructed ofstream is not open, so writing fails and posts the same message as
    // writing an empty bitmap.
    EXPECT_FALSE(dib.WriteTo(closed));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"write error", "write error"}));

    CDib eight(2, 2, 8);
    ASSERT_TRUE(eight.MakeSection());
    const std::string file = Bytes(eight);
    // 256 entries put the rows at 54 + 1024 = 1078.
    EXPECT_EQ(At32(file, 10), 1078u);
    EXPECT_EQ(At32(file, 2), 0u);
}

TEST(Dib, AttachedBlocks) {
    RecordingDocumentHost host;
    CDib source(6, 2, 4);
    Fill(source, 3);
    const std::string file = Bytes(source);
    // Without the 14-byte file header, the block is the info header, 16 entries and 2 padded rows.
    const std::size_t bytes = file.size() - 14;

    auto* block = static_cast<std::uint8_t*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, file.data() + 14, bytes);
    CDib dib;
    dib.SetHost(&host);
    // True hands the block over, so the test never frees it; the pixels point into it rather than
    // at a copy.
    ASSERT_TRUE(dib.AttachMemory(block, bytes, true));
    EXPECT_EQ(dib.Pixels(), block + 40 + 64);
    EXPECT_TRUE(dib.HasPalette());
    EXPECT_EQ(Bytes(dib), file);

    // A block short of its pixels is refused and, when handed over, still freed.
    auto* shortBlock = static_cast<std::uint8_t*>(std::malloc(bytes - 1));
    ASSERT_NE(shortBlock, nullptr);
    std::memcpy(shortBlock, file.data() + 14, bytes - 1);
    // The short block is handed over too, so it must be freed even though it is refused.
    EXPECT_FALSE(dib.AttachMemory(shortBlock, bytes - 1, true));
    EXPECT_FALSE(dib.AttachMemory(nullptr, 0, false));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"AttachMemory error", "AttachMemory error"}));
    // A refused attach drops the previously attached bitmap as well.
    EXPECT_FALSE(dib.HasHeader());
}

TEST(Dib, MappedFilesOpenSaveAndFail) {
    ScopedTempDir dir;
    RecordingDocumentHost host;
    const std::size_t descriptors = OpenDescriptors();
    {
        CDib dib(5, 4, 24);
        dib.SetHost(&host);
        Fill(dib, 9);
        const std::string file = Bytes(dib);
        ASSERT_TRUE(dib.SaveToMappedFile("saved.bmp"));
        EXPECT_TRUE(dib.IsMapped());
        std::string expected = file;
        // Unlike WriteTo, a mapped save records the real file size at offset 2.
        Set32(expected, 2, static_cast<std::uint32_t>(file.size()));
        EXPECT_EQ(ReadFile("saved.bmp"), expected);
        EXPECT_EQ(Bytes(dib), file);

        // The pixels are the file's: a change reaches it.
        dib.Pixels()[0] = 0xAB;
        // Clear drops the mapping, after which the edited first pixel byte, offset 54, is in the
        // file.
        dib.Clear();
        expected[54] = static_cast<char>(0xAB);
        EXPECT_EQ(ReadFile("saved.bmp"), expected);

        ASSERT_TRUE(dib.OpenMappedFile("saved.bmp", true));
        EXPECT_EQ(dib.GetSize(), std::make_pair(5, 4));
        EXPECT_EQ(dib.Pixels()[0], 0xAB);
        // Saved onto the file it maps.
        ASSERT_TRUE(dib.SaveToMappedFile("saved.bmp"));
        EXPECT_EQ(ReadFile("saved.bmp"), expected);
        EXPECT_TRUE(host.messages.empty());
    }
    // Every mapping and descriptor opened above is released by here.
    EXPECT_EQ(OpenDescriptors(), descriptors);

    CDib dib;
    dib.SetHost(&host);
    WriteFile("empty.bmp", "");
    WriteFile("text.bmp", "not a bitmap at all, but long enough for both headers of one....");
    EXPECT_FALSE(dib.OpenMappedFile("missing.bmp"));
    EXPECT_FALSE(dib.OpenMappedFile("empty.bmp"));
    EXPECT_FALSE(dib.OpenMappedFile("text.bmp"));
    EXPECT_FALSE(dib.SaveToMappedFile("nothing.bmp"));
    CDib some(2, 2, 32);
    some.SetHost(&host);
    ASSERT_TRUE(some.MakeSection());
    some.FillColor(0x00112233);
    EXPECT_FALSE(some.SaveToMappedFile("no-such-folder/x.bmp"));
    ASSERT_TRUE(some.Surface().top);
    // The surface holds red in the third byte, so FillColor's 0x00112233 reads back as 0x00332211.
    EXPECT_EQ(*some.Surface().At(1, 1), 0x00332211u);
    // A mapped bitmap whose save fails keeps its picture.
    ASSERT_TRUE(some.SaveToMappedFile("some.bmp"));
    EXPECT_FALSE(some.SaveToMappedFile("no-such-folder/x.bmp"));
    // A failed save drops the earlier mapping, yet the pixels survive, as the next checks show.
    EXPECT_FALSE(some.IsMapped());
    ASSERT_TRUE(some.Surface().top);
    EXPECT_EQ(*some.Surface().At(0, 1), 0x00332211u);
    // A missing file is reported as empty; each failed save posts one write error, three in all.
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Empty bitmap file", "Empty bitmap file", "Invalid bitmap file",
                                                       "write error", "write error", "write error"}));
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

}  // namespace
