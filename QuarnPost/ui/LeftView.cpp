/*
 * Fills a tree control from the fixed entity table, keeps one check box per item as its state
 * picture, and writes the tree's state out as text lines. The constructor builds the two state
 * pictures, and FillEntityTree appends the items in table order. A left click on a state icon
 * flips that item's state. Opening a branch collapses its open siblings, except while filling_ is
 * set during a fill. WriteState walks the items depth first, parents before children, writing one
 * line each.
 */
#include "QuarnPost/ui/LeftView.h"

#include <ostream>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>

#include "QuarnPost/core/QuarnPostTables.h"

namespace {

// The item data the tree's items carry.
class EntityData : public wxTreeItemData {
public:
    // The table item's data number, written out by WriteItem; an item without this data is written
    // as -1.
    explicit EntityData(int data) : data_(data) {}
    int Data() const { return data_; }

private:
    int data_;
};

// A check box of the theme, cleared or ticked, as a picture of the state list.
wxBitmap CheckPicture(wxWindow* window, bool checked) {
    // Same 16 x 16 size as the state image list the constructor makes, so the picture is not
    // scaled.
    const wxSize size(16, 16);
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(window->GetBackgroundColour()));
        dc.Clear();
        // The window's background colour is painted first, so the box sits on the tree's own
        // background and not on whatever the new bitmap held.
        wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(size), checked ? int(wxCONTROL_CHECKED) : 0);
    }
    return bitmap;
}

}  // namespace

CLeftView::CLeftView(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100),
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE) {
    // Picture 0 is the cleared box and picture 1 the ticked one, so the state values kUnchecked
    // (0) and kChecked (1) index them directly. AssignStateImageList hands the list to the
    // control, which deletes it.
    auto* states = new wxImageList(16, 16, true, 2);
    states->Add(CheckPicture(this, false));
    states->Add(CheckPicture(this, true));
    AssignStateImageList(states);
    Bind(wxEVT_LEFT_DOWN, &CLeftView::OnLeftDown, this);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CLeftView::OnItemExpanding, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CLeftView::OnSelChanged, this);
}

void CLeftView::OnInitialUpdate() {
    // DeleteAllItems also removes the hidden root, so the AddRoot in FillEntityTree starts from an
    // empty control.
    if (GetCount() > 0) DeleteAllItems();
    FillEntityTree();
}

void CLeftView::FillEntityTree() {
    const auto& table = quarn::post::EntityTree();
    std::vector<wxTreeItemId> ids;
    // The control has one hidden root above "All Entities".
    const wxTreeItemId hidden = AddRoot("");
    for (const quarn::post::TreeItem& item : table) {
        // A parent is looked up among ids already appended, so every item's parent must come
        // earlier in the table. For table [{parent -1}, {parent 0}], the second item goes under
        // the first, and the first goes under the hidden root.
        const wxTreeItemId parent = item.parent < 0 ? hidden : ids[std::size_t(item.parent)];
        const wxTreeItemId id = AppendItem(parent, wxString::FromUTF8(item.text), -1, -1, new EntityData(item.data));
        SetItemState(id, kUnchecked);
        ids.push_back(id);
    }
    // The fill opens its branches side by side; only a user's opening closes siblings.
    filling_ = true;
    // Expanding after all items exist lets a branch open even when its children come later in the
    // table.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].expanded) Expand(ids[i]);
    filling_ = false;
}

void CLeftView::OnLeftDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // On a state-icon hit the event is not skipped, so the control's own click handling
    // (selection) never sees it.
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
        Toggle(item);
        return;
    }
    event.Skip();
}

void CLeftView::Toggle(const wxTreeItemId& item) {
    SetItemState(item, GetItemState(item) == kChecked ? kUnchecked : kChecked);
}

bool CLeftView::ToggleCheck(const std::string& text) {
    // Depth first with an explicit stack. Children are pushed in order and popped last first, so
    // with duplicate texts the match in a later sibling's subtree is found before one in an
    // earlier sibling's. The root's empty text is never compared.
    std::vector<wxTreeItemId> pending{GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        if (!item.IsOk()) continue;
        if (item != GetRootItem() && GetItemText(item).utf8_string() == text) {
            Toggle(item);
            return true;
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
            pending.push_back(child);
    }
    return false;
}

void CLeftView::OnItemExpanding(wxTreeEvent& event) {
    // One open branch a level: opening an item closes its siblings.
    const wxTreeItemId item = event.GetItem();
    const wxTreeItemId parent = GetItemParent(item);
    // Top-level items have the hidden root as parent, which is valid, so they also close each
    // other.
    if (!filling_ && parent.IsOk()) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId sibling = GetFirstChild(parent, cookie); sibling.IsOk();
             sibling = GetNextChild(parent, cookie))
            if (sibling != item && IsExpanded(sibling)) Collapse(sibling);
    }
    // Skipping lets the expansion itself go ahead.
    event.Skip();
}

void CLeftView::OnSelChanged(wxTreeEvent& event) { event.Skip(); }

// Pre-order, one line per item: text, data, expanded (1 only when the item has children and is
// open), checked. For example, an item "A" with data 5 that is open and unchecked gives
// "tree.item=A 5 1 0".
void CLeftView::WriteItem(std::ostream& out, const wxTreeItemId& item) const {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        const auto* data = dynamic_cast<const EntityData*>(GetItemData(child));
        out << "tree.item=" << GetItemText(child).utf8_string() << ' ' << (data ? data->Data() : -1) << ' '
            << (ItemHasChildren(child) && IsExpanded(child) ? 1 : 0) << ' '
            << (GetItemState(child) == kChecked ? 1 : 0) << '\n';
        WriteItem(out, child);
    }
}

void CLeftView::WriteState(std::ostream& out) const {
    if (GetRootItem().IsOk()) WriteItem(out, GetRootItem());
}
