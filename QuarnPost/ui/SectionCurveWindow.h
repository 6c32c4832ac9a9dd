// The section curve window: a top-level frame titled "Section View" beside the main window,
// plotting one quantity of the main view's section line against the distance along it. Its
// core (SectionView, SectionCurveCommands) draws and runs the menu; this frame gives it a
// buffered drawing area, the menu bar, the choosers, the curve dialogs, the clipboard and the
// printer.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include <wx/frame.h>

#include "QuarnPost/core/SectionView.h"

class wxPrintData;

namespace quarn::post {

class CurveDialogRunner;

class SectionCurveWindow : public wxFrame {
public:
    // `link` is shared with the main view; `printData` (the program's printer and paper)
    // outlives the window.
    SectionCurveWindow(wxWindow* parent, std::shared_ptr<SectionLink> link, wxPrintData& printData);
    ~SectionCurveWindow() override;

    SectionView& Core() { return *view_; }
    // The plot redrawn (the main view's line changed).
    void Replot();
    // The drawing area as it is shown, written as a bitmap file; false on failure.
    bool CaptureToFile(const std::string& path);
    // Key=value lines for the test harness: curve.quantity, curve.x, curve.y, curve.samples,
    // curve.title, curve.enabled (Save, Copy and Print as 0 or 1).
    void WriteState(std::ostream& out);

private:
    class Host;

    void OnPaint();
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    wxPrintData& printData_;
    wxWindow* plot_ = nullptr;  // owned by wx as the frame's child
    std::unique_ptr<CurveDialogRunner> dialogs_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<SectionView> view_;
    std::unique_ptr<SectionCurveCommands> commands_;
};

}  // namespace quarn::post
