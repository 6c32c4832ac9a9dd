/*
 * Builds, edits and writes out a seed node. The constructor and Edit both pass the weight to
 * CNode::SetWeight with true. The node is written as a drawing circle and as a four-number project
 * section.
 */
#include "modeller/model/SourceNode.h"

#include "modeller/model/FigureWriter.h"
#include "modeller/model/SourceNodeEditor.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

CSourceNode::CSourceNode(double x, double y, double weight, double effectRadius)
    : CNode(x, y), effectRadius_(effectRadius) {
    SetColor(0x707070);
    SetWeight(weight, true);
}

bool CSourceNode::Edit(SourceNodeEditor& editor) {
    // The dialog works on copies, so Cancel leaves the node as it was.
    double x = x_, y = y_, weight = GetWeight(), radius = effectRadius_;
    if (!editor.EditSourceNode(x, y, weight, radius)) return false;
    SetPosition(x, y);
    SetWeight(weight, true);
    effectRadius_ = radius;
    return true;
}

void CSourceNode::ExportFig(std::string& out, double scale) const {
    AppendFigCircle(out, "1 1 0 1 4 4 100 1 20 1.00 1 0.0 ", x_, y_, 1.6, scale);
}

void CSourceNode::WriteProject(std::string& out) const {
    out += "SourceNode 4\n";
    AppendFormat(out, "   %24.12f %24.12f %24.12f %24.12f\n", x_, y_, GetWeight(), effectRadius_);
}

}  // namespace brisel::model
