// The view's picture out of the program: the bitmap file byte by byte, the save commands'
// naming rule and failures, the JPEG decision, the print geometry and the printed page.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/RecordingCanvas.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/ViewHost.h"
#include "tests/generators/ResultFileGenerator.h"
#include "tests/support/TestSupport.h"

using namespace quarn::post;
using namespace quarn_gen;
using namespace quarn_test;

namespace {

constexpr ColorRef kGreen = Rgb(0, 255, 0);

// A plate of 10 x 5 with three points per cell, shown in a view of the given client size in
// a folder of its own, with the export commands of that view.
struct ExportFixture {
    explicit ExportFixture(int width = 64, int height = 48) {
        viewHost.client = Rect{0, 0, width, height};
        const ResultSet r =
            MakeResultSet({RectangleMesh(10, 5, 4, 2, 0.0)}, 0, PointLayout::kThreePerCell, MarkedLinearField);
        opened = WriteResultFile(r, "r.out") && doc.OnOpenDocument("r.out");
        if (opened) view.OnInitialUpdate();
    }

    ScopedTempDir dir;
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc{docHost};
    RecordingViewHost viewHost;
    CQuarnPostView view{doc, viewHost};
    RecordingImageExportHost host;
    ImageExport exporter{view, viewHost, host};
    bool opened = false;
};

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t At32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t At16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// The names in the current folder, sorted.
std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every setting printing scales, and what follows from them.
std::string SettingsDump(const CQuarnPostView& v) {
    std::ostringstream s;
    s.precision(17);
    const auto font = [&s](const LogFont& f) { s << " font " << f.height << ' ' << f.weight << ' ' << f.faceName; };
    s << "scale " << v.Scale << " origin " << v.Origin.x << ' ' << v.Origin.y << " line " << v.LineWidth;
    font(v.DefaultFont);
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    double ref = 0;
    LogFont lf;
    ColorRef col = 0, fill = 0;
    v.Arrows.GetScale(a, b, c, d, e, ref, lf, col);
    s << "\narrows " << a << ' ' << b << ' ' << c << ' ' << d << ' ' << e << ' ' << ref << ' ' << col
      << " reference " << v.Arrows.ReferenceValue() << " auto " << v.Arrows.GetAutoReference();
    font(lf);
    v.Arrows.GetArrowStyle(a, b, c, col);
    s << " style " << a << ' ' << b << ' ' << c << ' ' << col;
    v.Ruler.GetDisplay(a, b, c, d, e, lf, col);
    s << "\nruler " << a << ' ' << b << ' ' << c << ' ' << d << ' ' << e << ' ' << col;
    font(lf);
    v.NodePainter.GetSymbol(a, b, c, d, col, fill);
    s << "\nsymbol " << a << ' ' << b << ' ' << c << ' ' << d << ' ' << col << ' ' << fill;
    v.NodePainter.GetIdFont(a, b, lf, col);
    s << " node id " << a << ' ' << b << ' ' << col;
    font(lf);
    v.CellPainter.GetEdgeStyle(a, b, col);
    s << "\nedges " << a << ' ' << b << ' ' << col;
    v.CellPainter.GetContourLineStyle(a, b, col);
    s << " contours " << a << ' ' << b << ' ' << col;
    v.CellPainter.GetIdFont(lf, col);
    s << " cell id " << col;
    font(lf);
    s << "\npoints";
    for (const PixelPoint& p : v.NodeScreenPoints) s << ' ' << p.x << ',' << p.y;
    return s.str();
}

}  // namespace

// The saved file is the frame: 54 header bytes as the table gives them for 32 bits per pixel,
// then the frame's own bottom-up rows; it reads back as the same picture.
TEST(ViewerImageExport, BitmapFileIsTheFrameByteForByte) {
    ExportFixture f(64, 48);
    ASSERT_TRUE(f.opened);
    f.view.ShowCells = f.view.ShowNodes = f.view.ShowRuler = 1;
    f.view.ContourQuantity = QuantityCodes::kStressXX;
    ASSERT_TRUE(f.exporter.SaveBitmap("picture.bmp"));

    const std::unique_ptr<CDib> frame = f.view.RenderFrame();
    ASSERT_TRUE(frame);
    const std::uint32_t w = 64, h = 48;
    const std::vector<std::uint8_t> bytes = FileBytes("picture.bmp");
    ASSERT_EQ(bytes.size(), 54 + 4 * w * h);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(At32(bytes, 2), bytes.size());
    EXPECT_EQ(At32(bytes, 6), 0u);  // both reserved words
    EXPECT_EQ(At32(bytes, 10), 54u);
    EXPECT_EQ(At32(bytes, 14), 40u);
    EXPECT_EQ(At32(bytes, 18), w);
    EXPECT_EQ(At32(bytes, 22), h);
    EXPECT_EQ(At16(bytes, 26), 1);
    EXPECT_EQ(At16(bytes, 28), 32);
    EXPECT_EQ(At32(bytes, 30), 0u);  // BI_RGB
    EXPECT_EQ(At32(bytes, 34), 4 * w * h);
    for (std::size_t i = 38; i < 54; ++i) EXPECT_EQ(bytes[i], 0) << "header byte " << i;
    ASSERT_EQ(frame->PixelBytes(), 4 * w * h);
    EXPECT_EQ(std::memcmp(bytes.data() + 54, frame->Pixels(), 4 * w * h), 0);

    std::ifstream in("picture.bmp", std::ios::binary);
    CDib back;
    ASSERT_TRUE(back.ReadFrom(in));
    EXPECT_EQ(back.GetSize(), (std::pair<int, int>{64, 48}));
    EXPECT_EQ(std::memcmp(back.Pixels(), frame->Pixels(), 4 * w * h), 0);

    // Nothing else is left in the folder.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"picture.bmp", "r.out"}));

    // Compressions the rows cannot take give no block, and no block no file.
    EXPECT_FALSE(BitmapToDib(*frame, kBitFields));
    EXPECT_FALSE(BitmapToDib(*frame, CDib::kRle8));
    EXPECT_FALSE(WriteBitmapFile("none.bmp", nullptr));
    EXPECT_FALSE(FileExists("none.bmp"));
}

// Save Image right after opening asks for a name in the result's folder; once a name was
// chosen it writes there again without asking. The pattern name counts in any case.
TEST(ViewerImageExport, SaveImageAsksOnceThenRewrites) {
    ExportFixture f;
    ASSERT_TRUE(f.opened);
    ASSERT_EQ(f.doc.ImageFileName, f.doc.FileFolder + "*.bmp");

    // Cancelled: nothing written, no message, the name kept.
    EXPECT_FALSE(f.exporter.OnSaveImage());
    ASSERT_EQ(f.host.dialogs.size(), 1u);
    EXPECT_EQ(f.host.dialogs[0].folder, f.doc.FileFolder);
    EXPECT_EQ(f.host.dialogs[0].fileName, "");
    EXPECT_EQ(f.host.dialogs[0].defaultExtension, "bmp");
    EXPECT_EQ(f.host.dialogs[0].filter, "Bitmap Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||");
    EXPECT_EQ(f.doc.ImageFileName, f.doc.FileFolder + "*.bmp");
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.host.windowUpdates, 0);

    f.host.chosenPath = "first.bmp";
    EXPECT_TRUE(f.exporter.OnSaveImage());
    EXPECT_EQ(f.host.dialogs.size(), 2u);
    EXPECT_EQ(f.host.windowUpdates, 1);
    EXPECT_EQ(f.doc.ImageFileName, "first.bmp");
    EXPECT_TRUE(FileExists("first.bmp"));

    std::filesystem::remove("first.bmp");
    f.host.chosenPath = "other.bmp";
    EXPECT_TRUE(f.exporter.OnSaveImage());
    EXPECT_EQ(f.host.dialogs.size(), 2u);
    EXPECT_TRUE(FileExists("first.bmp"));
    EXPECT_FALSE(FileExists("other.bmp"));

    f.doc.ImageFileName = f.doc.FileFolder + "*.BMP";
    EXPECT_TRUE(f.exporter.OnSaveImage());
    EXPECT_EQ(f.host.dialogs.size(), 3u);
    EXPECT_TRUE(FileExists("other.bmp"));
    EXPECT_TRUE(f.host.messages.empty());
}

// A file that cannot be written completely: false, the message under its title with what the
// system said (a picture the encoder did not give has nothing to add), and neither the target
// nor a partial file left behind.
TEST(ViewerImageExport, FailedSaveReportsAndLeavesNoFile) {
    ExportFixture f;
    ASSERT_TRUE(f.opened);
    std::filesystem::create_directory("taken.bmp");

    f.host.chosenPath = "missing/picture.bmp";
    EXPECT_FALSE(f.exporter.OnSaveImageAs());
    EXPECT_EQ(f.doc.ImageFileName, "missing/picture.bmp");
    EXPECT_FALSE(f.exporter.OnSaveImage());  // again, without asking
    EXPECT_EQ(f.host.dialogs.size(), 1u);
    EXPECT_FALSE(f.exporter.SaveImageAs(std::string("taken.bmp")));
    EXPECT_FALSE(f.exporter.SaveImageAs(std::string("picture.jpg")));  // the encoder gives nothing

    ASSERT_EQ(f.host.messages.size(), 4u);
    const char* texts[] = {"Can not save to file missing/picture.bmp (No such file or directory).\n",
                           "Can not save to file missing/picture.bmp (No such file or directory).\n",
                           "Can not save to file taken.bmp (Is a directory).\n", "Can not save to file picture.jpg.\n"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.host.messages[i].text, texts[i]);
        EXPECT_EQ(f.host.messages[i].title, "Save Image");
    }
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"r.out", "taken.bmp"}));
    EXPECT_TRUE(std::filesystem::is_empty("taken.bmp"));
}

// By its name a file gets JPEG content from the window's encoder, every other name the
// bitmap file; the encoder is handed the frame.
TEST(ViewerImageExport, JpegByName) {
    const struct {
        const char* path;
        bool jpeg;
    } cases[] = {{"a.jpg", true},     {"a.JPG", true},      {"a.jpeg", true},   {"dir/a.JpEg", true},
                 {"a.bmp", false},    {"a.jpg.bmp", false}, {"a.jpe", false},   {"ajpg", false},
                 {"a.jpgx", false},   {"", false},          {"jpg/a", false},   {"a.png", false}};
    for (const auto& c : cases) EXPECT_EQ(IsJpegName(c.path), c.jpeg) << c.path;

    ExportFixture f(40, 30);
    ASSERT_TRUE(f.opened);
    f.host.jpegBytes = std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 0xFF, 0xD9};
    ASSERT_TRUE(f.exporter.SaveBitmap("p.JPG"));
    EXPECT_EQ(FileBytes("p.JPG"), *f.host.jpegBytes);
    ASSERT_EQ(f.host.encoded.size(), 1u);
    EXPECT_EQ(f.host.encoded[0], (std::pair<int, int>{40, 30}));

    ASSERT_TRUE(f.exporter.SaveBitmap("p.jpg.bmp"));
    EXPECT_EQ(FileBytes("p.jpg.bmp").size(), 54u + 4 * 40 * 30);
    EXPECT_EQ(f.host.encoded.size(), 1u);

    f.exporter.OnCopyImage();
    ASSERT_EQ(f.host.clipboard.size(), 1u);
    EXPECT_EQ(f.host.clipboard[0], (std::pair<int, int>{40, 30}));
}

// No file's ending contradicts its bytes: a name with an ending other than the offered
// types' gets the ending of the filter chosen in the dialog (the bitmap's when none is
// known), and one so changed that is taken is replaced only after a Yes.
TEST(ViewerImageExport, SaveImageAsGivesANameTheEndingOfItsType) {
    const struct {
        const char* chosen;
        int filter;
        const char* saved;
    } names[] = {{"a.bmp", 1, "a.bmp"},       {"a.BMP", -1, "a.BMP"},      {"a.jpg", 0, "a.jpg"},
                 {"a.JPEG", 2, "a.JPEG"},     {"a.png", -1, "a.png.bmp"},  {"a.png", 0, "a.png.bmp"},
                 {"a.png", 1, "a.png.jpg"},   {"a.png", 2, "a.png.bmp"},   {"dir.jpg/a", 1, "dir.jpg/a.jpg"},
                 {"a.jpg.txt", 0, "a.jpg.txt.bmp"}, {"a.tiff", 7, "a.tiff.bmp"}};
    for (const auto& n : names) EXPECT_EQ(PictureFileName(n.chosen, n.filter), n.saved) << n.chosen << " " << n.filter;
    // Where only bitmaps are offered (the curve window), a JPEG name is no bitmap's name.
    EXPECT_EQ(PictureFileName("c.jpg", 1, false), "c.jpg.bmp");
    EXPECT_EQ(PictureFileName("c.Bmp", -1, false), "c.Bmp");

    ExportFixture f(40, 30);
    ASSERT_TRUE(f.opened);
    f.host.jpegBytes = std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 0xFF, 0xD9};
    f.host.chosenPath = "p.png";
    ASSERT_TRUE(f.exporter.OnSaveImageAs());
    EXPECT_EQ(f.doc.ImageFileName, "p.png.bmp");
    EXPECT_EQ(f.exporter.SaveImageAs(std::string("q.png"), kJpegFilter), true);
    EXPECT_EQ(f.doc.ImageFileName, "q.png.jpg");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"p.png.bmp", "q.png.jpg", "r.out"}));
    const std::vector<std::uint8_t> bitmap = FileBytes("p.png.bmp");
    ASSERT_EQ(bitmap.size(), 54u + 4 * 40 * 30);
    EXPECT_EQ(At16(bitmap, 0), 0x4D42);
    EXPECT_EQ(FileBytes("q.png.jpg"), *f.host.jpegBytes);
    // Save Image writes the changed name again.
    std::filesystem::remove("q.png.jpg");
    ASSERT_TRUE(f.exporter.OnSaveImage());
    EXPECT_TRUE(FileExists("q.png.jpg"));
    EXPECT_TRUE(f.host.questions.empty());

    // The changed name is taken: No leaves the file and the image name alone, Yes replaces.
    WriteFile("p.png.bmp", "kept");
    EXPECT_FALSE(f.exporter.SaveImageAs(std::string("p.png"), 0));
    ASSERT_EQ(f.host.questions.size(), 1u);
    EXPECT_EQ(f.host.questions[0].text, "p.png.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(f.host.questions[0].title, "Save Image");
    EXPECT_EQ(ReadFile("p.png.bmp"), "kept");
    EXPECT_EQ(f.doc.ImageFileName, "q.png.jpg");
    f.host.yes = true;
    EXPECT_TRUE(f.exporter.SaveImageAs(std::string("p.png"), 0));
    EXPECT_EQ(f.host.questions.size(), 2u);
    EXPECT_EQ(FileBytes("p.png.bmp"), bitmap);
    // A name the dialog gave as it is asks nothing more: the dialog asked already.
    EXPECT_TRUE(f.exporter.SaveImageAs(std::string("p.png.bmp"), 0));
    EXPECT_EQ(f.host.questions.size(), 2u);
    EXPECT_TRUE(f.host.messages.empty());

    // From the command, No shows the dialog again: the name given then is saved, and Cancel
    // there saves nothing.
    WriteFile("p.png.bmp", "kept");
    f.host.yes = false;
    f.host.chosenPath = "p.png";
    f.host.againPaths = {std::string("s.bmp")};
    const std::size_t dialogs = f.host.dialogs.size();
    EXPECT_TRUE(f.exporter.OnSaveImageAs());
    EXPECT_EQ(f.host.dialogs.size(), dialogs + 2);
    EXPECT_EQ(f.host.questions.size(), 3u);
    EXPECT_EQ(ReadFile("p.png.bmp"), "kept");
    EXPECT_EQ(FileBytes("s.bmp"), bitmap);
    EXPECT_EQ(f.doc.ImageFileName, "s.bmp");
    EXPECT_FALSE(f.exporter.OnSaveImageAs());
    EXPECT_EQ(f.host.dialogs.size(), dialogs + 4);
    EXPECT_EQ(ReadFile("p.png.bmp"), "kept");
    EXPECT_EQ(f.doc.ImageFileName, "s.bmp");
}

// The picture takes the printer's resolution, shrinks to fit the page with its proportions,
// the deciding side filling the page exactly, and is centred.
TEST(ViewerImageExport, PrintGeometry) {
    const struct {
        const char* name;
        Rect client;
        PrintDevice device;
        double factor;
        int width, height;
        PixelPoint origin;
    } cases[] = {
        // 800 x 600 at 96 dpi on a 600 dpi portrait page of 8 x 11 inches: the width fills.
        {"portrait", {0, 0, 800, 600}, {4800, 6600, 600, 600, 96, 96}, 6.0, 4800, 3600, {0, -1500}},
        // Twice as wide as high: the width fills, centred vertically.
        {"wide", {0, 0, 800, 400}, {4800, 6600, 600, 600, 96, 96}, 6.0, 4800, 2400, {0, -2100}},
        // A page whose ratio the rounded division misses by a pixel.
        {"exact", {0, 0, 800, 600}, {4724, 6600, 600, 600, 96, 96}, 6.25 / (5000.0 / 4724), 4724, 3543, {0, -1528}},
        // Landscape: the picture fits as it is and is centred both ways.
        {"landscape", {0, 0, 800, 600}, {6600, 4800, 600, 600, 96, 96}, 6.25, 5000, 3750, {-800, -525}},
        // A page smaller than the picture at the screen's resolution: the picture shrinks.
        {"small page", {0, 0, 800, 600}, {400, 400, 96, 96, 96, 96}, 0.5, 400, 300, {0, -50}},
        // A tall page area: the height decides.
        {"tall", {0, 0, 300, 600}, {400, 400, 96, 96, 96, 96}, 1 / 1.5, 200, 400, {-100, 0}},
        // Unequal resolutions take the smaller ratio; a client given right to left counts as
        // its normal form.
        {"unequal", {400, 300, 0, 0}, {5000, 5000, 600, 300, 96, 96}, 3.125, 1250, 937, {-1875, -2031}},
    };
    for (const auto& c : cases) {
        const PrintGeometry g = ComputePrintGeometry(c.client, c.device);
        ASSERT_TRUE(g.printable) << c.name;
        EXPECT_DOUBLE_EQ(g.factor, c.factor) << c.name;
        EXPECT_EQ(g.width, c.width) << c.name;
        EXPECT_EQ(g.height, c.height) << c.name;
        EXPECT_EQ(g.windowOrigin, c.origin) << c.name;
        EXPECT_DOUBLE_EQ(g.pointPixels, c.device.printerDpiY / 72.0) << c.name;
    }
    const PrintGeometry g = ComputePrintGeometry(Rect{0, 0, 800, 600}, PrintDevice{4800, 6600, 600, 600, 96, 96});
    EXPECT_EQ(g.scaledClient, (Rect{0, 0, 4800, 3600}));
    EXPECT_EQ(static_cast<int>(1 * g.pointPixels / 2), 4);  // pen width 1 at 600 dpi

    for (const auto& [client, device] :
         {std::pair<Rect, PrintDevice>{{0, 0, 0, 600}, {4800, 6600, 600, 600, 96, 96}},
          {{0, 0, 800, 600}, {0, 6600, 600, 600, 96, 96}},
          {{0, 0, 800, 600}, {4800, 6600, 600, 0, 96, 96}},
          {{0, 0, 800, 600}, {4800, 6600, 600, 600, 96, 0}}})
        EXPECT_FALSE(ComputePrintGeometry(client, device).printable);
}

// A printed page: the raster layer is the frame's background, fill and zones stretched onto
// the picture's place; the lines are drawn at the printer's resolution, 4 pixels wide at
// 600 dpi; every scaled setting is back afterwards.
TEST(ViewerImageExport, PrintedPage) {
    ExportFixture f(200, 150);
    ASSERT_TRUE(f.opened);
    CQuarnPostView& v = f.view;
    // 200 x 150 at 96 dpi on a 600 dpi page of 1200 x 1650: 1250 x 937 shrunk to
    // 1200 x 899, from row 375.
    const PrintDevice device{1200, 1650, 600, 600, 96, 96};
    const auto print = [&f, &device]() {
        auto page = std::make_unique<CDib>(1200, 1650, 32);
        EXPECT_TRUE(page->MakeSection());
        page->FillColor(Rgb(255, 255, 255));
        SoftwareCanvas canvas = page->SelectInto();
        f.exporter.OnPrint(canvas, device);
        EXPECT_EQ(canvas.OutsideWrites(), 0u);
        return page;
    };

    // Raster only: smooth contour fill and zones, no lines.
    v.ShowBorder = 0;
    v.ContourQuantity = QuantityCodes::kStressXX;
    v.ZoneFlags = CQuarnPostView::kZonePlastic | CQuarnPostView::kZoneFailure;
    const std::unique_ptr<CDib> frame = v.RenderFrame();
    ASSERT_TRUE(frame);
    const std::unique_ptr<CDib> page = print();
    CDib expected(1200, 1650, 32);
    ASSERT_TRUE(expected.MakeSection());
    expected.FillColor(Rgb(255, 255, 255));
    SoftwareCanvas expectedCanvas = expected.SelectInto();
    ASSERT_TRUE(frame->DrawTo(expectedCanvas, 0, 375, 1200, 899));
    ASSERT_EQ(page->PixelBytes(), expected.PixelBytes());
    EXPECT_EQ(std::memcmp(page->Pixels(), expected.Pixels(), page->PixelBytes()), 0);

    // The border alone on the background: the plate's bottom and top edges cross screen
    // column 90 one pixel thick, the page's column 540 four pixels thick each.
    v.ContourQuantity = 0;
    v.ZoneFlags = 0;
    v.ShowBorder = 1;
    const auto runs = [](const PixelSurface& s, int x) {
        std::vector<std::pair<int, int>> out;  // (first row, length) of each green run
        for (int y = 0; y < s.height; ++y) {
            if ((*s.At(x, y) & 0xFFFFFFu) != 0x00FF00u) continue;
            if (!out.empty() && out.back().first + out.back().second == y)
                ++out.back().second;
            else
                out.push_back({y, 1});
        }
        return out;
    };
    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(runs(v.RenderFrame()->Surface(), 90), (Runs{{50, 1}, {100, 1}}));
    EXPECT_EQ(runs(print()->Surface(), 540), (Runs{{674, 4}, {974, 4}}));

    // Everything on: the settings are scaled while the page is drawn and all back after.
    v.ShowCells = v.ShowNodes = v.ShowRuler = v.ShowVectorScale = 1;
    v.VectorKind = QuantityCodes::kDisplacement;
    v.ContourQuantity = QuantityCodes::kStressXX;
    int autoScale = 0, style = 0, mode = 0, major = 0, minor = 0;
    double low = 0, high = 0;
    v.Ruler.GetScale(autoScale, style, mode, major, minor, low, high);
    v.Ruler.SetScale(autoScale, ColorRuler::kLineOnly, mode, major, minor, low, high);
    v.Arrows.SetArrowStyle(-10, 0, 1, Rgb(255, 0, 0));
    v.CellPainter.SetShowFlags(1, 1);
    v.NodePainter.SetShowFlags(1, 1);
    v.NodePainter.SetSymbol(PostNode::kCircle, 3, 1, 1, kGreen, 0);
    const std::string before = SettingsDump(v);
    RecordingCanvas recorded;
    f.exporter.OnPrint(recorded, device);
    print();
    EXPECT_EQ(SettingsDump(v), before);

    const std::vector<std::string>& calls = recorded.Calls();
    const auto has = [&calls](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_EQ(calls.front(), "SetBkColor 00000000");
    EXPECT_TRUE(has("DrawImage 200x150 0 375 1200 1274"));
    EXPECT_TRUE(has("SelectPen 0 4 0000FF00"));  // border, edges and symbols: width 1 -> 4
    EXPECT_TRUE(has("SelectFont -78 0 0 Arial"));  // the labels: 10 points at 6 x 96 dpi
}
