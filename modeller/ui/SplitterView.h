// The window of a project: the model tree on the left, and on the right the drawing view
// above the prompt pane.
#pragma once

#include <iosfwd>

#include "platform/gui/CommandRouting.h"

class wxSplitterWindow;
class wxSplitterEvent;
class BriselDocument;
class CBriselView;
class CDisplacementview;
class CQuarnTreeView;

class CSplitterView : public quarn::gui::DocumentWindow {
public:
    CSplitterView(wxWindow* parent, wxDocument* document, wxView* view);

    // The project window a pane (or any window inside one) belongs to; null outside one.
    // Panes find their document and their sibling panes through it.
    static CSplitterView* Of(const wxWindow* window);

    // Creates the splitters and the three panes; false when a step fails.
    bool OnCreateClient();
    // Shows the window as the active project window.
    void ActivateFrame();

    CQuarnTreeView* GetTreeView() const { return m_pTreeView; }
    CDisplacementview* GetDrawingView() const { return m_pDrawingView; }
    CBriselView* GetPromptPane() const { return m_pPromptPane; }
    int GetTextWindowFlag() const { return m_bTextWindow; }
    BriselDocument* GetBriselDocument() const;

    // The document's update of all views: the tree and the prompt repaint, the drawing view
    // decides for itself.
    void OnDocumentUpdate() override;
    // The window became the active one; the first time, its drawing view is the active pane.
    void OnActivated() override;

    // Pane sizes and flags as key=value lines, for tests.
    void WriteState(std::ostream& out) const;

protected:
    bool IsPane(wxWindow* window) const override;

private:
    void OnTextWindow(wxCommandEvent& event);
    void OnUpdateTextWindow(wxUpdateUIEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSashDragged(wxSplitterEvent& event);
    void OnSashMoved(wxSplitterEvent& event);
    // Gives the drawing view the height it asks for, as far as the column has room; the
    // prompt pane gets the rest or, without room, is taken out.
    void SetDrawingHeight(int wanted);
    void RedrawPanes();

    wxSplitterWindow* m_wndSplitter = nullptr;   // tree | right column
    wxSplitterWindow* m_wndSplitter2 = nullptr;  // drawing view over prompt pane
    CQuarnTreeView* m_pTreeView = nullptr;
    CDisplacementview* m_pDrawingView = nullptr;
    CBriselView* m_pPromptPane = nullptr;
    int m_bTextWindow = 1;
    bool m_bUserLayout = false;  // the user has moved a bar: the panes keep their sizes
    bool m_bSashDragged = false;  // a bar is being dragged by the user
    bool m_bActivated = false;   // the window has been activated once

    wxDECLARE_EVENT_TABLE();
};
