/*
 * Implements a whole circle as a boundary loop on its own, taking its centre and radius from the
 * entity's circle and starting and ending at the rightmost point. The last node is a second object
 * at that same point, so node counts, lists and edges leave it out and close back onto the first
 * node. Condition values are interpolated linearly in the parameter, and a span may wrap across
 * the seam; SpanNodes puts a wrapped span into travel order, and RowNode maps the last index onto
 * the first node.
 */
#include "modeller/model/CircleSegment.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/BackgroundCell.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/Entity.h"

namespace brisel::model {

double CCircleSegment::AreaTerm(double& originX, double& originY, double&, double&,
                                bool notFirst) const {
    const CEntity* entity = GetEntity();
    if (!entity) return 0.0;
    double cx, cy, r;
    ColorRef color;
    entity->GetCircle(cx, cy, r, color);
    if (!notFirst) {
        originX = cx + r;
        originY = cy;
    }
    // The full disc area, with its sign flipped when the orientation is 1.
    const double area = kPi * r * r;
    return GetOrientation() == 1 ? -area : area;
}

double CCircleSegment::DefaultSpacing() const { return LoopSpacing(); }

double CCircleSegment::ConditionValueAt(const CBoundaryCondition& condition, double t) const {
    double t0, t1, a, a2;
    // -3.0 marks a parameter with no value under this condition.
    if (!WeightSpanOf(condition, t0, t1, a, a2) || t0 < 0.0) return -3.0;
    if (t1 < 0.0 || t < 0.0) {
        if (t < 0.0) return -3.0;
        // A negative t1 marks a condition at the single point t0, matched within 1e-12.
        return std::fabs(t0 - t) < 1e-12 ? a : -3.0;
    }
    if (t1 < t0) {
        // Through the seam.
        const double span = 1.0 - t0 + t1;
        double f;
        if (t >= t0)
            f = (t - t0) / span;
        else if (t <= t1)
            f = (t + 1.0 - t0) / span;
        else
            return -3.0;
        if (span <= 0.0) return (a + a2) / 2.0;
        return a * (1.0 - f) + a2 * f;
    }
    if (t < t0 || t > t1) return -3.0;
    // A span of zero length holds only its start.
    const double r = t1 == t0 ? 0.0 : (t - t0) / (t1 - t0);
    return a * (1.0 - r) + a2 * r;
}

int CCircleSegment::CollectNodes(std::vector<CNode*>& nodes) const {
    const int count = static_cast<int>(nodes_.size());
    // The duplicate seam node is skipped, and an empty list yields 0.
    for (int i = 0; i + 1 < count; ++i) nodes.push_back(nodes_[i]);
    return std::max(count - 1, 0);
}

int CCircleSegment::NodeCount() const { return std::max(static_cast<int>(nodes_.size()) - 1, 0); }

int CCircleSegment::CollectEdges(std::vector<std::unique_ptr<CBackgroundCell>>& edges) const {
    const int count = static_cast<int>(nodes_.size());
    // The modulo sends the last edge back to node 0 rather than to the duplicate. Five nodes give
    // the edges 0-1, 1-2, 2-3 and 3-0. With a single node the loop does not run, so there is no
    // modulo by zero.
    for (int i = 0; i + 1 < count; ++i)
        edges.push_back(
            std::make_unique<CBackgroundCell>(nodes_[i], nodes_[(i + 1) % (count - 1)], nullptr));
    return std::max(count - 1, 0);
}

bool CCircleSegment::CrossesSegment(const CNode* p, const CNode* q, const LengthScale& scale) const {
    if (nodes_.empty()) return false;
    if (ChordCrosses(nodes_.back(), nodes_.front(), p, q, scale)) return true;
    return CBoundarySegment::CrossesSegment(p, q, scale);
}

void CCircleSegment::DrawNodes(Renderer& renderer, double scale, int flags) const {
    for (std::size_t i = 0; i + 1 < nodes_.size(); ++i) {
        // The last node is never drawn, and the first only when this segment owns it.
        if (i == 0 && !ownsFirst_) continue;
        nodes_[i]->Draw(renderer, scale, flags);
    }
}

bool CCircleSegment::GetStartPoint(double& x, double& y) const {
    const CEntity* entity = GetEntity();
    if (!entity) return false;
    double cx, cy, r;
    ColorRef color;
    entity->GetCircle(cx, cy, r, color);
    x = cx + r;
    y = cy;
    return true;
}

bool CCircleSegment::GetEndPoint(double& x, double& y) const { return GetStartPoint(x, y); }

double CCircleSegment::GetStartAngle() const {
    if (!GetEntity()) return 0.0;
    // The tangent at the rightmost point is vertical, and its direction follows the orientation.
    return GetOrientation() == 0 ? kHalfPi : kThreeHalfPi;
}

double CCircleSegment::GetEndAngle() const { return GetStartAngle(); }

std::vector<std::size_t> CCircleSegment::SpanNodes(const CBoundaryCondition& condition) const {
    const std::vector<std::size_t> inside = CBoundarySegment::SpanNodes(condition);
    const std::size_t count = nodes_.size();
    if (inside.empty() || count < 2) return inside;
    // In travel order the span is one run of nodes, or two when it passes the seam: one
    // that starts at the seam's first object and one that ends at its second.
    std::size_t gap = 0;
    for (std::size_t k = 1; k < inside.size(); ++k)
        if (inside[k] != inside[k - 1] + 1) {
            if (gap != 0) return inside;  // not an interval of the circle
            gap = k;
        }
    // For example, six nodes with inside = {0,1,4,5} give gap = 2 and the span {4,0,1}. Index 5 is
    // dropped as the seam's duplicate.
    if (gap == 0 || inside.front() != 0 || inside.back() != count - 1) return inside;
    std::vector<std::size_t> span(inside.begin() + static_cast<std::ptrdiff_t>(gap), inside.end() - 1);
    span.insert(span.end(), inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(gap));
    return span;
}

const CBoundaryNode* CCircleSegment::RowNode(std::size_t index) const {
    return index + 1 == nodes_.size() ? nodes_.front() : nodes_[index];
}

}  // namespace brisel::model
