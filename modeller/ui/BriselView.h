// The prompt pane under the drawing view of a project window: it tells what the drawing
// view's running command expects next, worked out afresh at every paint from the document
// and the drawing view of its own project window.
#pragma once

#include <string>

#include <wx/scrolwin.h>

#include "modeller/ui/PanePrintout.h"

class CBriselView : public wxScrolledWindow {
public:
    explicit CBriselView(wxWindow* parent);

    // The prompt the pane shows now; empty outside a project window.
    std::string PromptText() const;

    void OnDraw(wxDC& dc) override;

private:
    // The prompt from the top-left corner of the area, one line per line break.
    void DrawPrompt(wxDC& dc) const;
    PanePrintout::Hooks PrintHooks();

    void OnChar(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnBackgroundColor(wxCommandEvent& event);
    void OnLineColor(wxCommandEvent& event);
    void OnNothing(wxCommandEvent& event);
    void OnFilePrint(wxCommandEvent& event);
    void OnFilePrintPreview(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    bool m_scrollSet = false;

    wxDECLARE_EVENT_TABLE();
};
