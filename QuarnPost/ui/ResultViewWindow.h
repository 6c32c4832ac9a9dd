// The result view's window: the right pane of the main frame. It owns the view core and
// forwards its paint, size, mouse and command events to it; the core asks back through the
// hosts this window gives (client area, repaint, choosers, message boxes, the file dialog,
// the clipboard and the JPEG encoder).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include <wx/window.h>

#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/ViewCommands.h"
#include "QuarnPost/core/ViewHost.h"

class wxPrintData;

namespace quarn::post {

class CQuarnPostDoc;
class SettingsDialogRunner;

class ResultViewWindow : public wxWindow, public ViewHost, public ImageExportHost {
public:
    // `doc` outlives the window; `printData` (the program's printer and paper) too.
    ResultViewWindow(wxWindow* parent, CQuarnPostDoc& doc, wxPrintData& printData);
    ~ResultViewWindow() override;

    CQuarnPostView& Core() { return *core_; }
    const CQuarnPostView& Core() const { return *core_; }
    ImageExport& Export() { return *export_; }

    // After a document was opened or emptied: the view fits the loaded step and repaints.
    void OnInitialUpdate();

    // The commands of the view's menu items and buttons that run now, in id order.
    static const std::vector<int>& Commands();

    // The frame the window shows, written as a bitmap file; false on failure.
    bool CaptureToFile(const std::string& path);
    // The page printed onto a bitmap of the page's size at `dpi`, written as a file.
    bool PrintToFile(const std::string& path, int dpi, int pageWidth, int pageHeight);
    // Key=value lines of the view's state for the test harness.
    void WriteState(std::ostream& out) const;

    // ViewHost
    Rect ClientRect() const override;
    int LogPixelsY() const override;
    void RepaintNow() override;
    void InvalidateCurveView() override {}
    bool ChooseFont(FontChoice& choice) override;
    bool ChooseColor(ColorRef& color) override;

    // ImageExportHost
    void ShowMessage(const std::string& text, const std::string& title) override;
    std::optional<std::string> AskSaveImagePath(const SaveImageDialog& dialog) override;
    std::optional<std::vector<std::uint8_t>> EncodeJpeg(const CDib& frame) override;
    void PutOnClipboard(const CDib& frame) override;
    void UpdateWindow() override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnPrint(bool preview);

    CQuarnPostDoc& doc_;
    wxPrintData& printData_;
    std::unique_ptr<CQuarnPostView> core_;
    std::unique_ptr<ViewCommands> commands_;
    std::unique_ptr<ImageExport> export_;
    std::unique_ptr<SettingsDialogRunner> dialogs_;
};

}  // namespace quarn::post
