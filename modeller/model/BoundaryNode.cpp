/*
 * Boundary node behaviour: an own weight that is not negative overrides the computed weight,
 * condition links skip null, drawing marks a red point with an optional number, and figure export
 * writes a small circle.
 */
#include "modeller/model/BoundaryNode.h"

#include "modeller/model/FigureWriter.h"
#include "modeller/model/Renderer.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

CBoundaryNode::CBoundaryNode(double x, double y, double t) : CNode(x, y), parameter_(t) {}

double CBoundaryNode::GetWeight() const {
    // The own weight starts at -1.0, meaning unset, so an own weight of 0.0 still overrides.
    return ownWeight_ >= 0.0 ? ownWeight_ : CNode::GetWeight();
}

void CBoundaryNode::AddCondition(CBoundaryCondition* condition) {
    if (condition) conditions_.push_back(condition);
}

void CBoundaryNode::Draw(Renderer& renderer, double scale, int flags) const {
    renderer.SetColor(1.0, 0.0, 0.0);
    const RenderVertex at{scale * x_, scale * y_, 0.0};
    renderer.DrawPoint(at);
    // Flag bit 8 adds the node number beside the point.
    if (flags & 8) {
        renderer.SetColor(0.0, 0.0, 0.3);
        renderer.DrawRasterText(at, Format("%2d", GetNumber()));
    }
}

void CBoundaryNode::ExportFig(std::string& out, double scale) const {
    AppendFigCircle(out, "1 1 0 1 1 1 100 1 20 1.00 1 0.0 ", x_, y_, 1.6, scale);
}

}  // namespace brisel::model
