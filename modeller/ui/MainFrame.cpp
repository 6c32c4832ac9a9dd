/*
 * Builds the menu, three toolbars and status bar from command tables. It docks the bars with an
 * AUI manager around the client notebook and keeps the status panes current from a clock timer and
 * idle events. The frame's own commands get their enabled and checked states from
 * FrameCommandState, through a FrameFlags snapshot of the bars, launcher marks and active project
 * window. The HarnessClient methods let a test harness work against the active project window:
 * read state, capture the view, locate items and pixels, and run named steps.
 */
#include "modeller/ui/MainFrame.h"

#include <algorithm>
#include <ostream>

#include <wx/datetime.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "modeller/ui/core/BriselTables.h"
#include "modeller/ui/BriselView.h"
#include "modeller/ui/ConditionDialogEditor.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/core/FrameLayout.h"
#include "modeller/ui/PictureBitmap.h"
#include "modeller/ui/QuarnTreeView.h"
#include "modeller/ui/SplashWnd.h"
#include "modeller/ui/SmallDialogCommands.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/core/ToolbarArt.h"

using namespace brisel;

// The static table routes the clock timer, idle, close and the frame's own commands; the launcher
// and mode commands are bound at run time from the constructor.
wxBEGIN_EVENT_TABLE(CMainFrame, quarn::gui::DocumentParentFrame)
    EVT_TIMER(wxID_ANY, CMainFrame::OnTimer)
    EVT_IDLE(CMainFrame::OnIdle)
    EVT_CLOSE(CMainFrame::OnClose)
    QUARN_EVT_COMMAND(ID_VIEW_TOOLBAR, CMainFrame::OnViewToolbar)
    QUARN_EVT_COMMAND_UI(ID_VIEW_TOOLBAR, CMainFrame::OnUpdateFrameCommand)
    QUARN_EVT_COMMAND(ID_VIEW_STATUS_BAR, CMainFrame::OnViewStatusBar)
    QUARN_EVT_COMMAND_UI(ID_VIEW_STATUS_BAR, CMainFrame::OnUpdateFrameCommand)
    QUARN_EVT_COMMAND(ID_FILE_CLOSE, CMainFrame::OnFileClose)
    QUARN_EVT_COMMAND_UI(ID_FILE_CLOSE, CMainFrame::OnUpdateFrameCommand)
    QUARN_EVT_COMMAND_UI(ID_PREPROCESSOR, CMainFrame::OnUpdateFrameCommand)
    QUARN_EVT_COMMAND_UI(ID_RESULT_VIEWER, CMainFrame::OnUpdateFrameCommand)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame()
    : quarn::gui::DocumentParentFrame(kAppTitle, wxSize(800, 600),
                                      wxDEFAULT_FRAME_STYLE | wxMAXIMIZE),
      m_timers(this) {
    BindLaunchCommands();
    BindModeCommands();
}

// The dock manager is detached from the frame here, before the frame's windows go.
CMainFrame::~CMainFrame() { m_dock.UnInit(); }

wxToolBar* CMainFrame::CreateCommandToolBar(int resource, long orientation) {
    // An unknown resource gives no bar, which OnCreate treats as failure.
    const quarn::platform::ToolbarTable* table = FindToolbarTable(resource);
    if (!table)
        return nullptr;
    auto* bar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_NODIVIDER | orientation);
    bar->SetToolBitmapSize(wxSize(kItemImageWidth, kItemImageHeight));
    // One image strip holds the button images in order. The index advances only for real buttons,
    // so separators (command 0) take no image: buttons {10, 0, 11} take images 0 and 1.
    const Picture strip = ToolbarStrip(*table);
    int index = 0;
    for (int command : table->buttons) {
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        // The command's text supplies both the short tooltip and the longer status-bar prompt.
        const std::string text = CommandText(command);
        bar->AddTool(quarn::gui::WxId(command), wxEmptyString, PictureToBitmap(StripImage(strip, index++)),
                     wxString::FromUTF8(quarn::platform::ToolTip(text)),
                     IsToggleButton(command) ? wxITEM_CHECK : wxITEM_NORMAL);
        bar->SetToolLongHelp(quarn::gui::WxId(command), wxString::FromUTF8(quarn::platform::StatusPrompt(text)));
    }
    // A bar that cannot lay itself out is destroyed rather than left as a child of the frame, and
    // null is returned.
    if (!bar->Realize()) {
        bar->Destroy();
        return nullptr;
    }
    AddCommandToolBar(bar);
    return bar;
}

namespace {

// The room a status pane needs beside its text for its border and margins.
constexpr int kPaneMargin = 16;
// The texts the coordinate and clock panes are first sized for: a coordinate of four
// digits before the point with a sign, and the clock.
constexpr const char* kCoordinateSample = "x=-0000.00";
constexpr const char* kClockSample = "00:00:00";

// The last pane shares its right end with the size grip a window that is not maximised
// shows; the grip is as wide as the bar is high.
int GripAllowance(const wxStatusBar& bar, std::size_t pane, std::size_t panes) {
    // Only the last pane gets the extra room: with 5 panes and a bar 22 pixels high, pane 4 gains
    // 22 and the others 0.
    return pane + 1 == panes ? bar.GetBestSize().y : 0;
}

}  // namespace

bool CMainFrame::CreateStatusPanes() {
    const auto& panes = StatusPanes();
    // The field count follows the pane table; the widths are set once they are worked out below.
    m_wndStatusBar = CreateStatusBar(int(panes.size()));
    if (!m_wndStatusBar)
        return false;
    m_paneWidths.clear();
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const StatusPane& pane = panes[i];
        int width = pane.width;
        if (width == 0) {
            // A zero width means the pane is sized to its own table text plus 12 pixels.
            width = m_wndStatusBar->GetTextExtent(pane.text).x + 12;
        } else if (width > 0) {
            // The panes' widths in pixels were chosen for a smaller system font than ours.
            const char* sample = int(i) == kStatusPaneClock ? kClockSample : kCoordinateSample;
            // Positive widths only grow to fit the sample; negative widths (the stretching pane)
            // pass through unchanged. Width 60 with a 50-pixel clock sample becomes max(60, 66) =
            // 66, plus the grip allowance if it is the last pane.
            width = std::max(width, m_wndStatusBar->GetTextExtent(sample).x + kPaneMargin) +
                    GripAllowance(*m_wndStatusBar, i, panes.size());
        }
        // m_paneWidths stays parallel to the status fields, so SetPaneText can widen a pane later.
        m_paneWidths.push_back(width);
    }
    m_wndStatusBar->SetStatusWidths(int(m_paneWidths.size()), m_paneWidths.data());
    SetStatusText(kIdleMessage, 0);
    return true;
}

void CMainFrame::SetPaneText(int pane, const wxString& text) {
    // A missing status bar or an out-of-range pane is ignored.
    if (!m_wndStatusBar || pane < 0 || pane >= m_wndStatusBar->GetFieldsCount())
        return;
    // Only fixed-width panes widen, since the stretching pane is negative. Panes never shrink: a
    // shorter text leaves the wider width in place.
    if (std::size_t(pane) < m_paneWidths.size() && m_paneWidths[std::size_t(pane)] > 0) {
        const int needed = m_wndStatusBar->GetTextExtent(text).x + kPaneMargin +
                           GripAllowance(*m_wndStatusBar, std::size_t(pane), m_paneWidths.size());
        // Text 80 pixels wide in a 90-pixel pane needs 96, so the pane widens to 96 and all widths
        // are applied again.
        if (needed > m_paneWidths[std::size_t(pane)]) {
            m_paneWidths[std::size_t(pane)] = needed;
            m_wndStatusBar->SetStatusWidths(int(m_paneWidths.size()), m_paneWidths.data());
        }
    }
    m_wndStatusBar->SetStatusText(text, pane);
}

bool CMainFrame::OnCreate() {
    // All three bars and the status bar must exist before docking; any failure stops creation.
    m_wndToolBar = CreateCommandToolBar(IDR_MAINFRAME, wxTB_HORIZONTAL);
    m_wndDrawBar = CreateCommandToolBar(IDR_DRAWBAR, wxTB_VERTICAL);
    m_wndDrawEditBar = CreateCommandToolBar(IDR_DRAW_EDIT_BAR, wxTB_HORIZONTAL);
    if (!m_wndToolBar || !m_wndDrawBar || !m_wndDrawEditBar)
        return false;
    if (!CreateStatusPanes())
        return false;

    // The main toolbar on top with the drawing edit bar beside it; the drawing bar on the
    // right; each can be moved to any side.
    m_dock.SetManagedWindow(this);
    // The notebook is the centre pane; the two horizontal bars share row 0 at the top, at
    // positions 0 and 1.
    m_dock.AddPane(GetClientNotebook(), wxAuiPaneInfo().Name("client").CenterPane());
    m_dock.AddPane(m_wndToolBar,
                   wxAuiPaneInfo().Name("toolbar").ToolbarPane().Top().Row(0).Position(0));
    m_dock.AddPane(m_wndDrawEditBar,
                   wxAuiPaneInfo().Name("drawedit").ToolbarPane().Top().Row(0).Position(1));
    m_dock.AddPane(m_wndDrawBar, wxAuiPaneInfo().Name("drawbar").ToolbarPane().Right());
    // Update applies the added panes to the layout.
    m_dock.Update();

    m_timers.Start(ID_CLOCK_TIMER, kClockPeriodMs);
    // The clock pane is filled at once instead of waiting for the first tick.
    UpdateClock();
    CSplashWnd::ShowSplash(this);
    // ShowBar does nothing for a bar already shown.
    ShowBar(m_wndDrawBar, true);
    ShowBar(m_wndDrawEditBar, true);
    return true;
}

wxMenuBar* CMainFrame::BuildMainMenu() {
    // A menu resource that fails to load gives no menu bar.
    if (!m_menu.LoadMenu(IDR_BRISEL))
        return nullptr;
    m_menu.SetItemBitmap(std::nullopt, ID_ABOUT_TOVI, IDB_TOVI);
    // A later toolbar's image replaces an earlier one's; there is no toolbar 191.
    m_menu.LoadToolbars({IDR_MAINFRAME, IDR_DRAW_EDIT_BAR, IDR_TOOLBAR_191, IDR_DRAWBAR});
    // The menu bar is handed out, while m_menu keeps the item records used by ApplyState and
    // ImageOf.
    return m_menu.DetachMenuBar();
}

void CMainFrame::ApplyMenuItemState(wxMenuItem* item, const quarn::gui::CommandUiState& state) {
    // Items the bitmap menu does not manage fall back to the base frame's handling.
    if (!m_menu.ApplyState(item, state.enabled, state.checked))
        quarn::gui::DocumentParentFrame::ApplyMenuItemState(item, state);
}

void CMainFrame::UpdateClock() {
    const wxDateTime now = wxDateTime::Now();
    SetPaneText(kStatusPaneClock, ClockText(now.GetHour(), now.GetMinute(), now.GetSecond()));
    // Update repaints the bar at once, so the new time shows without waiting for the next paint.
    if (m_wndStatusBar)
        m_wndStatusBar->Update();
}

void CMainFrame::OnTimer(wxTimerEvent&) { UpdateClock(); }

void CMainFrame::OnIdle(wxIdleEvent& event) {
    // The key indicators show their text while the lock is on.
    if (m_wndStatusBar) {
        // Panes 1 to 3 pair with the Caps, Num and Scroll lock keys; each shows its table text
        // while its lock is on and is empty otherwise.
        const std::pair<int, wxKeyCode> keys[] = {
            {1, WXK_CAPITAL}, {2, WXK_NUMLOCK}, {3, WXK_SCROLL}};
        for (const auto& [pane, key] : keys) {
            const wxString text = wxGetKeyState(key) ? StatusPanes()[pane].text : "";
            // The text is set only when it changes, so idle passes cause no needless repaints.
            if (m_wndStatusBar->GetStatusText(pane) != text)
                m_wndStatusBar->SetStatusText(text, pane);
        }
    }
    // Skip lets other idle handlers, such as UpdateTitle, still run.
    event.Skip();
}

bool CMainFrame::IsBarShown(wxToolBar* bar) {
    const wxAuiPaneInfo& pane = m_dock.GetPane(bar);
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::ShowBar(wxToolBar* bar, bool show) {
    wxAuiPaneInfo& pane = m_dock.GetPane(bar);
    // Unknown bars and requests that change nothing return without a layout Update.
    if (!pane.IsOk() || pane.IsShown() == show)
        return;
    pane.Show(show);
    m_dock.Update();
}

void CMainFrame::OnViewToolbar(wxCommandEvent&) {
    ShowBar(m_wndToolBar, !IsBarShown(m_wndToolBar));
}

void CMainFrame::OnViewStatusBar(wxCommandEvent&) {
    m_wndStatusBar->Show(!m_wndStatusBar->IsShown());
    // The size event lays out the client area again around the shown or hidden bar.
    SendSizeEvent();
}

namespace {

// Takes a snapshot of the frame's marks and bar visibility, plus the active project window's
// text-window flag, for the state table.
FrameFlags FlagsOf(CMainFrame& frame, int preprocessor, int resultViewer, bool toolbar,
                   bool statusBar) {
    FrameFlags flags;
    flags.preprocessorCheck = preprocessor;
    flags.resultViewerCheck = resultViewer;
    flags.mainToolbarShown = toolbar;
    flags.statusBarShown = statusBar;
    if (CSplitterView* window = frame.GetActiveProjectWindow()) {
        flags.hasProjectWindow = true;
        flags.textWindow = window->GetTextWindowFlag();
    }
    return flags;
}

void Apply(wxUpdateUIEvent& event, const FrameFlags& flags) {
    const CommandState state = FrameCommandState(quarn::gui::CommandOf(event.GetId()), flags);
    // Commands the table does not handle are skipped, so other handlers can set their state.
    if (!state.handled) {
        event.Skip();
        return;
    }
    event.Enable(state.enabled);
    event.Check(state.checked);
}

}  // namespace

void CMainFrame::OnUpdateFrameCommand(wxUpdateUIEvent& event) {
    // One handler serves all the frame commands; FrameCommandState chooses by command id.
    Apply(event, FlagsOf(*this, m_nPreprocessorCheck, m_nResultViewerCheck,
                         IsBarShown(m_wndToolBar), m_wndStatusBar->IsShown()));
}

void CMainFrame::OnFileClose(wxCommandEvent&) {
    // The close goes through the document manager, which asks to save a modified document.
    if (quarn::gui::DocumentWindow* window = GetActiveDocumentWindow())
        if (wxDocument* document = window->GetDocument())
            document->GetDocumentManager()->CloseDocument(document);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if (wxDocManager* manager = wxDocManager::GetDocumentManager()) {
        // A close that cannot be refused leaves nobody to answer "Save changes?".
        if (!event.CanVeto())
            for (wxDocument* document : manager->GetDocumentsVector())
                document->Modify(false);
        // The close is forced when it cannot be vetoed. Otherwise a cancelled save prompt makes
        // CloseDocuments return false, and the frame stays.
        if (!manager->CloseDocuments(!event.CanVeto())) {
            event.Veto();
            return;
        }
    }
    // Reached only once every document is closed, or when no document manager exists.
    m_timers.Stop(ID_CLOCK_TIMER);
    Destroy();
}

CSplitterView* CMainFrame::GetActiveProjectWindow() const {
    // Null when there is no active document window or it is not a project window.
    return dynamic_cast<CSplitterView*>(GetActiveDocumentWindow());
}

void CMainFrame::WriteState(std::ostream& out) {
    // State is written as key=value lines, one per line.
    out << "splash=" << CSplashWnd::IsOpen() << '\n';
    if (CSplashWnd* splash = CSplashWnd::Open()) {
        const wxRect r = splash->GetScreenRect();
        out << "splash.rect=" << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\n';
    }
    // The status panes whose text is cut short.
    out << "status.cut=";
    // Without a status bar an empty status.cut line is still written.
    if (m_wndStatusBar)
        for (int i = 0; i < m_wndStatusBar->GetFieldsCount(); ++i)
            if (m_wndStatusBar->GetField(i).IsEllipsized())
                out << i << ' ';
    out << '\n';
    // Writes one digit per bar in the order main, edit, drawing, e.g. "bars=101".
    out << "bars=" << IsBarShown(m_wndToolBar) << IsBarShown(m_wndDrawEditBar)
        << IsBarShown(m_wndDrawBar) << '\n';
    for (int command : {ID_FILE_NEW, ID_DRAW_LINE, ID_ABOUT_TOVI, ID_ZOOM_BY, ID_SOURCE_POINT,
                        ID_TEXT_WINDOW}) {
        // Writes the resource and index each sample command's menu image came from, so the toolbar
        // order's overriding can be checked.
        const ImageSource source = m_menu.ImageOf(command);
        out << "menuimage." << command << '=' << source.resource << ' ' << source.index << '\n';
    }
    if (CSplitterView* window = GetActiveProjectWindow())
        window->WriteState(out);
}

bool CMainFrame::CaptureView(const std::string& path) {
    CSplitterView* window = GetActiveProjectWindow();
    // Fails when there is no active project window.
    return window && window->GetDrawingView()->CaptureToFile(path);
}

wxWindow* CMainFrame::PointerWindow() {
    CSplitterView* window = GetActiveProjectWindow();
    return window ? window->GetDrawingView() : nullptr;
}

wxWindow* CMainFrame::ItemPlace(const std::string& text, wxPoint& at) {
    CSplitterView* window = GetActiveProjectWindow();
    CQuarnTreeView* tree = window ? window->GetTreeView() : nullptr;
    // A tree item label is tried first; its centre comes back in at.
    if (tree && tree->ItemLabelCentre(text, at))
        return tree;
    // Else the tab of the project window with that title, where a user clicks to bring the
    // window to the front. The toolkit tells only which tab a point falls on, so the points
    // of the window are tried.
    wxNotebook* pages = GetClientNotebook();
    if (!pages)
        return nullptr;
    int page = wxNOT_FOUND;
    // The first tab whose title matches exactly is taken.
    for (std::size_t i = 0; i < pages->GetPageCount() && page == wxNOT_FOUND; ++i)
        if (pages->GetPageText(i).utf8_string() == text)
            page = int(i);
    if (page == wxNOT_FOUND)
        return nullptr;
    const wxSize size = pages->GetClientSize();
    wxRect tab;
    // Every second pixel of the notebook's client area is probed, and a rectangle grows over the
    // hits; its centre becomes the point.
    for (int y = 0; y < size.y; y += 2)
        for (int x = 0; x < size.x; x += 2)
            if (pages->HitTest(wxPoint(x, y)) == page)
                tab.Union(wxRect(x, y, 1, 1));
    if (tab.IsEmpty())
        return nullptr;
    at = wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2);
    return pages;
}

bool CMainFrame::ModelToPixel(double x, double y, double& column, double& row) {
    CSplitterView* window = GetActiveProjectWindow();
    CDisplacementview* view = window ? window->GetDrawingView() : nullptr;
    // A view with no height yet cannot turn model points into rows.
    if (!view || view->m_nCy <= 0)
        return false;
    // The transform counts rows from the bottom, the pointer from the top.
    const ModelPoint at = view->ModelToWindow(x, y);
    column = at.x;
    // With a view 400 high, a point 100 up from the bottom lands on row 300.
    row = view->m_nCy - at.y;
    return true;
}

bool CMainFrame::RunStep(const quarn::gui::HarnessStep& step) {
    CSplitterView* window = GetActiveProjectWindow();
    // Condition and small-dialog steps are offered first; each returns true only when it took the
    // step.
    if (RunConditionStep(step, window) || RunSmallDialogStep(step, window))
        return true;
    // modelling:PATH writes the modelling commands' states and the view's editing flags.
    if (step.name == "modelling")
        return window && window->GetDrawingView()->WriteModellingState(step.arg);
    // print:PATH prints the drawing view onto a page image written as a bitmap file.
    if (step.name == "print")
        return window && window->GetDrawingView()->PrintToFile(step.arg);
    // tree:TEXT selects the model tree's item with that text.
    if (step.name == "tree")
        return window && window->GetTreeView()->SelectItemWithText(step.arg);
    // pane:tree|drawing|prompt makes that pane of the active project window the active one.
    if (step.name != "pane" || !window)
        return false;
    // An unknown pane name gives null, and the step fails.
    wxWindow* pane = step.arg == "tree"      ? static_cast<wxWindow*>(window->GetTreeView())
                     : step.arg == "drawing" ? static_cast<wxWindow*>(window->GetDrawingView())
                     : step.arg == "prompt"  ? static_cast<wxWindow*>(window->GetPromptPane())
                                             : nullptr;
    if (!pane)
        return false;
    pane->SetFocus();
    // Sets both the keyboard focus and the project window's record of its active pane.
    window->SetActivePane(pane);
    return true;
}
