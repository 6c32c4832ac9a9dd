/*
 * Shows the document's model as a tree of root, domains, boundaries and segments, rebuilt from
 * BuildModelTree. Each item carries an ItemNumber whose value TreeItemKindOf and TreeItemIndexOf
 * split into a kind and an index. Selection and focus changes highlight the matching boundary or
 * segment in the drawing view; m_hRemembered holds the item that is highlighted, and m_bRebuilding
 * mutes those handlers while items are deleted and recreated. Commands arrive through the event
 * table and bound handlers, which mostly call document functions such as ApplyTreeModeCommand and
 * TreeCommandState and then redraw. WriteState and the text lookups walk the tree depth first.
 */
#include "modeller/ui/QuarnTreeView.h"

#include <ostream>

#include <wx/imaglist.h>

#include "modeller/model/Boundary.h"
#include "modeller/ui/BriselDocument.h"
#include "platform/gui/CommandId.h"
#include "modeller/ui/core/CommandIds.h"
#include "platform/gui/CommandRouting.h"
#include "platform/gui/CommonDialogs.h"
#include "modeller/ui/Displacementview.h"
#include "modeller/ui/MaterialCommands.h"
#include "modeller/model/Entity.h"
#include "platform/gui/MessageBox.h"
#include "modeller/ui/core/ModelTree.h"
#include "modeller/ui/PictureBitmap.h"
#include "modeller/ui/SmallDialogCommands.h"
#include "modeller/ui/SplitterView.h"
#include "modeller/ui/core/ToolbarArt.h"

using namespace brisel::model;

using namespace brisel;

// The UI range covers every id from ID_TREE_AVERAGE_LENGTH to ID_TREE_ITEM_EDIT; OnUpdateCommand
// skips the ones TreeCommandState does not handle.
wxBEGIN_EVENT_TABLE(CQuarnTreeView, wxTreeCtrl)
    EVT_TREE_SEL_CHANGED(wxID_ANY, CQuarnTreeView::OnSelChanged)
    EVT_TREE_ITEM_ACTIVATED(wxID_ANY, CQuarnTreeView::OnItemActivated)
    QUARN_EVT_COMMAND(ID_TREE_DELETE, CQuarnTreeView::OnDelete)
    QUARN_EVT_COMMAND(ID_TREE_COPY, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_PASTE, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_DOMAIN_CUT, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_DOMAIN_COPY, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_DOMAIN_PASTE, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_ITEM_CUT, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_ITEM_COPY, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_ITEM_PASTE, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_ITEM_EDIT, CQuarnTreeView::OnNothing)
    QUARN_EVT_COMMAND(ID_TREE_NODES, CQuarnTreeView::OnModeCommand)
    QUARN_EVT_COMMAND(ID_TREE_BOUNDARY_NODES, CQuarnTreeView::OnModeCommand)
    QUARN_EVT_COMMAND(ID_TREE_BACKGROUND_MESH, CQuarnTreeView::OnModeCommand)
    QUARN_EVT_COMMAND(ID_TREE_BOUNDARY_NODE_SWITCH, CQuarnTreeView::OnModeCommand)
    QUARN_EVT_COMMAND(ID_TREE_BOUNDARY_COLOR, CQuarnTreeView::OnBoundaryColor)
    QUARN_EVT_COMMAND(ID_TREE_ENTITY_NODES, CQuarnTreeView::OnNotImplemented)
    QUARN_EVT_COMMAND(ID_TREE_DISCRETE_DENSITY, CQuarnTreeView::OnNotImplemented)
    QUARN_EVT_COMMAND_UI_RANGE(ID_TREE_AVERAGE_LENGTH, ID_TREE_ITEM_EDIT,
                               CQuarnTreeView::OnUpdateCommand)
wxEND_EVENT_TABLE()

namespace {

// The tree control owns each ItemNumber and deletes it with its item.
class ItemNumber : public wxTreeItemData {
public:
    explicit ItemNumber(int data) : data(data) {}
    int data;
};

// The image list in list order; images 3, 5, 6 and 7 are used by no item.
constexpr int kTreeImages[] = {IDB_TREE_BOUNDARY, IDB_TREE_BOUNDARY_SELECTED, IDB_TREE_MODEL,
                               IDB_TREE_IMAGE_3,  IDB_TREE_SEGMENT,           IDB_TREE_IMAGE_5,
                               IDB_TREE_IMAGE_6,  IDB_TREE_IMAGE_7};

// The colours a boundary takes while its item is highlighted and when the highlight is removed.
constexpr ColorRef kHighlightColor = 0xff80;
constexpr ColorRef kBoundaryColor = 0xffa000;

}  // namespace

CQuarnTreeView::CQuarnTreeView(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_SINGLE | wxBORDER_SUNKEN) {
    // One image per kTreeImages entry, with masks; an image's index is its position in that array.
    m_pImageList = std::make_unique<wxImageList>(kItemImageWidth, kItemImageHeight, true,
                                                 int(std::size(kTreeImages)));
    for (int resource : kTreeImages) {
        Picture image(kItemImageWidth, kItemImageHeight);
        BitmapResource(resource, image);
        m_pImageList->Add(PictureToBitmap(image));
    }
    // SetImageList does not take ownership, so m_pImageList keeps the list alive, and the
    // destructor detaches it first.
    SetImageList(m_pImageList.get());
    // The document is taken once, here; it stays null when the parent is not in a splitter view,
    // and most handlers check for that.
    if (CSplitterView* project = CSplitterView::Of(parent))
        m_pDoc = project->GetBriselDocument();
    Bind(wxEVT_SET_FOCUS, &CQuarnTreeView::OnSetFocus, this);
    BindTreeMaterialCommand(*this);
    Bind(wxEVT_KILL_FOCUS, &CQuarnTreeView::OnKillFocus, this);
    Bind(wxEVT_RIGHT_DOWN, &CQuarnTreeView::OnRightDown, this);
    BindSmallDialogCommands(*this);
}

CQuarnTreeView::~CQuarnTreeView() {
    // Muting the handlers keeps the control's teardown from reaching highlight code through
    // selection or focus events.
    m_bRebuilding = 1;
    SetImageList(nullptr);
}

BriselDocument* CQuarnTreeView::GetDocument() const { return m_pDoc; }

CDisplacementview* CQuarnTreeView::GetDrawingView() const {
    const CSplitterView* project = CSplitterView::Of(this);
    return project ? project->GetDrawingView() : nullptr;
}

// Gives -1 for an invalid item or for one without an ItemNumber.
int CQuarnTreeView::ItemData(const wxTreeItemId& item) const {
    if (!item.IsOk())
        return -1;
    const auto* number = dynamic_cast<const ItemNumber*>(GetItemData(item));
    return number ? number->data : -1;
}

void CQuarnTreeView::RebuildTree() {
    if (!m_pDoc)
        return;
    m_bRebuilding = 1;
    // The count lets OnRightDown tell whether a rebuild happened while its menu was open.
    ++m_nRebuilds;
    // The remembered item is dropped before its id becomes invalid.
    m_hRemembered = wxTreeItemId();
    DeleteAllItems();
    const TreeNode model = BuildModelTree(*m_pDoc);
    const auto add = [this](const wxTreeItemId& parent, const TreeNode& node) {
        // An invalid parent means the node becomes the root.
        return parent.IsOk() ? AppendItem(parent, wxString::FromUTF8(node.text), node.image,
                                          node.selectedImage, new ItemNumber(node.data))
                             : AddRoot(wxString::FromUTF8(node.text), node.image,
                                       node.selectedImage, new ItemNumber(node.data));
    };
    const wxTreeItemId root = add(wxTreeItemId(), model);
    // Only three levels below the root are built; deeper children are ignored.
    for (const TreeNode& domainNode : model.children) {
        const wxTreeItemId domain = add(root, domainNode);
        for (const TreeNode& boundaryNode : domainNode.children) {
            const wxTreeItemId boundary = add(domain, boundaryNode);
            for (const TreeNode& segment : boundaryNode.children)
                add(boundary, segment);
            Expand(boundary);
        }
        Expand(domain);
    }
    Expand(root);
    // The tree control selects its root by itself; a rebuilt tree has no selection.
    UnselectAll();
    m_bRebuilding = 0;
}

void CQuarnTreeView::HighlightItem(const wxTreeItemId& item, bool on) {
    CDisplacementview* view = GetDrawingView();
    if (!view || !m_pDoc)
        return;
    const int data = ItemData(item);
    // A boundary item changes its boundary's colour; a segment item finds its boundary through its
    // parent item's number and its entity through its own index.
    if (TreeItemKindOf(data) == kTreeBoundary) {
        if (CBoundary* boundary = m_pDoc->GetBoundary(TreeItemIndexOf(data)))
            boundary->SetColor(on ? kHighlightColor : kBoundaryColor);
    } else if (TreeItemKindOf(data) == kTreeSegment) {
        const int parent = ItemData(GetItemParent(item));
        if (CBoundary* boundary = m_pDoc->GetBoundary(TreeItemIndexOf(parent)))
            if (CEntity* entity = boundary->GetEntity(TreeItemIndexOf(data)))
                entity->SetHighlight(on ? 1 : 0);
    }
    view->Repaint();
}

void CQuarnTreeView::OnSelChanged(wxTreeEvent& event) {
    // Skip comes first so the control's default handling runs even when the handler returns early.
    event.Skip();
    if (m_bRebuilding)
        return;
    // The previous item's highlight is removed before the new one is turned on.
    if (m_hRemembered.IsOk())
        HighlightItem(m_hRemembered, false);
    m_hRemembered = event.GetItem();
    if (m_hRemembered.IsOk())
        HighlightItem(m_hRemembered, true);
}

void CQuarnTreeView::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    // Focusing the tree cancels any command waiting in the drawing view.
    if (CDisplacementview* view = GetDrawingView())
        view->CancelCommand();
    // The highlight shows only while the tree has focus, and returns when focus does.
    if (!m_bRebuilding && m_hRemembered.IsOk())
        HighlightItem(m_hRemembered, true);
}

void CQuarnTreeView::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    if (!m_bRebuilding && m_hRemembered.IsOk())
        HighlightItem(m_hRemembered, false);
}

void CQuarnTreeView::OnItemActivated(wxTreeEvent&) {
    // Handled, so a double click never expands or collapses an item.
}

void CQuarnTreeView::OnRightDown(wxMouseEvent& event) {
    int flags = 0;
    // Clicks on empty space, the indent or the expand button are ignored.
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (!item.IsOk() ||
        !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL |
                   wxTREE_HITTEST_ONITEMSTATEICON)))
        return;
    // A click makes the tree the active pane, whose commands the menu offers.
    SetFocus();
    if (CSplitterView* project = CSplitterView::Of(this))
        project->SetActivePane(this);
    // The clicked item is marked while the menu is open; the menu itself acts on the selection.
    SetItemDropHighlight(item, true);
    const unsigned rebuilds = m_nRebuilds;
    // The menu appears only when the selected item, not necessarily the clicked one, is a
    // boundary.
    if (TreeItemKindOf(ItemData(GetSelection())) == kTreeBoundary)
        ShowBoundaryMenu(event.GetPosition());
    // A command of the menu ("Delete") may have rebuilt the tree, and the item is gone.
    if (m_nRebuilds == rebuilds)
        SetItemDropHighlight(item, false);
}

void CQuarnTreeView::ShowBoundaryMenu(const wxPoint& point) {
    // The menu is loaded for each popup and destroyed afterwards.
    if (!m_menu.LoadMenu(IDR_TREE_BOUNDARY_MENU))
        return;
    const std::pair<int, int> images[] = {
        {ID_TREE_DELETE, IDB_TREE_DELETE},           {ID_TREE_COPY, IDB_TREE_COPY},
        {ID_TREE_PASTE, IDB_TREE_PASTE},             {ID_TREE_33173, IDB_TREE_33173},
        {ID_TREE_BOUNDARY_COLOR, IDB_TREE_BOUNDARY_COLOR},
        {ID_TREE_AVERAGE_LENGTH, IDB_TREE_AVERAGE_LENGTH}};
    for (const auto& [command, bitmap] : images)
        m_menu.SetItemBitmap(std::nullopt, command, bitmap);
    m_menu.SetItemBitmapByText(std::nullopt, "Boundary Properties", IDB_TREE_BOUNDARY_PROPERTIES);
    // The popup is the first submenu of the loaded menu.
    if (wxMenu* menu = m_menu.GetSubMenu(0))
        quarn::gui::PopupCommandMenu(this, menu, point);
    m_menu.DestroyMenu();
}

void CQuarnTreeView::RedrawAll() {
    // The repaint flag is set before UpdateAllViews reaches the views.
    m_pDoc->m_bRepaint = true;
    m_pDoc->UpdateAllViews();
}

void CQuarnTreeView::OnDelete(wxCommandEvent&) {
    const wxTreeItemId selected = GetSelection();
    if (!selected.IsOk() || !m_pDoc)
        return;
    const int data = ItemData(selected);
    // Only a boundary item deletes anything; any other kind still triggers the repaint and the
    // rebuild.
    if (TreeItemKindOf(data) == kTreeBoundary)
        if (CBoundary* boundary = m_pDoc->GetBoundary(TreeItemIndexOf(data)))
            m_pDoc->DeleteBoundary(boundary);
    if (CDisplacementview* view = GetDrawingView())
        view->Repaint();
    // The rebuild makes the items match the document after the deletion.
    RebuildTree();
}

void CQuarnTreeView::OnNothing(wxCommandEvent&) {}

void CQuarnTreeView::OnModeCommand(wxCommandEvent& event) {
    // A redraw happens only when ApplyTreeModeCommand reports a change.
    if (m_pDoc && ApplyTreeModeCommand(quarn::gui::CommandOf(event.GetId()), *m_pDoc,
                                       GetDrawingView(), ItemData(GetSelection())))
        RedrawAll();
}

void CQuarnTreeView::OnBoundaryColor(wxCommandEvent&) {
    CDisplacementview* view = GetDrawingView();
    const wxTreeItemId selected = GetSelection();
    std::uint32_t colour = 0;
    // The colour chooser starts from 0; cancelling it leaves everything unchanged.
    if (!view || !m_pDoc || !selected.IsOk() || !quarn::gui::AskColour(this, 0, colour))
        return;
    if (CBoundary* boundary = m_pDoc->GetBoundary(TreeItemIndexOf(ItemData(selected))))
        boundary->SetColor(colour);
    // Whether or not a boundary took the colour, the boundary-node flag is cleared and the
    // document's command becomes kNodes before the redraw.
    view->m_nBoundaryNodeFlag = 0;
    m_pDoc->m_nCommand = CommandCodes::kNodes;
    RedrawAll();
}

void CQuarnTreeView::OnNotImplemented(wxCommandEvent&) {
    quarn::gui::MessageBox(this, "Not implemented yet", "WARNING", wxOK);
}

void CQuarnTreeView::OnUpdateCommand(wxUpdateUIEvent& event) {
    const CommandState state =
        m_pDoc ? TreeCommandState(quarn::gui::CommandOf(event.GetId()), *m_pDoc, GetDrawingView())
               : CommandState{};
    // An id TreeCommandState does not handle, or any id while there is no document, is skipped so
    // another handler can decide.
    if (!state.handled) {
        event.Skip();
        return;
    }
    event.Enable(state.enabled);
    event.Check(state.checked);
}

void CQuarnTreeView::WriteState(std::ostream& out) const {
    // The lambda receives itself as self, because a lambda cannot name itself to recurse.
    const auto write = [&](const auto& self, const wxTreeItemId& item, int depth) -> void {
        // One line per item, parent before children: an expanded item at depth 2 with data 7 and
        // text B writes "tree.item=2 7 B +".
        out << "tree.item=" << depth << ' ' << ItemData(item) << ' '
            << GetItemText(item).utf8_string() << (IsExpanded(item) ? " +" : "") << '\n';
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
             child = GetNextChild(item, cookie))
            self(self, child, depth + 1);
    };
    if (GetRootItem().IsOk())
        write(write, GetRootItem(), 0);
}

wxTreeItemId CQuarnTreeView::FindItemWithText(const std::string& text) const {
    // The search is depth first, starting at the root, and the first match wins.
    const auto find = [&](const auto& self, const wxTreeItemId& item) -> wxTreeItemId {
        if (GetItemText(item).utf8_string() == text)
            return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk();
             child = GetNextChild(item, cookie))
            if (const wxTreeItemId found = self(self, child); found.IsOk())
                return found;
        return wxTreeItemId();
    };
    return GetRootItem().IsOk() ? find(find, GetRootItem()) : wxTreeItemId();
}

bool CQuarnTreeView::ItemLabelCentre(const std::string& text, wxPoint& at) const {
    const wxTreeItemId item = FindItemWithText(text);
    wxRect rect;
    // Only the label's rectangle is used; the result is false when no item has the text or the
    // control gives no rectangle.
    if (!item.IsOk() || !GetBoundingRect(item, rect, true))
        return false;
    // The centre of the label: a rectangle at x 10 with width 40 gives x 30.
    at = wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    return true;
}

bool CQuarnTreeView::SelectItemWithText(const std::string& text) {
    const wxTreeItemId item = FindItemWithText(text);
    if (item.IsOk())
        SelectItem(item);
    // Selecting an item sends a selection change, which moves the highlight.
    return item.IsOk();
}
