#include "QuarnPost/ui/ImageTransfer.h"


#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/mstream.h>

#include "QuarnPost/ui/DcCanvas.h"

namespace quarn::post {

namespace {

// The toolkit's JPEG coder, registered with the image handlers the first time one is needed
// (the application may have registered it already).
void EnsureJpegHandler() {
    static const bool added = [] {
        if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
        return true;
    }();
    (void)added;
}

// GTK's clipboard carries bitmaps as PNG files, which wx writes and reads through its image
// handlers: without the PNG one the bitmap is offered but cannot be fetched.
void EnsurePngHandler() {
    static const bool added = [] {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
        return true;
    }();
    (void)added;
}

// The bytes a memory stream holds.
std::vector<std::uint8_t> StreamBytes(const wxMemoryOutputStream& stream) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetLength()));
    if (!bytes.empty()) stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// An output stream into a byte vector that grows geometrically. The toolkit's memory stream
// grows by each write, so a bitmap written row by row is copied whole for every row: minutes
// for a printed page under the address checker.
class ByteOutputStream : public wxOutputStream {
public:
    std::vector<std::uint8_t> bytes;

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        const auto* first = static_cast<const std::uint8_t*>(buffer);
        bytes.insert(bytes.end(), first, first + size);
        return size;
    }
};

// Fills an image from 0x00RRGGBB words, `at(x, y)` giving the word of a pixel.
template <typename Pixel>
wxImage ImageOf(int width, int height, Pixel at) {
    wxImage image(width, height, false);
    if (!image.IsOk()) return image;
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t word = at(x, y);
            *rgb++ = static_cast<unsigned char>((word >> 16) & 0xFFu);
            *rgb++ = static_cast<unsigned char>((word >> 8) & 0xFFu);
            *rgb++ = static_cast<unsigned char>(word & 0xFFu);
        }
    }
    return image;
}

}  // namespace

wxImage DibToImage(const CDib& frame) {
    // The view's frames are 32-bit sections read in place; any other bitmap is decoded first.
    const PixelSurface surface = frame.Surface();
    if (surface.top != nullptr && surface.width > 0 && surface.height > 0)
        return ImageOf(surface.width, surface.height, [&surface](int x, int y) { return *surface.At(x, y); });
    const std::optional<DeviceBitmap> decoded = frame.MakeDeviceBitmap();
    if (!decoded || decoded->width <= 0 || decoded->height <= 0 ||
        decoded->pixels.size() < static_cast<std::size_t>(decoded->width) * static_cast<std::size_t>(decoded->height))
        return wxImage();
    const int width = decoded->width;
    return ImageOf(decoded->width, decoded->height, [&decoded, width](int x, int y) {
        return decoded->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    });
}

std::optional<std::vector<std::uint8_t>> EncodeJpeg(const CDib& frame) {
    wxImage image = DibToImage(frame);
    if (!image.IsOk()) return std::nullopt;
    EnsureJpegHandler();
    image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, wxBITMAP_TYPE_JPEG)) return std::nullopt;
    std::vector<std::uint8_t> bytes = StreamBytes(stream);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

bool PutOnClipboard(const CDib& frame) {
    const wxImage image = DibToImage(frame);
    if (!image.IsOk()) return false;
    const wxBitmap bitmap(image, 24);
    if (!bitmap.IsOk()) return false;
    EnsurePngHandler();
    wxClipboardLocker locker(wxTheClipboard);
    if (!locker) return false;
    // The clipboard owns the data object from here on.
    return wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
}

ViewPrintout::ViewPrintout(ImageExport& exporter, const wxString& title) : wxPrintout(title), exporter_(exporter) {}

void ViewPrintout::OnBeginPrinting() {
    wxPrintout::OnBeginPrinting();
    exporter_.OnBeginPrinting();
}

void ViewPrintout::OnEndPrinting() {
    exporter_.OnEndPrinting();
    wxPrintout::OnEndPrinting();
}

bool ViewPrintout::HasPage(int page) {
    const PrintPages pages = exporter_.OnPreparePrinting();
    return page >= pages.minPage && page <= pages.maxPage;
}

void ViewPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    const PrintPages pages = exporter_.OnPreparePrinting();
    *minPage = *pageFrom = pages.minPage;
    *maxPage = *pageTo = pages.maxPage;
}

PrintDevice DeviceOf(const wxPrintout& printout) {
    PrintDevice device;
    printout.GetPageSizePixels(&device.pageWidth, &device.pageHeight);
    printout.GetPPIPrinter(&device.printerDpiX, &device.printerDpiY);
    printout.GetPPIScreen(&device.screenDpiX, &device.screenDpiY);
    return device;
}

bool BeginPrinterPage(wxPrintout& printout, PrintDevice& device) {
    wxDC* dc = printout.GetDC();
    if (dc == nullptr) return false;
    device = DeviceOf(printout);
    if (device.pageWidth <= 0 || device.pageHeight <= 0) return false;
    printout.FitThisSizeToPage(wxSize(device.pageWidth, device.pageHeight));
    dc->SetLogicalOrigin(0, 0);
    return true;
}

PrintDevice ViewPrintout::Device() const { return DeviceOf(*this); }

bool ViewPrintout::OnPrintPage(int page) {
    PrintDevice device;
    if (!HasPage(page) || !BeginPrinterPage(*this, device)) return false;
    DcCanvas canvas(*GetDC());
    exporter_.OnPrint(canvas, device);
    return true;
}

bool PrintToBitmapFile(ImageExport& exporter, const std::string& path, int dpi, int pageWidth, int pageHeight) {
    if (dpi <= 0 || pageWidth <= 0 || pageHeight <= 0) return false;
    wxBitmap page(pageWidth, pageHeight, 24);
    if (!page.IsOk()) return false;
    {
        wxMemoryDC dc(page);
        if (!dc.IsOk()) return false;
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();

        // The steps the printing framework takes for a printer of this page and resolution.
        ViewPrintout printout(exporter);
        printout.SetDC(&dc);
        printout.SetPageSizePixels(pageWidth, pageHeight);
        printout.SetPaperRectPixels(wxRect(0, 0, pageWidth, pageHeight));
        printout.SetPPIPrinter(dpi, dpi);
        printout.SetPPIScreen(96, 96);
        printout.OnPreparePrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        printout.OnBeginPrinting();
        bool printed = printout.OnBeginDocument(from, to);
        // A bitmap holds one page: the first one the printout has.
        if (printed) printed = printout.HasPage(from) && printout.OnPrintPage(from);
        printout.OnEndDocument();
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
        if (!printed) return false;
    }
    const wxImage image = page.ConvertToImage();
    ByteOutputStream stream;
    if (!image.IsOk() || !image.SaveFile(stream, wxBITMAP_TYPE_BMP)) return false;
    return WriteFileCompletely(path, stream.bytes);
}

}  // namespace quarn::post
