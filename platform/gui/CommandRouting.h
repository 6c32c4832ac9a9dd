// Command routing of the document windows: a menu or toolbar command, and the update
// query that decides whether its item is enabled or checked, goes first to the active
// pane of the active document window, then to that window's document, the document
// window itself, the main frame and the application. A command that nobody handles is
// shown disabled.
//
// Handlers are ordinary wx event-table entries keyed by command id: EVT_MENU for the
// command, EVT_UPDATE_UI for its state (Enable, Check).
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

#include "platform/gui/CommandId.h"

#include <vector>

class wxDocument;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxNotebook;
class wxToolBar;
class wxView;
class wxBookCtrlEvent;

namespace quarn::gui {

struct CommandUiState {
    bool handled = false;  // some handler answered the update query
    bool enabled = false;
    bool checked = false;
};

// The window of one open document: holds its panes and knows which of them is active
// (the one that last had the focus, or the one set explicitly).
class DocumentWindow : public wxPanel {
public:
    DocumentWindow(wxWindow* parent, wxDocument* document, wxView* view);
    ~DocumentWindow() override;

    wxDocument* GetDocument() const { return m_document; }
    wxView* GetView() const { return m_view; }

    wxWindow* GetActivePane() const { return m_activePane; }
    void SetActivePane(wxWindow* pane);

    // Offers a command or update event to the active pane, the document and this window,
    // in that order; true when one of them handled it.
    bool RouteCommand(wxEvent& event);

    // Windows call this before they go away so the window forgets them.
    void ForgetPane(wxWindow* pane);

    // The window became the active document window: its active pane takes the focus.
    virtual void OnActivated();

    // The document asked all its views to update; by default the whole window repaints.
    virtual void OnDocumentUpdate();

protected:
    // Every pane that can become active must be a descendant of this window.
    wxWindow* PaneOf(wxWindow* descendant) const;
    virtual bool IsPane(wxWindow* window) const;

private:
    void OnChildFocus(wxChildFocusEvent& event);

    wxDocument* m_document;
    wxView* m_view;
    wxWindow* m_activePane = nullptr;
};

// Main frame of a document application: the document windows are pages of a notebook in
// the frame, or, for a program that shows one document for its whole run, the frame holds
// a single document window and no notebook. Menu and toolbar commands are routed as
// described above.
class DocumentParentFrame : public wxFrame {
public:
    enum class ClientForm { Notebook, Single };

    DocumentParentFrame(const wxString& title, const wxSize& size, long style,
                        ClientForm form = ClientForm::Notebook);
    ~DocumentParentFrame() override;

    // Null in the single form.
    wxNotebook* GetClientNotebook() const { return m_notebook; }
    DocumentWindow* GetActiveDocumentWindow() const;
    void AddDocumentWindow(DocumentWindow* window, const wxString& title);
    void RemoveDocumentWindow(DocumentWindow* window);
    void SetDocumentWindowTitle(DocumentWindow* window, const wxString& title);
    int GetDocumentWindowCount() const;

    // Asks the routing chain for the state of a command (a command id, not a wx id).
    CommandUiState QueryCommandState(int command);

    // Toolbars whose buttons follow the command states.
    void AddCommandToolBar(wxToolBar* toolbar);
    void RemoveCommandToolBar(wxToolBar* toolbar);

    // Brings every menu item and toolbar button up to date with its command's state.
    void UpdateCommandUi();
    // The same for one menu and its sub-menus.
    void UpdateMenu(wxMenu* menu);

    // How a menu item shows its state; by default enabled and, when checkable, checked.
    virtual void ApplyMenuItemState(wxMenuItem* item, const CommandUiState& state);

protected:
    bool TryBefore(wxEvent& event) override;
    void DoMenuUpdates(wxMenu* menu = nullptr) override;

    // Called when another document window becomes the active one (or none).
    virtual void OnActiveDocumentWindowChanged(DocumentWindow* window);

private:
    void OnIdle(wxIdleEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    wxNotebook* m_notebook = nullptr;
    DocumentWindow* m_single = nullptr;  // the single form's window; a child of the frame
    std::vector<wxToolBar*> m_toolbars;
    bool m_routing = false;
};

// Shows a context menu at `position` of `window` (client coordinates) with its items'
// states taken through the routing chain of the window's main frame. Use this instead of
// wxWindow::PopupMenu: the states are applied the frame's way (items that show a check
// through their image are not native check items).
void PopupCommandMenu(wxWindow* window, wxMenu* menu, const wxPoint& position);

}  // namespace quarn::gui
