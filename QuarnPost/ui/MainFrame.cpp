/*
 * The main window builds its menus, two command toolbars and status bar from tables, splits its
 * client area into the entity tree and the result view, and docks everything with a wxAui manager.
 * Most handlers use the bar and pane pointers that OnCreate sets, and they check m_view and m_tree
 * for null. DisableMainMenu greys table-given menu positions and records them in m_greyed, and
 * ApplyMenuItemState keeps them grey through update-UI passes until EnableMainMenu. Idle and timer
 * handlers keep status panes 1 to 4 current. WriteState, CaptureView, ModelToPixel and RunStep let
 * a scripted harness drive and inspect the window.
 */
#include "QuarnPost/ui/MainFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>

#include <wx/clipbrd.h>
#include <wx/dnd.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/prntbase.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "QuarnPost/core/CommandIds.h"
#include "QuarnPost/core/FrameRules.h"
#include "QuarnPost/core/QuarnPostDoc.h"
#include "QuarnPost/core/QuarnPostTables.h"
#include "platform/RecentFiles.h"
#include "QuarnPost/ui/LeftView.h"
#include "QuarnPost/ui/PostMenus.h"
#include "QuarnPost/ui/ResultViewWindow.h"
#include "QuarnPost/ui/SectionCurveWindow.h"
#include "platform/gui/CommandId.h"
#include "platform/gui/RealInput.h"
#include "platform/gui/WindowText.h"

using namespace quarn::post;
using quarn::gui::CommandOf;
using quarn::gui::WxId;

// The document, recent list and print data are held by reference and must outlive the frame.
CMainFrame::CMainFrame(CQuarnPostDoc& doc, const quarn::platform::RecentFileList& recent, wxPrintData& printData)
    : quarn::gui::DocumentParentFrame(kAppName, wxSize(800, 600), wxDEFAULT_FRAME_STYLE,
                                      quarn::gui::DocumentParentFrame::ClientForm::Single),
      m_doc(doc),
      m_recent(recent),
      m_printData(printData),
      m_timers(this) {
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleToolbar, this, WxId(ID_VIEW_TOOLBAR));
    Bind(wxEVT_MENU, &CMainFrame::OnToggleStatusBar, this, WxId(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_MENU, &CMainFrame::OnToggleVisualizationBar, this, WxId(ID_VIEW_VISUALIZATION_BAR));
    Bind(wxEVT_MENU, &CMainFrame::OnNextPane, this, WxId(ID_NEXT_PANE));
    // Both pane commands go to one handler, because with two panes "next" and "previous" reach the
    // same pane.
    Bind(wxEVT_MENU, &CMainFrame::OnNextPane, this, WxId(ID_PREV_PANE));
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_VISUALIZATION_BAR, ID_FILE_PRINT_SETUP})
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateFrameCommand, this, WxId(id));
    // The commands no class answers, and help without a help book, stay greyed.
    for (int id : UnansweredCommands()) Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateFrameCommand, this, WxId(id));
    for (int id : HelpCommands()) Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateFrameCommand, this, WxId(id));
}

// The dock manager is detached from the frame before the frame's windows go.
CMainFrame::~CMainFrame() { m_dock.UnInit(); }

// Builds one toolbar from its button table, where a 0 entry is a separator. Tooltip and long help
// come from the command's one prompt string. Returns null when there is no table or Realize fails,
// and the half-built bar is destroyed in that case.
wxToolBar* CMainFrame::CreateCommandToolBar(int resource) {
    const quarn::platform::ToolbarTable* table = FindToolbarTable(resource);
    if (!table) return nullptr;
    auto* bar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL);
    bar->SetToolBitmapSize(wxSize(kButtonWidth, kButtonHeight));
    for (int command : table->buttons) {
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        const std::string text = PromptOf(command);
        bar->AddTool(WxId(command), wxEmptyString, ButtonBitmap(command),
                     wxString::FromUTF8(quarn::platform::ToolTip(text)),
                     IsCheckCommand(command) ? wxITEM_CHECK : wxITEM_NORMAL);
        bar->SetToolLongHelp(WxId(command), wxString::FromUTF8(quarn::platform::StatusPrompt(text)));
    }
    if (!bar->Realize()) {
        bar->Destroy();
        return nullptr;
    }
    AddCommandToolBar(bar);
    return bar;
}

// Pane id 0 stretches (-1), and the others take their sizing text's width plus 24. A 60-pixel
// sizing text gives 84, or 104 when it is the last pane. UpdateClock writes panes 3 and 4 and
// OnIdle writes panes 1 and 2, so the table must have at least five panes.
bool CMainFrame::CreateStatusPanes() {
    const std::vector<StatusPane>& panes = StatusPanes();
    m_wndStatusBar = CreateStatusBar(int(panes.size()));
    if (!m_wndStatusBar) return false;
    std::vector<int> widths;
    for (const StatusPane& pane : panes)
        // The theme's field padding comes on top of the text.
        widths.push_back(pane.id == 0 ? -1 : m_wndStatusBar->GetTextExtent(pane.sizingText).x + 24);
    // The last pane shares its room with the sizing grip.
    widths.back() += 20;
    m_wndStatusBar->SetStatusWidths(int(widths.size()), widths.data());
    // Pane 0 is left empty; each other pane shows its sizing text until its owner first writes it.
    for (std::size_t i = 1; i < panes.size(); ++i) SetStatusText(panes[i].sizingText, int(i));
    return true;
}

// The steps run in order and each failure returns false at once, leaving the later bar and pane
// pointers null. The dock is set up only after every window it manages exists.
bool CMainFrame::OnCreate() {
    wxMenuBar* menu = BuildMenuBar(IDR_MAINFRAME);
    if (!menu) return false;
    SetMenuBar(menu);
    SetAcceleratorTable(BuildAccelerators());
    m_wndToolBar = CreateCommandToolBar(IDR_MAINFRAME);
    if (!m_wndToolBar) {
        wxLogDebug("Failed to create toolbar");
        return false;
    }
    if (!CreateStatusPanes()) {
        wxLogDebug("Failed to create status bar");
        return false;
    }
    m_wndVisualizationBar = CreateCommandToolBar(IDR_VISUALIZATION_BAR);
    if (!m_wndVisualizationBar) {
        wxLogDebug("Failed to create toolbar");
        return false;
    }
    if (!OnCreateClient()) return false;

    // The visualisation bar docks in the main toolbar's row, just right of it; either can be
    // moved to any side.
    m_dock.SetManagedWindow(this);
    m_dock.AddPane(m_client, wxAuiPaneInfo().Name("client").CenterPane());
    // Both bars share row 0 of the top dock, and positions 0 and 1 put the visualisation bar to
    // the right.
    m_dock.AddPane(m_wndToolBar, wxAuiPaneInfo().Name("toolbar").ToolbarPane().Top().Row(0).Position(0));
    m_dock.AddPane(m_wndVisualizationBar,
                   wxAuiPaneInfo().Name("visualization").ToolbarPane().Top().Row(0).Position(1));
    m_dock.Update();

    m_timers.Start(kClockTimer, 1000);
    // Filled at once, so the time and date panes are not blank for the timer's first second.
    UpdateClock();
    // The frame starts with no document, so the table's items stay grey until EnableMainMenu.
    DisableMainMenu();
    UpdateRecentFileMenu();
    return true;
}

// Creates the document window, the splitter and both panes. On failure the document window is
// destroyed, taking its children with it, and all four pointers are nulled so the handlers' null
// checks skip them.
bool CMainFrame::OnCreateClient() {
    m_client = new quarn::gui::DocumentWindow(this, nullptr, nullptr);
    m_splitter = new wxSplitterWindow(m_client, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    m_tree = new CLeftView(m_splitter);
    m_view = new ResultViewWindow(m_splitter, m_doc, m_printData);
    m_splitter->SetMinimumPaneSize(20);
    // The tree's column starts 100 pixels wide, or as wide as its items need with this
    // theme's font and check boxes.
    m_tree->FillEntityTree();
    // The tree is filled before GetBestSize so the width covers its items, never less than 100
    // pixels.
    const int treeWidth = std::max(100, m_tree->GetBestSize().x);
    if (!m_splitter->SplitVertically(m_tree, m_view, treeWidth)) {
        m_client->Destroy();
        m_client = nullptr;
        m_splitter = nullptr;
        m_tree = nullptr;
        m_view = nullptr;
        return false;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    m_client->SetSizer(sizer);
    AddDocumentWindow(m_client, wxEmptyString);
    m_client->SetActivePane(m_view);
    return true;
}

// Every event passing through the frame first makes the result view the active pane, so the base
// class's routing sees the view as active even while the tree has the focus.
bool CMainFrame::TryBefore(wxEvent& event) {
    if (m_client && m_view) m_client->SetActivePane(m_view);
    return quarn::gui::DocumentParentFrame::TryBefore(event);
}

// Maps the core's (popup, item) positions to menu items. Positions out of range and separators are
// skipped, so a table that no longer matches the menu greys fewer items rather than failing.
std::vector<wxMenuItem*> CMainFrame::GreyedItems() const {
    std::vector<wxMenuItem*> items;
    wxMenuBar* bar = GetMenuBar();
    const quarn::platform::MenuTable* table = FindMenuTable(IDR_MAINFRAME);
    if (!bar || !table) return items;
    for (const MenuPosition& at : quarn::post::DisableMainMenu(*table)) {
        if (at.popup < 0 || std::size_t(at.popup) >= bar->GetMenuCount()) continue;
        wxMenu* menu = bar->GetMenu(std::size_t(at.popup));
        if (at.item < 0 || std::size_t(at.item) >= menu->GetMenuItemCount()) continue;
        wxMenuItem* item = menu->FindItemByPosition(std::size_t(at.item));
        if (!item->IsSeparator()) items.push_back(item);
    }
    return items;
}

void CMainFrame::DisableMainMenu() {
    m_menuEnabled = false;
    for (wxMenuItem* item : GreyedItems()) {
        // Recording the item lets ApplyMenuItemState keep it grey even when a command handler
        // would enable it.
        m_greyed.insert(item);
        item->Enable(false);
    }
}

void CMainFrame::EnableMainMenu() {
    m_menuEnabled = true;
    m_greyed.clear();
    for (wxMenuItem* item : GreyedItems()) item->Enable(true);
    // The set is cleared before enabling, and the update-UI pass that follows re-greys whatever
    // the command handlers still want disabled.
    UpdateCommandUi();
}

void CMainFrame::ApplyMenuItemState(wxMenuItem* item, const quarn::gui::CommandUiState& state) {
    quarn::gui::CommandUiState shown = state;
    if (m_greyed.count(item)) shown.enabled = false;
    quarn::gui::DocumentParentFrame::ApplyMenuItemState(item, shown);
}

// Recent files fill the File menu at the position of its first recent-file item. When there is no
// such item nothing changes, so the menu must contain one to start with.
void CMainFrame::UpdateRecentFileMenu() {
    wxMenuBar* bar = GetMenuBar();
    if (!bar) return;
    wxMenu* file = bar->GetMenu(0);
    // The list takes the place of the first entry's item; the rest go.
    int at = -1;
    for (std::size_t i = 0; i < file->GetMenuItemCount(); ++i) {
        const int command = CommandOf(file->FindItemByPosition(i)->GetId());
        if (command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + kRecentFileCount) {
            at = int(i);
            break;
        }
    }
    if (at < 0) return;
    for (int k = 0; k < kRecentFileCount; ++k)
        while (wxMenuItem* item = file->FindChildItem(WxId(ID_FILE_MRU_FILE1 + k))) file->Destroy(item);
    const std::vector<std::string> texts = m_recent.MenuTexts();
    if (texts.empty()) {
        // The placeholder keeps the first recent-file id, so the next call finds this position
        // again.
        file->Insert(std::size_t(at), WxId(ID_FILE_MRU_FILE1), "Recent File");
        return;
    }
    for (std::size_t k = 0; k < texts.size(); ++k)
        file->Insert(std::size_t(at) + k, WxId(ID_FILE_MRU_FILE1 + int(k)), quarn::gui::WindowText(texts[k]),
                     wxString::FromUTF8(quarn::platform::StatusPrompt(PromptOf(ID_FILE_MRU_FILE1))));
}

void CMainFrame::OnDocumentChanged() {
    // The title comes from the path and from whether the strain holds a nodal error; then both
    // panes are refilled for the new document.
    SetTitle(quarn::gui::WindowText(FrameTitle(m_doc.FilePath, m_doc.StrainHoldsNodalError())));
    if (m_tree) m_tree->OnInitialUpdate();
    if (m_view) m_view->OnInitialUpdate();
    UpdateRecentFileMenu();
}

bool CMainFrame::IsBarShown(wxWindow* bar) {
    const wxAuiPaneInfo& pane = m_dock.GetPane(bar);
    return pane.IsOk() && pane.IsShown();
}

// Returns early when the pane is unknown or already in the wanted state, so the dock is laid out
// again only on a change.
void CMainFrame::ShowBar(wxWindow* bar, bool show) {
    wxAuiPaneInfo& pane = m_dock.GetPane(bar);
    if (!pane.IsOk() || pane.IsShown() == show) return;
    pane.Show(show);
    m_dock.Update();
}

void CMainFrame::OnToggleToolbar(wxCommandEvent&) { ShowBar(m_wndToolBar, !IsBarShown(m_wndToolBar)); }

void CMainFrame::OnToggleVisualizationBar(wxCommandEvent&) {
    ShowBar(m_wndVisualizationBar, !IsBarShown(m_wndVisualizationBar));
}

void CMainFrame::OnToggleStatusBar(wxCommandEvent&) {
    m_wndStatusBar->Show(!m_wndStatusBar->IsShown());
    // The size event makes the frame lay out its client area again for the gained or lost status
    // bar row.
    SendSizeEvent();
}

// Commands the core's frame rules do not handle are skipped so that other handlers can answer
// them. The check mark is set only on checkable items.
void CMainFrame::OnUpdateFrameCommand(wxUpdateUIEvent& event) {
    FrameFlags flags;
    flags.menuEnabled = m_menuEnabled;
    flags.mainToolbarShown = IsBarShown(m_wndToolBar);
    flags.visualizationBarShown = IsBarShown(m_wndVisualizationBar);
    flags.statusBarShown = m_wndStatusBar && m_wndStatusBar->IsShown();
    const CommandState state = FrameCommandState(CommandOf(event.GetId()), flags);
    if (!state.handled) {
        event.Skip();
        return;
    }
    event.Enable(state.enabled);
    if (event.IsCheckable()) event.Check(state.checked);
}

void CMainFrame::OnNextPane(wxCommandEvent&) {
    // Two panes: the next and the previous one are the same, the one without the focus.
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == m_tree)
        m_view->SetFocus();
    else
        m_tree->SetFocus();
}

// localtime_r fills the caller's own tm, so nothing is shared with other callers of localtime.
void CMainFrame::UpdateClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SetStatusText(wxString::FromUTF8(TimePaneText(local)), 3);
    SetStatusText(wxString::FromUTF8(DatePaneText(local)), 4);
}

void CMainFrame::OnTimer(wxTimerEvent& event) {
    if (event.GetId() == kClockTimer) UpdateClock();
}

// Each pane's text is compared before it is set, so an unchanged text does not redraw the pane on
// every idle event.
void CMainFrame::OnIdle(wxIdleEvent& event) {
    if (m_wndStatusBar && m_view) {
        const wxString step = wxString::FromUTF8(m_view->Steps().StepPaneText());
        const wxString cursor = wxString::FromUTF8(m_view->Mouse().CursorPane());
        if (m_wndStatusBar->GetStatusText(1) != step) m_wndStatusBar->SetStatusText(step, 1);
        if (m_wndStatusBar->GetStatusText(2) != cursor) m_wndStatusBar->SetStatusText(cursor, 2);
    }
    event.Skip();
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    // Esc stops an animation from either pane; otherwise the key goes its usual way.
    if (event.GetKeyCode() == WXK_ESCAPE && m_view && m_view->StopAnimation()) return;
    event.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // The clock stops and the view ends any interaction before the base close handling, which the
    // skip lets run.
    m_timers.Stop(kClockTimer);
    if (m_view) {
        m_view->EndInteraction();
        // The curve window reads the view's line: it goes first.
        m_view->CloseCurveWindow();
    }
    event.Skip();
}

// Writes bools as 0 and 1. For example, "bars=101" means the toolbar and the status bar are shown
// and the visualisation bar is hidden. Each "menu.N" line has one character per item: '-' for a
// separator, '1' for enabled, '0' for greyed. After the recent paths come the view's lines, the
// tree's lines and the focus.
void CMainFrame::WriteState(std::ostream& out) {
    out << "bars=" << IsBarShown(m_wndToolBar) << IsBarShown(m_wndVisualizationBar)
        << (m_wndStatusBar && m_wndStatusBar->IsShown()) << '\n';
    out << "menu.enabled=" << m_menuEnabled << '\n';
    if (wxMenuBar* bar = GetMenuBar()) {
        for (std::size_t p = 0; p < bar->GetMenuCount(); ++p) {
            wxMenu* menu = bar->GetMenu(p);
            out << "menu." << p << '=';
            for (std::size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
                const wxMenuItem* item = menu->FindItemByPosition(i);
                out << (item->IsSeparator() ? '-' : item->IsEnabled() ? '1' : '0');
            }
            out << '\n';
        }
    }
    for (std::size_t k = 0; k < m_recent.Paths().size(); ++k) out << "recent=" << m_recent.Paths()[k] << '\n';
    if (m_view) m_view->WriteState(out);
    if (m_tree) m_tree->WriteState(out);
    wxWindow* focus = wxWindow::FindFocus();
    out << "focus=" << (focus == m_tree ? "tree" : focus == m_view ? "view" : "other") << '\n';
}

bool CMainFrame::CaptureView(const std::string& path) { return m_view && m_view->CaptureToFile(path); }

wxWindow* CMainFrame::PointerWindow() { return m_view; }

// False when there is no view; otherwise the model point's screen position is returned through
// column and row.
bool CMainFrame::ModelToPixel(double x, double y, double& column, double& row) {
    if (!m_view) return false;
    const PixelPoint at = m_view->Core().ModelToScreen(x, y);
    column = at.x;
    row = at.y;
    return true;
}

// Runs one named harness step. It returns false for an unknown name, a missing pane or window, or
// a failed action.
bool CMainFrame::RunStep(const quarn::gui::HarnessStep& step) {
    // pane:tree|view gives that pane the focus.
    if (step.name == "pane") {
        wxWindow* pane = step.arg == "tree" ? static_cast<wxWindow*>(m_tree)
                         : step.arg == "view" ? static_cast<wxWindow*>(m_view)
                                              : nullptr;
        if (!pane) return false;
        pane->SetFocus();
        return true;
    }
    // drop:PATH drops the file on the window, as a file manager would.
    if (step.name == "drop") {
        // Calls the frame's file drop target directly at (0, 0), so the window's own drop handling
        // runs.
        auto* target = dynamic_cast<wxFileDropTarget*>(GetDropTarget());
        if (!target) return false;
        wxArrayString files;
        files.Add(wxString::FromUTF8(step.arg));
        target->OnDropFiles(0, 0, files);
        return true;
    }
    // rewrite:PATH=SOURCE writes the bytes of file SOURCE over file PATH where it stands (the
    // same file, as a solver writes the result file a window shows).
    if (step.name == "rewrite") {
        const std::size_t eq = step.arg.find('=');
        if (eq == std::string::npos) return false;
        // The whole source is read before the target is opened and truncated, so PATH and SOURCE
        // may name the same file.
        std::ifstream source(step.arg.substr(eq + 1), std::ios::binary);
        std::ostringstream bytes;
        bytes << source.rdbuf();
        std::ofstream target(step.arg.substr(0, eq), std::ios::binary);
        return source && target << bytes.str() && target.flush();
    }
    // print:PATH prints the picture on a small portrait page (800 x 1100 pixels at 600 dpi),
    // written as a bitmap.
    if (step.name == "print") return m_view && m_view->PrintToFile(step.arg, 600, 800, 1100);
    // clipboard:PATH writes the bitmap on the clipboard as a 24-bit bitmap file.
    if (step.name == "clipboard") {
        // The clipboard is closed again before the bitmap is converted and saved.
        wxBitmapDataObject data;
        if (!wxTheClipboard->Open()) return false;
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got && data.GetBitmap().ConvertToImage().SaveFile(wxString::FromUTF8(step.arg), wxBITMAP_TYPE_BMP);
    }
    // curve-post:ID posts command ID to the section curve window, as its menu would;
    // curve-capture:PATH writes its drawing area as a bitmap file.
    if (step.name == "curve-post" || step.name == "curve-capture") {
        SectionCurveWindow* curve = m_view ? m_view->CurveWindow() : nullptr;
        if (!curve) return false;
        if (step.name == "curve-capture") return curve->CaptureToFile(step.arg);
        char* end = nullptr;
        // Only a string that is all digits, with an optional sign, is taken: "12x" and "" are
        // refused.
        const long id = std::strtol(step.arg.c_str(), &end, 10);
        if (end == step.arg.c_str() || *end != '\0') return false;
        wxCommandEvent event(wxEVT_MENU, WxId(static_cast<int>(id)));
        event.SetEventObject(curve);
        wxPostEvent(curve, event);
        return true;
    }
    // preview-print clicks the Print button of the print preview window, as a user does.
    if (step.name == "preview-print") {
        // Only the first print preview window found is tried. Its result, success or the reason
        // printed to stderr, ends the step.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(w)) {
                wxWindow* button = preview->FindWindow(wxID_PREVIEW_PRINT);
                std::string why;
                if (button && quarn::gui::RealInput::Click(button, 1, why)) return true;
                std::fprintf(stderr, "QuarnPost: preview-print: %s\n", button ? why.c_str() : "no Print button");
                return false;
            }
        return false;
    }
    // tree-check:TEXT toggles the check box of the tree's item with that text.
    if (step.name == "tree-check") return m_tree && m_tree->ToggleCheck(step.arg);
    return false;
}
