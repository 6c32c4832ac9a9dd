// The result view's window: the right pane of the main frame. It owns the view core, its
// command sets (display, mouse modes, steps and animation) and forwards its paint, size,
// mouse, key and command events to them; they ask back through the hosts this window gives
// (client area, repaint, choosers, message boxes, dialogs, the file dialog, the clipboard,
// the JPEG encoder, the mouse capture and the picture on screen).
//
// The window keeps the frame it shows ("presented"): marks are drawn into it with XOR and
// shown without drawing the frame anew, and any change of the view's state draws a new one.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/cursor.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "QuarnPost/core/ImageExport.h"
#include "QuarnPost/core/MouseModes.h"
#include "QuarnPost/core/QuarnPostView.h"
#include "QuarnPost/core/SectionCommands.h"
#include "QuarnPost/core/SectionView.h"
#include "QuarnPost/core/StepCommands.h"
#include "QuarnPost/core/ViewCommands.h"
#include "QuarnPost/core/ViewHost.h"
#include "QuarnPost/ui/WxTextRasterizer.h"

class wxPrintData;

namespace quarn::post {

class CQuarnPostDoc;
class QueryDialogRunner;
class SectionCurveWindow;
class SettingsDialogRunner;
class StepDialogRunner;

class ResultViewWindow : public wxWindow, public ViewHost, public ImageExportHost {
public:
    // `doc` outlives the window; `printData` (the program's printer and paper) too.
    ResultViewWindow(wxWindow* parent, CQuarnPostDoc& doc, wxPrintData& printData);
    ~ResultViewWindow() override;

    CQuarnPostView& Core() { return *core_; }
    const CQuarnPostView& Core() const { return *core_; }
    ImageExport& Export() { return *export_; }
    MouseModes& Mouse() { return *mouse_; }
    const MouseModes& Mouse() const { return *mouse_; }
    StepCommands& Steps() { return *steps_; }
    const StepCommands& Steps() const { return *steps_; }
    SectionCommands& Section() { return *section_; }
    // The section curve window while it is open, else null.
    SectionCurveWindow* CurveWindow() const { return curve_.get(); }
    // Closes the curve window now (before the main frame goes).
    void CloseCurveWindow();

    // Before another document replaces the records: the animation stops, a mouse mode ends
    // with its marks and the capture goes.
    void EndInteraction();
    // Esc: a running animation stops on the frame it shows. False when none was running.
    bool StopAnimation();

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
    void InvalidateCurveView() override;
    bool ChooseFont(FontChoice& choice) override;
    bool ChooseColor(ColorRef& color) override;
    const TextRasterizer* ScreenText() const override { return &screenText_; }

    // ImageExportHost
    void ShowMessage(const std::string& text, const std::string& title) override;
    std::optional<SaveImageChoice> AskSaveImagePath(const SaveImageDialog& dialog) override;
    bool AskReplace(const std::string& text, const std::string& title) override;
    std::optional<std::vector<std::uint8_t>> EncodeJpeg(const CDib& frame) override;
    void PutOnClipboard(const CDib& frame) override;
    void UpdateWindow() override;
    const CDib* ShownFrame() override;

    // Every refresh but the one that shows new marks draws a new frame.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

private:
    class PointerHost;

    // Draws the frame of the view's state into the presented copy; the marks of the old
    // copy go with it.
    void Present();
    bool PresentedIsCurrent() const;
    // Shows the presented copy as it is now (its marks included).
    void ShowPresented();
    void ShowImageFrame(const CDib& frame);
    // The command may not run now: the dialogs wait while an automatic animation plays.
    bool HeldByAnimation(int id) const;
    // Runs a step command; View Animation starts the timer of an automatic animation.
    void RunStepCommand(int id);
    void LogStepFrame();
    void OnAnimationTick(wxTimerEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void TakeCapture();
    void DropCapture();
    // The view's flag follows the curve window, which closes by itself.
    void SyncCurveWindow();
    bool OpenCurveWindow();
    void RestoreCurveWindow();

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
    std::unique_ptr<QueryDialogRunner> queries_;
    std::unique_ptr<StepDialogRunner> stepDialogs_;
    std::unique_ptr<PointerHost> pointerHost_;
    std::unique_ptr<MouseModes> mouse_;
    std::unique_ptr<StepCommands> steps_;
    std::shared_ptr<SectionLink> sectionLink_;  // shared with the curve window
    std::unique_ptr<SectionCommands> section_;
    wxWeakRef<SectionCurveWindow> curve_;  // a top-level window wx owns

    WxTextRasterizer screenText_;
    std::unique_ptr<CDib> presented_;
    bool presentedCurrent_ = false;  // no refresh has been asked for since it was drawn
    wxTimer animationTimer_;
    std::map<int, wxCursor> cursors_;
    // What the last animation showed, for the test harness: step codes, or image frames as
    // "WxH"; and how long it ran, in milliseconds (-1 while it runs or before the first).
    std::vector<std::string> animationFrames_;
    wxLongLong animationStart_ = 0;
    long long animationMs_ = -1;
};

}  // namespace quarn::post
