// Printing a pane: one page, drawn in printer pixels, through the framework's print loop or
// its print preview. The pane says what to do before printing, how to draw the page and
// what to release afterwards.
#pragma once

#include <functional>
#include <string>

#include <wx/print.h>

class PanePrintout : public wxPrintout {
public:
    struct Hooks {
        std::function<void()> prepare;   // before printing (not before a preview)
        std::function<void(wxDC&, const wxSize& page, const wxSize& ppi)> draw;
        std::function<void()> finish;    // after printing (not after a preview)
    };

    PanePrintout(const std::string& title, Hooks hooks, bool preview);

    void OnPreparePrinting() override;
    bool OnPrintPage(int page) override;
    void OnEndPrinting() override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;

private:
    Hooks m_hooks;
    bool m_preview;
};

// The framework's print loop: the printer dialog, then the page.
void PrintPane(wxWindow* parent, const std::string& title, const PanePrintout::Hooks& hooks);
// The framework's print preview in a frame of its own, with its print button.
void PreviewPane(wxWindow* parent, const std::string& title, const PanePrintout::Hooks& hooks);
// The page drawn onto an image of a given page size and resolution, as a printer would get
// it (the test harness's printer); white where nothing is drawn.
wxBitmap PrintPaneToBitmap(const std::string& title, const PanePrintout::Hooks& hooks,
                           const wxSize& page, int ppi);
