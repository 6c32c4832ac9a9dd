// The viewer's picture handed to the toolkit: `gui_transfer_probe RESULT FOLDER` opens the
// result file in a view of 800 x 600 pixels, as the console viewer renders it, with the
// stress field in leaped colours, the ruler and the cell edges, and writes into FOLDER:
//   frame.bmp      the frame, saved by the export commands (32 bits per pixel)
//   frame.jpg      the frame, saved by the export commands under a JPEG name
//   jpeg.bmp       frame.jpg as the toolkit decodes it
//   clipboard.bmp  the bitmap read back from the clipboard after Copy Image
//   page.bmp       the view printed on a portrait page of 1200 x 1650 pixels at 600 dpi
//   lines.bmp      the plate's border alone on the background, printed at 600 dpi on a
//                  page of 800 x 1100 pixels
//   probe.txt      what the calls answered and the view's settings around each print
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/wx.h>

#include "QuarnPost/core/DocumentHost.h"
#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/ViewHost.h"
#include "QuarnPost/ui/ImageTransfer.h"

namespace {

using namespace quarn::post;

// Pages small enough to print quickly in the sanitizer build.
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 1650;
constexpr int kLinesWidth = 800;
constexpr int kLinesHeight = 1100;
constexpr int kDpi = 600;

// The export commands' window: the toolkit's encoder and clipboard, no dialogs.
class ToolkitExportHost : public ImageExportHost {
public:
    void ShowMessage(const std::string& text, const std::string&) override { messages += text; }
    std::optional<SaveImageChoice> AskSaveImagePath(const SaveImageDialog&) override { return std::nullopt; }
    bool AskReplace(const std::string&, const std::string&) override { return false; }
    std::optional<std::vector<std::uint8_t>> EncodeJpeg(const CDib& frame) override {
        return quarn::post::EncodeJpeg(frame);
    }
    void PutOnClipboard(const CDib& frame) override { copied = quarn::post::PutOnClipboard(frame); }
    void UpdateWindow() override {}

    std::string messages;
    bool copied = false;
};

// Every setting printing scales and gives back, on one line.
std::string Settings(const CQuarnPostView& v) {
    std::ostringstream s;
    s.precision(17);
    const auto font = [&s](const LogFont& f) { s << " font " << f.height << ' ' << f.weight << ' ' << f.faceName; };
    s << "scale " << v.Scale << " origin " << v.Origin.x << ' ' << v.Origin.y << " line " << v.LineWidth;
    font(v.DefaultFont);
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    double reference = 0;
    LogFont lf;
    ColorRef color = 0, fill = 0;
    v.Arrows.GetScale(a, b, c, d, e, reference, lf, color);
    s << " arrows " << a << ' ' << b << ' ' << c << ' ' << d << ' ' << e << ' ' << reference << ' ' << color;
    font(lf);
    v.Ruler.GetDisplay(a, b, c, d, e, lf, color);
    s << " ruler " << a << ' ' << b << ' ' << c << ' ' << d << ' ' << e << ' ' << color;
    font(lf);
    v.NodePainter.GetSymbol(a, b, c, d, color, fill);
    s << " symbol " << a << ' ' << b << ' ' << c << ' ' << d << ' ' << color << ' ' << fill;
    v.NodePainter.GetIdFont(a, b, lf, color);
    s << " node id " << a << ' ' << b << ' ' << color;
    font(lf);
    v.CellPainter.GetEdgeStyle(a, b, color);
    s << " edges " << a << ' ' << b << ' ' << color;
    v.CellPainter.GetContourLineStyle(a, b, color);
    s << " contours " << a << ' ' << b << ' ' << color;
    v.CellPainter.GetIdFont(lf, color);
    s << " cell id " << color;
    font(lf);
    s << " points";
    for (const PixelPoint& p : v.NodeScreenPoints) s << ' ' << p.x << ',' << p.y;
    return s.str();
}

bool ClipboardToFile(const std::string& path) {
    wxClipboardLocker locker(wxTheClipboard);
    if (!locker) return false;
    wxBitmapDataObject data;
    if (!wxTheClipboard->GetData(data) || !data.GetBitmap().IsOk()) return false;
    return data.GetBitmap().ConvertToImage().SaveFile(path, wxBITMAP_TYPE_BMP);
}

bool Probe(const std::string& resultFile, const std::string& folder) {
    std::ofstream probe(folder + "/probe.txt");
    RecordingDocumentHost docHost;
    CQuarnPostDoc doc(docHost);
    doc.OnNewDocument();
    if (!doc.OnOpenDocument(resultFile)) return false;
    RecordingViewHost viewHost;
    viewHost.client = Rect{0, 0, 800, 600};
    CQuarnPostView view(doc, viewHost);
    view.OnInitialUpdate();
    const int field = QuantityCodes::kStressXX;
    view.ContourQuantity = field;
    view.Ruler.SetValueRange(doc.MinValue[static_cast<std::size_t>(field)], doc.MaxValue[static_cast<std::size_t>(field)]);
    int autoScale = 0, style = 0, mode = 0, major = 0, minor = 0;
    double low = 0, high = 0;
    view.Ruler.GetScale(autoScale, style, mode, major, minor, low, high);
    view.Ruler.SetScale(autoScale, 1, mode, major, minor, low, high);  // leaped colours: flat bands
    view.ShowRuler = 1;
    view.UpdateNodePositions();

    ToolkitExportHost host;
    ImageExport exporter(view, viewHost, host);
    bool ok = true;
    ok &= exporter.SaveBitmap(folder + "/frame.bmp");
    const bool jpeg = exporter.SaveBitmap(folder + "/frame.jpg");
    probe << "jpeg.saved=" << jpeg << '\n';
    wxImage decoded;
    probe << "jpeg.decoded="
          << (decoded.LoadFile(folder + "/frame.jpg", wxBITMAP_TYPE_JPEG) &&
              decoded.SaveFile(folder + "/jpeg.bmp", wxBITMAP_TYPE_BMP))
          << '\n';

    exporter.OnCopyImage();
    probe << "clipboard.put=" << host.copied << '\n';
    probe << "clipboard.read=" << ClipboardToFile(folder + "/clipboard.bmp") << '\n';

    probe << "page.before=" << Settings(view) << '\n';
    probe << "page.printed=" << PrintToBitmapFile(exporter, folder + "/page.bmp", kDpi, kPageWidth, kPageHeight)
          << '\n';
    probe << "page.after=" << Settings(view) << '\n';

    view.ContourQuantity = 0;
    view.ShowRuler = 0;
    view.ShowBorder = 1;
    probe << "lines.printed=" << PrintToBitmapFile(exporter, folder + "/lines.bmp", kDpi, kLinesWidth, kLinesHeight)
          << '\n';
    probe << "lines.border=" << view.ForegroundColor << '\n';
    probe << "messages=" << host.messages << '\n';
    return ok && static_cast<bool>(probe.flush());
}

class TransferProbeApp : public wxApp {
public:
    bool OnInit() override {
        if (argc != 3) return false;
        // The clipboard answers through the toolkit's events: the probe runs in the loop.
        CallAfter([this] {
            m_status = Probe(argv[1].ToStdString(), argv[2].ToStdString()) ? 0 : 1;
            ExitMainLoop();
        });
        return true;
    }
    int OnRun() override {
        wxApp::OnRun();
        return m_status;
    }

private:
    int m_status = 1;
};

}  // namespace

wxIMPLEMENT_APP(TransferProbeApp);
