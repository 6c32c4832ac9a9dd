// The drawing view: the OpenGL pane above the prompt pane of a project window. It draws the
// document's model in a pixel frame (the transform and editing state are its members from
// DrawingViewState), keeps the captured image that printing and "Save Image" use, and
// handles the commands that act on the drawing.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include <wx/font.h>
#include <wx/glcanvas.h>

#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/LaunchRules.h"
#include "modeller/ui/PanePrintout.h"
#include "modeller/ui/ViewBitmap.h"

class BriselDocument;
class CBriselView;

class CDisplacementview : public wxGLCanvas,
                          public brisel::DrawingViewState,
                          public brisel::LaunchSettings {
public:
    explicit CDisplacementview(wxWindow* parent);
    ~CDisplacementview() override;

    // Colour 0x00BBGGRR into its red (low byte), green and blue components.
    static void SplitColor(unsigned long color, int& red, int& green, int& blue);

    BriselDocument* GetDocument() const { return m_pDoc; }

    // The document's update of its views: repaints once after a project was loaded or
    // cleared.
    void OnUpdate();
    // The drawing pass into the back buffer, shown with a buffer swap, the prompt pane
    // repainted after it. With `capture` the frame is captured before it is shown. False
    // when nothing could be drawn (no prompt pane, no OpenGL).
    bool OnDraw(CViewBitmap* capture = nullptr);
    // Repaints the view at once.
    void Repaint();
    // Ends the running command and repaints.
    void CancelCommand();

    // For the test harness: the drawing written as a bitmap file, and the printed page
    // written as one.
    bool CaptureToFile(const std::string& path);
    bool PrintToFile(const std::string& path);
    void WriteState(std::ostream& out) const;
    // For the test harness: the modelling commands' states as the menus show them, the
    // view's editing flags and the entities' marks, as key=value lines.
    bool WriteModellingState(const std::string& path);

    CViewBitmap m_bitmap;

    // Chooses the pixel format closest to double-buffered RGBA with 24 colour and 32 depth
    // bits; false when the display offers none.
    static bool bSetupPixelFormat(wxGLAttributes& attributes);

private:
    // True when the context could be made current on this window; makes and sets it up the
    // first time.
    bool MakeCurrent();
    void SetUpContext();
    void ApplySize();
    // The 256 glyph lists of the node-number font, rebuilt from m_pLogFont.
    void CreateFontLists();
    CBriselView* FindPromptPane() const;
    void RefreshPromptPane();
    // Redraws and captures the whole client area into m_bitmap.
    bool CaptureWindow();
    // The captured image across the printable width of a page.
    void PrintImage(wxDC& dc, const wxSize& page, const wxSize& ppi);
    // Printing captures the window first and frees the image afterwards.
    PanePrintout::Hooks PrintHooks();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    void OnFilePrint(wxCommandEvent& event);
    void OnFilePrintPreview(wxCommandEvent& event);
    void OnPreviewImage(wxCommandEvent& event);
    void OnSaveImage(wxCommandEvent& event);
    void OnSaveProject(wxCommandEvent& event);
    void OnZoomAll(wxCommandEvent& event);
    void OnDrawLine(wxCommandEvent& event);
    void OnDiscreteDomain(wxCommandEvent& event);
    void OnBackgroundCells(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    // The modelling commands (drawing, boundaries, loads, selecting and moving, clear, undo
    // and redo, the bars, the placeholders) with their enable and check rules.
    void BindModellingCommands();
    void OnModellingCommand(wxCommandEvent& event);
    void OnUpdateModellingCommand(wxUpdateUIEvent& event);

    // Starting the solvers, the "Adaptive" switch and the adaptive parameters.
    void BindLaunchCommands();
    void WriteLaunchState(std::ostream& out) const;
    void RunSolver(int command);
    void OnRunESPIMLinear(wxCommandEvent& event);
    void OnRunEFGBucket(wxCommandEvent& event);
    void OnRunEFGTriangle(wxCommandEvent& event);
    void OnRunNSPIMLinear(wxCommandEvent& event);
    void OnRunFEM(wxCommandEvent& event);
    void OnRunESPIMQuadratic(wxCommandEvent& event);
    void OnRunNSPIMQuadratic(wxCommandEvent& event);
    void OnRunESRPIM(wxCommandEvent& event);
    void OnSetAdaptive(wxCommandEvent& event);
    void OnAdaptiveParameter(wxCommandEvent& event);
    void OnUpdateAdaptiveSolver(wxUpdateUIEvent& event);
    void OnUpdateNonAdaptiveSolver(wxUpdateUIEvent& event);
    void OnUpdateSetAdaptive(wxUpdateUIEvent& event);

    // ---- view commands: pan and zoom modes and steps, restore, colours, font, exit and
    // the pointer shapes (DisplacementviewView.cpp) ----
    void BindViewCommands();
    void WriteViewState(std::ostream& out) const;
    void OnViewCommand(int command);
    void OnChooseFont();
    void OnSetCursor(wxSetCursorEvent& event);
    int m_nShownCursor = -1;  // the ViewCursor the pointer last got over the view; -1 none

    // The figure export: File "Export .Fig file" asks for the file and what to write.
    void BindExportCommands();
    void ExportFig();

    // ---- mouse and keyboard input (DisplacementviewInput.cpp) ----
    friend class DisplacementviewEditorHost;
    void BindInputHandlers();

    BriselDocument* m_pDoc = nullptr;
    CBriselView* m_pPromptPane = nullptr;
    std::unique_ptr<wxGLContext> m_hRC;
    bool m_bContextFailed = false;
    wxRect m_rectClient;
    std::unique_ptr<wxFont> m_pLogFont;
    unsigned m_nFontListBase = 0;

    wxDECLARE_EVENT_TABLE();
};
