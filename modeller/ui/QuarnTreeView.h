// The model tree pane on the left of a project window: the model, its domain, the domain's
// boundaries and their segments, rebuilt from the document whenever the boundaries change.
// The selected boundary or segment is highlighted in the drawing view while the tree has
// the focus.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include <wx/treectrl.h>

#include "modeller/ui/BitmapMenu.h"

class BriselDocument;
class CDisplacementview;
class wxImageList;

class CQuarnTreeView : public wxTreeCtrl {
public:
    explicit CQuarnTreeView(wxWindow* parent);
    ~CQuarnTreeView() override;

    // Fills the tree afresh from the document's boundaries, every item expanded, none
    // highlighted.
    void RebuildTree();
    // Shows or takes back the highlight of a boundary or segment item in the drawing view.
    void HighlightItem(const wxTreeItemId& item, bool on);

    // The number an item carries (index x 8 + kind); -1 for no item.
    int GetItemNumber(const wxTreeItemId& item) const { return ItemData(item); }
    // While set, selection and focus changes pass unnoticed (a dialog opened from the tree is
    // up); the next rebuild clears it.
    void SetRebuilding(int rebuilding) { m_bRebuilding = rebuilding; }

    // For the test harness: the items as "depth data text" lines, and selecting the first
    // item with a text as a click would.
    void WriteState(std::ostream& out) const;
    bool SelectItemWithText(const std::string& text);
    // The centre of the label of the first item with a text, in the tree's client pixels.
    bool ItemLabelCentre(const std::string& text, wxPoint& at) const;

private:
    BriselDocument* GetDocument() const;
    wxTreeItemId FindItemWithText(const std::string& text) const;
    CDisplacementview* GetDrawingView() const;
    int ItemData(const wxTreeItemId& item) const;
    void ShowBoundaryMenu(const wxPoint& point);
    // After a tree command changed what the model shows: repaint once, update every view.
    void RedrawAll();

    void OnSelChanged(wxTreeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnRightDown(wxMouseEvent& event);

    void OnDelete(wxCommandEvent& event);
    void OnNothing(wxCommandEvent& event);
    void OnModeCommand(wxCommandEvent& event);
    void OnBoundaryColor(wxCommandEvent& event);
    void OnNotImplemented(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);

    std::unique_ptr<wxImageList> m_pImageList;
    wxTreeItemId m_hRemembered;  // the item highlighted in the drawing view
    int m_bRebuilding = 0;       // selection and focus changes are ignored while set
    unsigned m_nRebuilds = 0;    // rebuilds so far: a rebuild destroys every item
    BriselDocument* m_pDoc = nullptr;
    CBitmapMenu m_menu;          // the context menu

    wxDECLARE_EVENT_TABLE();
};
