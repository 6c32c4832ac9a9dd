/*
 * Sends the menu and toolbar commands of a document frame to the document window in front, and
 * keeps menu items and tools enabled and checked by the same handlers. DocumentParentFrame holds
 * its document windows either as notebook pages or as one window. Its TryBefore sends each command
 * and update query first to the active window, whose RouteCommand tries its focused pane, then its
 * document, then itself. On idle, menus and registered toolbars are brought up to date by update
 * queries sent through the frame, and PopupCommandMenu does the same for a popup before showing
 * it.
 */
#include "platform/gui/CommandRouting.h"

#include <algorithm>

#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

namespace quarn::gui {

DocumentWindow::DocumentWindow(wxWindow* parent, wxDocument* document, wxView* view)
    : wxPanel(parent, wxID_ANY), m_document(document), m_view(view) {
    // Each focus change inside the window records which of its panes holds the focus.
    Bind(wxEVT_CHILD_FOCUS, &DocumentWindow::OnChildFocus, this);
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::SetActivePane(wxWindow* pane) { m_activePane = pane; }

void DocumentWindow::ForgetPane(wxWindow* pane) {
    // Clears the active pane when it is the one going, so OnActivated and RouteCommand do not
    // reach a window that is gone.
    if (m_activePane == pane)
        m_activePane = nullptr;
}

void DocumentWindow::OnActivated() {
    if (m_activePane)
        m_activePane->SetFocus();
}

void DocumentWindow::OnDocumentUpdate() { Refresh(); }

// A pane is a direct child of the window; a control inside a pane is not.
bool DocumentWindow::IsPane(wxWindow* window) const { return window->GetParent() == this; }

wxWindow* DocumentWindow::PaneOf(wxWindow* descendant) const {
    // Walks up from the focused window to the child of this window it lies in; no focus, or focus
    // outside this window, gives null.
    for (wxWindow* w = descendant; w && w != this; w = w->GetParent())
        if (IsPane(w))
            return w;
    return nullptr;
}

void DocumentWindow::OnChildFocus(wxChildFocusEvent& event) {
    if (wxWindow* pane = PaneOf(wxWindow::FindFocus()))
        m_activePane = pane;
    // Skip lets the focus event go on to other handlers.
    event.Skip();
}

bool DocumentWindow::RouteCommand(wxEvent& event) {
    // ProcessEventLocally handles the event in one handler and those chained to it, without
    // passing it up to parents, so the frame is not reached again from here; the first handler to
    // take it ends the search.
    if (m_activePane && m_activePane->GetEventHandler()->ProcessEventLocally(event))
        return true;
    if (m_document && m_document->ProcessEventLocally(event))
        return true;
    return GetEventHandler()->ProcessEventLocally(event);
}

DocumentParentFrame::DocumentParentFrame(const wxString& title, const wxSize& size, long style,
                                         ClientForm form)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size, style) {
    if (form == ClientForm::Notebook) {
        // In notebook form each document window is a page; otherwise m_single holds the one
        // window.
        m_notebook = new wxNotebook(this, wxID_ANY);
        m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &DocumentParentFrame::OnPageChanged, this);
    }
    // Menus and tools are refreshed on every idle event.
    Bind(wxEVT_IDLE, &DocumentParentFrame::OnIdle, this);
}

DocumentParentFrame::~DocumentParentFrame() = default;

DocumentWindow* DocumentParentFrame::GetActiveDocumentWindow() const {
    if (!m_notebook)
        return m_single;
    // A page that is no DocumentWindow gives null, and so does a notebook with no page selected.
    return dynamic_cast<DocumentWindow*>(m_notebook->GetCurrentPage());
}

int DocumentParentFrame::GetDocumentWindowCount() const {
    if (!m_notebook)
        return m_single ? 1 : 0;
    return int(m_notebook->GetPageCount());
}

void DocumentParentFrame::AddDocumentWindow(DocumentWindow* window, const wxString& title) {
    if (!m_notebook) {
        // In single form the window added becomes the active one at once.
        m_single = window;
        OnActiveDocumentWindowChanged(window);
        return;
    }
    m_notebook->AddPage(window, title, true);
    // Selecting the first page sends no change event on every platform.
    OnActiveDocumentWindowChanged(GetActiveDocumentWindow());
}

void DocumentParentFrame::RemoveDocumentWindow(DocumentWindow* window) {
    if (!m_notebook) {
        if (m_single == window)
            m_single = nullptr;
        return;
    }
    const int index = m_notebook->FindPage(window);
    if (index == wxNOT_FOUND)
        return;
    // RemovePage takes the page out without destroying it, so the caller still owns the window;
    // the page now current, if any, is then activated.
    m_notebook->RemovePage(std::size_t(index));
    OnActiveDocumentWindowChanged(GetActiveDocumentWindow());
}

void DocumentParentFrame::SetDocumentWindowTitle(DocumentWindow* window, const wxString& title) {
    // Without a notebook no title is shown here.
    if (!m_notebook)
        return;
    const int index = m_notebook->FindPage(window);
    if (index != wxNOT_FOUND)
        m_notebook->SetPageText(std::size_t(index), title);
}

void DocumentParentFrame::OnPageChanged(wxBookCtrlEvent& event) {
    OnActiveDocumentWindowChanged(GetActiveDocumentWindow());
    event.Skip();
}

void DocumentParentFrame::OnActiveDocumentWindowChanged(DocumentWindow* window) {
    // Null once the last page has gone or nothing is selected; nothing is activated then.
    if (!window)
        return;
    // The view is activated first, then the pane that last had focus gets it back.
    if (window->GetView())
        window->GetView()->Activate(true);
    window->OnActivated();
}

bool DocumentParentFrame::TryBefore(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    // Commands have positive wx ids; windows' own automatic ids are negative and stay local.
    if (!m_routing && event.GetId() > 0 && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI)) {
        if (DocumentWindow* window = GetActiveDocumentWindow()) {
            // m_routing stays set while the window routes, so a command that comes back to the
            // frame meanwhile takes the frame's own way instead of going round again.
            m_routing = true;
            const bool handled = window->RouteCommand(event);
            m_routing = false;
            if (handled)
                return true;
        }
    }
    // Commands no document window handled, and all other events, go on through the frame's usual
    // handling.
    return wxFrame::TryBefore(event);
}

CommandUiState DocumentParentFrame::QueryCommandState(int command) {
    // The query goes out with the wx id and reaches TryBefore like a real update query, so the
    // same handlers answer it.
    wxUpdateUIEvent event(WxId(command));
    event.SetEventObject(this);
    CommandUiState state;
    state.handled = ProcessWindowEvent(event);
    // A handler that only checks leaves enabling unset and so counts as enabled; a query nobody
    // handles leaves the command disabled and unchecked.
    state.enabled = state.handled && (!event.GetSetEnabled() || event.GetEnabled());
    state.checked = state.handled && event.GetSetChecked() && event.GetChecked();
    return state;
}

void DocumentParentFrame::ApplyMenuItemState(wxMenuItem* item, const CommandUiState& state) {
    // An item is touched only where its state differs.
    if (item->IsEnabled() != state.enabled)
        item->Enable(state.enabled);
    if (item->IsCheckable() && item->IsChecked() != state.checked)
        item->Check(state.checked);
}

void DocumentParentFrame::UpdateMenu(wxMenu* menu) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        // A submenu's own item is not queried; the items inside it are, at any depth.
        if (wxMenu* sub = item->GetSubMenu())
            UpdateMenu(sub);
        else
            ApplyMenuItemState(item, QueryCommandState(CommandOf(item->GetId())));
    }
}

// Takes the place of wxFrame's own menu update: one menu when given, else every menu of the bar.
void DocumentParentFrame::DoMenuUpdates(wxMenu* menu) {
    if (menu) {
        UpdateMenu(menu);
        return;
    }
    if (wxMenuBar* bar = GetMenuBar())
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            UpdateMenu(bar->GetMenu(i));
}

// UpdateCommandUi reads every toolbar listed here on each idle; the frame does not own them.
void DocumentParentFrame::AddCommandToolBar(wxToolBar* toolbar) { m_toolbars.push_back(toolbar); }

void DocumentParentFrame::RemoveCommandToolBar(wxToolBar* toolbar) {
    m_toolbars.erase(std::remove(m_toolbars.begin(), m_toolbars.end(), toolbar), m_toolbars.end());
}

void DocumentParentFrame::UpdateCommandUi() {
    DoMenuUpdates();
    for (wxToolBar* toolbar : m_toolbars) {
        for (std::size_t i = 0; i < toolbar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = toolbar->GetToolByPos(int(i));
            // Separators and tools with automatic, non-positive ids are left alone.
            if (!tool || tool->IsSeparator() || tool->GetId() <= 0)
                continue;
            const CommandUiState state = QueryCommandState(CommandOf(tool->GetId()));
            if (tool->IsEnabled() != state.enabled)
                toolbar->EnableTool(tool->GetId(), state.enabled);
            if (tool->CanBeToggled() && tool->IsToggled() != state.checked)
                toolbar->ToggleTool(tool->GetId(), state.checked);
        }
    }
}

void DocumentParentFrame::OnIdle(wxIdleEvent& event) {
    UpdateCommandUi();
    // Skip passes the idle event on to other handlers.
    event.Skip();
}

namespace {

// Answers the update queries that wx sends for a popup menu's items, so that they are
// applied by the frame instead of by wx's own item update.
class PopupUpdateFilter : public wxEvtHandler {
public:
    explicit PopupUpdateFilter(wxMenu* menu) : m_menu(menu) {}

protected:
    bool TryBefore(wxEvent& event) override {
        // Only update queries about this menu are swallowed; every other event passes on down the
        // chain.
        if (event.GetEventType() != wxEVT_UPDATE_UI || event.GetEventObject() != m_menu)
            return wxEvtHandler::TryBefore(event);
        return true;  // already brought up to date before the menu opened
    }

private:
    wxMenu* m_menu;
};

}  // namespace

void PopupCommandMenu(wxWindow* window, wxMenu* menu, const wxPoint& position) {
    // Outside a DocumentParentFrame the menu shows its items as they stand, since the filter still
    // swallows their queries.
    auto* frame = dynamic_cast<DocumentParentFrame*>(wxGetTopLevelParent(window));
    if (frame)
        frame->UpdateMenu(menu);
    PopupUpdateFilter filter(menu);
    // The filter lives on the stack, so after PopupMenu returns it is popped without being
    // deleted.
    window->PushEventHandler(&filter);
    window->PopupMenu(menu, position);
    window->PopEventHandler(false);
}

}  // namespace quarn::gui
