/*
 * Provides a one-page wxPrintout that delegates its work to Hooks: prepare and finish run around a
 * real print but not around a preview, and draw paints the page. PrintPane runs the framework's
 * printer dialog and keeps the chosen settings in the application's print data. PreviewPane builds
 * a preview whose second printout serves the preview's Print button. PrintPaneToBitmap drives the
 * same callbacks by hand onto a memory DC, in the order the print loop uses.
 */
#include "modeller/ui/PanePrintout.h"

#include <wx/dcmemory.h>

#include "modeller/ui/BriselApp.h"
#include "platform/gui/MessageBox.h"

PanePrintout::PanePrintout(const std::string& title, Hooks hooks, bool preview)
    : wxPrintout(wxString::FromUTF8(title)), m_hooks(std::move(hooks)), m_preview(preview) {}

void PanePrintout::OnPreparePrinting() {
    // A preview printout skips prepare, so whatever prepare sets up does not happen for the
    // on-screen preview.
    if (!m_preview && m_hooks.prepare)
        m_hooks.prepare();
}

bool PanePrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    wxSize page, ppi;
    // The page size in printer pixels and the printer's resolution are handed to draw, so one inch
    // on paper is ppi units; at 300 ppi, a 2-inch line is 600 units.
    GetPageSizePixels(&page.x, &page.y);
    GetPPIPrinter(&ppi.x, &ppi.y);
    // One logical unit is one printer pixel, on paper and scaled down in a preview.
    FitThisSizeToPage(page);
    if (m_hooks.draw)
        m_hooks.draw(*dc, page, ppi);
    return true;
}

void PanePrintout::OnEndPrinting() {
    if (!m_preview && m_hooks.finish)
        m_hooks.finish();
    // The base class is called last so the framework finishes its own end-of-printing work.
    wxPrintout::OnEndPrinting();
}

// The document is always exactly one page, so page 1 is both the range and the selection.
void PanePrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
    *minPage = *maxPage = *selFrom = *selTo = 1;
}

void PrintPane(wxWindow* parent, const std::string& title, const PanePrintout::Hooks& hooks) {
    wxPrintDialogData data(wxGetApp().GetPrintData());
    wxPrinter printer(&data);
    PanePrintout printout(title, hooks, false);
    // Print also returns false when the user cancels; only wxPRINTER_ERROR is reported, and
    // settings are kept only after a successful print.
    if (printer.Print(parent, &printout, true))
        wxGetApp().GetPrintData() = printer.GetPrintDialogData().GetPrintData();
    else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        quarn::gui::MessageBox(parent, "The page could not be printed.", title, wxOK);
}

void PreviewPane(wxWindow* parent, const std::string& title, const PanePrintout::Hooks& hooks) {
    wxPrintDialogData data(wxGetApp().GetPrintData());
    // The preview takes both printouts; the second one is built as a printing printout, so its
    // prepare and finish hooks run when printing from the preview.
    auto* preview = new wxPrintPreview(new PanePrintout(title, hooks, true),
                                       new PanePrintout(title, hooks, false), &data);
    if (!preview->IsOk()) {
        // Deleting the preview also deletes the printouts it was given.
        delete preview;
        quarn::gui::MessageBox(parent, "The print preview could not be made.", title, wxOK);
        return;
    }
    // The frame takes the preview and is parented to the top-level window, so it stays open
    // without blocking the caller.
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(parent), "Print Preview",
                                     wxDefaultPosition, wxSize(800, 700));
    frame->Initialize();
    frame->Show();
}

wxBitmap PrintPaneToBitmap(const std::string& title, const PanePrintout::Hooks& hooks,
                           const wxSize& page, int ppi) {
    // A 24-bit bitmap, cleared to white so undrawn areas stay white.
    wxBitmap bitmap(page, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    PanePrintout printout(title, hooks, false);
    // The printout is given what the framework would normally supply, with the same resolution for
    // printer and screen and paper equal to the page.
    printout.SetDC(&dc);
    printout.SetPageSizePixels(page.x, page.y);
    printout.SetPaperRectPixels(wxRect(page));
    printout.SetPPIPrinter(ppi, ppi);
    printout.SetPPIScreen(ppi, ppi);
    // These calls follow the framework's order: prepare, begin printing, begin document, the page,
    // end document, end printing.
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    if (printout.OnBeginDocument(1, 1)) {
        printout.OnPrintPage(1);
        printout.OnEndDocument();
    }
    printout.OnEndPrinting();
    // The bitmap is deselected from the DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
