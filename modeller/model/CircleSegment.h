// A full circle forming a boundary loop alone. Its two end nodes are distinct objects at the
// same point (parameter 0 = 1); the node operations treat the last node as the first.
#pragma once

#include "modeller/model/BoundarySegment.h"

namespace brisel::model {

class CCircleSegment : public CBoundarySegment {
public:
    double AreaTerm(double& originX, double& originY, double& vectorX, double& vectorY,
                    bool notFirst) const override;
    double DefaultSpacing() const override;
    // Spans may pass the seam at parameter 1 = 0.
    double ConditionValueAt(const CBoundaryCondition& condition, double t) const override;
    int CollectNodes(std::vector<CNode*>& nodes) const override;
    int CollectEdges(std::vector<std::unique_ptr<CBackgroundCell>>& edges) const override;
    int NodeCount() const override;
    bool CrossesSegment(const CNode* p, const CNode* q, const LengthScale& scale = {}) const override;
    void DrawNodes(Renderer& renderer, double scale, int flags) const override;
    bool GetStartPoint(double& x, double& y) const override;
    bool GetEndPoint(double& x, double& y) const override;
    double GetStartAngle() const override;
    double GetEndAngle() const override;

protected:
    // A span through the seam runs on from the last nodes before the seam through the seam
    // node to the first nodes after it.
    std::vector<std::size_t> SpanNodes(const CBoundaryCondition& condition) const override;
    // The seam's second node object stands for the first, which the mesh numbers.
    const CBoundaryNode* RowNode(std::size_t index) const override;
};

}  // namespace brisel::model
