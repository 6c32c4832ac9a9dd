/*
 * Exports the view's picture: it copies it to the clipboard, saves it as BMP or JPEG under a name
 * asked through the host, and prints it. Saving renders a frame (copying reuses the shown frame if
 * there is one), BitmapToDib packs it into a 40-byte info header plus bottom-up 32-bit rows, and
 * WriteBitmapFile prefixes the 14-byte file header. Printing derives a PrintGeometry from the
 * client rectangle, the device and the map mode. It stretches a client-size raster of the fill
 * passes onto the page, then redraws the vector passes while a PrintScaling holds the view's
 * settings scaled, restoring them when it goes out of scope.
 */
#include "QuarnPost/core/ImageExport.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "QuarnPost/core/ColorRuler.h"
#include "QuarnPost/core/OriginCanvas.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/SoftwareCanvas.h"
#include "QuarnPost/core/ViewHost.h"
#include "platform/OutputFile.h"
#include "platform/SaveName.h"

namespace quarn::post {

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    // The suffix is compared against the tail of the text, one character at a time through tolower
    // on unsigned char.
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // Once the lengths match, the suffix test covers the whole string.
    return a.size() == b.size() && EndsWithIgnoringCase(a, b);
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    // Little-endian: the low byte goes first, as the BMP headers need.
    out[at] = static_cast<std::uint8_t>(v & 0xFFu);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t v = 0;
    // Bytes are read from the highest offset down, so the result is the little-endian value
    // starting at offset at.
    for (int i = 3; i >= 0; --i) v = (v << 8) | in[at + static_cast<std::size_t>(i)];
    return v;
}

// A product truncated toward zero, saturated to an int's range; not a number gives 0.
int Truncated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    // Values inside the int range are cut toward zero, so 7.9 gives 7 and -7.9 gives -7.
    return static_cast<int>(v);
}

Rect Normalised(const Rect& r) {
    // Swaps the edges where needed so left is at most right and top is at most bottom. Widths
    // computed from the result are then never negative.
    return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

// The view's settings scaled for the page while it lives; every one of them (the drawing
// objects whole) gets its value back when it goes, and the node points follow.
class PrintScaling {
public:
    PrintScaling(CQuarnPostView& view, double b, double pt)
        : view_(view),
          scale_(view.Scale),
          origin_(view.Origin),
          lineWidth_(view.LineWidth),
          defaultFont_(view.DefaultFont),
          arrows_(view.Arrows),
          ruler_(view.Ruler),
          cellPainter_(view.CellPainter),
          nodePainter_(view.NodePainter) {
        // Each scaled integer goes through Truncated, so huge factors saturate instead of
        // overflowing.
        const auto times = [](int v, double f) { return Truncated(v * f); };
        const auto font = [&times](LogFont f, double factor) {
            f.height = times(f.height, factor);
            return f;
        };
        // Pen widths scale with half the printer pixels per point. At 600 dpi pointPixels is
        // 600/72 ≈ 8.33, so the factor is ≈ 4.17 and a width of 2 becomes 8.
        const double penFactor = pt / 2;

        view.Scale = b * view.Scale;
        view.Origin = PixelPoint{times(view.Origin.x, b), times(view.Origin.y, b)};
        // This must follow the Scale and Origin change, because node positions are derived from
        // them.
        view.UpdateNodePositions();
        view.LineWidth = times(view.LineWidth, penFactor);
        view.DefaultFont = font(view.DefaultFont, b);

        // These locals are reused by each Get/Set pair below. Every value read is written back,
        // scaled or as it was.
        int autoScale = 0, x = 0, y = 0, length = 0, width = 0, withFrame = 0;
        double reference = 0;
        LogFont labelFont;
        ColorRef color = 0, fill = 0;
        view.Arrows.GetScale(autoScale, x, y, length, width, reference, labelFont, color);
        // Position, length, width and the label font scale by b. The auto-scale flag, the
        // reference value and the colour are passed back unchanged.
        view.Arrows.SetScale(autoScale, times(x, b), times(y, b), times(length, b), times(width, b), reference,
                             font(labelFont, b), color);

        int height = 0;
        view.Ruler.GetDisplay(x, y, width, height, withFrame, labelFont, color);
        view.Ruler.SetDisplay(times(x, b), times(y, b), times(width, b), times(height, b), withFrame,
                              font(labelFont, b), color);

        int shape = 0, size = 0, background = 0, pen = 0;
        view.NodePainter.GetSymbol(shape, size, background, pen, color, fill);
        // The symbol size follows the picture factor, while its pen follows the pen factor like
        // the other line widths.
        view.NodePainter.SetSymbol(shape, times(size, b), background, times(pen, penFactor), color, fill);
        view.NodePainter.GetIdFont(x, y, labelFont, color);
        view.NodePainter.SetIdFont(times(x, b), times(y, b), font(labelFont, b), color);

        int style = 0;
        view.CellPainter.GetEdgeStyle(style, width, color);
        view.CellPainter.SetEdgeStyle(style, times(width, penFactor), color);
        view.CellPainter.GetIdFont(labelFont, color);
        view.CellPainter.SetIdFont(font(labelFont, b), color);
        view.CellPainter.GetContourLineStyle(style, width, color);
        view.CellPainter.SetContourLineStyle(style, times(width, penFactor), color);
    }

    // The saved objects are assigned back whole, and node positions are recomputed last so they
    // match the restored scale and origin.
    ~PrintScaling() {
        view_.Arrows = arrows_;
        view_.Ruler = ruler_;
        view_.CellPainter = cellPainter_;
        view_.NodePainter = nodePainter_;
        view_.LineWidth = lineWidth_;
        view_.DefaultFont = defaultFont_;
        view_.Scale = scale_;
        view_.Origin = origin_;
        view_.UpdateNodePositions();
    }

    PrintScaling(const PrintScaling&) = delete;
    PrintScaling& operator=(const PrintScaling&) = delete;

private:
    CQuarnPostView& view_;
    double scale_;
    PixelPoint origin_;
    int lineWidth_;
    LogFont defaultFont_;
    ArrowScale arrows_;
    ColorRuler ruler_;
    PostCell cellPainter_;
    PostNode nodePainter_;
};

}  // namespace

bool IsJpegName(const std::string& path) {
    return EndsWithIgnoringCase(path, ".jpg") || EndsWithIgnoringCase(path, ".jpeg");
}

std::string SavedFileName(const SaveImageDialog& dialog, const SaveImageChoice& answer) {
    quarn::platform::SaveKinds kinds{dialog.filter, dialog.defaultExtension, {}, false};
    // When the filter offers *.jpg, "jpeg" is also passed in alsoKept.
    if (dialog.filter.find("*.jpg") != std::string::npos) kinds.alsoKept = {"jpeg"};
    return quarn::platform::SavedFileName(answer, kinds);
}

std::string PictureFileName(const std::string& chosen, int filterIndex, bool jpegOffered) {
    // This builds a dialog with no folder or name and "bmp" as the default extension. The filter
    // offers JPEG only when jpegOffered is set, and the same naming rule as the dialog path is
    // applied.
    const SaveImageDialog dialog{std::string(), std::string(), "bmp",
                                 jpegOffered ? kSaveImageFilter : kSaveBitmapFilter};
    return SavedFileName(dialog, SaveImageChoice{chosen, filterIndex});
}

std::optional<std::string> AskSaveFile(const SaveImageDialog& dialog,
                                       const std::function<std::optional<SaveImageChoice>()>& ask,
                                       const std::function<bool(const std::string& question)>& replace) {
    // The chosen answer is turned into a path by SavedFileName before the replace question is
    // asked.
    return quarn::platform::AskSaveName(
        ask, [&dialog](const SaveImageChoice& answer) { return SavedFileName(dialog, answer); }, replace);
}

std::optional<std::vector<std::uint8_t>> BitmapToDib(const CDib& bitmap, std::uint32_t compression) {
    // Only uncompressed rows: bit fields have no meaning for these pixels and run-length
    // encodings do not hold 32 bits.
    if (compression != CDib::kRgb) return std::nullopt;
    // An empty surface, meaning not a 32-bit aligned uncompressed bitmap, yields no block.
    const PixelSurface pixels = bitmap.Surface();
    if (pixels.top == nullptr || pixels.width < 1 || pixels.height < 1) return std::nullopt;

    const std::uint64_t rowBytes = CDib::RowBytes(32, pixels.width);
    // For example, a width of 3 gives 12-byte rows, and 3 × 100 rows gives 1200 image bytes.
    const std::uint64_t imageBytes = rowBytes * static_cast<std::uint64_t>(pixels.height);
    // The file header's size field holds the whole file.
    if (imageBytes > UINT32_MAX - CDib::kFileHeaderBytes - CDib::kInfoHeaderBytes) return std::nullopt;

    // The block is zero-filled, so the resolution and colour-count fields left unset stay 0.
    std::vector<std::uint8_t> block(CDib::kInfoHeaderBytes + static_cast<std::size_t>(imageBytes), 0);
    // Info header layout: size at 0, width at 4, height at 8, planes at 12, bit count at 14,
    // compression at 16 and image size at 20. A positive height marks the rows as bottom-up.
    Put32(block, 0, static_cast<std::uint32_t>(CDib::kInfoHeaderBytes));
    Put32(block, 4, static_cast<std::uint32_t>(pixels.width));
    Put32(block, 8, static_cast<std::uint32_t>(pixels.height));
    Put16(block, 12, 1);
    Put16(block, 14, 32);
    Put32(block, 16, CDib::kRgb);
    Put32(block, 20, static_cast<std::uint32_t>(imageBytes));
    // Rows bottom-up: the last row of the picture first.
    std::uint8_t* out = block.data() + CDib::kInfoHeaderBytes;
    for (int y = pixels.height - 1; y >= 0; --y) {
        // Each 32-bit row is already a multiple of 4 bytes, so rows copy without extra padding.
        std::memcpy(out, pixels.At(0, y), static_cast<std::size_t>(rowBytes));
        out += rowBytes;
    }
    return block;
}

std::string SaveFailureText(const std::string& path, const std::string& reason) {
    std::string text = kSaveImageFailure;
    // The template must hold "%s". It becomes the path, followed by the reason in parentheses when
    // one is given.
    text.replace(text.find("%s"), 2, reason.empty() ? path : path + " (" + reason + ")");
    return text;
}

bool WriteFileCompletely(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* reason) {
    const quarn::platform::OutputCheck written = quarn::platform::WriteWholeFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // reason is written only on failure, and only when the caller asked for it.
    if (!written && reason) *reason = written.Reason();
    return bool(written);
}

bool WriteBitmapFile(const std::string& path, const std::vector<std::uint8_t>* block, std::string* reason) {
    // A missing block or one shorter than an info header fails without setting a reason.
    if (block == nullptr || block->size() < CDib::kInfoHeaderBytes) return false;
    const std::uint64_t fileBytes = block->size() + CDib::kFileHeaderBytes;
    if (fileBytes > UINT32_MAX) return false;
    // Bytes 14 and 15 of the block are the bit count, which is the upper half of the 32-bit word
    // at 12.
    const std::uint32_t bits = Get32(*block, 12) >> 16;
    // Bit counts up to 8 imply a colour table of 2^bits entries. Wider pixels have none, so a
    // 32-bit frame's pixels start at 54.
    const std::uint32_t entries = bits <= 8 ? (1u << bits) : 0u;

    std::vector<std::uint8_t> file(CDib::kFileHeaderBytes, 0);
    // The file header holds a type word at 0, the whole file size at 2 and the pixel offset at 10.
    // The reserved words stay 0.
    Put16(file, 0, 0x4D42);
    Put32(file, 2, static_cast<std::uint32_t>(fileBytes));
    Put32(file, 10, static_cast<std::uint32_t>(CDib::kFileHeaderBytes + CDib::kInfoHeaderBytes + 4 * entries));
    file.insert(file.end(), block->begin(), block->end());
    return WriteFileCompletely(path, file, reason);
}

bool WriteFrameBitmapFile(const std::string& path, const CDib& frame, std::string* reason) {
    const std::optional<std::vector<std::uint8_t>> block = BitmapToDib(frame, CDib::kRgb);
    return WriteBitmapFile(path, block ? &*block : nullptr, reason);
}

PrintGeometry ComputePrintGeometry(const Rect& client, const PrintDevice& device, int mapMode) {
    PrintGeometry g;
    const Rect r = Normalised(client);
    const long long cw = static_cast<long long>(r.right) - r.left;
    const long long ch = static_cast<long long>(r.bottom) - r.top;
    if (cw <= 0 || ch <= 0 || device.pageWidth <= 0 || device.pageHeight <= 0 || device.printerDpiX <= 0 ||
        device.printerDpiY <= 0 || device.screenDpiX <= 0 || device.screenDpiY <= 0)
        return g;

    // The ratio of printer to screen dots per inch on each axis. The smaller one keeps the
    // picture's proportions. For example, 600 over 96 gives 6.25.
    const double bx = static_cast<double>(device.printerDpiX) / device.screenDpiX;
    const double by = static_cast<double>(device.printerDpiY) / device.screenDpiY;
    double b = bx < by ? bx : by;
    g.pointPixels = device.printerDpiY / 72.0;
    // An 800 × 600 client at b = 6.25 becomes 5000 × 3750 printer pixels.
    long long w = Truncated(static_cast<double>(cw) * b);
    long long h = Truncated(static_cast<double>(ch) * b);

    // The picture shrinks to fit the page with its proportions. The side that decides fills
    // the page exactly and the other is truncated from the exact quotient, which the
    // division by the rounded ratio would miss by a pixel at times.
    const long long pw = device.pageWidth, ph = device.pageHeight;
    // The cross products compare the aspect ratios without dividing. With a 4800 × 6000 page, 5000
    // × 6000 is greater than 3750 × 4800, so width decides: b becomes 6.25 / (5000/4800) = 6.0, h
    // becomes 3750 × 4800 / 5000 = 3600, and w becomes 4800.
    if (w * ph > h * pw) {
        if (w > pw) {
            b = b / (static_cast<double>(w) / static_cast<double>(pw));
            h = h * pw / w;
            w = pw;
        }
    } else if (h > ph) {
        b = b / (static_cast<double>(h) / static_cast<double>(ph));
        w = w * ph / h;
        h = ph;
    }

    g.printable = true;
    g.factor = b;
    g.width = static_cast<int>(w);
    g.height = static_cast<int>(h);
    // This is half the page space the picture leaves on each axis, negated and truncated toward
    // zero. In the example above it is (0, -1200).
    g.windowOrigin = PixelPoint{static_cast<int>((w - pw) / 2), static_cast<int>((h - ph) / 2)};
    g.scaledClient = r;
    // Only for map mode 1 is the client rectangle scaled by the final factor; otherwise it is
    // passed on as it is.
    if (mapMode == 1) {
        g.scaledClient = Rect{Truncated(r.left * b), Truncated(r.top * b), Truncated(r.right * b),
                              Truncated(r.bottom * b)};
    }
    return g;
}

std::optional<std::string> ScriptedSaveAnswer(const std::optional<std::string>& first,
                                              std::deque<std::optional<std::string>>& again, bool& declined) {
    // The first answer is given while nothing has been declined. After a decline, the flag is
    // reset and the next scripted answer is consumed. An empty queue answers as Cancel does.
    if (!declined) return first;
    declined = false;
    if (again.empty()) return std::nullopt;
    const std::optional<std::string> next = again.front();
    again.pop_front();
    return next;
}

ImageExport::ImageExport(CQuarnPostView& view, const ViewHost& viewHost, ImageExportHost& host)
    : view_(view), viewHost_(viewHost), host_(host) {}

void ImageExport::OnCopyImage() {
    // What the user sees goes, picks and drag bands included.
    if (const CDib* shown = host_.ShownFrame()) {
        // The shown frame carries the picks and drag bands, which a fresh render would not.
        host_.PutOnClipboard(*shown);
        return;
    }
    // When no frame is shown, a fresh render is copied. If rendering fails, nothing is put on the
    // clipboard.
    const std::unique_ptr<CDib> frame = view_.RenderFrame();
    if (frame) host_.PutOnClipboard(*frame);
}

SaveImageDialog ImageExport::SaveDialog() const {
    // An empty name: the dialog would show the pattern as a name of its own.
    return SaveImageDialog{view_.GetDocument().FileFolder, std::string(), "bmp", kSaveImageFilter};
}

bool ImageExport::OnSaveImageAs() {
    return SaveAnswered([this] { return host_.AskSaveImagePath(SaveDialog()); });
}

bool ImageExport::SaveImageAs(const std::optional<std::string>& chosen, int filterIndex) {
    // That answer alone: after No to the question there is none, as after Cancel.
    std::optional<SaveImageChoice> answer;
    if (chosen) answer = SaveImageChoice{*chosen, filterIndex};
    // std::exchange hands the answer out once. A second ask, after the replace question is
    // declined, gets nothing and the save ends.
    return SaveAnswered([&answer] { return std::exchange(answer, std::nullopt); });
}

bool ImageExport::SaveAnswered(const std::function<std::optional<SaveImageChoice>()>& ask) {
    const std::optional<std::string> path = AskSaveFile(
        SaveDialog(),
        [&]() {
            std::optional<SaveImageChoice> chosen = ask();
            // The host window is updated once a name has been chosen.
            if (chosen) host_.UpdateWindow();
            return chosen;
        },
        [this](const std::string& question) { return host_.AskReplace(question, kSaveImageTitle); });
    if (!path) return false;
    // The name is stored before saving, so it is remembered even when the write then fails.
    view_.GetDocument().ImageFileName = *path;
    return SaveWithMessage(*path);
}

bool ImageExport::OnSaveImage() {
    const CQuarnPostDoc& doc = view_.GetDocument();
    // A remembered name is reused unless it is empty or is just the folder's "*.bmp" pattern,
    // compared case-insensitively. In those cases the dialog is shown.
    if (!doc.ImageFileName.empty() && !EqualIgnoringCase(doc.ImageFileName, doc.FileFolder + "*.bmp"))
        return SaveWithMessage(doc.ImageFileName);
    return OnSaveImageAs();
}

bool ImageExport::SaveBitmap(const std::string& path, std::string* reason) {
    const std::unique_ptr<CDib> frame = view_.RenderFrame();
    if (!frame) return false;
    if (IsJpegName(path)) {
        const std::optional<std::vector<std::uint8_t>> jpeg = host_.EncodeJpeg(*frame);
        // JPEG bytes come from the host's encoder. A failed encoding fails without a reason.
        return jpeg && WriteFileCompletely(path, *jpeg, reason);
    }
    return WriteFrameBitmapFile(path, *frame, reason);
}

bool ImageExport::SaveWithMessage(const std::string& path) {
    std::string reason;
    if (SaveBitmap(path, &reason)) return true;
    // The reason, when there is one, follows the path in the message.
    host_.ShowMessage(SaveFailureText(path, reason), kSaveImageTitle);
    return false;
}

void ImageExport::OnPrint(Canvas& page, const PrintDevice& device) {
    CQuarnPostView& v = view_;
    const Rect client = Normalised(viewHost_.ClientRect());
    // A non-printable geometry, meaning an empty client or a zero or negative page or dpi value,
    // prints nothing.
    const PrintGeometry g = ComputePrintGeometry(client, device, v.MapMode);
    if (!g.printable) return;

    page.SetBkColor(v.BackgroundColor);
    OriginCanvas dc(page, g.windowOrigin);

    // Raster layer: the frame's passes that fill pixels, with the screen's node points, in a
    // bitmap of the client size stretched onto the picture's place.
    const long long cw = static_cast<long long>(client.right) - client.left;
    const long long ch = static_cast<long long>(client.bottom) - client.top;
    // Normalised edges can differ by more than an int holds, so such sizes skip the raster layer.
    if (cw <= INT_MAX && ch <= INT_MAX) {
        CDib raster(static_cast<int>(cw), static_cast<int>(ch), 32);
        if (raster.MakeSection()) {
            SoftwareCanvas memory = raster.SelectInto();
            v.OnEraseBkgnd(memory, client);
            // The contour fill is drawn only when a quantity is shown and the ruler draws more
            // than lines.
            if (v.ContourQuantity != 0 && v.Ruler.GetStyle() != ColorRuler::kLineOnly)
                v.DrawContourFill(raster.Pixels(), client);
            v.DrawZones(memory, client);
            // The raster is stretched from client size onto the picture's printer-size place,
            // through the origin that centres it.
            raster.DrawTo(dc, 0, 0, g.width, g.height);
        }
    }

    // Vector layer: lines, symbols and labels at the printer's resolution.
    const PrintScaling scaled(v, g.factor, g.pointPixels);
    if (v.ShowBorder) v.DrawBorder(dc);
    v.DrawCells(dc, g.scaledClient);
    v.DrawNodes(dc, g.scaledClient);
    // The ruler is given the scaled client's right edge.
    if (v.ShowRuler) v.Ruler.Draw(dc, g.scaledClient.right);
    if (v.ShowVectorScale) v.Arrows.DrawLegend(dc);
}

}  // namespace quarn::post
