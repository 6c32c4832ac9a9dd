/*
 * Owns the loop's segments in order and drives the work that spans all of them. AddSegment only
 * appends. LinkSegments then rebuilds the shared end nodes and calls DiscretizeBoundary, which
 * runs each placement step across the whole loop before starting the next. Length and signed area
 * are cached and dropped when segments are added or reversed. Most queries and file writers sum or
 * concatenate per-segment results in loop order.
 */
#include "modeller/model/Boundary.h"

#include <algorithm>
#include <cmath>

#include "modeller/model/ArcSegment.h"
#include "modeller/model/BackgroundCell.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BoundaryNode.h"
#include "modeller/model/CircleSegment.h"
#include "modeller/model/Entity.h"
#include "modeller/model/LineSegment.h"
#include "modeller/model/TextFormat.h"

namespace brisel::model {

CBoundary::CBoundary() = default;

CBoundary::~CBoundary() {
    // Segments are destroyed first to last while the vector still holds all of them.
    for (auto& segment : segments_) segment.reset();
}

int CBoundary::AddSegment(CEntity* entity, int orientation) {
    if (!entity) return 0;
    const EntityKind kind = entity->GetKind();
    std::unique_ptr<CBoundarySegment> segment;
    if (kind == EntityKind::Line)
        segment = std::make_unique<CLineSegment>();
    else if (kind == EntityKind::Arc)
        segment = std::make_unique<CArcSegment>();
    else if (kind == EntityKind::Circle)
        segment = std::make_unique<CCircleSegment>();
    else
        return 0;
    segment->SetOwner(this, entity);
    segment->SetOrientation(orientation);
    segments_.push_back(std::move(segment));
    // The new segment is not linked; call LinkSegments once the loop is complete.
    InvalidateCaches();
    return 1;
}

std::string CBoundary::JoinFault() const {
    if (segments_.empty()) return std::string();
    // A circle is only faulted when it shares the loop with other pieces.
    for (const auto& segment : segments_)
        if (segments_.size() > 1 && segment->GetEntity() && segment->GetEntity()->GetKind() == EntityKind::Circle)
            return "a circle makes a boundary on its own.";
    // The chaining starts at 1e-8, ten times more for each factor of ten by which the first
    // piece's extent exceeds 100, and grows tenfold at most seven times.
    double sx, sy, ex, ey;
    if (!segments_.front()->GetStartPoint(sx, sy) || !segments_.front()->GetEndPoint(ex, ey))
        return "piece 1 has no entity.";
    double tolerance = 1e-8;
    // Example: a first piece 5000 wide drops to 50 after two tenfold cuts, so the base becomes
    // 1e-6 and, after the factor 1e7, the tolerance is 10. A piece 50 wide gives 0.1.
    for (double u = std::max(std::fabs(ex - sx), std::fabs(ey - sy)); u > 100.0; u *= 0.1) tolerance *= 10.0;
    tolerance *= 1e7;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        // The last piece is compared with the first, so a single piece must end where it starts.
        const std::size_t next = (i + 1) % segments_.size();
        double px, py, qx, qy;
        if (!segments_[i]->GetEndPoint(px, py) || !segments_[next]->GetStartPoint(qx, qy))
            return "a piece has no entity.";
        if (!(std::fabs(px - qx) < tolerance && std::fabs(py - qy) < tolerance))
            return Format("piece %zu ends at (%g, %g), and piece %zu starts at (%g, %g).", i + 1, px, py, next + 1, qx,
                          qy);
    }
    return std::string();
}

void CBoundary::LinkSegments() {
    // Linking again starts from fresh end nodes, keeping the user's weights on them; reusing
    // the old arrays would delete nodes that neighbours still share.
    std::vector<std::pair<double, double>> ownWeights;
    bool linked = false;
    for (const auto& segment : segments_) {
        const auto& nodes = segment->GetNodes();
        // A segment with fewer than two nodes has no end weights to keep; -1 marks it.
        if (nodes.size() >= 2) {
            ownWeights.emplace_back(nodes.front()->GetOwnWeight(), nodes.back()->GetOwnWeight());
            linked = true;
        } else {
            ownWeights.emplace_back(-1.0, -1.0);
        }
    }
    // Nodes are released only when some segment had them, and then for every segment at once,
    // before any new node is made.
    if (linked)
        for (auto& segment : segments_) segment->ReleaseNodes();

    const std::size_t n = segments_.size();
    CBoundaryNode* previousEnd = nullptr;
    CBoundaryNode* firstStart = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        // Each segment receives the previous segment's end as its start, and the last one receives
        // the first segment's start as its end. start and end are read after LinkEnds, so the
        // nodes it fills in pass to the neighbours.
        CBoundaryNode* start = previousEnd;
        CBoundaryNode* end = (i + 1 == n) ? firstStart : nullptr;
        segments_[i]->LinkEnds(start, end);
        if (i == 0) firstStart = start;
        previousEnd = end;
    }
    // Weights are restored only after all the new nodes exist; segments that had none get -1.
    if (linked)
        for (std::size_t i = 0; i < n; ++i)
            segments_[i]->SetEndOwnWeights(ownWeights[i].first, ownWeights[i].second);
    DiscretizeBoundary();
}

void CBoundary::ReverseBoundary() {
    ++nodeGeneration_;
    // Example: A, B, C, D becomes A, D, C, B, and each segment is reversed in place, so the loop
    // runs backwards from the same first segment.
    if (segments_.size() > 1) std::reverse(segments_.begin() + 1, segments_.end());
    for (auto& segment : segments_) segment->ReverseSegment();
    InvalidateCaches();
}

double CBoundary::GetLength() const {
    if (!lengthValid_) {
        length_ = 0.0;
        for (const auto& segment : segments_) length_ += segment->GetLength();
        lengthValid_ = true;
    }
    return length_;
}

double CBoundary::GetSignedArea() const {
    if (!areaValid_) {
        double originX = 0.0, originY = 0.0, vectorX = 0.0, vectorY = 0.0;
        signedArea_ = 0.0;
        // Only the first segment gets notFirst false and fixes the origin; the origin and the
        // vector outputs carry over from one segment to the next.
        for (std::size_t i = 0; i < segments_.size(); ++i)
            signedArea_ += segments_[i]->AreaTerm(originX, originY, vectorX, vectorY, i > 0);
        areaValid_ = true;
    }
    return signedArea_;
}

void CBoundary::InvalidateCaches() {
    lengthValid_ = false;
    areaValid_ = false;
}

CBoundarySegment* CBoundary::GetSegment(int index) const {
    if (index < 0 || index >= GetSegmentCount()) return nullptr;
    return segments_[static_cast<std::size_t>(index)].get();
}

CEntity* CBoundary::GetEntity(int index) const {
    const CBoundarySegment* segment = GetSegment(index);
    return segment ? segment->GetEntity() : nullptr;
}

int CBoundary::CollectNodes(std::vector<CNode*>& nodes) const {
    int total = 0;
    for (const auto& segment : segments_) total += segment->CollectNodes(nodes);
    return total;
}

int CBoundary::CollectEdges(std::vector<std::unique_ptr<CBackgroundCell>>& edges) const {
    int total = 0;
    for (const auto& segment : segments_) total += segment->CollectEdges(edges);
    return total;
}

int CBoundary::NodeCount() const {
    int total = 0;
    for (const auto& segment : segments_) total += segment->NodeCount();
    return total;
}

int CBoundary::CountConditions(int kind) const {
    int total = 0;
    for (const auto& segment : segments_) {
        const CEntity* entity = segment->GetEntity();
        if (!entity) continue;
        for (const CBoundaryCondition* condition : entity->GetConditions())
            if (condition && condition->GetKind() == kind) ++total;
    }
    return total;
}

bool CBoundary::Crosses(const CNode* p, const CNode* q, const LengthScale& scale) const {
    for (const auto& segment : segments_)
        if (segment->CrossesSegment(p, q, scale)) return true;
    return false;
}

void CBoundary::DrawNodes(Renderer& renderer, double scale, int flags) const {
    for (const auto& segment : segments_) segment->DrawNodes(renderer, scale, flags);
}

void CBoundary::WriteBoundarySection(std::string& out) const {
    // The count is two per segment, because each row holds the entity index (-1 without an entity)
    // and the orientation.
    AppendFormat(out, "Boundary %d\n", 2 * GetSegmentCount());
    for (const auto& segment : segments_) {
        const CEntity* entity = segment->GetEntity();
        AppendFormat(out, "   %d %d\n", entity ? entity->GetIndex() : -1,
                     segment->GetOrientation());
    }
}

int CBoundary::WriteConditionRows(std::string& out, int kind, int& lineCounter,
                                  WriteReport& report) {
    int written = 0;
    for (auto& segment : segments_) {
        const int rows = segment->WriteConditionRows(out, kind, lineCounter, report);
        // A negative count stops the loop at once; rows already appended to out, and the advanced
        // lineCounter, remain.
        if (rows < 0) return -1;
        written += rows;
    }
    return written;
}

void CBoundary::DetachEntities() {
    for (auto& segment : segments_) segment->DetachEntity();
}

void CBoundary::AttachEntities() {
    for (auto& segment : segments_) segment->AttachEntity();
}

int CBoundary::DiscretizeBoundary() {
    ++nodeGeneration_;
    discretizeMessage_.clear();
    const std::size_t n = segments_.size();
    // An empty loop counts as complete, with an empty message.
    if (n == 0) return 1;
    // Each step runs over the whole loop before the next starts: a shared node first gets
    // its values as the previous segment's last node, then as the next one's first.
    for (auto& segment : segments_) segment->ClearInteriorNodes();
    for (std::size_t i = 0; i < n; ++i)
        segments_[i]->ApplyCornerRule(*segments_[(i + n - 1) % n], maxWeightRatio_);
    for (auto& segment : segments_) segment->StoreEndWeights();
    for (auto& segment : segments_) segment->SetEndParameters();
    for (auto& segment : segments_) segment->RefineSegment();
    bool complete = true;
    // PlaceNodes runs on every segment even after a failure, so the message gathers every stretch
    // left without nodes.
    for (auto& segment : segments_)
        if (!segment->PlaceNodes(discretizeMessage_)) complete = false;
    double chord = -1.0;
    // chord starts at -1. Running the last segment first leaves its value in chord when the pass
    // below reaches the first segment.
    segments_.back()->AverageChordWeights(chord);
    for (auto& segment : segments_) segment->AverageChordWeights(chord);
    return complete ? 1 : 0;
}

}  // namespace brisel::model
