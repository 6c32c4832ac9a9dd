// The viewer's main frame: the menu bar, the main and visualisation toolbars, the status bar
// with the step, cursor, time and date panes, and the client area split into the entity
// tree and the result view. Every command goes to the result view first, whichever pane
// has the focus. The main menu stays greyed until the first result file is shown.
#pragma once

#include <set>

#include <wx/aui/framemanager.h>

#include "platform/gui/CommandRouting.h"
#include "platform/gui/TestHarness.h"
#include "platform/gui/Timers.h"

class wxPrintData;
class wxSplitterWindow;
class wxStatusBar;
class wxToolBar;
class CLeftView;

namespace quarn::platform {
class RecentFileList;
}
namespace quarn::post {
class CQuarnPostDoc;
class ResultViewWindow;
}  // namespace quarn::post

class CMainFrame : public quarn::gui::DocumentParentFrame, public quarn::gui::HarnessClient {
public:
    // The document, the recent files and the print settings outlive the frame.
    CMainFrame(quarn::post::CQuarnPostDoc& doc, const quarn::platform::RecentFileList& recent,
               wxPrintData& printData);
    ~CMainFrame() override;

    // Menu bar, bars, status panes, the clock and the greyed menu; false when a part of it
    // cannot be made.
    bool OnCreate();
    // The splitter with the tree on the left and the result view on the right.
    bool OnCreateClient();

    void DisableMainMenu();
    void EnableMainMenu();
    bool IsMainMenuEnabled() const { return m_menuEnabled; }

    // After a document was opened or emptied: the title, the panes and the recent files.
    void OnDocumentChanged();
    // The File menu's recent files as the list holds them now.
    void UpdateRecentFileMenu();

    quarn::post::ResultViewWindow* GetResultView() const { return m_view; }
    CLeftView* GetLeftView() const { return m_tree; }
    wxToolBar* GetVisualizationBar() const { return m_wndVisualizationBar; }

    // HarnessClient
    void WriteState(std::ostream& out) override;
    bool CaptureView(const std::string& path) override;
    bool RunStep(const quarn::gui::HarnessStep& step) override;
    wxWindow* PointerWindow() override;
    bool ModelToPixel(double x, double y, double& column, double& row) override;

protected:
    // Commands reach the result view first, as if it always were the active pane.
    bool TryBefore(wxEvent& event) override;
    void ApplyMenuItemState(wxMenuItem* item, const quarn::gui::CommandUiState& state) override;

private:
    wxToolBar* CreateCommandToolBar(int resource);
    bool CreateStatusPanes();
    bool IsBarShown(wxWindow* bar);
    void ShowBar(wxWindow* bar, bool show);
    // The items greyed until a result is shown, found by their positions.
    std::vector<wxMenuItem*> GreyedItems() const;

    void UpdateClock();
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnToggleToolbar(wxCommandEvent& event);
    void OnToggleStatusBar(wxCommandEvent& event);
    void OnToggleVisualizationBar(wxCommandEvent& event);
    void OnUpdateFrameCommand(wxUpdateUIEvent& event);
    void OnNextPane(wxCommandEvent& event);

    quarn::post::CQuarnPostDoc& m_doc;
    const quarn::platform::RecentFileList& m_recent;
    wxPrintData& m_printData;
    quarn::gui::DocumentWindow* m_client = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    CLeftView* m_tree = nullptr;
    quarn::post::ResultViewWindow* m_view = nullptr;
    wxStatusBar* m_wndStatusBar = nullptr;
    wxToolBar* m_wndToolBar = nullptr;
    wxToolBar* m_wndVisualizationBar = nullptr;
    bool m_menuEnabled = false;
    std::set<wxMenuItem*> m_greyed;

    wxAuiManager m_dock;
    quarn::gui::TimerSet m_timers;
};
