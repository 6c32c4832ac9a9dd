// The main frame: menu bar, the three toolbars, the status bar with its clock, and the
// project windows in its client area.
#pragma once

#include <vector>

#include <wx/aui/framemanager.h>

#include "modeller/ui/BitmapMenu.h"
#include "platform/ProcessStarter.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/TestHarness.h"
#include "platform/gui/Timers.h"

class wxToolBar;
class wxStatusBar;
class CSplitterView;

class CMainFrame : public quarn::gui::DocumentParentFrame, public quarn::gui::HarnessClient {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the bars, starts the clock and shows the splash; false when a bar cannot be
    // created.
    bool OnCreate();
    // Builds the document menu with its images; the frame keeps the item records.
    wxMenuBar* BuildMainMenu();

    virtual void UpdateClock();
    // Shows a text in a status pane; the pane widens when the text needs more room than it
    // has, so a coordinate is never cut short.
    void SetPaneText(int pane, const wxString& text);

    // Shows or hides one of the toolbars; the drawing view's toolbar commands use these.
    bool IsBarShown(wxToolBar* bar);
    void ShowBar(wxToolBar* bar, bool show);
    wxToolBar* GetDrawBar() const { return m_wndDrawBar; }
    wxToolBar* GetDrawEditBar() const { return m_wndDrawEditBar; }

    // The active project window, or null.
    CSplitterView* GetActiveProjectWindow() const;

    // Starts a program of the suite and tells in the status bar when it has ended; empty
    // on success, else why it did not start.
    std::string StartProgram(const std::string& name,
                             const quarn::platform::StartRequest& request);
    const quarn::platform::ChildProcesses& StartedPrograms() const { return m_children; }

    // HarnessClient
    void WriteState(std::ostream& out) override;
    bool CaptureView(const std::string& path) override;
    bool RunStep(const quarn::gui::HarnessStep& step) override;
    wxWindow* PointerWindow() override;
    wxWindow* ItemPlace(const std::string& text, wxPoint& at) override;
    bool ModelToPixel(double x, double y, double& column, double& row) override;

protected:
    void ApplyMenuItemState(wxMenuItem* item, const quarn::gui::CommandUiState& state) override;

private:
    wxToolBar* CreateCommandToolBar(int resource, long orientation);
    bool CreateStatusPanes();
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnViewToolbar(wxCommandEvent& event);
    void OnViewStatusBar(wxCommandEvent& event);
    void OnFileClose(wxCommandEvent& event);
    // Check marks and enabling of the frame's own commands (bars, close, and the two
    // launcher items whose marks the frame keeps).
    void OnUpdateFrameCommand(wxUpdateUIEvent& event);

    // The result viewer and the reaping of the programs started.
    void BindLaunchCommands();
    void OnStartResultViewer(wxCommandEvent& event);
    void OnReapTimer(wxTimerEvent& event);
    quarn::platform::ChildProcesses m_children;

    // The pipeline modes, the title that names the active project, "About Tovi", and the
    // unsaved work that closing the program asks about.
    void BindModeCommands();
    void OnPreprocessor(wxCommandEvent& event);
    void OnAnalysisMode(wxCommandEvent& event);
    void OnAboutTovi(wxCommandEvent& event);
    void UpdateTitle(wxIdleEvent& event);

    wxStatusBar* m_wndStatusBar = nullptr;
    std::vector<int> m_paneWidths;  // the status panes' widths (-1: the stretching pane)
    wxToolBar* m_wndToolBar = nullptr;
    wxToolBar* m_wndDrawBar = nullptr;
    wxToolBar* m_wndDrawEditBar = nullptr;
    CBitmapMenu m_menu;
    int m_nPreprocessorCheck = 0;
    int m_nResultViewerCheck = 0;

    wxAuiManager m_dock;
    quarn::gui::TimerSet m_timers;

    wxDECLARE_EVENT_TABLE();
};
