/*
 * Builds the model tree's contents from the document and applies the tree's display-mode commands.
 * BuildModelTree walks the document's boundaries and each boundary's entities, and packs every
 * item's kind and index into one number with TreeItemData. TreeCommandState and
 * ApplyTreeModeCommand read and write the same command code, auxiliary code and view flag, so a
 * mode that one sets is what the other reports as checked. kSubCodeNodes is the auxiliary code the
 * two share for the nodes mode.
 */
#include "modeller/ui/core/ModelTree.h"

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/model/Entity.h"

namespace brisel {

namespace {

// The auxiliary command code of the tree's nodes mode.
constexpr int kSubCodeNodes = 100;

// Makes a node with no children; callers append the children afterwards.
TreeNode Item(std::string text, int data, int image, int selected) {
    TreeNode node;
    node.text = std::move(text);
    node.data = data;
    node.image = image;
    node.selectedImage = selected;
    return node;
}

}  // namespace

TreeNode BuildModelTree(const CBriselDoc& doc) {
    // The root and the domain both use index 0 with their own kinds, so their data is 0 and 1 (0 x
    // 8 + 1).
    TreeNode root = Item("Model", TreeItemData(0, kTreeRoot), kTreeImageModel, kTreeImageModel);
    TreeNode domain =
        Item("Domain 1", TreeItemData(0, kTreeDomain), kTreeImageModel, kTreeImageModel);
    for (int b = 0; b < doc.GetBoundaryCount(); ++b) {
        const CBoundary* boundary = doc.GetBoundary(b);
        // The text counts from 1 but the data keeps the zero-based index: the third boundary reads
        // "Boundary 3" and carries 2 x 8 + 2 = 18.
        TreeNode item = Item("Boundary " + std::to_string(b + 1), TreeItemData(b, kTreeBoundary),
                             kTreeImageBoundary, kTreeImageBoundarySelected);
        int lines = 0, arcs = 0, circles = 0;
        // A null boundary still gets its item, only with no children.
        for (int i = 0; boundary && i < boundary->GetSegmentCount(); ++i) {
            const CEntity* entity = boundary->GetEntity(i);
            // A null entity counts as Other, so it reads "Unknown type" and advances no counter.
            const EntityKind kind = entity ? entity->GetKind() : EntityKind::Other;
            std::string text = "Unknown type";
            if (kind == EntityKind::Line)
                text = "Line " + std::to_string(++lines);
            else if (kind == EntityKind::Arc)
                text = "Arc " + std::to_string(++arcs);
            else if (kind == EntityKind::Circle)
                text = "Circle " + std::to_string(++circles);
            item.children.push_back(Item(text, TreeItemData(i, kTreeSegment), kTreeImageSegment,
                                         kTreeImageSegment));
        }
        domain.children.push_back(std::move(item));
    }
    root.children.push_back(std::move(domain));
    return root;
}

CommandState TreeCommandState(int command, const CBriselDoc& doc, const DrawingViewState* view) {
    // Every rule below enables its command; only the check mark differs.
    const auto enabled = [](bool checked) { return CommandState{true, true, checked}; };
    switch (command) {
    case ID_TREE_DELETE:
    case ID_TREE_COPY:
    case ID_TREE_PASTE:
    case ID_TREE_DOMAIN_CUT:
    case ID_TREE_DOMAIN_COPY:
    case ID_TREE_DOMAIN_PASTE:
    case ID_TREE_ITEM_CUT:
    case ID_TREE_ITEM_COPY:
    case ID_TREE_ITEM_PASTE:
    case ID_TREE_ITEM_EDIT:
    case ID_TREE_DISCRETE_DENSITY:
    case ID_TREE_BOUNDARY_COLOR:
        // These items are always enabled and never checked.
        return enabled(false);
    case ID_TREE_NODES:
        // Checked while the auxiliary code is the nodes mode, whatever the command code is.
        return enabled(doc.m_nSubCommand == kSubCodeNodes);
    case ID_TREE_BOUNDARY_NODES:
        return enabled(doc.m_nCommand == CommandCodes::kBoundaryNodes);
    case ID_TREE_BACKGROUND_MESH:
        return enabled(doc.m_nCommand == CommandCodes::kBackgroundMesh);
    case ID_TREE_ENTITY_NODES:
        return enabled(doc.m_nCommand == CommandCodes::kModifyDensity);
    case ID_TREE_BOUNDARY_NODE_SWITCH:
        // Without a drawing view the switch is enabled but unchecked.
        return enabled(view && view->m_nBoundaryNodeFlag == 1);
    default:
        // The default state, which tells the caller the tree has no rule for this command.
        return {};
    }
}

bool ApplyTreeModeCommand(int command, CBriselDoc& doc, DrawingViewState* view,
                          int selectedData) {
    switch (command) {
    case ID_TREE_NODES:
        // Toggles the auxiliary code between 0 and the nodes mode; the command code becomes the
        // nodes mode either way, so toggling off still leaves that code.
        doc.m_nSubCommand = doc.m_nSubCommand == kSubCodeNodes ? 0 : kSubCodeNodes;
        doc.m_nCommand = CommandCodes::kNodes;
        return true;
    case ID_TREE_BOUNDARY_NODES:
        // Turning boundary nodes off falls back to the nodes mode, not to idle. The auxiliary code
        // is cleared either way, which unchecks the tree's nodes item.
        doc.m_nCommand =
            doc.m_nCommand == CommandCodes::kBoundaryNodes ? CommandCodes::kNodes : CommandCodes::kBoundaryNodes;
        doc.m_nSubCommand = 0;
        return true;
    case ID_TREE_BACKGROUND_MESH:
        // Needs a drawing view; false tells the caller there is nothing to repaint.
        if (!view)
            return false;
        // Leaving the background mesh goes to idle and clears the auxiliary code; entering it
        // keeps the auxiliary code as it was.
        if (doc.m_nCommand == CommandCodes::kBackgroundMesh) {
            doc.m_nCommand = CommandCodes::kIdle;
            doc.m_nSubCommand = 0;
        } else {
            doc.m_nCommand = CommandCodes::kBackgroundMesh;
        }
        return true;
    case ID_TREE_BOUNDARY_NODE_SWITCH:
        if (!view)
            return false;
        // The selection, the auxiliary code and the command code are reset before the flag is
        // read, so switching off ends in the nodes mode.
        doc.ClearSelection();
        doc.m_nSubCommand = 0;
        doc.m_nCommand = CommandCodes::kNodes;
        // Recorded even when it is -1 or the number of an item that is not a boundary.
        view->m_nChosenItem = selectedData;
        if (view->m_nBoundaryNodeFlag == 1) {
            view->m_nBoundaryNodeFlag = 0;
        } else {
            // Switching on sets the flag that TreeCommandState checks, together with the switch
            // command code.
            view->m_nBoundaryNodeFlag = 1;
            doc.m_nCommand = CommandCodes::kBoundaryNodeSwitch;
        }
        return true;
    default:
        return false;
    }
}

}  // namespace brisel
