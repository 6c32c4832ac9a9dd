// The model tree's items and the rules of its commands.
#include <gtest/gtest.h>

#include <memory>

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ModelTree.h"

using namespace brisel::model;

using namespace brisel;

namespace {

// Lines "depth data text" of the whole tree.
void Flatten(const TreeNode& node, int depth, std::vector<std::string>& out) {
    // Each node becomes one line, written before its children, so the expected vectors below read
    // the tree depth first.
    out.push_back(std::to_string(depth) + ' ' + std::to_string(node.data) + ' ' + node.text);
    for (const TreeNode& child : node.children)
        Flatten(child, depth + 1, out);
}

// Builds the tree from the document again on every call, so each comparison sees the document as
// it is at that moment.
std::vector<std::string> Flat(const CBriselDoc& doc) {
    std::vector<std::string> out;
    Flatten(BuildModelTree(doc), 0, out);
    return out;
}

// A boundary of the entities in order, not linked: the tree only names its segments.
void Boundary(CBriselDoc& doc, const std::vector<std::string>& types) {
    auto boundary = std::make_unique<CBoundary>();
    for (const std::string& type : types) {
        // Any type other than CIRCLE or ARC is added as a LINE, so the names the tree gives depend
        // only on the order of this list.
        CEntity* entity = type == "CIRCLE" ? doc.AddEntity(type, 0, 0, 0, 0, 1, 255, "", 0)
                          : type == "ARC"  ? doc.AddEntity(type, 0, 0, 0, 1, 1, 255, "", 0)
                                           : doc.AddEntity("LINE", 0, 0, 1, 0, 0, 255, "", 0);
        boundary->AddSegment(entity, 0);
    }
    // The boundary is moved into the document only after all its segments are added.
    doc.AddBoundary(std::move(boundary));
}

}  // namespace

TEST(ModelTree, AnEmptyModelHasItsDomainAndNothingBelow) {
    CBriselDoc doc;
    // Even with no entities, the tree holds the model at data 0 and one domain at data 1.
    EXPECT_EQ(Flat(doc), (std::vector<std::string>{"0 0 Model", "1 1 Domain 1"}));
    const TreeNode tree = BuildModelTree(doc);
    EXPECT_EQ(tree.image, kTreeImageModel);
    // The domain's selected image is the model's image.
    EXPECT_EQ(tree.children[0].selectedImage, kTreeImageModel);
}

TEST(ModelTree, SegmentsAreCountedByTypeWithinEachBoundary) {
    CBriselDoc doc;
    Boundary(doc, {"LINE", "ARC", "LINE", "CIRCLE", "LINE"});
    Boundary(doc, {"ARC", "LINE"});
    EXPECT_EQ(Flat(doc), (std::vector<std::string>{
                             "0 0 Model", "1 1 Domain 1", "2 2 Boundary 1", "3 3 Line 1",
                             "3 11 Arc 1", "3 19 Line 2", "3 27 Circle 1", "3 35 Line 3",
                             "2 10 Boundary 2", "3 3 Arc 1", "3 11 Line 1"}));
    const TreeNode tree = BuildModelTree(doc);
    const TreeNode& boundary = tree.children[0].children[1];
    EXPECT_EQ(boundary.image, kTreeImageBoundary);
    EXPECT_EQ(boundary.selectedImage, kTreeImageBoundarySelected);
    EXPECT_EQ(boundary.children[0].image, kTreeImageSegment);
    EXPECT_EQ(TreeItemKindOf(boundary.data), kTreeBoundary);
    // Boundary 2 is at index 1, so indices count from 0 while the shown names count from 1.
    EXPECT_EQ(TreeItemIndexOf(boundary.data), 1);
}

TEST(ModelTree, DisplayModeCommandsToggleTheirCodesAndCheckMarks) {
    CBriselDoc doc;
    DrawingViewState view;
    const auto check = [&](int command) { return TreeCommandState(command, doc, &view).checked; };

    // No tree item is passed (-1) for the display-mode commands.
    ASSERT_TRUE(ApplyTreeModeCommand(ID_TREE_NODES, doc, &view, -1));
    EXPECT_EQ(doc.m_nSubCommand, 100);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kNodes);
    EXPECT_TRUE(check(ID_TREE_NODES));
    // A second call turns the mode off again: the sub command goes back to 0 and the check mark
    // clears.
    ApplyTreeModeCommand(ID_TREE_NODES, doc, &view, -1);
    EXPECT_EQ(doc.m_nSubCommand, 0);
    EXPECT_FALSE(check(ID_TREE_NODES));

    ApplyTreeModeCommand(ID_TREE_BOUNDARY_NODES, doc, &view, -1);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kBoundaryNodes);
    EXPECT_TRUE(check(ID_TREE_BOUNDARY_NODES));
    ApplyTreeModeCommand(ID_TREE_BOUNDARY_NODES, doc, &view, -1);
    // Turning boundary nodes off falls back to plain nodes, not to idle.
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kNodes);

    // The sub command is set by hand so the check below can show that leaving the background mesh
    // clears it, as well as going idle.
    doc.m_nSubCommand = 100;
    ApplyTreeModeCommand(ID_TREE_BACKGROUND_MESH, doc, &view, -1);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kBackgroundMesh);
    EXPECT_TRUE(check(ID_TREE_BACKGROUND_MESH));
    ApplyTreeModeCommand(ID_TREE_BACKGROUND_MESH, doc, &view, -1);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kIdle);
    EXPECT_EQ(doc.m_nSubCommand, 0);
    // Without a drawing view the background mesh and the boundary-node switch do nothing.
    EXPECT_FALSE(ApplyTreeModeCommand(ID_TREE_BACKGROUND_MESH, doc, nullptr, -1));
    EXPECT_FALSE(ApplyTreeModeCommand(ID_TREE_BOUNDARY_NODE_SWITCH, doc, nullptr, -1));

    doc.AddEntity("LINE", 0, 0, 1, 0, 0, 255, "", 1);
    // This is the item data for boundary index 2. By the pattern of 2 and 10 above it is 18, which
    // the view records as its chosen item.
    ApplyTreeModeCommand(ID_TREE_BOUNDARY_NODE_SWITCH, doc, &view, TreeItemData(2, kTreeBoundary));
    EXPECT_EQ(view.m_nBoundaryNodeFlag, 1);
    EXPECT_EQ(view.m_nChosenItem, 18);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kBoundaryNodeSwitch);
    EXPECT_EQ(doc.GetEntity(0)->GetLineStyle(), 0);  // the selection is cleared
    EXPECT_TRUE(check(ID_TREE_BOUNDARY_NODE_SWITCH));
    ApplyTreeModeCommand(ID_TREE_BOUNDARY_NODE_SWITCH, doc, &view, -1);
    EXPECT_EQ(view.m_nBoundaryNodeFlag, 0);
    EXPECT_EQ(doc.m_nCommand, CommandCodes::kNodes);

    doc.m_nCommand = CommandCodes::kModifyDensity;
    // kModifyDensity also counts as the entity-node mode for its check mark.
    EXPECT_TRUE(check(ID_TREE_ENTITY_NODES));
}

TEST(ModelTree, OnlyTheTreesCommandsAreHandledAndAllAreEnabled) {
    CBriselDoc doc;
    for (int command : {ID_TREE_DELETE, ID_TREE_COPY, ID_TREE_PASTE, ID_TREE_DOMAIN_CUT,
                        ID_TREE_ITEM_EDIT, ID_TREE_BOUNDARY_COLOR, ID_TREE_DISCRETE_DENSITY}) {
        const CommandState state = TreeCommandState(command, doc, nullptr);
        // With no view, each of these is handled and enabled but never checked.
        EXPECT_TRUE(state.handled && state.enabled && !state.checked) << command;
    }
    for (int command : {ID_DRAW_LINE, ID_BACKGROUND_COLOR, ID_TREE_33173})
        EXPECT_FALSE(TreeCommandState(command, doc, nullptr).handled) << command;
}
