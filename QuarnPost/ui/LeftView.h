// The left pane: the entity tree, the same fixed items for every file. Its check boxes are
// state pictures a click toggles, and opening an item closes its open siblings.
#pragma once

#include <iosfwd>
#include <string>

#include <wx/treectrl.h>

class CLeftView : public wxTreeCtrl {
public:
    explicit CLeftView(wxWindow* parent);

    // After every new or opened document: the tree is emptied and filled again.
    void OnInitialUpdate();
    void FillEntityTree();

    // Key=value lines of the items (text, data, expanded, checked) in order.
    void WriteState(std::ostream& out) const;
    // Toggles the check box of the item with this text; false when there is none.
    bool ToggleCheck(const std::string& text);

private:
    enum State { kUnchecked = 0, kChecked = 1 };

    void OnLeftDown(wxMouseEvent& event);
    void OnItemExpanding(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void Toggle(const wxTreeItemId& item);
    void WriteItem(std::ostream& out, const wxTreeItemId& item) const;

    bool filling_ = false;
};
