// The model tree's contents and the rules of its commands. Every item carries one number,
// index x 8 + kind: the root, the domain, a boundary (its index in the domain) or a segment
// (its position in its boundary).
#pragma once

#include <string>
#include <vector>

#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/core/ModelNames.h"


namespace brisel {

class DrawingViewState;

enum TreeItemKind { kTreeRoot = 0, kTreeDomain = 1, kTreeBoundary = 2, kTreeSegment = 3 };

constexpr int TreeItemData(int index, int kind) { return index * 8 + kind; }
constexpr int TreeItemKindOf(int data) { return data % 8; }
constexpr int TreeItemIndexOf(int data) { return data / 8; }

// Images of the tree's image list, by position.
constexpr int kTreeImageBoundary = 0;
constexpr int kTreeImageBoundarySelected = 1;
constexpr int kTreeImageModel = 2;
constexpr int kTreeImageSegment = 4;

struct TreeNode {
    std::string text;
    int data = 0;
    int image = 0;
    int selectedImage = 0;
    std::vector<TreeNode> children;
};

// The whole tree of a document: "Model", its single domain, a boundary per closed loop and
// an item per segment, the segments of each type counted within their boundary.
TreeNode BuildModelTree(const CBriselDoc& doc);

// Enable and check rules of the tree's commands; `view` is the drawing view of the tree's
// project window (null without one). Commands the tree does not handle are not handled.
CommandState TreeCommandState(int command, const CBriselDoc& doc, const DrawingViewState* view);

// The tree's display-mode commands (nodes, boundary nodes, background mesh, the boundary-node
// switch): they change only the command codes and the view's two tree values. `selectedData`
// is the selected item's number, -1 without one. True when the command did something; the
// caller then asks for a repaint.
bool ApplyTreeModeCommand(int command, CBriselDoc& doc, DrawingViewState* view,
                          int selectedData);

}  // namespace brisel
