// The view's picture handed to the toolkit: encoded as JPEG, put on the clipboard and printed.
//
// The core decides what leaves the view (the frame, the printed page); this layer only turns
// it into what wx takes. Printing to paper, to the print preview and to a bitmap file runs
// through ViewPrintout alike, so a page saved as a file is the page the printer gets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/print.h>

#include "QuarnPost/core/Dib.h"
#include "QuarnPost/core/ImageExport.h"

namespace quarn::post {

// The frame as a wx image, top row first; an invalid image for a bitmap without pixels.
wxImage DibToImage(const CDib& frame);

// The frame as the bytes of a JPEG file (quality 90); none when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> EncodeJpeg(const CDib& frame);

// The frame on the clipboard as a bitmap; false when the clipboard cannot be opened or the
// frame has no pixels.
bool PutOnClipboard(const CDib& frame);

// What a printout's page is drawn for: the drawing rectangle and the two resolutions.
PrintDevice DeviceOf(const wxPrintout& printout);
// Readies the printout's context for one page: one logical unit is one printer pixel with the
// drawing rectangle's corner at (0, 0), on the printer as the context comes, in the preview
// a scale onto its picture. False without a context or a page.
bool BeginPrinterPage(wxPrintout& printout, PrintDevice& device);

// The view's one page for wx's printing framework (printer and preview).
class ViewPrintout : public wxPrintout {
public:
    // The exporter must outlive the printout.
    explicit ViewPrintout(ImageExport& exporter, const wxString& title = wxS("QuarnPost"));

    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    // Draws the page in printer pixels, (0, 0) at the drawing rectangle's top left corner; in
    // the preview the context is scaled so that the same pixels land on the smaller picture.
    bool OnPrintPage(int page) override;

    // What the page is drawn for: the drawing rectangle and the two resolutions.
    PrintDevice Device() const;

private:
    ImageExport& exporter_;
};

// The page printed onto a white bitmap of pageWidth x pageHeight pixels, as a printer of
// `dpi` pixels per inch would get it from a screen of 96, written as a 24-bit .bmp file. The
// file is written completely or not at all. False when the page size or resolution is not
// positive, the bitmap cannot be made or the file cannot be written.
bool PrintToBitmapFile(ImageExport& exporter, const std::string& path, int dpi, int pageWidth, int pageHeight);

}  // namespace quarn::post
