/*
 * A mesh node holds its position, weight, number and colour, plus unowned links to background
 * cells. The destructor tells each of those cells, and any owner cell, to drop the node. Draw
 * paints the node as a scaled point, with its number when asked.
 */
#include "modeller/model/Node.h"

#include <algorithm>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/Renderer.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

CNode::CNode() = default;

CNode::CNode(double x, double y) : x_(x), y_(y) {}

CNode::~CNode() {
    // A cell still holding this node would otherwise keep a dangling vertex.
    const std::vector<CBackgroundCell*> cells = cells_;
    for (CBackgroundCell* cell : cells) cell->ReleaseVertex(this);
    if (ownerCell_) ownerCell_->ReleaseInteriorNode(this);
}

void CNode::GetPosition(double* x, double* y) const {
    if (x) *x = x_;
    if (y) *y = y_;
}

void CNode::SetPosition(double x, double y) {
    x_ = x;
    y_ = y;
}

void CNode::SetWeight(double w, bool force) {
    if (force) {
        weight_ = w;
    } else if (weight_ < 0.0) {
        // Offering -3 to an unset weight leaves -1.0, still unset. Offering 2 and then 3 keeps 2.
        weight_ = (w < 0.0) ? -1.0 : w;
    } else if (w > 0.0 && w < weight_) {
        weight_ = w;
    }
}

double CNode::GetWeight() const { return weight_; }

void CNode::AddCell(CBackgroundCell* cell) { cells_.push_back(cell); }

void CNode::RemoveCell(CBackgroundCell* cell) {
    auto it = std::find(cells_.begin(), cells_.end(), cell);
    if (it != cells_.end()) cells_.erase(it);
}

void CNode::Draw(Renderer& renderer, double scale, int flags) const {
    double r, g, b;
    SplitColor(color_, r, g, b);
    renderer.SetColor(r, g, b);
    // The point is drawn at z = 0, with both coordinates multiplied by scale.
    const RenderVertex at{scale * x_, scale * y_, 0.0};
    renderer.DrawPoint(at);
    if (flags & 8) {
        renderer.SetColor(0.0, 0.0, 0.3);
        // A node that was never numbered shows -1.
        renderer.DrawRasterText(at, Format("%d", number_));
    }
}

// Nodes add nothing to a figure export.
void CNode::ExportFig(std::string&, double) const {}

}  // namespace brisel::model
